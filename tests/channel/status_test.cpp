/*
 * Tests what a program outside the driver can do with a printer's status: read it as an XML
 * document, change the monitoring settings with a command script and steer the status window. The
 * first two go through InstanceContext, which opens a context at the instance manager and holds
 * the latest answer. Scripts are checked twice, by their response and by loading DriverSettings
 * from the printer's registry afterwards. The status window reacts in its own time, so its test
 * polls instead of checking once.
 */
#include "controls/automation/printer_instance_context_manager.h"
#include "core/printer/driver_settings.h"
#include "core/printer/user_info.h"
#include "monitor/status/status_ids.h"
#include "support/layout_check.h"
#include "support/monitored_printer.h"
#include "support/page_test.h"
#include "support/scripted_monitor.h"

using testing::HasSubstr;

namespace {

// Ties a printer context to a scope and keeps the block with the latest answer, which the next
// call replaces. The manager and the UI are declared before the handle, because creating the
// handle uses both; the destructor gives the handle back while the UI still exists.
class InstanceContext {
public:
    explicit InstanceContext(const SamplePrinter& printer)
        : handle(manager.CreatePrinterInstanceContext(printer.Name(), &ui)) {}
    ~InstanceContext() { manager.DestroyPrinterInstanceContext(handle); }

    // The elements inside the root; nothing when there is no document.
    std::optional<std::string> Status(const wchar_t* language = nullptr) {
        if (!manager.GetPrinterStatus(handle, language, block.put(), &size, 0))
            return std::nullopt;
        // The printer's name is part of the expected head, so Status suits only a printer called
        // Label.
        const std::string head = R"(<?xml version="1.0" encoding="UTF-8" ?><PrinterStatus PrinterName="Label">)";
        const std::string text = Result();
        EXPECT_THAT(text, testing::StartsWith(head));
        return text.substr(head.size(), text.rfind("</PrinterStatus>") - head.size());
    }
    int Run(std::string_view script) {
        // Returns the number of commands that succeeded, as the tests read it; a failed command
        // doesn't stop the ones after it.
        return manager.ExecuteCommandScript(handle, AsBytes(script).data(), script.size(), block.put(), &size, 0);
    }
    // The text is cut by the reported size and copied, so it stays valid when a later call
    // replaces the block.
    std::string Result() const { return std::string(AsText(AsBytes(block.get(), size))); }

private:
    PrinterInstanceContextManager& manager = *PrinterInstanceContextManager::GetInstance();
    SampleUI ui;
    void* handle;
    UniqueHeap<unsigned char> block;
    unsigned long size = 0;
};

TEST(PrinterStatus, AnswersFollowTheRequestsThatTheModelHas) {
    ScriptedMonitor monitor;
    SamplePrinter printer("Label", {{"HasStatusBatchCount", "false"}, {"HasStatusTotalCount", "false"}});
    // With both counts switched off, the fields after the details are support, mode, contacted and
    // disconnected: 1 gives True, 2 gives Continuous, 1 gives True and 0 gives False.
    monitor.Answer("Status Details", "Ready;1;2;1;0");
    EXPECT_EQ(InstanceContext(printer).Status(),
              "<StatusDetails>Ready</StatusDetails><MonitoringSupported>True</"
              "MonitoringSupported><MonitoringMode>Continuous</MonitoringMode>"
              "<PrinterContacted>True</PrinterContacted><Disconnected>False</Disconnected>");
    EXPECT_THAT(monitor.Commands("Status Details").at(0), HasSubstr("language='sys'"));

    printer.SetFact("HasStatusBatchCount", "true");
    printer.SetFact("HasStatusTotalCount", "true");
    // With both counts on, two more fields come after the details. The batch count of 4294967295
    // gets no element, 12 is the total, the empty field gives an empty element, and the mode 7
    // falls back to Disabled. The answer ends there, so contacted and disconnected are left out.
    monitor.Answer("Status Details", "a<b;4294967295;12;;7");
    EXPECT_EQ(InstanceContext(printer).Status(L"x'/>"),
              "<StatusDetails>a&lt;b</StatusDetails><TotalCount>12</TotalCount><MonitoringSupported "
              "/><MonitoringMode>Disabled</MonitoringMode>");
    // A language holding markup characters is not passed on to the monitor, where it would break
    // the command's XML.
    EXPECT_THAT(monitor.Commands("x'/>"), testing::IsEmpty());

    printer.SetBidirectional(false);
    EXPECT_FALSE(InstanceContext(printer).Status());
    // The count is still two, so the printer that can't be read was refused without asking the
    // monitor.
    EXPECT_EQ(monitor.Commands("Status Details").size(), 2u);
}

TEST(CommandScript, ConfiguresStatusMonitoringAndAnswersEachCommand) {
    const SamplePrinter printer;
    InstanceContext context(printer);
    // Two of the three commands succeed. Explode is no known action, so its Disabled must not take
    // effect. The last command succeeds although Often is no known mode: the mode stays as the
    // first command set it, and the interval is still taken.
    EXPECT_EQ(context.Run(R"(<CommandScript>
        <Command Action="ConfigureStatusMonitoring"><MonitoringMode>continuous</MonitoringMode>
            <DisplayOptions><ShowWindowOnError>no</ShowWindowOnError></DisplayOptions>
            <Verification><VerifyPageComplete>true</VerifyPageComplete></Verification></Command>
        <Command Action="Explode"><MonitoringMode>Disabled</MonitoringMode></Command>
        <Command Action="ConfigureStatusMonitoring"><MonitoringMode>Often</MonitoringMode>
            <PollingInterval><WhenIdle>750ms</WhenIdle></PollingInterval></Command>
        </CommandScript>)"),
              2);
    // The exact length catches extra or missing text in the part that the check of the ending
    // doesn't see.
    EXPECT_EQ(context.Result().size(), 228u);
    EXPECT_THAT(
        context.Result(),
        testing::EndsWith(
            R"(<CommandResponse Action="ConfigureStatusMonitoring" Succeeded="True" /></CommandResponseScript>)"));

    DriverSettings settings;
    settings.Load(printer.Registry());
    EXPECT_EQ(settings.GetStatusMonitoringMode(), 2);
    // The first command set this and the third doesn't mention it, so a later command leaves
    // earlier settings alone.
    EXPECT_TRUE(settings.VerifyPageComplete());
    EXPECT_FALSE(settings.IsMonitorDisplayShowOnError());
    EXPECT_EQ(settings.GetIdlePollingInterval(), 750);
    // No command named this timeout, so it must equal that of a fresh DriverSettings.
    EXPECT_EQ(settings.GetSendTimeout(), DriverSettings().GetSendTimeout());

    // The script is never closed, so nothing runs, but the caller still gets a response document.
    EXPECT_EQ(context.Run(R"(<CommandScript><Command Action="ConfigureStatusMonitoring">)"), 0);
    EXPECT_EQ(context.Result().size(), 86u);
}

// A time is held to the range that an import and the status page keep: one outside it, or no number at all, fails
// the command and changes none of its settings.
TEST(CommandScript, ATimeOutsideItsRangeFailsAndChangesNothing) {
    const SamplePrinter printer;
    InstanceContext context(printer);
    // The rows sit close to the limits: 499 fails where 500 passes, 600001 is too long for a
    // response, and 99 is too short during jobs. A number may carry the suffix ms, but not the
    // word seconds.
    const struct Case {
        const char* group;
        const char* element;
        const char* text;
        int succeeded;
    } kCases[] = {
        {"Timeouts", "SendTimeout", "-5", 0},          {"Timeouts", "SendTimeout", "499", 0},
        {"Timeouts", "SendTimeout", "500", 1},         {"Timeouts", "ResponseTimeout", "600001", 0},
        {"Timeouts", "ResponseTimeout", "abc", 0},     {"PollingInterval", "DuringJobs", "99", 0},
        {"PollingInterval", "WhenIdle", "10000ms", 1}, {"PollingInterval", "WhenIdle", "5000 seconds", 0},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(std::string(test.element) + " " + test.text);
        // Clears what the row before has stored, so the count of stored values below belongs to
        // this row alone.
        printer.Registry().Delete("Settings:");
        const std::string element = std::string("<") + test.element + ">" + test.text + "</" + test.element + ">";
        // The valid verification setting comes before the time on purpose. If settings were stored
        // as they are read, it would remain behind when the time is refused.
        EXPECT_EQ(
            context.Run(R"(<CommandScript><Command Action="ConfigureStatusMonitoring">)"
                        "<Verification><VerifyPageComplete>true</VerifyPageComplete></Verification><" +
                        std::string(test.group) + ">" + element + "</" + test.group + "></Command></CommandScript>"),
            test.succeeded);
        DriverSettings settings;
        settings.Load(printer.Registry());
        EXPECT_EQ(settings.VerifyPageComplete(), test.succeeded == 1);
        // What the command doesn't set stays unstored: its readers take the same default.
        OStringArray stored;
        printer.Registry().EnumValues("Settings:Status", stored);
        // The registry names differ from the element names. WhenIdle is the one left for the final
        // branch, so a new element in the table needs a branch here too.
        const OString set = OString(test.element) == "SendTimeout"       ? "Send Timeout"
                            : OString(test.element) == "ResponseTimeout" ? "Response Timeout"
                            : OString(test.element) == "DuringJobs"      ? "Active Polling Interval"
                                                                         : "Idle Polling Interval";
        // A success stores two values, the verification and the time; a failure stores none. For
        // 499 that means an empty list, for 500 two names.
        EXPECT_EQ(stored.GetCount(), test.succeeded == 1 ? 2 : 0) << stored.Join(", ").ToUTF8();
        EXPECT_EQ(printer.Registry().ValueExists("Settings:Status/" + set), test.succeeded == 1);
    }
}

TEST(CommandScript, OneOfARestrictedUserFailsAndChangesNothing) {
    SamplePrinter printer;
    // The level is set before the context is created, so the context is opened for a guest from
    // the start.
    printer.SetAccessLevel(UserInfo::kGuest);
    InstanceContext context(printer);
    EXPECT_EQ(context.Run(R"(<CommandScript><Command Action="ConfigureStatusMonitoring">
        <Verification><VerifyPageComplete>true</VerifyPageComplete></Verification></Command></CommandScript>)"),
              0);
    // A refused command is still answered by name, so the caller can tell which one failed.
    EXPECT_THAT(context.Result(), HasSubstr(R"(Action="ConfigureStatusMonitoring" Succeeded="False")"));
    DriverSettings settings;
    settings.Load(printer.Registry());
    EXPECT_FALSE(settings.VerifyPageComplete());
}

TEST(StatusProgram, ObeysItsCommandLinesAndComesUpOnAnError) {
    MonitoredPrinter printer;
    printer.SetMonitoring(1);
    const auto ui = MakeUI(printer);
    // The window follows a request with some delay, so the state is polled while messages are
    // handled, and a timeout shows up as false.
    const auto becomesVisible = [&](bool visible) {
        return PumpUntil([&] { return ui->StatusMonitor_IsStatusWindowVisible() == visible; });
    };
    const auto comesToSay = [&](const char* text) {
        return PumpUntil([&] {
            wchar_t shown[MAX_PATH] = {};
            // The system carries WM_GETTEXT across processes, so this works even if the window
            // belongs to another one; GetWindowTextW would not read a control there. The buffer is
            // cleared for each attempt, so a missing window reads as empty text.
            SendDlgItemMessageW(ui->StatusMonitor_GetStatusWindow(), IDC_STATUS_DETAILS, WM_GETTEXT, MAX_PATH,
                                reinterpret_cast<LPARAM>(shown));
            return OString(shown) == text;
        });
    };

    ui->StatusMonitor_Start(false);
    // Waiting for the text first proves that the program is running. Without it, the next check
    // could pass just because no window exists yet.
    EXPECT_TRUE(comesToSay("Ready"));
    EXPECT_FALSE(ui->StatusMonitor_IsStatusWindowVisible());
    ui->StatusMonitor_Show();
    EXPECT_TRUE(becomesVisible(true));
    // The window has to be hidden again here, or its appearance on the fault below would prove
    // nothing.
    ui->StatusMonitor_Hide();
    EXPECT_TRUE(becomesVisible(false));

    // Nobody calls Show from here on: the fault alone must bring the window up.
    printer.Machine().SetFaults(EmulatedPrinter::kOutOfPaper);
    EXPECT_TRUE(becomesVisible(true));
    EXPECT_TRUE(comesToSay("Out of paper"));
    SavePicture(ui->StatusMonitor_GetStatusWindow(), "status_window");

    ui->StatusMonitor_Stop();
    EXPECT_TRUE(PumpUntil([&] { return !ui->StatusMonitor_GetStatusWindow(); }));
}

}  // namespace
