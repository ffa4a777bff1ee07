// The report's frame, and its tabs about the driver, other software and the installed printers.

#include "pages/tools/information/driver_report.h"

#include "comm/connection_ids.h"
#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/base/file_version_info.h"
#include "core/base/ofile.h"
#include "core/base/process_utility.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "frame/common_ids.h"
#include "frame/module/component_versions.h"
#include "frame/module/module.h"
#include "pages/tools/information/driver_report_ids.h"
#include "pages/tools/information/report_values.h"

#include <shlobj.h>

namespace {

// In points.
constexpr int kValueColumn = 120, kWideValueColumn = 140;

// With their folders. Empty where the spooler names none.
struct DriverPaths {
    // A null handle fails the read at once, and the three paths then stay empty. The level 2
    // record's pointers lead into its own buffer, which ends with this constructor, so the raw
    // pointers must not be kept beyond it.
    explicit DriverPaths(HANDLE printer) {
        const ByteVector record = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
            return printer && GetPrinterDriverW(printer, nullptr, 2, buffer, size, needed);
        });
        // The spooler fills a single record for one printer, hence the count of 1.
        for (const DRIVER_INFO_2W& paths : RecordsIn<DRIVER_INFO_2W>(record, 1)) {
            config = paths.pConfigFile;
            driver = paths.pDriverPath;
            data = paths.pDataFile;
        }
    }

    OString config, driver, data;
};

// Lists local printers and the user's connections to shared ones, by name alone. Level 1 is enough
// for that, as AddPrinter looks up the details of a printer from its name.
OStringArray InstalledPrinterNames() {
    DWORD count = 0;
    const ByteVector records = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        // The count comes back beside the buffer, through the captured variable, and RecordsIn
        // needs it to know where the records end. It starts at zero, for the case that the call is
        // never made.
        return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 1, buffer, size, needed, &count);
    });
    OStringArray names;
    for (const PRINTER_INFO_1W& printer : RecordsIn<PRINTER_INFO_1W>(records, count))
        names.Add(printer.pName);
    return names;
}

}  // namespace

// Rebuilds the whole report from nothing, so it can be run again at any time to show the present
// state. The order of the calls is the order of the report: AddTab has to come before the sections
// that belong under it, and a section moved past the next AddTab would land under the wrong title.
bool ppVersion::RefreshInformation() {
    Info_Clear();
    Info_Title(IDS_REPORT_TITLE);
    AddTab(IDS_REPORT_TAB_VERSION, kValueColumn);
    AddVersionSection();
    AddTab(IDS_REPORT_TAB_SYSTEM, kValueColumn);
    AddSystemSection();
    AddTab(IDS_REPORT_TAB_COMMUNICATION, kValueColumn);
    AddCommunicationSection();
    // Program and component names tend to be long, so this tab has the wide value column.
    AddTab(IDS_REPORT_TAB_SOFTWARE, kWideValueColumn);
    AddInstalledPrograms();
    AddComponentVersions();
    AddTab(IDS_REPORT_TAB_PORTS, kValueColumn);
    AddPortSection();
    AddTab(IDS_REPORT_TAB_PRINTERS, kValueColumn);
    AddPrinterSection();
    AddTab(IDS_REPORT_TAB_MODEL, kValueColumn);
    AddModelSection();
    AddDriverSection();
    AddTab(IDS_REPORT_TAB_STOCKS, kValueColumn);
    AddStockSection();
    AddTab(IDS_REPORT_TAB_BAR_CODES, kValueColumn);
    AddTypeTables();
    return true;
}

void ppVersion::AddTab(int titleId, int tabStop) {
    Info_Tab(titleId);
    Info_TabStop(tabStop);
}

// For details that may well be missing: an empty value leaves out the row, name included. Use
// AddOrElse where the reader should be told that the value is missing.
void ppVersion::AddUnlessEmpty(const UStringResource& name, const OString& value) {
    if (!value.IsEmpty())
        Info_Item(name, value);
}

void ppVersion::AddOrElse(const UStringResource& name, const OString& value, int otherwiseId) {
    Info_Item(name, value.IsEmpty() ? GetString(otherwiseId) : value);
}

// A unitId of 0 means a bare number. With a unit, a blank goes between: 300 and a unit text of
// "dpi" give "300 dpi".
void ppVersion::AddNumber(int nameId, long long number, int unitId) {
    Info_Item(nameId, OString::FromNumber(number) + (unitId ? " " + GetString(unitId) : OString()));
}

// The names come out in the order of the list, not of the bits. Several entries may share one bit
// and are then listed together, and a flag of more than one bit matches when any of them is set.
// No match gives an empty string.
OString ppVersion::NamesOf(uint32_t flags, std::initializer_list<FlagName> names, const OString& separator) const {
    OStringArray listed;
    for (const auto& [flag, name] : names) {
        if (flags & flag)
            listed.Add(name.Load(this));
    }
    return listed.Join(separator);
}

