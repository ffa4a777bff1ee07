// The report's tabs about the computer, its way to the port monitor, and its ports.

#include "comm/connection_method.h"
#include "comm/policy/network_policy.h"
#include "core/base/file_utility.h"
#include "core/base/network_utility.h"
#include "core/fonts/char_sets.h"
#include "core/printer/printer_info.h"
#include "core/printer/user_info.h"
#include "core/system/port_info.h"
#include "core/system/version_utility.h"
#include "frame/common_ids.h"
#include "pages/tools/information/driver_report.h"
#include "pages/tools/information/driver_report_ids.h"
#include "pages/tools/information/report_values.h"

namespace {

// Three requests sent as one string, since adjacent literals are joined. Their order fixes the
// order of MonitorAnswer, which is used to index the answers, so both must be changed together.
constexpr const char* kMonitorRequests = "<state action='get' name='Monitor Version'/>;"
                                         "<state action='get' name='New Monitor Version'/>;"
                                         "<state action='get' name='OS'/>&#0;";
// The last entry is not an answer but their number, 3. A new answer goes before it.
enum MonitorAnswer { kVersion, kNewVersion, kSystem, kMonitorAnswers };

// A variable that is not set leaves the zeroed buffer, which reads as empty. If the value does not
// fit, Windows returns the size it needs, at least 256 here, and the result is empty too instead
// of a cut-off value. The longest value that gets through has 255 characters.
OString EnvironmentValue(const wchar_t* name) {
    wchar_t value[256] = {};
    return GetEnvironmentVariableW(name, value, std::size(value)) < std::size(value) ? value : L"";
}

// If Windows does not know the locale, the zeroed buffer gives an empty name.
OString LanguageName(LCID locale) {
    wchar_t name[128] = {};
    GetLocaleInfoW(locale, LOCALE_SLANGUAGE, name, std::size(name));
    return name;
}

int DriveKindId(UINT kind) {
    switch (kind) {
    case DRIVE_REMOVABLE:
        return IDS_REPORT_DRIVE_REMOVABLE;
    case DRIVE_FIXED:
        return IDS_REPORT_DRIVE_FIXED;
    case DRIVE_REMOTE:
        return IDS_REPORT_DRIVE_REMOTE;
    case DRIVE_CDROM:
        return IDS_REPORT_DRIVE_OPTICAL;
    case DRIVE_RAMDISK:
        return IDS_REPORT_DRIVE_RAM;
    default:
        return IDS_UNKNOWN;
    }
}

UStringResource PortTypeName(const PortInfo& port) {
    // Network ports are recognized first, by having a monitor name for their kind, so the switch
    // deals only with the remaining kinds.
    if (NetworkMonitorOf(port.kind))
        return "TCP/IP";
    switch (port.kind) {
    case PortInfo::kSerial:
        return IDS_REPORT_PORT_SERIAL;
    case PortInfo::kParallel:
        return IDS_REPORT_PORT_PARALLEL;
    case PortInfo::kUsb:
        return "USB";
    default:
        // The test for an empty monitor keeps a port without one from passing as local should the
        // local monitor's name be empty as well.
        return !port.monitor.IsEmpty() && port.monitor == PortInfo::GetLocalMonitorName() ? IDS_REPORT_PORT_LOCAL
                                                                                          : IDS_UNKNOWN;
    }
}

// Looks up a setting's name by its number. The index is unsigned, so a negative number arrives as
// a very large one and gets the fallback. The result is returned by value because the list lives
// only as long as the call.
UStringResource NameAt(DWORD index, std::initializer_list<UStringResource> names,
                       const UStringResource& otherwise = IDS_UNKNOWN) {
    return index < names.size() ? names.begin()[index] : otherwise;
}

}  // namespace

void ppVersion::AddSystemSection() {
    const VersionUtility::OSInformation system = VersionUtility::GetOSInformation();
    Info_Header(IDS_REPORT_OPERATING_SYSTEM);
    Info_Item(IDS_REPORT_SYSTEM_NAME,
              system.servicePack.IsEmpty() ? system.name : system.name + " - " + system.servicePack);
    AddUnlessEmpty(IDS_REPORT_SYSTEM_VERSION, system.version);
    Info_Item(IDS_REPORT_WINDOWS_FOLDER, FileUtility::WindowsDirectory());
    Info_Item(IDS_REPORT_SYSTEM_FOLDER, FileUtility::SystemDirectory());

    AddProcessor();
    MEMORYSTATUSEX memory{};
    // Windows requires the size to be filled in beforehand, and the call fails without it. On
    // failure the memory row is left out.
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory))
        Info_Item(IDS_REPORT_MEMORY, FormatMemorySize(memory.ullTotalPhys));

    Info_Header(IDS_REPORT_DISPLAY);
    Info_Item(IDS_REPORT_SCREEN_SIZE, OString()
                                          << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN));
    AddRegion();
    AddDrives();
}

