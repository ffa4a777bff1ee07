// The real port monitor, in its own process, with the sample family's plug-ins and the emulated printer.

#include <gmock/gmock.h>

#include <psapi.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <functional>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "comm/monitor/communication_interface.h"
#include "comm/policy/network_policy.h"
#include "core/base/base64.h"
#include "core/base/exception.h"
#include "core/base/locks.h"
#include "core/base/lz77.h"
#include "core/base/published_names.h"
#include "core/monitor/xpml_pipe.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/printer_device.h"
#include "core/base/resource_file.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/printer/spooler_interface.h"
#include "core/printer/user_info.h"
#include "core/registry/printer_registry.h"
#include "family/setup/sample_printers.h"
#include "support/child_test.h"
#include "ui/locale_source.h"
#include "support/monitored_printer.h"
#include "support/own_family.h"
#include "support/plain_user.h"
#include "support/process_usage.h"
#include "support/registry_link.h"

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

enum Mode { kDisabled, kOnDemand, kContinuous, kDuringJobs };
constexpr long kShortTimeout = 200;

const std::string kDetails = "<state name='Status Details' action='get' language='sys'/>";
const std::string kContact = kDetails + ";<state name='Printer Contacted' action='get' />";

std::string Encoded(std::string_view bytes) {
    return "<encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(AsBytes(bytes))) + "</encode>";
}

std::string Request(const std::string& id, std::string_view data, const std::string& parameters = "") {
    return "<request id='" + id + "' name='" + id + "; named' parameters='" + parameters + "'>" + Encoded(data) +
           "</request>";
}

std::string Get(const std::string& id, const std::string& what) {
    return "<request query='q' id='" + id + "' get='" + what + "' />";
}

// With this response timeout, a query that waits for a silent printer keeps the port until it is cancelled.
constexpr long kHoldingTimeout = 60000;

void HoldThePortUntilCancelled(const MonitoredPrinter& printer) {
    printer.Machine().SetSilent(true);
    printer.Xpml("<query id='hold' name='Test'>" + Request("wait", "^INFO\r\n") + "</query>");
    ASSERT_EQ(printer.AwaitXpml("<request query='hold' id='wait' get='status' />", "1"), "1");
}

void ReleaseThePort(const MonitoredPrinter& printer) {
    printer.Machine().SetSilent(false);
    printer.Xpml("<query id='hold' action='cancel' />");
    EXPECT_EQ(printer.Xpml("<request query='hold' id='wait' get='status' />"), "3");
}

// The threads of the monitor that this test started: a session has one of its own.
std::set<DWORD> MonitorThreads() {
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0));
    DWORD monitor = 0;
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot.get(), &process); more && !monitor;
         more = Process32NextW(snapshot.get(), &process)) {
        if (process.th32ParentProcessID == GetCurrentProcessId() &&
            OString(process.szExeFile).EndsWithNoCase("Corvane_Monitor.exe"))
            monitor = process.th32ProcessID;
    }
    std::set<DWORD> threads;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread)) {
        if (monitor && thread.th32OwnerProcessID == monitor)
            threads.insert(thread.th32ThreadID);
    }
    return threads;
}

// The monitor ends a printer's session on its own once the printer has gone.
std::set<DWORD> AwaitMonitorThreads(const std::set<DWORD>& wanted) {
    std::set<DWORD> threads = MonitorThreads();
    for (int tries = 0; tries < 2000 && threads != wanted; ++tries) {
        Sleep(10);
        threads = MonitorThreads();
    }
    return threads;
}

// The printers and the driver that a test installs beside its monitored printer, removed however the test ends: a run
// that failed halfway would leave the next run's sandbox with a printer or a driver that makes its change none.
struct Installed {
    std::vector<OString> printers;
    OString driver;

    void Label(const OString& printerName) {
        printers.push_back(printerName);
        SamplePrinters::Install(*SamplePrinters::Find("Label"), printerName);
    }
    ~Installed() {
        for (const OString& name : printers) {
            if (PrinterHandle printer; printer.Open(name))
                DeletePrinter(printer);
        }
        if (!driver.IsEmpty())
            DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(driver.c_str()));
    }
};

void DeletePrinterNamed(const OString& printerName) {
    PrinterHandle printer;
    ASSERT_TRUE(printer.Open(printerName));
    ASSERT_TRUE(DeletePrinter(printer));
}

void ChangePrinter(const OString& printerName, const std::function<void(PRINTER_INFO_2W&)>& change) {
    PrinterHandle printer;
    ASSERT_TRUE(printer.Open(printerName));
    ByteVector record = ReadPrinterRecord(printer, 2);
    ASSERT_FALSE(record.empty());
    change(*reinterpret_cast<PRINTER_INFO_2W*>(record.data()));
    ASSERT_TRUE(SetPrinterW(printer, 2, record.data(), 0));
}

const std::string kPortType = "<port action='get' name='type' />";
const std::string kSupported = "<state name='Monitoring Supported' action='get' />";
const OString kUnseen = "Unseen Label";

}  // namespace

TEST(Monitor, ReportsItselfAndThePortToThePolicy) {
    MonitoredPrinter printer("Card");
    const NetworkPolicy policy(printer.Name());
    EXPECT_TRUE(policy.IsMonitoringSupported());
    EXPECT_EQ(policy.GetPortType(), "USB");
    EXPECT_TRUE(policy.IsMonitorVersionAtLeast("7.0.2"));
    EXPECT_THAT(policy.XPML_GetState("OS").ToUTF8(), testing::HasSubstr("Windows"));

    printer.Machine().SetPortKind(kPortSerial);
    printer.Machine().SetConnected(false);
    ASSERT_TRUE(policy.RefreshNetworkState());
    EXPECT_FALSE(policy.IsMonitoringSupported());
    EXPECT_TRUE(policy.IsPortDisconnected());

    EXPECT_EQ(ClientUtility::XPMLCommand("No such printer", kDetails.c_str()), 0);
    printer.StopMonitor();
    EXPECT_FALSE(policy.RefreshNetworkState());
}

TEST(Monitor, ReportsAPrinterThatRunsOutOfPaperOrFallsSilent) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kOnDemand);
    printer.Machine().SetAnswerDelay(100);
    EXPECT_EQ(printer.Xpml(kContact), "Ready;1");
    printer.Machine().SetFaults(EmulatedPrinter::kOutOfPaper);
    EXPECT_EQ(printer.Xpml(kDetails + ";<state name='Status Code' action='get'/>"), "Out of paper;65537");

    printer.SetMonitoring(kOnDemand, kShortTimeout);
    printer.Machine().SetSilent(true);
    EXPECT_EQ(printer.Xpml(kContact), "Not responding;0");
    EXPECT_EQ(printer.Machine().Received(), "");
}

TEST(Monitor, PollsAsTheMonitoringModeSays) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kDisabled);
    EXPECT_EQ(printer.Xpml(kContact), ";0");

    printer.SetMonitoring(kDuringJobs);
    EXPECT_EQ(printer.Xpml(kContact), ";0");
    ASSERT_TRUE(PrintPacket(printer.Name(), "^PRINT 3\r\n"));
    EXPECT_EQ(printer.Xpml("<state name='Total Count' action='get'/>"), "3");

    printer.SetMonitoring(kContinuous);
    printer.Machine().SetFaults(EmulatedPrinter::kHeadOpen);
    EXPECT_EQ(printer.AwaitXpml(kDetails, "Printhead open"), "Printhead open");
}

TEST(Monitor, ParsesWhatClientsSendAndOutlivesTheRest) {
    const MonitoredPrinter printer;
    const std::string type = "<port action='get' name='type' />";
    std::string deep;
    for (int i = 0; i < 50000; ++i)
        deep += "<encode out=''>";
    const std::pair<std::string, std::string> cases[] = {
        {"<port name = \"type\"\n action='get'></port>&#0;", "USB"},
        {"<xpml>" + type + type + "</xpml>", "USB;USB"},
        {"<state name='a;b/&gt;' action='get'/>;" + type, ";USB"},
        {"<encode out='base64'>" + type + "</encode>", "VVNC"},
        {"<port name=type action='get'/>;" + type + ";junk;" + type, ";USB;;USB"},
        {"<port action='get' name='type'></state>", ""},
        {"<port action='get' name='&bad;'/>", ""},
        {"<settings action='update'><encode in='base64;lz77'>AAAA</encode></settings>", ""},
        {"<port action='get' name='type", ""},
        {deep, ""},
        {type, "USB"}};
    for (const auto& [command, reply] : cases)
        EXPECT_EQ(printer.Xpml(command), reply) << command.substr(0, 100);
}

// Before, a thousand of these took the monitor 40 s, and the caller had given up after 10.
TEST(Monitor, AnswersNoRequestPastTheCommandsDeadline) {
    MonitoredPrinter printer;
    for (int i = 0; i < 300; ++i)
        printer.Registry().SetInt("Settings:Value " + OString::FromNumber(i), i);
    printer.SetMonitoring(kDisabled, kHoldingTimeout);
    const std::string request = "<settings action='request'>\"DATA:Settings\",1;</settings>";
    const std::string one = printer.Xpml(request);
    ASSERT_FALSE(one.empty());
    // A query waits for a silent printer until it is cancelled, so the clock request that waits for the port comes to
    // the deadline however slowly the command goes.
    HoldThePortUntilCancelled(printer);
    std::string command = request + request + "<clock action='set' time='now'/>";
    for (int i = 0; i < 1000; ++i)
        command += request;
    EXPECT_TRUE(printer.Xpml(command) == one + ";" + one + std::string(1001, ';'));
    ReleaseThePort(printer);
    EXPECT_EQ(printer.Xpml(request), one);
}

