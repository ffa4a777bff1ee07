#include "comm/pages/status/status_ids.h"
#include "comm_pages/management_test.h"
#include "core/printer/driver_settings.h"
#include "core/registry/value_baseline.h"

namespace {

class StatusMonitoring : public ManagementTest {
protected:
    StatusMonitoring() { StartMonitor(); }
    void Open(DialogScript script) { RunAction(kActionStatusMonitoring, std::move(script)); }
};

}  // namespace

TEST_F(StatusMonitoring, ItsPagesFollowTheModeAndStoreTheirSettings) {
    Open([&](DialogDriver& sheet) {
        sheet.Click(IDC_MONITORING_OFF);
        EXPECT_FALSE(sheet.IsEnabled(IDC_MONITORING_SHOW_ON_ERROR));
        sheet.SelectTab("Communication");
        EXPECT_FALSE(sheet.IsEnabled(IDC_MONITORING_IDLE));
        sheet.Enter(IDC_MONITORING_SEND_TIMEOUT, "100");
        EXPECT_EQ(sheet.Number(IDC_MONITORING_SEND_TIMEOUT), 500);
        sheet.CheckLayout("status_communication");

        sheet.SelectTab("Status");
        sheet.Click(IDC_MONITORING_DURING_JOBS);
        sheet.CheckLayout("status_status");
        ExpectDialog([](DialogDriver& appearance) {
            appearance.CheckLayout("status_window_appearance");
            appearance.Check(IDC_MONITORING_HIDE_TITLE);
            appearance.Ok();
        });
        sheet.Click(IDC_MONITORING_APPEARANCE);

        sheet.SelectTab("Job Verification");
        sheet.Check(IDC_MONITORING_VERIFY_PAGE);
        EXPECT_FALSE(sheet.IsEnabled(IDC_MONITORING_VERIFY_JOB));
        sheet.CheckLayout("status_job_verification");
        const OString& started = ExpectProgram();
        sheet.Apply();
        EXPECT_TRUE(started.EndsWith("-i")) << started.ToUTF8();
    });
    DriverSettings stored;
    stored.Load(Printer().Registry());
    EXPECT_EQ(stored.GetStatusMonitoringMode(), 3);
    EXPECT_EQ(stored.GetSendTimeout(), 500);
    EXPECT_TRUE(stored.VerifyJobComplete() && stored.VerifyPageComplete());
    EXPECT_TRUE(Printer().Registry().GetBool("UserSettings:Status Window/Hide Titlebar"));
}

TEST_F(StatusMonitoring, FollowsTheStatusProgramAndThePort) {
    UsePrinter("Label", {{"NoVerifyCompleteFlags", "0x400"}});
    Open([&](DialogDriver& sheet) {
        sheet.Click(IDC_MONITORING_CONTINUOUS);
        Printer().Registry().SetBool("UserSettings:Status Window/Show Icon", true);
        EXPECT_TRUE(PumpUntil([&] { return sheet.IsChecked(IDC_MONITORING_SHOW_ICON); }));
        sheet.SelectTab("Job Verification");
        EXPECT_FALSE(sheet.IsEnabled(IDC_MONITORING_VERIFY_PAGE));
    });
}

// The sheet is opened while another page of the object is open, after another program changed two timeouts: it shows
// and saves by what it reads as it opens. A timeout set back to what the object read first is written, and one left
// alone that another program changes again while the sheet is open stays theirs, unasked.
TEST_F(StatusMonitoring, ASheetOpenedLaterSavesByWhatItShows) {
    const PrinterRegistry& registry = Printer().Registry();
    DriverSettings first;
    first.Load(registry);
    OpenPage("*:ABOUT");
    registry.SetLong("Settings:Status/Send Timeout", 9000);
    registry.SetLong("Settings:Status/Response Timeout", 7000);
    Open([&](DialogDriver& sheet) {
        sheet.SelectTab("Communication");
        EXPECT_EQ(sheet.Number(IDC_MONITORING_SEND_TIMEOUT), 9000);
        EXPECT_EQ(sheet.Number(IDC_MONITORING_RESPONSE_TIMEOUT), 7000);
        sheet.Enter(IDC_MONITORING_SEND_TIMEOUT, OString::FromNumber(first.GetSendTimeout()));
        {
            // As another program, outside of what this object reads and saves.
            const ValueBaseline::Scope elsewhere(nullptr);
            registry.SetLong("Settings:Status/Response Timeout", 8000);
        }
        sheet.Ok();
    });
    EXPECT_EQ(registry.GetLong("Settings:Status/Send Timeout"), first.GetSendTimeout());
    EXPECT_EQ(registry.GetLong("Settings:Status/Response Timeout"), 8000);
    EXPECT_FALSE(registry.ValueExists("Settings:Status/Active Polling Interval"));
}