// Describes the first processor only, as the registry has one key for each logical processor. It
// uses a registry object of its own, so setting the key does not disturb the page's shared one.
void ppVersion::AddProcessor() {
    ORegistry processor;
    processor.SetKey("LOCAL_MACHINE:Hardware/Description/System/CentralProcessor/0");
    const OString name = processor.GetString("ProcessorNameString"), count = EnvironmentValue(L"NUMBER_OF_PROCESSORS");
    Info_Header(IDS_REPORT_HARDWARE);
    AddUnlessEmpty(IDS_REPORT_PROCESSOR_VENDOR, processor.GetString("VendorIdentifier"));
    // The readable name is preferred, and the technical identifier takes its place when there is
    // none.
    AddUnlessEmpty(IDS_REPORT_PROCESSOR, name.IsEmpty() ? processor.GetString("Identifier") : name);
    AddUnlessEmpty(IDS_REPORT_PROCESSOR_ARCHITECTURE, EnvironmentValue(L"PROCESSOR_ARCHITECTURE"));
    AddUnlessEmpty(IDS_REPORT_PROCESSOR_LEVEL, EnvironmentValue(L"PROCESSOR_LEVEL"));
    AddUnlessEmpty(IDS_REPORT_PROCESSOR_REVISION, EnvironmentValue(L"PROCESSOR_REVISION"));
    // There is at least one processor, so a missing variable is shown as 1.
    Info_Item(IDS_REPORT_PROCESSOR_COUNT, count.IsEmpty() ? OString("1") : count);
}

void ppVersion::AddRegion() {
    Info_Header(IDS_REPORT_REGION);
    Info_Item(IDS_REPORT_SYSTEM_LANGUAGE, LanguageName(LOCALE_SYSTEM_DEFAULT));
    Info_Item(IDS_REPORT_USER_LANGUAGE, LanguageName(LOCALE_USER_DEFAULT));
    AddNumber(IDS_REPORT_ANSI_CODE_PAGE, GetACP());
    AddNumber(IDS_REPORT_OEM_CODE_PAGE, GetOEMCP());
    OStringArray charSets;
    // A fixed list of Windows code pages, shown with the names that this program gives their
    // character sets, as in "name (1252)". It does not test which ones are installed.
    for (const unsigned codePage : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        charSets.Add(GetString_CharSet(LocaleUtility::CodePageToCharSet(codePage)) << " (" << codePage << ")");
    Info_Item(IDS_REPORT_CHARACTER_SETS, charSets.Join(", "));
}

void ppVersion::AddDrives() {
    Info_Header(IDS_REPORT_DRIVES);
    bool first = true;
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const OString root = OString() << letter << ":\\";
        const UINT kind = GetDriveTypeW(root);
        // The two lowest results mean an unknown drive and a letter without a drive. Both are
        // skipped, before the flag for the first drive is touched.
        if (kind <= DRIVE_NO_ROOT_DIR)
            continue;
        // Puts a blank line between drives but not before the first. With drives C and D, the
        // exchange returns true at C and sets the flag to false, so only D gets a line above it.
        if (!std::exchange(first, false))
            Info_Line("");
        Info_Item(IDS_REPORT_DRIVE, root);
        Info_Item(IDS_TYPE, DriveKindId(kind));
    }
}

void ppVersion::AddCommunicationSection() {
    const PrinterInfo printer(ui->GetPrinterName());
    const OStringArray answers = ui->GetNetworkPolicy().XPML_Ask(kMonitorRequests);
    // Read after the requests have been put. The row that says whether there was an answer goes by
    // this value, not by the number of answers.
    const int connection = ui->GetNetworkPolicy().GetConnectionType();

    Info_Header(IDS_NETWORK);
    Info_Item(IDS_CONNECTION_ROLE, printer.IsClient() ? "Client" : "Server");
    Info_Item(IDS_CONNECTION_ANSWERED, connection != ClientUtility::kNoAnswer ? IDS_YES : IDS_NO);
    Info_Item(IDS_CONNECTION_METHOD, ConnectionMethodId(connection));
    // AddMonitor indexes the answers up to kSystem without checking, so it must not be called with
    // fewer than three.
    if (answers.GetSize() >= kMonitorAnswers)
        AddMonitor(printer, answers);
    AddUser();
}