// Before, a status poll that began late, or a wait for a port that stayed busy, held the command past its deadline, and
// the caller got no reply at all: a reply is what shows the deadline kept, since the caller waits no longer. Here the
// port stays busy, so neither the clock request nor the status poll gets it; the session's own test, on a clock of its
// own, takes a port that comes free before the deadline too.
TEST(Monitor, ARequestThatWaitsForThePrinterStopsAtTheCommandsDeadline) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kOnDemand, kHoldingTimeout);
    HoldThePortUntilCancelled(printer);
    EXPECT_EQ(printer.Xpml("<clock action='set' time='2031-02-30T00:00:00'/>;" + kDetails + ";" + kDetails), ";;");
    ReleaseThePort(printer);
    EXPECT_EQ(printer.AwaitXpml(kDetails, "Ready"), "Ready");
}

// One printer has fallen silent while a query waits a minute for its answer, and its administrator's clock and status
// wait for its port until their deadline. Meanwhile another printer's administrator sets that printer's clock and asks
// its status, and is answered while the first printer's port is still held and its requests still wait.
TEST(Monitor, ASlowPrinterDelaysNoOtherPrintersRequests) {
    MonitoredPrinter slow;
    slow.SetMonitoring(kOnDemand, kHoldingTimeout);
    Installed installed;
    const OString other = "Other Label";
    installed.Label(other);
    {
        const PrinterRegistry registry(other);
        DriverSettings settings;
        settings.Load(registry);
        settings.SetStatusMonitoringMode(kOnDemand);
        settings.Save(registry);
    }
    HoldThePortUntilCancelled(slow);
    const std::string clock = "<clock action='set' time='2031-12-24T18:30:05'/>;" + kDetails;
    auto waiting = std::async(std::launch::async, [&] { return slow.Xpml(clock); });
    EXPECT_EQ(AskMonitor(other, clock), "1;Ready");
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_NE(EmulatedPrinter(other).Received().find("^CLOCK 2031-12-24 18:30:05\r\n"), std::string::npos);

    EXPECT_EQ(waiting.get(), ";");
    EXPECT_EQ(slow.Xpml("<request query='hold' id='wait' get='status' />"), "1");
    EXPECT_EQ(slow.Machine().Received().find("^CLOCK"), std::string::npos);
    ReleaseThePort(slow);
}

TEST(Monitor, SharedSettingsTravelBothWays) {
    MonitoredPrinter printer;
    const PrinterRegistry server = printer.Registry();
    printer.MakeClient();
    const PrinterRegistry client = printer.Registry();
    const NetworkPolicy policy(printer.Name());

    server.SetInt("Settings:Darkness", 7);
    server.SetString("Presets:Shipping/Name", "Shipping");
    ASSERT_TRUE(policy.CreateShadow());
    EXPECT_EQ(client.GetInt("Settings:Darkness"), 7);

    // What was just pulled doesn't travel back, so the server's later change stands.
    server.SetInt("Settings:Darkness", 8);
    client.SetString("Stock:Name", L"\x65E5");
    client.Delete("Presets:");
    ASSERT_TRUE(policy.CommitShadow());
    EXPECT_EQ(server.GetString("Stock:Name"), L"\x65E5");
    EXPECT_FALSE(server.KeyExists("Presets:Shipping"));
    EXPECT_EQ(server.GetInt("Settings:Darkness"), 8);
}

// The server and a client change values of one key at once: each keeps the other's change. Where both changed one
// value, the server's stays, the client is told and has it back at once.
TEST(Monitor, AClientsPushTakesOnlyWhatItChanged) {
    MonitoredPrinter printer;
    const PrinterRegistry server = printer.Registry();
    printer.MakeClient();
    const PrinterRegistry client = printer.Registry();
    const NetworkPolicy policy(printer.Name());
    server.SetInt("Settings:Darkness", 7);
    server.SetInt("Settings:Speed", 3);
    server.SetString("Presets:Shipping/Name", "Shipping");
    ASSERT_TRUE(policy.CreateShadow());
    ASSERT_EQ(client.GetInt("Settings:Darkness"), 7);

    server.SetInt("Settings:Darkness", 8);
    client.SetInt("Settings:Speed", 4);
    client.Delete("Presets:Shipping");
    ASSERT_TRUE(policy.CommitShadow());
    EXPECT_EQ(server.GetInt("Settings:Darkness"), 8);
    EXPECT_EQ(server.GetInt("Settings:Speed"), 4);
    EXPECT_FALSE(server.KeyExists("Presets:Shipping"));

    server.SetInt("Settings:Speed", 5);
    client.SetInt("Settings:Speed", 6);
    client.SetInt("Settings:Tear Off", 2);
    ASSERT_TRUE(policy.CommitShadow());
    EXPECT_EQ(server.GetInt("Settings:Speed"), 5);
    EXPECT_EQ(server.GetInt("Settings:Tear Off"), 2);
    EXPECT_EQ(client.GetInt("Settings:Speed"), 5);
    EXPECT_EQ(client.GetInt("Settings:Darkness"), 8);

    // The answer names each value that the server kept.
    server.SetInt("Settings:Speed", 9);
    const std::string answer = printer.Xpml(
        "<settings action='update'>" + Encoded("[Settings]\0\"Speed\"=dword:00000006\0\"Tear Off\"=dword:00000003\0"s) +
        "<pulled>" + Encoded("[Settings]\0\"Speed\"=dword:00000005\0\"Tear Off\"=dword:00000002\0"s) +
        "</pulled></settings>");
    ASSERT_TRUE(answer.starts_with("1,")) << answer;
    const auto packed = Base64::Decode(answer.substr(2));
    ASSERT_TRUE(packed);
    OStringArray conflicts;
    conflicts.Unpack(OBuffer<char>(*packed));
    EXPECT_EQ(conflicts, OStringArray{"Settings:: Speed"});
    EXPECT_EQ(server.GetInt("Settings:Speed"), 9);
    EXPECT_EQ(server.GetInt("Settings:Tear Off"), 3);
}

// Two programs of one user on a client: one stores a value in the user's copy and hasn't pushed it yet when the other
// opens and pulls. The pull takes what the server changed and keeps that value, which the first one's push then
// brings to the server; where both changed a value, the server's stands. A value that the user may not change comes
// back as the server has it.
TEST(Monitor, APullKeepsWhatAnotherProgramHasNotPushedYet) {
    MonitoredPrinter printer;
    const PrinterRegistry server = printer.Registry();
    server.SetInt("Settings:Darkness", 7);
    server.SetInt("Settings:Speed", 3);
    server.SetInt("SECURITY:Network Access Level", UserInfo::kUser);
    printer.MakeClient();
    const PrinterRegistry client = printer.Registry();
    const NetworkPolicy first(printer.Name()), second(printer.Name());
    ASSERT_TRUE(first.CreateShadow());

    client.SetInt("Settings:Speed", 4);
    client.SetInt("Settings:Tear Off", 5);
    server.SetInt("Settings:Darkness", 8);
    server.SetInt("Settings:Tear Off", 6);
    ASSERT_TRUE(second.CreateShadow());
    EXPECT_EQ(client.GetInt("Settings:Darkness"), 8);
    EXPECT_EQ(client.GetInt("Settings:Speed"), 4);
    EXPECT_EQ(client.GetInt("Settings:Tear Off"), 6);
    ASSERT_TRUE(first.CommitShadow());
    EXPECT_EQ(server.GetInt("Settings:Speed"), 4);
    EXPECT_EQ(server.GetInt("Settings:Darkness"), 8);
    EXPECT_EQ(server.GetInt("Settings:Tear Off"), 6);

    printer.SetAccessLevel(UserInfo::kPowerUser);
    client.SetInt("SECURITY:Network Access Level", UserInfo::kGuest);
    server.SetInt("SECURITY:Local Access Level", UserInfo::kUser);
    ASSERT_TRUE(second.CreateShadow());
    EXPECT_EQ(client.GetInt("SECURITY:Network Access Level"), UserInfo::kUser);
}

TEST(Monitor, GivesAndTakesOnlyWhatIsShared) {
    const MonitoredPrinter printer;
    const PrinterRegistry& server = printer.Registry();
    const auto update = [&](const std::string& key) {
        return printer.Xpml("<settings action='update'>" + Encoded("[" + key + "]\0\"A\"=dword:00000001\0"s) +
                            "</settings>");
    };
    EXPECT_EQ(printer.Xpml("<settings action='request'>\"LOCAL_MACHINE:SOFTWARE\",1;</settings>"), "");
    EXPECT_EQ(update("Private"), "0");
    server.SetBool("SECURITY:Configuration Sharing", false);
    EXPECT_EQ(update("Stock"), "");
    EXPECT_FALSE(server.ValueExists("DATA:Private/A") || server.ValueExists("Stock:A"));
    EXPECT_EQ(printer.Xpml("<settings action='unrestrict' />"), "1");
    EXPECT_TRUE(server.CanWriteKey("DATA:"));
}