// Decides in three steps. The registry value can only force the tag on. Without a data file the
// tag is hidden. Otherwise the data file decides, and there a missing entry counts as "1", so the
// tag is shown unless the entry begins with 0.
bool ppVersion::ShowsBuildTag() const {
    if (registry.GetBool("LOCAL:Diagnostics/UI/ForceBuildVersionTagVisible"))
        return true;
    const OString dataFile = DriverPaths(ui->GetPrinterHandle()).data;
    if (dataFile.IsEmpty())
        return false;
    // Room for two characters and the closing null. A longer entry is cut, which does no harm
    // because only the first character is looked at.
    wchar_t value[3] = {};
    GetPrivateProfileStringW(L"Version", L"ShowBuildVersionTag", L"1", value, std::size(value), dataFile);
    return value[0] != L'0';
}

void ppVersion::AddVersionSection() {
    const FileVersionInfo library(ProcessUtility::GetModuleName(GetModuleInstance()));
    // Asked once and kept, because it opens the data file and two separate rows below depend on
    // the answer.
    const bool showBuildTag = ShowsBuildTag();
    Info_Item(IDS_REPORT_PRINTER_NAME, ui->GetPrinterName());
    Info_Item(IDS_REPORT_PORT, PrinterInfo(ui->GetPrinterName()).GetPortName());
    Info_Line("");
    Info_Item(IDS_REPORT_MODEL, GetModel()->GetDriverName());
    Info_Item(IDS_REPORT_VERSION, library.GetVersionString("ProductVersion"));
    if (showBuildTag)
        Info_Item(IDS_REPORT_BUILD_TAG, library.GetVersionString("Product Tag"));
    Info_Line("");
    Info_Item(IDS_REPORT_PLATFORM, library.GetVersionString("Platform"));
    Info_Item(IDS_REPORT_BUILD_DATE, library.GetVersionString("Build Date"));
    if (showBuildTag)
        Info_Item(IDS_REPORT_SOURCE_REVISION, library.GetVersionString("Source Revision"));
    Info_Line("");
    Info_Line(library.GetVersionString("LegalCopyright"));
}

void ppVersion::AddInstalledPrograms() {
    const OString uninstall = "LOCAL_MACHINE:Software/Microsoft/Windows/CurrentVersion/Uninstall";
    Info_Header(IDS_REPORT_PROGRAMS);
    OStringArray keys, listed;
    // The keys are subkey names, often product codes, so the readable name has to be fetched from
    // within each of them.
    registry.EnumKeys(uninstall, keys);
    for (const OString& key : keys) {
        // A key's name may itself contain a slash, which separates the parts of the path here, so
        // it is escaped before it is joined in.
        const OString name = registry.GetString(uninstall + "/" + ORegistry::EscapeName(key) + "/DisplayName");
        // Entries without a display name are skipped. A name that several keys share is listed
        // once, at its first place.
        if (!name.IsEmpty() && !listed.Contains(name)) {
            listed.Add(name);
            Info_Line(name);
        }
    }
}

void ppVersion::AddComponentVersions() {
    constexpr std::pair<const char*, const char*> kSystemComponents[] = {{"comctl32.dll", "Comctl32.dll"},
                                                                         {"shell32.dll", "Shell32.dll"},
                                                                         {"RichEdit", "RichEdit"},
                                                                         {"Winsock", "Windows Sockets"},
                                                                         {"HTML Help", "HTML Help"}};
    Info_Header(IDS_REPORT_COMPONENTS);
    AddDriverFileVersions();
    // A system component without a version is left out silently, whereas the files that the model
    // depends on, further down, are reported as not installed.
    for (const auto& [component, label] : kSystemComponents)
        AddUnlessEmpty(label, TryGetComponentVersion(component));

    if (GetModel()->NeedsCPX3Files()) {
        for (const OString& path : {DriverUtility::GetZUzizuToCPX3File(), DriverUtility::GetCPXPrinterFile()})
            AddOrElse(FileUtility::FilePart(path), TryGetComponentVersion(path), IDS_NOT_INSTALLED);
    }
    if (GetModel()->IsCardPrinter())
        AddOrElse("MCSCM.dll", TryGetComponentVersion("MCSCM.dll"), IDS_NOT_INSTALLED);
    // The application's version matters only for models whose OEM name begins with these letters.
    if (OString(GetModel()->GetOEM()).StartsWith("ocv"))
        AddApplicationVersion();
}