void ppVersion::AddMonitor(const PrinterInfo& printer, const OStringArray& answers) {
    // The port number is shown for kAnswered alone, which is narrower than the test in
    // AddCommunicationSection, where anything but kNoAnswer counts as answered.
    if (const NetworkPolicy& policy = ui->GetNetworkPolicy(); policy.GetConnectionType() == ClientUtility::kAnswered)
        AddNumber(IDS_CONNECTION_TCP_PORT, policy.GetTCPPort());
    AddOrElse(IDS_CONNECTION_SHARE_NAME, printer.IsShared() ? printer.GetShareName() : OString(),
              IDS_REPORT_NOT_SHARED);
    // The newer request wins if it brought something, otherwise the older one is used: answers of
    // "5" and "" show "5".
    Info_Item(IDS_CONNECTION_MONITOR_VERSION, answers[answers[kNewVersion].IsEmpty() ? kVersion : kNewVersion]);
    AddOrElse(IDS_CONNECTION_SOCKETS, TryGetComponentVersion("Winsock"), IDS_NOT_INSTALLED);

    Info_Header(IDS_REPORT_SERVER);
    Info_Item(IDS_CONNECTION_SERVER_NAME, printer.GetServerName());
    AddUnlessEmpty(IDS_CONNECTION_SERVER_ADDRESS, NetworkUtility::HostNameToIP(printer.GetServerName()));
    Info_Item(IDS_CONNECTION_SERVER_SYSTEM, answers[kSystem]);
    // What follows describes this computer as the client of a printer served elsewhere, so it is
    // left out when the printer is not a client.
    if (!printer.IsClient())
        return;

    const OString computer = UserInfo().GetComputer();
    Info_Header(IDS_REPORT_CLIENT);
    Info_Item(IDS_REPORT_CLIENT_NAME, computer);
    AddUnlessEmpty(IDS_REPORT_CLIENT_ADDRESS, NetworkUtility::HostNameToIP(computer));
    Info_Item(IDS_REPORT_CLIENT_SYSTEM, VersionUtility::GetOSInformation().name);
}

void ppVersion::AddUser() {
    const UserInfo user;
    Info_Header(IDS_REPORT_USER);
    Info_Item(IDS_REPORT_USER_NAME, user.GetName());
    Info_Item(IDS_REPORT_COMPUTER, user.GetComputer());
    AddUnlessEmpty(IDS_REPORT_DOMAIN, user.GetDomain());
    // The level is added to the id for guests, so guests are level 0 and the ids must follow in
    // order of level. The number itself is added in brackets.
    Info_Item(IDS_REPORT_ACCESS_LEVEL, GetString(IDS_REPORT_LEVEL_GUEST + user.GetAccessLevel())
                                           << " (" << user.GetAccessLevel() << ")");

    const OStringArray groups = user.GetGroups();
    if (!groups.IsEmpty())
        Info_Item(IDS_REPORT_GROUPS, groups[0]);
    // The first group stands beside the row's name. The others follow on lines of their own, and
    // the tab moves them to the value column beneath it. With no group or just one, the loop does
    // nothing.
    for (int index = 1; index < groups.GetSize(); ++index)
        Info_Line("\t" + groups[index]);
}

void ppVersion::AddPortSection() {
    for (const PortInfo& port : PortInfo::EnumPortInfo()) {
        Info_Header(port.name);
        AddPort(port);
    }
}

void ppVersion::AddPort(const PortInfo& port) {
    // Null unless the port's kind is a network one. The pointer therefore serves both as the
    // monitor's name and as the test for showing an address.
    const char* const networkMonitor = NetworkMonitorOf(port.kind);
    // Redirected and web services ports get no type row, and their monitor's name has to identify
    // them.
    if (port.kind != PortInfo::kRedirected && port.kind != PortInfo::kWebServices)
        Info_Item(IDS_TYPE, PortTypeName(port));
    Info_Item(IDS_REPORT_MONITOR, networkMonitor ? OString(networkMonitor) : port.monitor);

    if (port.kind == PortInfo::kSerial) {
        AddSerialSettings(port);
    } else if (port.kind == PortInfo::kParallel) {
        // Mode 0 is SPP, 1 is ECP and 2 is EPP. Any other number is shown as SPP too, not as
        // unknown.
        Info_Item(IDS_REPORT_PARALLEL_MODE, NameAt(port.parallelMode, {"SPP", "ECP", "EPP"}, "SPP"));
    } else if (networkMonitor) {
        Info_Item(IDS_REPORT_ADDRESS, port.address);
        AddNumber(IDS_REPORT_PORT_NUMBER, port.portNumber);
    }
}

void ppVersion::AddSerialSettings(const PortInfo& port) {
    AddNumber(IDS_REPORT_BAUD_RATE, port.speed);
    AddNumber(IDS_REPORT_DATA_BITS, port.dataBits);
    // The lists for parity and stop bits follow the numbering that Windows uses for serial ports,
    // so their order matters: parity 2 is even, and stop bits of 1 mean "1.5", not one bit.
    Info_Item(IDS_REPORT_PARITY, NameAt(port.parity, {IDS_SERIAL_NONE, IDS_PARITY_ODD, IDS_PARITY_EVEN, IDS_PARITY_MARK,
                                                      IDS_PARITY_SPACE}));
    Info_Item(IDS_REPORT_STOP_BITS, NameAt(port.stopBits, {"1", "1.5", "2"}));
    // Here 0 already means XON/XOFF and 1 means hardware. No flow control is whatever lies beyond
    // the list, so it is passed as the fallback.
    Info_Item(IDS_REPORT_FLOW_CONTROL,
              NameAt(port.flowControl, {IDS_FLOW_XON_XOFF, IDS_FLOW_HARDWARE}, IDS_SERIAL_NONE));
}