// The monitor runs as the system, so a link that a user planted below a root that users may write would have it
// change what only administrators and the system may: a page counted, an unrestrict, an update. None goes through.
TEST(Monitor, NothingThatItWritesGoesThroughALink) {
    const MonitoredPrinter printer("Label", {}, "Linked Label");
    const PrinterRegistry& server = printer.Registry();
    const OString keys = "SOFTWARE\\Corvanix\\Drivers\\Printers\\" + printer.Name() + "\\";
    server.SetString("SECRETS:Key", "secret");
    server.SetString("ADMIN:Journal", "kept");
    server.SetKeySecurity("LOCAL:", ORegistry::kUsersWrite);
    server.SetKeySecurity("DATA:", ORegistry::kUsersRead);
    const OString secretsList = server.GetKeySecurity("SECRETS:");
    ASSERT_TRUE(PlantRegistryLink(keys + "Local\\Odometer", keys + "Admin"));
    ASSERT_TRUE(PlantRegistryLink(keys + "Data\\Links", keys + "Secrets"));
    ASSERT_TRUE(PlantRegistryLink(keys + "Data\\Settings", keys + "Admin"));

    const OString adminList = server.GetKeySecurity("ADMIN:");

    ASSERT_TRUE(PrintPacket(printer.Name(), "^PRINT 1\r\n"));
    EXPECT_EQ(printer.Xpml("<settings action='unrestrict' />"), "1");
    EXPECT_THAT(printer.Xpml("<settings action='request'>\"Settings\",1;</settings>"),
                testing::Not(testing::HasSubstr("kept")));
    // A client's merge reads what is stored through no link: a guess at what lies behind one gets the answer that any
    // other guess gets, and changes nothing there.
    const auto guess = [&](const std::string& value) {
        return printer.Xpml("<settings action='update'>" + Encoded("[Settings]\0\"Journal\"=text:\"other\"\0"s) +
                            "<pulled>" + Encoded("[Settings]\0\"Journal\"=text:\""s + value + "\"\0"s) +
                            "</pulled></settings>");
    };
    EXPECT_EQ(guess("kept"), guess("wrong"));
    EXPECT_EQ(server.GetString("ADMIN:Journal"), "kept");
    // An update that replaces a key deletes a link that stands there, as itself, and the settings land in a key of
    // their own.
    EXPECT_EQ(printer.Xpml("<settings action='update'>" + Encoded("[Settings]\0\"Darkness\"=dword:0000001e\0"s) +
                           "</settings>"),
              "1");
    EXPECT_EQ(server.GetKeySecurity("ADMIN:"), adminList);
    EXPECT_FALSE(server.ValueExists("ADMIN:Pages Since Cleaning") || server.ValueExists("ADMIN:Darkness"));
    EXPECT_EQ(server.GetKeySecurity("SECRETS:"), secretsList);
    EXPECT_EQ(server.GetString("SECRETS:Key"), "secret");
    EXPECT_EQ(server.GetString("ADMIN:Journal"), "kept");

    // Without the links, the same roads store what they should.
    ASSERT_TRUE(server.Delete("LOCAL:Odometer") && server.Delete("DATA:Links"));
    ASSERT_TRUE(PrintPacket(printer.Name(), "^PRINT 1\r\n"));
    EXPECT_GT(server.GetInt("LOCAL:Odometer/Pages Since Cleaning"), 0);
    EXPECT_EQ(printer.Xpml("<settings action='update'>" + Encoded("[Settings]\0\"Darkness\"=dword:0000001e\0"s) +
                           "</settings>"),
              "1");
    EXPECT_EQ(server.GetInt("Settings:Darkness"), 30);
    EXPECT_FALSE(server.ValueExists("ADMIN:Darkness"));
}

TEST(Monitor, RunsAQuerysRequestsInOrder) {
    for (const char* throughPlugIn : {"false", "true"}) {
        const MonitoredPrinter printer("Label", {{"RequiresProtocol", throughPlugIn}});
        printer.Machine().SetAnswer("PING", "a;\0b"s);
        printer.Xpml("<query id='q' name='Test'>" + Request("ask", "^INFO", "read=false;") +
                     Request("listen", "", "write=false;") + Request("ping", "PING\r\n") + "</query>");
        EXPECT_EQ(printer.Xpml("<query id='q' get='requests' />&#0;"), "ask\0listen\0ping\0"s);
        EXPECT_EQ(printer.Xpml(Get("ask", "name")), "ask, named");
        EXPECT_EQ(printer.AwaitXpml(Get("ping", "status"), "2"), "2");
        EXPECT_EQ(printer.Xpml(Get("listen", "response")), "Corvane Label\r\n");
        EXPECT_EQ(printer.Xpml(Get("ping", "response")), "a;\0b"s);
    }
}

// Before, 32 such queries pinned 137 MiB for the monitor's life.
TEST(Monitor, AQueryKeepsItsResponseButNotWhatItSentAndASenderPushesOutOnlyItsOwn) {
    const MonitoredPrinter printer;
    ASSERT_TRUE(printer.MonitorHandle());
    const std::string big = Request("big", std::string(size_t{4} << 20, 'A'), "write=false;read=false;");
    const Usage before = UsageOf(printer.MonitorHandle());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(printer.Xpml("<query id='q" + std::to_string(i) + "' name='Test'>" + big + "</query>"), "1");
    EXPECT_EQ(printer.AwaitXpml("<request query='q31' id='big' get='status' />", "2"), "2");
    // What they sent is 128 MiB. What stays besides their responses is the heap's own room, which is the same after
    // three times as many queries but moves by several MiB with the layout of the monitor's allocations and the load.
    EXPECT_LT((UsageOf(printer.MonitorHandle()) - before).bytes, 48 * kMiB);

    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(printer.Xpml("<query id='e" + std::to_string(i) + "' name='Test'>" +
                               Request("r", "", "write=false;read=false;") + "</query>"),
                  "1");
    }
    EXPECT_EQ(printer.Xpml("<query id='e0' get='requests' />"), "");
    EXPECT_EQ(printer.Xpml("<query id='e1' get='requests' />"), "r\0"s);
}

TEST(Monitor, BoundsWhatTheBlocksOfOneRequestExpandTo) {
    const MonitoredPrinter printer;
    // 16 MiB each, from a few kilobytes; one request may expand to 64 MiB in all.
    const std::string block = Encoded(std::string(size_t{16} << 20, 'A'));
    const auto request = [&](int blocks) {
        std::string text = "<port action='get' name='type'>";
        for (int i = 0; i < blocks; ++i)
            text += block;
        return text + "</port>";
    };
    EXPECT_EQ(printer.Xpml(request(1) + ";" + request(4)), "USB;USB");
    EXPECT_EQ(printer.Xpml(request(5) + ";" + request(1)), ";USB");
    // A command may expand to 128 MiB in all, since all its requests are held until it is answered.
    EXPECT_EQ(printer.Xpml(request(4) + ";" + request(4) + ";" + request(1)), "USB;USB;");
}

TEST(Monitor, KeepsNoMoreThanAMebibyteOfAnAnswerWithoutEnd) {
    constexpr size_t kKept = size_t{1} << 20;
    const MonitoredPrinter printer;
    printer.Machine().SetAnswer("FLOOD", std::string(2 * kKept, 'x'));
    printer.Machine().SetAnswer("PING", "pong\r\n");
    printer.Xpml("<query id='q' name='Test'>" + Request("flood", "FLOOD\r\n") + Request("ping", "PING\r\n") +
                 "</query>");
    EXPECT_EQ(printer.AwaitXpml(Get("ping", "status"), "2"), "2");
    EXPECT_EQ(printer.Xpml(Get("flood", "response")), std::string(kKept, 'x'));
    EXPECT_EQ(printer.Xpml(Get("ping", "response")), "pong\r\n");
}

TEST(Monitor, AFailedRequestWaitsForARetryOrACancel) {
    MonitoredPrinter printer;
    const std::string statuses = Get("a", "status") + ";" + Get("b", "status");
    printer.SetMonitoring(kDisabled, kShortTimeout);
    printer.Machine().SetSilent(true);
    printer.Xpml("<query id='q' name='Test'>" + Request("a", "^INFO") + Request("b", "unanswered") + "</query>");
    EXPECT_EQ(printer.AwaitXpml(statuses, "4;0"), "4;0");

    printer.Machine().SetSilent(false);
    printer.SetMonitoring(kDisabled, 60000);
    printer.Xpml("<query id='q' action='retry' />");
    EXPECT_EQ(printer.AwaitXpml(statuses, "2;1"), "2;1");
    printer.Xpml("<query id='q' action='cancel' />");
    EXPECT_EQ(printer.Xpml(statuses), "2;3");
    EXPECT_TRUE(PrintPacket(printer.Name(), "the port is free again"));
}