void ppVersion::AddDriverFileVersions() {
    // Shows the file's name without its folder, and says that the version is unknown when none can
    // be read. The suffix tells apart two files of the same name.
    const auto add = [&](const OString& path, const OString& suffix = {}) {
        AddOrElse(FileUtility::FilePart(path) + suffix, TryGetComponentVersion(path), IDS_UNKNOWN);
    };
    PrinterHandle printer;
    printer.Open(ui->GetPrinterName(), PRINTER_ACCESS_USE);
    const DriverPaths paths(printer);
    // These two are listed whenever the spooler names them, even if the file is gone, which then
    // shows as an unknown version. The files in the next loop are listed only if they exist.
    for (const OString& path : {paths.config, paths.driver}) {
        if (!path.IsEmpty())
            add(path);
    }

    using namespace DriverUtility;
    for (const OString& path : {GetNetworkDispatcherFile(), GetXPMLServerFile(), GetDriverStartupExeFile(),
                                GetEventMessagesFile(), GetAutomationFile()}) {
        if (OFile::Exists(path))
            add(path);
    }
    wchar_t system32Bit[MAX_PATH] = {};
    // On 64-bit Windows the 32-bit system folder can hold a second automation file of the same
    // name. It is looked up by joining that folder with the bare file name, and marked "(x86)" in
    // the report.
    if (ProcessUtility::IsWin64() && SHGetSpecialFolderPathW(nullptr, system32Bit, CSIDL_SYSTEMX86, FALSE)) {
        if (const OString path = FileUtility::JoinPath(system32Bit, FileUtility::FilePart(GetAutomationFile()));
            OFile::Exists(path))
            add(path, " (x86)");
    }
}

void ppVersion::AddApplicationVersion() {
    Info_Header("Quillmark");
    ApplicationVersionRecord application;
    // Without a record there is nothing to take a version or build from, so one line replaces both
    // rows.
    if (!ReadApplicationVersionRecord(application)) {
        Info_Line(IDS_NOT_INSTALLED);
        return;
    }
    AddOrElse(IDS_REPORT_APPLICATION_VERSION, GetApplicationVersion(application), IDS_UNKNOWN);
    AddOrElse(IDS_REPORT_APPLICATION_BUILD, GetApplicationBuild(application), IDS_UNKNOWN);
}

void ppVersion::AddPrinterSection() {
    for (const OString& name : InstalledPrinterNames()) {
        Info_Header(name);
        AddPrinter(PrinterInfo(name));
    }
}

void ppVersion::AddPrinter(const PrinterInfo& printer) {
    Info_Item(IDS_REPORT_PORT, printer.GetPortName());
    Info_Item(IDS_REPORT_DRIVER, printer.GetDriverName());
    // With no configuration file this would be the bare folder, so the path is used only after the
    // empty name has been ruled out below.
    const OString configPath = FileUtility::JoinPath(printer.GetDriverDirectory(), printer.GetConfigFile());
    if (printer.GetConfigFile().IsEmpty()) {
        Info_Item(IDS_REPORT_VERSION, IDS_REPORT_NOT_GIVEN);
    } else if (OFile::Exists(configPath) && !FileUtility::IsDirectory(configPath)) {
        AddUnlessEmpty(IDS_REPORT_VERSION, TryGetComponentVersion(configPath));
        if (FileVersionStrings strings; GetFileVersionStrings(configPath, strings)) {
            AddUnlessEmpty(IDS_REPORT_COMPANY, strings.companyName);
            AddUnlessEmpty(IDS_DESCRIPTION, strings.fileDescription);
            AddUnlessEmpty(IDS_REPORT_COPYRIGHT, strings.legalCopyright);
        }
    }

    Info_Item(IDS_ROLE_SERVER, printer.GetServerName());
    // An unshared printer is given an empty name on purpose, so that AddOrElse writes "not shared"
    // even if a share name is still stored.
    AddOrElse(IDS_CONNECTION_SHARE_NAME, printer.IsShared() ? printer.GetShareName() : OString(),
              IDS_REPORT_NOT_SHARED);
    Info_Item(IDS_REPORT_DRIVER_FILE, printer.GetDriverFile());
    AddOrElse(IDS_REPORT_CONFIG_FILE, printer.GetConfigFile(), IDS_REPORT_NOT_GIVEN);
    AddOrElse(IDS_REPORT_DATA_FILE, printer.GetDataFile(), IDS_REPORT_NOT_GIVEN);
    AddOrElse(IDS_REPORT_HELP_FILE, printer.GetHelpFile(), IDS_REPORT_NOT_GIVEN);
    AddUnlessEmpty(IDS_REPORT_DEPENDENT_FILES, printer.GetDependentFiles().Join(", "));
    AddOrElse(IDS_REPORT_MONITOR, printer.GetMonitorName(), IDS_REPORT_NOT_GIVEN);
    AddOrElse(IDS_REPORT_PRINT_PROCESSOR, printer.GetPrintProcessor(), IDS_REPORT_NOT_GIVEN);
    AddOrElse(IDS_REPORT_DATA_TYPE, printer.GetDatatype(), IDS_REPORT_NOT_GIVEN);
    AddUnlessEmpty(IDS_REPORT_MANUFACTURER, printer.GetManufacturer());
    AddUnlessEmpty(IDS_PROVIDER, printer.GetProvider());
    AddUnlessEmpty(IDS_REPORT_HARDWARE_ID, ShortHardwareId(printer.GetHardwareID()));
}
