#include "comm/pages/cleaning/cleaning_ids.h"
#include "comm_pages/management_test.h"

namespace {

class Cleaning : public ManagementTest {
protected:
    PrinterCleaningSettings Stored() {
        PrinterCleaningSettings settings;
        settings.Load(Printer().Registry());
        return settings;
    }
};

}  // namespace

TEST_F(Cleaning, CountsRemindsAndCleans) {
    StartMonitor();
    Machine().Receive("^PRINT 40");
    RunAction(kActionPrinterCleaning, [&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(IDC_CLEANING_MESSAGE), String(IDS_CLEANING_NOT_COUNTING));
        dialog.Click(IDC_CLEANING_COUNTING);
        ExpectDialog([](DialogDriver& advanced) {
            advanced.Enter(IDC_CLEANING_REMINDER_COUNT, "0");
            EXPECT_EQ(advanced.Number(IDC_CLEANING_REMINDER_COUNT), 1);
            EXPECT_FALSE(advanced.IsShown(IDC_CLEANING_NO_BLOCK));
            EXPECT_TRUE(advanced.IsEnabled(IDC_CLEANING_RESET));
            advanced.Type(IDC_CLEANING_REMINDER_COUNT, "30");
            advanced.CheckLayout("cleaning_advanced");
            advanced.Ok();
        });
        dialog.Click(IDC_CLEANING_ADVANCED);
        EXPECT_TRUE(dialog.Text(IDC_CLEANING_MESSAGE).StartsWith("The printer is due for cleaning.\r\n40 pages"));

        dialog.Click(IDC_CLEANING_REMIND);
        dialog.Choose(IDC_CLEANING_FREQUENCY, "Every day");
        EXPECT_EQ(dialog.Number(IDC_CLEANING_DUE_COUNT), 30);
        dialog.CheckLayout("cleaning");
        ExpectProgram();
        dialog.Click(IDC_CLEANING_SAVE);
        EXPECT_FALSE(dialog.IsEnabled(IDC_CLEANING_SAVE));

        ExpectDialog([](DialogDriver& prompt) {
            prompt.CheckLayout("cleaning_start");
            prompt.Ok();
        });
        dialog.Click(IDC_CLEANING_START);
        EXPECT_TRUE(PumpUntil([&] { return dialog.Text(IDC_CLEANING_COUNT) == "0"; }));
    });
    EXPECT_EQ(Stored().GetCleaningReminderFrequency(), 1200);
    EXPECT_TRUE(Stored().GetCleaningRemindersEnabled());
}

TEST_F(Cleaning, WithoutAnAnswerShowsNoCount) {
    PrinterCleaningSettings settings;
    settings.SetUsageDataSource(UsageCountSourceNS::kPrinter);
    settings.SetCleaningReminderFrequency(100);
    settings.Save(Printer().Registry());
    Printer().SetBidirectional(false);
    RunAction(kActionPrinterCleaning, [&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(IDC_CLEANING_MESSAGE), String(IDS_CLEANING_NO_STATUS));
        EXPECT_EQ(dialog.Text(IDC_CLEANING_COUNT), "Unknown");
        EXPECT_EQ(dialog.SelectedValue(IDC_CLEANING_FREQUENCY), 120);
        EXPECT_FALSE(dialog.IsEnabled(IDC_CLEANING_START));
    });
}

TEST_F(Cleaning, GivingUpTheBlockEndsACountThatNeedsIt) {
    UsePrinter("Card");
    PrinterCleaningSettings settings;
    settings.SetUsageDataSource(UsageCountSourceNS::kPrinter);
    settings.SetCleaningBlockEnabled(true);
    settings.Save(Printer().Registry());
    RunAction(kActionAdvancedCleaningSettings, [](DialogDriver& dialog) {
        dialog.CheckLayout("cleaning_advanced_card");
        // The printer counts its own pages, so the driver has no count to reset.
        EXPECT_FALSE(dialog.IsEnabled(IDC_CLEANING_RESET));
        for (const int answer : {IDNO, IDYES}) {
            ExpectMessage("stop counting", answer);
            dialog.Click(IDC_CLEANING_NO_BLOCK);
            EXPECT_EQ(dialog.IsChecked(IDC_CLEANING_NO_BLOCK), answer == IDYES);
        }
        dialog.Ok();
    });
    EXPECT_FALSE(Stored().IsCleaningBlockEnabled());
    EXPECT_EQ(Stored().GetUsageDataSource(), UsageCountSourceNS::kNone);
}