// Before, the data of a request that was being sent was let go when its query was cancelled, and the monitor fell.
TEST(Monitor, CancellingAQueryWhileItsRequestIsSentLeavesTheMonitorWhole) {
    const MonitoredPrinter printer;
    std::string lines;
    while (lines.size() < size_t{1} << 20)
        lines += "^X\r\n";
    // A request that doesn't read is running only while it is sent. A cancel that comes once it has been sent finds
    // it finished, and that round proves nothing, so there are rounds until two cancels have come in time.
    int inTime = 0;
    for (int round = 0; round < 8 && inTime < 2; ++round) {
        const std::string id = "c" + std::to_string(round);
        const std::string status = "<request query='" + id + "' id='long' get='status' />";
        printer.Xpml("<query id='" + id + "' name='Test'>" + Request("long", lines, "read=false;") + "</query>");
        std::string seen = printer.Xpml(status);
        for (int looks = 0; seen == "0" && looks < 1000; ++looks)
            seen = printer.Xpml(status);
        printer.Xpml("<query id='" + id + "' action='cancel' />");
        const std::string after = printer.Xpml(status);
        EXPECT_TRUE(after == "3" || after == "2") << after;
        inTime += seen == "1" && after == "3";
        EXPECT_EQ(printer.Xpml("<port action='get' name='type' />"), "USB");
    }
    EXPECT_GE(inTime, 1);
}

TEST(Monitor, CarriesAJobAndSetsTheClockFromInsideIt) {
    MonitoredPrinter printer;
    ASSERT_TRUE(
        PrintPacket(printer.Name(), "\0\xFF\n<xpml><clock action=\"set\" time=\"2031-12-24T18:30:05\"/></xpml>end"s));
    EXPECT_EQ(printer.Machine().Received(), "\0\xFF\n^CLOCK 2031-12-24 18:30:05\r\nend"s);
    EXPECT_EQ(printer.Machine().Jobs(), OStringArray{"Test job"});
    EXPECT_EQ(printer.Xpml("<clock action='set' time='2031-02-30T00:00:00'/>"), "0");

    printer.Machine().SetConnected(false);
    EXPECT_FALSE(PrintPacket(printer.Name(), "lost"));
}

TEST(Monitor, TellsWhenCleaningIsDue) {
    const MonitoredPrinter printer;
    const std::string question = "<cleaning name='message' action='get' language='enu' />;"
                                 "<cleaning name='count since cleaned' action='get' />";
    ASSERT_TRUE(PrintPacket(printer.Name(), "^PRINT 5\r\n"));
    const std::pair<UsageCountSourceNS::UsageCountSource, const char*> cases[] = {
        {UsageCountSourceNS::kNone, ";-1"},
        {UsageCountSourceNS::kPrinter, "The printer is due for cleaning.;5"},
        {UsageCountSourceNS::kDriver, "The printer does not need cleaning yet.;1"}};
    for (const auto& [source, reply] : cases) {
        PrinterCleaningSettings settings;
        settings.SetCleaningReminderCount(5);
        settings.SetUsageDataSource(source);
        settings.Save(printer.Registry());
        EXPECT_EQ(printer.Xpml(question), reply);
    }
}

TEST(EmulatedPrinter, KeepsJobsAndEscapesWithoutAMonitor) {
    const SamplePrinter printer;
    const EmulatedPrinter machine(printer.Name());
    ASSERT_TRUE(PrintPacket(printer.Name(), "raw"));
    const auto device = PrinterDevice::Open(printer.Name());
    EXPECT_EQ(device->Escape(kEscapeSendConfiguration, 2, "\1\2", 0, nullptr), 1);
    EXPECT_EQ(device->Escape(kEscapeWritePacket, 3, "\x09\0x", 0, nullptr), 0);
    EXPECT_EQ(machine.Received(), "raw");
    EXPECT_THAT(machine.Escapes(kEscapeSendConfiguration), ElementsAre(ByteVector{1, 2}));
}

// A plain user of the computer, in a process of its own, asks the monitor that serves the administrator's printer.
TEST(Monitor, APlainUserMayPrintAndAskButNotAdministerOrReadOthersQueries) {
    MonitoredPrinter printer;
    const PrinterRegistry& server = printer.Registry();
    server.SetInt("SECURITY:Network Access Level", 2);
    printer.Machine().SetAnswer("PING", "secret");
    printer.Xpml("<query id='q' name='Test'>" + Request("ping", "PING\r\n") + "</query>");
    ASSERT_EQ(printer.AwaitXpml(Get("ping", "status"), "2"), "2");

    ExpectPassesInChild("DISABLED_PlainUser.AsksTheMonitor", PlainUserToken().get());
    EXPECT_EQ(server.GetInt("SECURITY:Network Access Level"), 2);
    EXPECT_FALSE(WhatUsersMay(server, "DATA:").write);
    EXPECT_THAT(printer.Machine().Received(), testing::EndsWith("plain\r\n"));
    EXPECT_EQ(printer.Xpml(Get("ping", "response")), "secret");

    // An administrator may do what the plain user may not, and unrestricting opens the settings to nobody else. The
    // security settings keep the install's list, whoever unrestricted.
    server.SetString("Settings:Before/Value", "kept");
    server.SetString("Stock:Before/Value", "kept");
    // As the install gives it to "DATA:" and all below.
    const OString installed = "D:P(A;CI;KA;;;SY)(A;CI;KA;;;BA)(A;CI;RC;;;OW)(A;CI;KR;;;AU)";
    // Another administrator, who unrestricted earlier and is still in the middle of a sheet.
    const OString other = "S-1-5-21-1000-2000-3000-1105";
    ASSERT_TRUE(server.AllowWriting("DATA:", other, ORegistry::kUsersRead, "SECURITY:"));
    ASSERT_TRUE(server.AllowWriting("SECURITY:", OwnAccount(), ORegistry::kUsersRead));
    ASSERT_NE(server.GetKeySecurity("SECURITY:"), installed);
    EXPECT_EQ(printer.Xpml("<settings action='unrestrict' />"), "1");
    EXPECT_EQ(server.GetKeySecurity("SECURITY:"), installed);
    EXPECT_FALSE(WhatUsersMay(server, "DATA:").write) << server.GetKeySecurity("DATA:").ToUTF8();
    EXPECT_TRUE(server.CanWriteKey("DATA:"));
    // The settings lie in keys that were there before, and both administrators may write those, until an upgrade gives
    // them the install's list again.
    for (const char* key : {"DATA:", "Settings:Before", "Stock:Before"}) {
        EXPECT_THAT(server.GetKeySecurity(key), testing::HasSubstr(";;;" + OwnAccount() + ")")) << key;
        EXPECT_THAT(server.GetKeySecurity(key), testing::HasSubstr(";;;" + other + ")")) << key;
        EXPECT_FALSE(WhatUsersMay(server, key).write) << key;
    }
    EXPECT_EQ(printer.Xpml("<settings action='unrestrict' />"), "1");
    const OString list = server.GetKeySecurity("DATA:"), own = ";;;" + OwnAccount() + ")";
    EXPECT_TRUE(list.Contains(own) && list.Contains(";;;" + other + ")") && list.Find(own, list.Find(own) + 1) < 0);
    EXPECT_EQ(server.GetKeySecurity("SECURITY:"), installed);
    ASSERT_TRUE(server.SetKeySecurity("DATA:", ORegistry::kUsersRead));
    for (const char* key : {"DATA:", "Settings:Before", "SECURITY:"})
        EXPECT_EQ(server.GetKeySecurity(key), installed) << key;
}

TEST(DISABLED_PlainUser, AsksTheMonitor) {
    const OString printerName = "Label";
    const auto ask = [&](const std::string& command) { return AskXpmlPipe(printerName, command).value_or("(none)"); };
    const std::string update = "<settings action='update'>" +
                               Encoded("[Security]\0\"Network Access Level\"=dword:00000000\0"s) + "</settings>";
    const std::pair<std::string, std::string> cases[] = {
        {"<port action='get' name='type' />", "USB"},
        {update, ""},
        {"<settings action='unrestrict' />", ""},
        {"<job action='cancel'/>", ""},
        {"<encode out='base64'><job action='cancel'/></encode>", ""},
        {Get("ping", "response") + ";" + Get("ping", "status"), ";4"},
        {"<query id='q' action='get' value='response' name='ping' />", ""},
        {"<job action='print'><encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(AsBytes("plain\r\n"s))) +
             "</encode></job>",
         "1"}};
    for (const auto& [command, reply] : cases)
        EXPECT_EQ(ask(command), reply) << command;
    // However many queries it makes, it pushes out only its own.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ask("<query id='flood" + std::to_string(i) + "' name='Test'></query>"), "1");
}

// A session ends with its printer: deleted, renamed, or given another port, and the next caller gets a new one.
TEST(Monitor, APrintersSessionEndsWithIt) {
    MonitoredPrinter printer;
    ASSERT_TRUE(AskXpmlPipe(printer.Name(), kPortType));
    const std::set<DWORD> idle = MonitorThreads();
    const OString name = "Passing Label", renamed = "Renamed Label";
    Installed installed;
    installed.Label(name);
    ASSERT_TRUE(AskXpmlPipe(name, kPortType));
    const std::set<DWORD> first = MonitorThreads();
    ASSERT_GT(first.size(), idle.size());

    const OString port = SamplePrinters::PortFile("Moved Label");
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pPortName = const_cast<wchar_t*>(port.c_str()); });
    EXPECT_EQ(AwaitMonitorThreads(idle), idle);
    ASSERT_TRUE(AskXpmlPipe(name, kPortType));
    const std::set<DWORD> second = MonitorThreads();
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);

    // Wine's spooler records the new name without moving the printer's key, which keeps its old name for opening.
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pPrinterName = const_cast<wchar_t*>(renamed.c_str()); });
    EXPECT_EQ(AwaitMonitorThreads(idle), idle);
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pPrinterName = const_cast<wchar_t*>(name.c_str()); });
    ASSERT_TRUE(AskXpmlPipe(name, kPortType));
    EXPECT_GT(MonitorThreads().size(), idle.size());
    DeletePrinterNamed(name);
    EXPECT_EQ(AwaitMonitorThreads(idle), idle);
    EXPECT_FALSE(AskXpmlPipe(name, kPortType));
}

// An administrator installs the printer's driver again under its name, with other files: the session of the old
// driver's family ends, and the next caller gets one of the new record.
TEST(Monitor, APrintersSessionEndsWhenItsDriverIsInstalledAnew) {
    MonitoredPrinter printer;
    ASSERT_TRUE(AskXpmlPipe(printer.Name(), kPortType));
    const std::set<DWORD> idle = MonitorThreads();
    const OString name = "Upgraded Label", driver = "Corvane Label Upgraded", family = SamplePrinters::kFamily;
    Installed installed{.printers = {}, .driver = driver};
    SamplePrinter::InstallDriver(driver, "Corvane Port Monitor", {family + ".ppd"});
    installed.Label(name);
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pDriverName = const_cast<wchar_t*>(driver.c_str()); });
    ASSERT_TRUE(AskXpmlPipe(name, kPortType));
    ASSERT_GT(MonitorThreads().size(), idle.size());

    SamplePrinter::InstallDriver(driver, "Corvane Port Monitor", {family + ".dll"});
    EXPECT_EQ(AwaitMonitorThreads(idle), idle);
    ASSERT_TRUE(AskXpmlPipe(name, kPortType));
    EXPECT_GT(MonitorThreads().size(), idle.size());
}

// An installer upgrades a family in place: the archive under its name with a model that monitors no port, and the
// driver installed again over itself, which may leave the spooler's keys as they were. The printer's running session
// answers from the new model at the next request, as this process does.
TEST(Monitor, ARunningSessionAnswersFromAFamilyUpgradedInPlace) {
    MonitoredPrinter printer;
    const OwnFamily family("Corvane_Upgraded");
    const OString name = "Upgraded Family Label", driver = "Corvane Upgraded";
    const auto release = [](const char* more) {
        return std::vector<ZipMember>{{"Corvane Upgraded.model", "Include = Corvane Label\r\n"s + more}};
    };
    family.InstallRelease(release(""), kNewYear2020);
    Installed installed{.printers = {}, .driver = driver};
    family.InstallDriver(driver);
    installed.Label(name);
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pDriverName = const_cast<wchar_t*>(driver.c_str()); });
    EXPECT_EQ(AskXpmlPipe(name, kSupported), "1");

    family.InstallRelease(release("StatusPortFlags = 0\r\n"), kNewYear2021);
    family.InstallDriver(driver);
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(PrinterInfo(name)));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetStatusPortFlags(), 0u);
    EXPECT_EQ(AskXpmlPipe(name, kSupported), "0");
}

// The archive alone is replaced, with no driver installed: nothing of the spooler's changes, so the request itself
// finds the session's archive gone, and answers from a new one. Replaced again, the session ends as soon as anything
// of the spooler's changes, before anybody asks.
TEST(Monitor, ARequestOrAChangeOfThePrintersFindsTheFamilysArchiveReplacedUnderItsSession) {
    MonitoredPrinter printer;
    ASSERT_TRUE(AskXpmlPipe(printer.Name(), kPortType));
    const std::set<DWORD> idle = MonitorThreads();
    const OwnFamily family("Corvane_Replaced");
    const OString name = "Replaced Family Label", driver = "Corvane Replaced";
    const auto release = [](const char* more) {
        return std::vector<ZipMember>{{"Corvane Replaced.model", "Include = Corvane Label\r\n"s + more}};
    };
    family.InstallRelease(release(""), kNewYear2020);
    Installed installed{.printers = {}, .driver = driver};
    family.InstallDriver(driver);
    installed.Label(name);
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pDriverName = const_cast<wchar_t*>(driver.c_str()); });
    EXPECT_EQ(AskXpmlPipe(name, kSupported), "1");
    const std::set<DWORD> running = MonitorThreads();

    family.InstallRelease(release("StatusPortFlags = 0\r\n"), kNewYear2021);
    EXPECT_EQ(AskXpmlPipe(name, kSupported), "0");
    const std::set<DWORD> after = MonitorThreads();
    EXPECT_EQ(after.size(), running.size());
    EXPECT_NE(after, running);

    family.InstallRelease(release(""), kNewYear2021 + 1);
    ChangePrinter(name, [](PRINTER_INFO_2W& info) { info.pComment = const_cast<wchar_t*>(L"touched"); });
    EXPECT_EQ(AwaitMonitorThreads(idle), idle);
}

// A session that ends for an archive replaced under it stops its thread, and so stops using the port, before the next
// one opens the port, though a command that waits for that port still holds the old session: else the old thread would
// go on with its query until that command let the session go.
TEST(Monitor, ASessionThatEndsStopsUsingThePortBeforeTheNextOneOpensIt) {
    const MonitoredPrinter printer;
    const OwnFamily family("Corvane_Ending");
    const OString name = "Ending Family Label", driver = "Corvane Ending";
    const auto release = [](const char* more) {
        return std::vector<ZipMember>{{"Corvane Ending.model", "Include = Corvane Label\r\n"s + more}};
    };
    family.InstallRelease(release(""), kNewYear2020);
    Installed installed{.printers = {}, .driver = driver};
    family.InstallDriver(driver);
    installed.Label(name);
    ChangePrinter(name, [&](PRINTER_INFO_2W& info) { info.pDriverName = const_cast<wchar_t*>(driver.c_str()); });
    DriverSettings settings;
    settings.Load(PrinterRegistry(name));
    settings.SetStatusMonitoringMode(kDisabled);
    settings.SetResponseTimeout(kHoldingTimeout);
    settings.Save(PrinterRegistry(name));
    const EmulatedPrinter machine(name);
    machine.SetSilent(true);
    ASSERT_EQ(AskXpmlPipe(name, "<query id='hold' name='Test'>" + Request("wait", "^INFO\r\n") + "</query>"), "1");
    const std::string running = "<request query='hold' id='wait' get='status' />";
    for (int looks = 0; looks < 1000 && AskXpmlPipe(name, running) != "1"; ++looks)
        Sleep(10);
    const std::set<DWORD> withSession = MonitorThreads();
    // Waits for the port, which the query holds, until its deadline.
    auto waiting =
        std::async(std::launch::async, [&] { return AskXpmlPipe(name, "<clock action='set' time='now'/>"); });
    Sleep(500);

    family.InstallRelease(release("StatusPortFlags = 0\r\n"), kNewYear2021);
    EXPECT_EQ(AskXpmlPipe(name, kSupported), "0");
    EXPECT_EQ(MonitorThreads().size(), withSession.size());
    // The command that still held the old session had its port as soon as that session let it go.
    EXPECT_EQ(waiting.get(), "1");
    machine.SetSilent(false);
}

// Two printers of one driver, each with its status plug-in in this process: the driver installed again from another
// family reaches both, though the first one to look reads the driver's record afresh for the process.
TEST(Monitor, EveryPlugInOfADriverSeesItInstalledAgain) {
    const OwnFamily before("Corvane_RecordBefore"), after("Corvane_RecordAfter");
    const OString driver = "Corvane Reinstalled";
    const auto release = [](const char* more) {
        return std::vector<ZipMember>{{"Corvane Reinstalled.model", "Include = Corvane Label\r\n"s + more}};
    };
    before.InstallRelease(release(""), kNewYear2020);
    after.InstallRelease(release("StatusPortFlags = 0\r\n"), kNewYear2020);
    Installed installed{.printers = {}, .driver = driver};
    before.InstallDriver(driver);
    MONITOR_INTERFACE_2 table{};
    ASSERT_TRUE(CommunicationLayer::CommunicationInterface::MonitorInterface(2, &table));
    const OString names[] = {"Reinstalled Label 1", "Reinstalled Label 2"};
    IO_INTERFACE_2 contexts[2]{};
    const auto ports = [&](IO_INTERFACE_2& context) {
        MONITOR_CAPABILITIES_2 capabilities{};
        EXPECT_TRUE(table.GetMonitorCapabilities(&context, &capabilities));
        return capabilities.ports;
    };
    for (int index = 0; index < 2; ++index) {
        installed.Label(names[index]);
        ChangePrinter(names[index],
                      [&](PRINTER_INFO_2W& info) { info.pDriverName = const_cast<wchar_t*>(driver.c_str()); });
        contexts[index].printerName = names[index].c_str();
        contexts[index].portName = L"USB001";
        contexts[index].portKind = kPortUsb;
        table.Event(&contexts[index], kEventCreate);
        EXPECT_NE(ports(contexts[index]), 0u) << index;
    }

    after.InstallDriver(driver);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(ports(contexts[index]), 0u) << index;
        table.Event(&contexts[index], kEventDestroy);
    }
}

// An administrator restates a fact of the printer's model: the running session, its polls included, answers from it
// at the next request, and again when the fact is taken back.
TEST(Monitor, ARunningSessionAnswersFromFactsThatAnAdministratorRestates) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kOnDemand);
    EXPECT_EQ(printer.Xpml(kSupported + ";" + kContact), "1;Ready;1");
    printer.SetFact("StatusPortFlags", "0");
    EXPECT_EQ(printer.Model()->GetStatusPortFlags(), 0u);
    EXPECT_EQ(printer.Xpml(kSupported + ";" + kContact), "0;;0");
    printer.Registry().Delete(OString(PrinterModel::kRestatedFactsKey) + ":: StatusPortFlags");
    EXPECT_EQ(printer.Xpml(kSupported + ";" + kContact), "1;Ready;1");
}

// A request that goes to the plug-ins without a poll or a query, such as setting the clock, is built from the facts
// as they stand, with no poll before it.
TEST(Monitor, ASetClockRequestUsesTheCommandThatAnAdministratorRestates) {
    MonitoredPrinter printer;
    EXPECT_EQ(printer.Xpml("<clock action='set' time='2031-12-24T18:30:05'/>"), "1");
    printer.SetFact("SetClockCommand", "^TIME {time}");
    EXPECT_EQ(printer.Xpml("<clock action='set' time='2031-12-24T18:30:06'/>"), "1");
    EXPECT_EQ(printer.Machine().Received(), "^CLOCK 2031-12-24 18:30:05\r\n^TIME 2031-12-24 18:30:06\r\n"s);
}

// The monitor and the library keep nothing of printers and drivers that have come and gone.
TEST(Monitor, AThousandPrintersAddedAndRemovedLeaveTheMapsAsTheyWere) {
    MonitoredPrinter printer;
    ASSERT_TRUE(AskXpmlPipe(printer.Name(), kPortType));
    const std::set<DWORD> idle = MonitorThreads();
    ASSERT_FALSE(idle.empty());
    const size_t drivers = PrinterInfo::KeptDriverCount(), archives = OResourceFile::KeptArchiveCount(),
                 modules = ULocaleSource_DLL::KeptModuleCount();
    constexpr int kDrivers = 10;
    const auto driverName = [](int index) { return "Corvane Label Passing " + OString::FromNumber(index); };
    for (int index = 0; index < kDrivers; ++index)
        SamplePrinter::InstallDriver(driverName(index), "Corvane Port Monitor");
    // Each a copy of the sample's record with one of the drivers, as an installer of many printers would add them.
    ByteVector record = ReadPrinterRecord(printer.Handle(), 2);
    ASSERT_FALSE(record.empty());
    auto& info = *reinterpret_cast<PRINTER_INFO_2W*>(record.data());
    size_t mostDrivers = 0;
    const OString sampleDriver = info.pDriverName;
    for (int count = 0; count < 1000; ++count) {
        // Every other printer has the sample's driver, whose model the archive describes.
        const bool sample = count % 2 == 0;
        const OString name = "Passing Label " + OString::FromNumber(count), port = SamplePrinters::PortFile(name),
                      driver = sample ? sampleDriver : driverName(count / 2 % kDrivers);
        info.pPrinterName = const_cast<wchar_t*>(name.c_str());
        info.pPortName = const_cast<wchar_t*>(port.c_str());
        info.pDriverName = const_cast<wchar_t*>(driver.c_str());
        ASSERT_TRUE(UniquePrinter(AddPrinterW(nullptr, 2, record.data()))) << count;
        ASSERT_TRUE(AskXpmlPipe(name, kPortType)) << count;
        if (sample)
            ASSERT_TRUE(std::unique_ptr<PrinterModel>(PrinterModel::Create(PrinterInfo(name)))) << count;
        else
            ASSERT_EQ(PrinterInfo(name).GetDriverName(), driver) << count;
        mostDrivers = std::max(mostDrivers, PrinterInfo::KeptDriverCount());
        DeletePrinterNamed(name);
    }
    EXPECT_EQ(mostDrivers, drivers + kDrivers);
    for (int index = 0; index < kDrivers; ++index)
        EXPECT_TRUE(DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(driverName(index).c_str())));
    // The next driver kept has the removed ones forgotten.
    EXPECT_TRUE(PrinterInfo(printer.Name()).IsValid());
    EXPECT_EQ(AwaitMonitorThreads(idle), idle);
    EXPECT_EQ(PrinterInfo::KeptDriverCount(), drivers);
    EXPECT_EQ(OResourceFile::KeptArchiveCount(), archives);
    EXPECT_EQ(ULocaleSource_DLL::KeptModuleCount(), modules);
}

// A caller who may neither print on a printer nor administer it is told nothing, and the monitor makes nothing for it.
TEST(Monitor, ACallerWithoutRightsToAPrinterOpensNoSession) {
    MonitoredPrinter printer;
    ASSERT_TRUE(AskXpmlPipe(printer.Name(), kPortType));
    Installed installed;
    installed.Label(kUnseen);
    const std::set<DWORD> idle = MonitorThreads();
    ExpectPassesInChild("DISABLED_NoRights.AsksTheMonitor", UserWithoutPrinterRightsToken().get());
    EXPECT_EQ(MonitorThreads(), idle);
    EXPECT_TRUE(AskXpmlPipe(kUnseen, kPortType));
    EXPECT_GT(MonitorThreads().size(), idle.size());
}

TEST(DISABLED_NoRights, AsksTheMonitor) {
    for (const std::string& command : {kPortType, kDetails, "<job action='cancel'/>"s})
        EXPECT_FALSE(AskXpmlPipe(kUnseen, command)) << command;
}

TEST(Monitor, NoPlainUserMayStopIt) {
    const MonitoredPrinter printer;
    const OString name = "Corvane:Monitor:Stop:" + OString::FromNumber(GetCurrentProcessId());
    const UniqueHandle stop(OpenEventW(READ_CONTROL, FALSE, name));
    ASSERT_TRUE(stop);
    const OString list = AccessListOf(stop.get());
    ASSERT_FALSE(list.IsEmpty());
    for (const char* users : {";WD)", ";AU)", ";BU)", ";IU)"})
        EXPECT_FALSE(list.Contains(users)) << users;
}

namespace {

constexpr const wchar_t* kPlantedStop = L"CORVANE_PLANTED_STOP";
constexpr const wchar_t* kStopPlanted = L"Corvane:Test:Stop Planted";
constexpr const wchar_t* kStopTried = L"Corvane:Test:Stop Tried";

}  // namespace

// A plain user makes the stop event's usual name first, set, before the monitor starts. That event is refused: the
// monitor starts all the same, with an event under a name that nobody can foresee, and the planted one stops nothing.
TEST(Monitor, StartsThoughAPlainUserMadeItsStopEventFirst) {
    const OString name = "Corvane:Monitor:Stop:" + OString::FromNumber(GetCurrentProcessId());
    const ScopedEnvironment named(kPlantedStop, name.c_str());
    const UniqueHandle planted = SharedEvent(kStopPlanted), tried = SharedEvent(kStopTried);
    ChildTest child("DISABLED_PlainUser.MakesTheStopEventFirst", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(planted.get(), 20000), WAIT_OBJECT_0);
    {
        const MonitoredPrinter printer;
        ASSERT_TRUE(printer.MonitorHandle());
        EXPECT_EQ(AskXpmlPipe(printer.Name(), kPortType), "USB");
        EXPECT_EQ(WaitForSingleObject(printer.MonitorHandle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    SetEvent(tried.get());
    child.ExpectPassed();
}

TEST(DISABLED_PlainUser, MakesTheStopEventFirst) {
    wchar_t name[256] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kPlantedStop, name, std::size(name)));
    // Open to everybody, and set, so that a monitor that took it would stop at once.
    UniqueLocal<void> descriptor;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;WD)", SDDL_REVISION_1,
                                                                     descriptor.put(), nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    const UniqueHandle stop(CreateEventW(&security, TRUE, TRUE, name));
    ASSERT_TRUE(stop);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kStopPlanted)).get());
    WaitForSingleObject(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kStopTried)).get(), INFINITE);
}

namespace {

// A plain user's child process does its worst to the monitor, from as many connections as one account may hold, until
// the administrator's checks are done. Each case is named in the child's environment.
constexpr const wchar_t* kWorstCase = L"CORVANE_WORST_CASE";
constexpr const wchar_t* kWorstBegun = L"Corvane:Test:Worst:Begun";
constexpr const wchar_t* kWorstDone = L"Corvane:Test:Worst:Done";
constexpr int kWorstConnections = 4;
constexpr int64_t kMostGrowth = 100 * kMiB;
const OString kWorstPrinter = "Label";

std::string Repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

const std::string kSettingsRequest = "<settings action='request'>\"DATA:Settings\",1;</settings>";
const std::string kPin = "<query id='pin' name='Test'>" + Request("pin", "PIN\r\n") + "</query>";
const std::string kAdministratorsJob = "<job action='print'>" + Encoded("carried\r\n") + "</job>";

std::optional<std::string> AskAsPlainUser(const std::string& command) {
    return AskXpmlPipe(kWorstPrinter, command);
}

// Each connection's round of the plain user's worst, by case; it goes on until the administrator is done.
const std::map<std::string, std::function<void(int connection)>>& WorstRounds() {
    static const std::map<std::string, std::function<void(int)>> rounds = {
        {"settings named over and over",
         [](int) {
             AskAsPlainUser("<settings action='request'>" + Repeated("\"DATA:Settings\",1;", 40000) + "</settings>");
         }},
        {"the settings' lock held",
         [](int connection) {
             if (connection != 0) {
                 AskAsPlainUser(kSettingsRequest);
                 return;
             }
             OMutex mutex("Corvane:Registry:" + OString(kWorstPrinter).MakeLower());
             const OAutoLock held(mutex);
             WaitForSingleObject(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kWorstDone)).get(), INFINITE);
         }},
        {"codings without end",
         [](int) {
             std::string codings = "base64";
             for (int i = 1; i < 62; ++i)
                 codings += ";base64";
             AskAsPlainUser("<encode out='" + codings + "'>" + kPortType + "</encode>");
         }},
        {"a stored response asked for over and over",
         [](int connection) {
             const std::string id = "big" + std::to_string(connection);
             AskAsPlainUser("<query id='" + id + "' name='Test'>" + Request("big", "BIG\r\n") + "</query>");
             const std::string status = "<request query='" + id + "' id='big' get='status' />";
             for (int looks = 0; looks < 500 && AskAsPlainUser(status) != "2"; ++looks)
                 Sleep(20);
             AskAsPlainUser(Repeated("<request query='" + id + "' id='big' get='response' />", 4096));
         }},
        {"queries of empty requests",
         [](int connection) {
             for (int i = 0; i < 8; ++i) {
                 AskAsPlainUser("<query id='e" + std::to_string(connection * 8 + i) + "' name='Test'>" +
                                Repeated("<request/>", 16383) + "</query>");
             }
             AskAsPlainUser(Repeated("<request query='e0' id='' get='status' />", 4096));
         }},
        {"queries to a silent printer retried",
         [](int connection) {
             for (int i = 0; i < 8; ++i) {
                 const std::string id = "s" + std::to_string(connection * 8 + i);
                 AskAsPlainUser("<query id='" + id + "' name='Test'>" + Request("wait", "^INFO\r\n") + "</query>;" +
                                "<query id='" + id + "' action='retry' />");
             }
             Sleep(1000);
         }},
        {"listening for the administrator's answer",
         [](int connection) {
             const std::string id = "listen" + std::to_string(connection);
             AskAsPlainUser("<query id='" + id + "' name='Test'>" + Request("l", "", "write=false;") + "</query>");
             const std::string status = "<request query='" + id + "' id='l' get='status' />";
             for (int looks = 0; looks < 500 && AskAsPlainUser(status) < "2"; ++looks)
                 Sleep(20);
             EXPECT_THAT(AskAsPlainUser("<request query='" + id + "' id='l' get='response' />").value_or(""),
                         testing::Not(testing::HasSubstr("1234")));
         }},
        {"queries that the printer never answers, retried",
         [](int connection) {
             // Each connection's queries once, and then each of them retried every second.
             thread_local bool added = false;
             for (int i = 0; i < 8; ++i) {
                 const std::string id = "n" + std::to_string(connection * 8 + i);
                 AskAsPlainUser(added ? "<query id='" + id + "' action='retry' />"
                                      : "<query id='" + id + "' name='Test'>" + Request("never", "NEVER\r\n") +
                                            "</query>");
             }
             added = true;
             Sleep(1000);
         }},
        {"separators for codings and parameters",
         [](int connection) {
             const std::string separators(8 << 20, ';');
             AskAsPlainUser("<encode out='" + separators + "'>" + kPortType + "</encode>");
             AskAsPlainUser("<port action='get' name='type'><encode in='" + separators + "'>x</encode></port>");
             const std::string id = "p" + std::to_string(connection);
             AskAsPlainUser("<query id='" + id + "' name='Test'>" + Request("p", "PING\r\n", separators) + "</query>");
         }},
        {"a job of many blocks and pages",
         [](int) {
             // Each block expands to 1 MiB, and the job's blocks to 12 GiB in all.
             static const std::string job =
                 "<job action='print' pages='10000'>" +
                 Encoded(Repeated("<xpml><state>" + Encoded(std::string(1 << 20, 'A')) + "</state></xpml>", 12000)) +
                 "</job>";
             AskAsPlainUser(job);
         }},
        {"commands of 60 MiB",
         [](int) {
             static const std::string large = std::string(60 << 20, ';') + kPortType;
             AskAsPlainUser(large);
         }},
        {"a server's printer name",
         [](int) {
             for (const char* name : {"\\\\192.0.2.1\\Label", "\\\\.\\Label", "Label,XcvPort USB001"})
                 EXPECT_FALSE(AskXpmlPipe(name, kPortType)) << name;
         }},
    };
    return rounds;
}

struct WorstCase {
    std::string name;
    std::function<void(MonitoredPrinter&)> prepare;
    // The administrator's command, and the reply that it gets in time however the plain user tries.
    std::string command;
    std::string reply;
};

}  // namespace

// Whatever a plain user sends, an administrator's command is answered within its deadline, correctly, and the monitor
// holds at most 100 MiB more than before. The monitor is the judge of its deadline: a request that it can't answer by
// then, or that waits for the printer, its port or a lock until then, gets the empty answer, and the test waits for the
// reply with no bound of its own. Before, each of these held up the administrator's command, or every command, until it
// gave up, and the first five took the monitor from 100 MiB to some GiB more.
TEST(Monitor, APlainUsersWorstLeavesAnAdministratorsCommandsAnsweredInTime) {
    const auto none = [](MonitoredPrinter&) {};
    const std::vector<WorstCase> cases = {
        {"settings named over and over",
         [](MonitoredPrinter& printer) {
             for (int i = 0; i < 300; ++i)
                 printer.Registry().SetInt("Settings:Value " + OString::FromNumber(i), i);
         },
         kSettingsRequest, ""},
        {"the settings' lock held", none, kPortType + ";" + kSettingsRequest, "USB;"},
        {"codings without end", none, kPortType, "USB"},
        {"a stored response asked for over and over",
         [](MonitoredPrinter& printer) { printer.Machine().SetAnswer("BIG", std::string(37500, 'x')); }, kPortType,
         "USB"},
        {"queries of empty requests", none, kPortType, "USB"},
        {"queries to a silent printer retried",
         [](MonitoredPrinter& printer) {
             printer.SetMonitoring(kDisabled, 2000);
             printer.Machine().SetSilent(true);
         },
         kAdministratorsJob + ";<clock action='set' time='2031-12-24T18:30:05'/>", "1;1"},
        {"listening for the administrator's answer",
         [](MonitoredPrinter& printer) {
             printer.SetMonitoring(kDisabled, 500);
             printer.Machine().SetAnswer("PIN", "1234");
             printer.Machine().SetAnswerDelay(800);
         },
         kPin + ";<query id='pin' action='retry' />", "1;1"},
        {"separators for codings and parameters", none, kPortType, "USB"},
        {"a job of many blocks and pages", [](MonitoredPrinter& printer) { printer.SetMonitoring(kDisabled, 2000); },
         kAdministratorsJob + ";<clock action='set' time='2031-12-24T18:30:05'/>", "1;1"},
        {"commands of 60 MiB", none, kPortType, "USB"},
        {"a server's printer name", none, kPortType, "USB"},
    };
    for (const WorstCase& worst : cases) {
        ASSERT_TRUE(WorstRounds().contains(worst.name)) << worst.name;
        SCOPED_TRACE(worst.name);
        MonitoredPrinter printer;
        ASSERT_EQ(printer.Name().ToUTF8(), kWorstPrinter.ToUTF8());
        ASSERT_TRUE(printer.MonitorHandle());
        worst.prepare(printer);
        // What the command gets while nobody else asks, which is what it must get under the plain user's worst.
        const std::string reply = worst.reply.empty() ? printer.Xpml(worst.command) : worst.reply;
        const int64_t before = UsageOf(printer.MonitorHandle()).bytes;
        const UniqueHandle begun = SharedEvent(kWorstBegun), done = SharedEvent(kWorstDone);
        const OString caseName = OString::FromUTF8(worst.name);
        const ScopedEnvironment named(kWorstCase, caseName.c_str());
        const int64_t most = MostHeldWhile(printer.MonitorHandle(), [&] {
            ChildTest child("DISABLED_PlainUser.DoesItsWorst", PlainUserToken().get());
            ASSERT_EQ(WaitForSingleObject(begun.get(), 60000), WAIT_OBJECT_0);
            for (int round = 0; round < 3; ++round) {
                EXPECT_EQ(AskMonitor(printer.Name(), worst.command).value_or("(no reply)"), reply);
                Sleep(500);
            }
            SetEvent(done.get());
            child.ExpectPassed();
        });
        EXPECT_LT(most - before, kMostGrowth);
        printer.Machine().SetSilent(false);
        EXPECT_EQ(printer.Xpml(kPortType), "USB");
    }
}

// The senders take turns at the port, a request each: an administrator's query is asked after one of a plain user's
// at most, however many of theirs wait for an answer that never comes and are retried. Before, the queries ran in the
// order that they came, and the administrator's waited behind the plain user's 32 for as long as they were retried.
TEST(Monitor, AnAdministratorsQueryHasItsTurnAmongAPlainUsersQueries) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kDisabled, 2000);
    printer.Machine().SetAnswer("NEVER", "");
    printer.Machine().SetAnswer("PING", "pong\r\n");
    const UniqueHandle begun = SharedEvent(kWorstBegun), done = SharedEvent(kWorstDone);
    const ScopedEnvironment named(kWorstCase, L"queries that the printer never answers, retried");
    ChildTest child("DISABLED_PlainUser.DoesItsWorst", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(begun.get(), 60000), WAIT_OBJECT_0);
    for (int round = 0; round < 3; ++round) {
        const std::string id = "ping" + std::to_string(round);
        ASSERT_EQ(printer.Xpml("<query id='" + id + "' name='Test'>" + Request("ping", "PING\r\n") + "</query>"), "1");
        EXPECT_EQ(printer.AwaitXpml("<request query='" + id + "' id='ping' get='status' />", "2"), "2");
        EXPECT_EQ(printer.Xpml("<request query='" + id + "' id='ping' get='response' />"), "pong\r\n");
    }
    SetEvent(done.get());
    child.ExpectPassed();
}

// An administrator's query gives up on a slow answer; a plain user's query, the next to write, hears its own answer
// and none of the administrator's. Before, the printer's late answer came first and was the plain user's response.
TEST(Monitor, AnAnswerThatComesLateReachesNobodyButItsSender) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kDisabled, 3000);
    printer.Machine().SetAnswer("PIN", "1234\r\n");
    printer.Machine().SetAnswer("PING", "pong\r\n");
    printer.Machine().SetAnswerDelay(5000);
    ASSERT_EQ(printer.Xpml(kPin), "1");
    const std::string pinStatus = "<request query='pin' id='pin' get='status' />";
    ASSERT_EQ(printer.AwaitXpml(pinStatus, "1"), "1");
    // The PIN is on the wire, and its answer on its way: the plain user's own is quick.
    Sleep(200);
    printer.Machine().SetAnswerDelay(0);
    ChildTest child("DISABLED_PlainUser.AsksAfterAnAdministrator", PlainUserToken().get());
    EXPECT_EQ(printer.AwaitXpml(pinStatus, "4"), "4");
    EXPECT_EQ(printer.Xpml("<request query='pin' id='pin' get='response' />"), "");
    child.ExpectPassed();
}

// An administrator's job draws an answer that nobody waits for, and it comes two seconds later; a plain user's query
// is the next to write, and hears its own answer only. Before, a job's answer that came after the next write was the
// plain user's response.
TEST(Monitor, AJobsAnswerReachesNobodyButItsSender) {
    MonitoredPrinter printer;
    printer.SetMonitoring(kDisabled, 3000);
    printer.Machine().SetAnswer("PIN", "1234\r\n");
    printer.Machine().SetAnswer("PING", "pong\r\n");
    printer.Machine().SetAnswerDelay(2000);
    ASSERT_EQ(printer.Xpml("<job action='print'>" + Encoded("PIN\r\n") + "</job>"), "1");
    printer.Machine().SetAnswerDelay(0);
    ChildTest child("DISABLED_PlainUser.AsksAfterAnAdministrator", PlainUserToken().get());
    child.ExpectPassed();
}

TEST(DISABLED_PlainUser, AsksAfterAnAdministrator) {
    ASSERT_EQ(AskAsPlainUser("<query id='mine' name='Test'>" + Request("ping", "PING\r\n") + "</query>"), "1");
    const std::string status = "<request query='mine' id='ping' get='status' />";
    for (int looks = 0; looks < 1000 && AskAsPlainUser(status) < "2"; ++looks)
        Sleep(20);
    EXPECT_EQ(AskAsPlainUser(status), "2");
    EXPECT_EQ(AskAsPlainUser("<request query='mine' id='ping' get='response' />"), "pong\r\n");
}

TEST(DISABLED_PlainUser, DoesItsWorst) {
    wchar_t name[256] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kWorstCase, name, std::size(name)));
    const auto round = WorstRounds().find(OString(name).ToUTF8());
    ASSERT_NE(round, WorstRounds().end());
    const UniqueHandle done(OpenEventW(SYNCHRONIZE, FALSE, kWorstDone));
    ASSERT_TRUE(done);
    std::vector<std::jthread> connections;
    for (int connection = 0; connection < kWorstConnections; ++connection) {
        connections.emplace_back([&, connection] {
            while (WaitForSingleObject(done.get(), 0) == WAIT_TIMEOUT)
                round->second(connection);
        });
    }
    // Time for the first rounds to reach the monitor.
    Sleep(1000);
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kWorstBegun)).get());
}

namespace {

constexpr const wchar_t* kSquatting = L"Corvane:Test:Squatting";
constexpr const wchar_t* kSquatted = L"Corvane:Test:Squatted";

}  // namespace

// A plain user serves the monitor's pipe before the monitor starts. Whoever starts the monitor takes that server for
// nobody's, the monitor comes up under a name that only it may publish, and its callers reach it there; nobody tells
// the squatter anything.
TEST(Monitor, ComesUpAndAnswersThoughAPlainUserHoldsItsPipesName) {
    const UniqueHandle squatting = SharedEvent(kSquatting), done = SharedEvent(kSquatted);
    ChildTest child("DISABLED_PlainUser.HoldsTheMonitorsPipeName", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(squatting.get(), 20000), WAIT_OBJECT_0);
    EXPECT_FALSE(IsXpmlPipeServed());
    {
        const MonitoredPrinter printer;
        EXPECT_TRUE(printer.MonitorHandle());
        EXPECT_EQ(AskXpmlPipe(printer.Name(), kPortType), "USB");
    }
    SetEvent(done.get());
    child.ExpectPassed();
}

TEST(DISABLED_PlainUser, HoldsTheMonitorsPipeName) {
    const UniqueHandle pipe(CreateNamedPipeW(kXpmlPipeName,
                                             PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                             PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(pipe);
    const UniqueHandle done(OpenEventW(SYNCHRONIZE, FALSE, kSquatted)),
        connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kSquatting)).get());
    DWORD heard = 0;
    // Every caller is let in and let go again, having said nothing.
    for (;;) {
        OVERLAPPED operation{};
        operation.hEvent = connected.get();
        ResetEvent(connected.get());
        if (!ConnectNamedPipe(pipe.get(), &operation) && GetLastError() == ERROR_IO_PENDING) {
            const HANDLE either[] = {connected.get(), done.get()};
            if (WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0) {
                CancelIoEx(pipe.get(), &operation);
                break;
            }
        }
        Sleep(10);
        DWORD available = 0;
        PeekNamedPipe(pipe.get(), nullptr, 0, nullptr, &available, nullptr);
        heard += available;
        DisconnectNamedPipe(pipe.get());
    }
    EXPECT_EQ(heard, 0u);
}

namespace {

constexpr const wchar_t* kLockSquatting = L"Corvane:Test:Lock Squatting";
constexpr const wchar_t* kLockSquatted = L"Corvane:Test:Lock Squatted";
const OString kSquattedPrinter = "Squatted Lock";

}  // namespace

// A plain user makes a printer's settings' lock first, with an access list that would shut everybody else out, before
// the monitor starts. Nobody takes that lock; the monitor makes it anew, publishes it and answers the printer's
// settings, and an administrator's process then takes the new lock.
TEST(Monitor, ServesAPrintersSettingsThoughAPlainUserMadeItsLockFirst) {
    const SamplePrinter printer("Label", {}, kSquattedPrinter);
    printer.Registry().SetInt("Settings:Darkness", 7);
    const OString lockName = PrinterRegistry::MutexName(kSquattedPrinter);
    const UniqueHandle squatting = SharedEvent(kLockSquatting), done = SharedEvent(kLockSquatted);
    ChildTest child("DISABLED_PlainUser.MakesAPrintersLockFirst", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(squatting.get(), 20000), WAIT_OBJECT_0);
    EXPECT_THROW(OMutex{lockName}, OException);
    {
        const MonitorProcess monitor;
        EXPECT_THAT(AskXpmlPipe(kSquattedPrinter, "<settings action='request'>\"DATA:Settings\",0;</settings>"),
                    testing::Optional(testing::Not(testing::IsEmpty())));
        EXPECT_NO_THROW(OMutex{lockName});
    }
    SetEvent(done.get());
    child.ExpectPassed();
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPublishedNamesKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
        RegDeleteValueW(key.get(), "Lock:" + lockName);
}

TEST(DISABLED_PlainUser, MakesAPrintersLockFirst) {
    UniqueLocal<void> descriptor;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;OW)", SDDL_REVISION_1,
                                                                     descriptor.put(), nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    const UniqueHandle squatted(CreateMutexW(
        &security, FALSE, SharedObjectName(PrinterRegistry::MutexName(kSquattedPrinter), LockScope::kComputer)));
    ASSERT_TRUE(squatted);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kLockSquatting)).get());
    WaitForSingleObject(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kLockSquatted)).get(), INFINITE);
}
