/*
 * Tests the pages and dialogs that set up a printer: its specifications, printhead, cutter, heat
 * rates and media sensor. A dialog is run through a printer action with a script queued
 * beforehand, while a page is opened in a sheet and driven step by step. Results are read from the
 * controls, from the model, from the registry and from what the emulated printer received, because
 * a value can be right in one of these and wrong in another. The last test sets two user
 * interfaces on one printer against each other.
 */
#include "core/printer/driver_settings.h"
#include "frame/printer_action.h"
#include "pages/setup/printer/heat_rate.h"
#include "pages/setup/printer/printer_setup_ids.h"
#include "pages/setup/printer/sensor_adjustment.h"
#include "support/monitored_printer.h"
#include "support/page_test.h"

#include <tuple>

using testing::HasSubstr;

class PrinterSetup : public PageTest {
protected:
    // The script is queued first, because PrinterAction() shows the dialog that it answers.
    void RunAction(printer_action action, DialogScript script) {
        ExpectDialog(std::move(script));
        prtpage(&UI(), nullptr).PrinterAction(action);
    }
    // What the printer has received since this was last asked.
    std::string Sent() {
        const EmulatedPrinter machine(Printer().Name());
        const std::string received = machine.Received();
        machine.Forget();
        return received;
    }
    // These pages don't light the Apply button, but another page of their sheet can.
    static void Apply(const DialogDriver& sheet) { SendMessageW(sheet.Window(), PSM_APPLY, 0, 0); }
};

TEST_F(PrinterSetup, AnOverrideIsConfirmedLimitedAndRemoved) {
    // In the unit of the Label printer's other pictures.
    UseUnits(kUnitsMillimetres);
    TestSheet& page = OpenPage("*:DRIVER/SPECIFICATIONS");
    page.CheckLayout("specifications");
    // The model's values, their labels and groups look as changeable as they are.
    const auto expectChangeable = [&](bool changeable) {
        for (const int id :
             {IDC_SPECS_X_RESOLUTION, IDC_SPECS_X_RESOLUTION_LABEL, IDC_SPECS_TRACKING, IDC_SPECS_TRACKING_LABEL,
              IDC_SPECS_PRINTHEAD_GROUP, IDC_SPECS_MAX_LENGTH, IDC_SPECS_MAX_LENGTH_LABEL, IDC_SPECS_MEDIA_GROUP})
            EXPECT_EQ(page.IsEnabled(id), changeable) << id;
    };
    // Cancel comes first: the second round begins by checking that the refused override left every
    // value unchangeable.
    for (const int answer : {IDCANCEL, IDOK}) {
        expectChangeable(false);
        ExpectMessage("", answer);
        page.Click(IDC_SPECS_OVERRIDE);
        EXPECT_EQ(page.IsChecked(IDC_SPECS_OVERRIDE), answer == IDOK);
    }
    expectChangeable(true);
    // 5 is below the lowest resolution, so the field shows 24, the nearest one allowed.
    page.Enter(IDC_SPECS_X_RESOLUTION, "5");
    EXPECT_EQ(page.Number(IDC_SPECS_X_RESOLUTION), 24);
    page.Enter(IDC_SPECS_MAX_WIDTH, "100 mm");
    page.ChooseValue(IDC_SPECS_TRACKING, PrinterModel::kTrackCenter);
    EXPECT_FALSE(page.IsEnabled(IDC_SPECS_UNPRINTABLE));
    // Above the upper limit: the model receives 9600 once this is applied.
    page.Type(IDC_SPECS_Y_RESOLUTION, "20000");
    Apply(page);
    const PrinterModel& model = *UI().GetModel();
    EXPECT_EQ(std::pair(model.GetXResolution(), model.GetYResolution()), std::pair(24, 9600));
    EXPECT_EQ(model.GetPrintableWidth().Microns(), 100000);

    // Turning the override off writes that alone: a value that another program stored in the key meanwhile stays.
    const PrinterRegistry& registry = Printer().Registry();
    // Written past the open page, which still holds the 24 dots and the other values applied
    // above.
    registry.SetDWORD("Settings:Specifications/Maximum Paper Length", 700000);
    page.Click(IDC_SPECS_OVERRIDE);
    expectChangeable(false);
    page.Apply();
    EXPECT_EQ(registry.GetLong("Settings:Specifications/Override", -1), 0);
    EXPECT_EQ(registry.GetLong("Settings:Specifications/Maximum Paper Length", -1), 700000);
    // With the override off, the page and the model both return to the 203 dots that the typed
    // value had replaced.
    EXPECT_EQ(page.Number(IDC_SPECS_X_RESOLUTION), 203);
    EXPECT_EQ(UI().GetModel()->GetXResolution(), 203);
}

TEST_F(PrinterSetup, TheUnprintableWidthFitsBesideThePrinthead) {
    TestSheet& page = OpenPage("*:DRIVER/SPECIFICATIONS");
    page.Type(IDC_SPECS_UNPRINTABLE, "50 mm");
    page.Ok();
    // The 50 mm typed is more than the room beside the printhead, so 14 mm is stored.
    EXPECT_EQ(UI().GetModel()->GetUnprintableWidth().Microns(), 14000);

    // The rights change before the next UI is made, so the page opens as a restricted user sees
    // it, with the override out of reach.
    RestrictUser();
    NextUI();
    EXPECT_FALSE(OpenPage("*:DRIVER/SPECIFICATIONS").IsEnabled(IDC_SPECS_OVERRIDE));
}

TEST_F(PrinterSetup, PrintheadsAreSavedWithinTheModelsLimits) {
    UsePrinter("Color");
    UseUnits(kUnitsMillimetres);
    RunAction(kActionSetUpPrinthead, [](DialogDriver& dialog) {
        dialog.CheckLayout("printhead_setup");
        // 999 is above what this model allows and comes back as 600, which the model then keeps
        // after the dialog is closed.
        dialog.Enter(IDC_PRINTHEAD_X_RESOLUTION, "999");
        EXPECT_EQ(dialog.Number(IDC_PRINTHEAD_X_RESOLUTION), 600);
        dialog.Type(IDC_PRINTHEAD_QUANTITY, "3");
        dialog.Type(IDC_PRINTHEAD_WIDTH, "50");
        // The total follows the two fields: 3 heads of 50 mm make 150 mm.
        EXPECT_EQ(dialog.Text(IDC_PRINTHEAD_TOTAL_WIDTH), "150.0 mm");
        dialog.Type(IDC_PRINTHEAD_WIDTH, "1");
        // Sent straight to the dialog, which moves no focus out of the width field first. The 1 mm
        // just typed must still be limited: the 75 mm stored below is 3 heads of 25 mm.
        SendMessageW(dialog.Window(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(UI().GetModel()->GetXResolution(), 600);
    EXPECT_EQ(UI().GetModel()->GetPrintableWidth().Microns(), 75000);
}

TEST_F(PrinterSetup, TheCutterPagesReadTheirButtonsInOppositeWays) {
    const auto chooseFirst = [](const char* picture) {
        // The picture is captured by value, since the returned script runs after chooseFirst() has
        // ended and its parameter is gone.
        return [picture](DialogDriver& dialog) {
            dialog.CheckLayout(picture);
            dialog.Click(IDC_CUTTER_FIRST);
            dialog.Ok();
        };
    };
    // The same first button stores 1 through this page and 0 through the other. This page also
    // sends the printer a command; the other sends nothing.
    RunAction(kActionSetCutterType, chooseFirst("cutter_type"));
    EXPECT_EQ(Printer().Registry().GetInt("Settings:Cutter Type", -1), 1);
    EXPECT_EQ(Sent(), "^D1,230\r\n");

    UsePrinter("Tape");
    RunAction(kActionSetUpCutter, chooseFirst("cutter_setup"));
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(Printer().Registry().GetInt("Settings:Cutter Type", -1), 0);
    EXPECT_EQ(Sent(), "");
}

TEST_F(PrinterSetup, HeatRatesAreClampedAndSentWheneverTheyChange) {
    // The registry holds tenths, so 15 stands for 1.5. That is over the limit, and the dialog
    // shows 1.0.
    Printer().Registry().SetInt("Settings:Heat Rate Adjustment:TT Low", 15);
    RunAction(kActionAdjustHeatRate, [](DialogDriver& dialog) {
        dialog.CheckLayout("heat_rate");
        EXPECT_EQ(dialog.Text(IDC_HEAT_TRANSFER_LOW), "1.0");
        // The second decimal is cut off rather than rounded away from zero: -0.55 becomes -0.5.
        dialog.Enter(IDC_HEAT_DIRECT_HIGH, "-0.55");
        EXPECT_EQ(dialog.Text(IDC_HEAT_DIRECT_HIGH), "-0.5");
        dialog.Type(IDC_HEAT_DIRECT_LOW, "7");
        SendMessageW(dialog.Window(), WM_COMMAND, IDOK, 0);
    });
    // In tenths again: -5 is the direct high rate, the first 10 is the 7 limited to 1.0, 0 is the
    // rate left untouched, and the last 10 is the stored 15 after limiting.
    EXPECT_EQ(Sent(), "^HEAT -5 10 0 10\r\n");

    TestSheet& page = OpenPage("CVS:HEAT_RATE", ppHeatRateAdjustment::WinProc);
    // The second value is the one the page opened with. It still has to be sent, because the
    // comparison is with what was applied last and not with what was first loaded.
    for (const char* typed : {"0.3", "-0.5"}) {
        page.Type(IDC_HEAT_DIRECT_HIGH, typed);
        Apply(page);
    }
    // Nothing has changed since the last round, so three applies give two commands.
    Apply(page);
    EXPECT_EQ(Sent(), "^HEAT 3 10 0 10\r\n^HEAT -5 10 0 10\r\n");
}

TEST_F(PrinterSetup, ADirectThermalPrinterHasNoTransferRates) {
    struct DirectOnly : SampleUI {
        bool HeatRate_isDirectThermalOnly() override { return true; }
    };
    // A rate over the limit is stored here too, but this printer hides the transfer fields, and
    // Ok() must not send anything on its account.
    Printer().Registry().SetInt("Settings:Heat Rate Adjustment:TT Low", 15);
    // The UI has to be replaced before RunAction(), which hands the current one to the page.
    NextUI<DirectOnly>();
    RunAction(kActionAdjustHeatRate, [](DialogDriver& dialog) {
        dialog.CheckLayout("heat_rate_direct");
        EXPECT_FALSE(dialog.IsShown(IDC_HEAT_TRANSFER_LOW));
        // The buttons follow the group up, rather than under an empty band.
        RECT group{}, ok{};
        GetWindowRect(dialog.Item(IDC_HEAT_GROUP), &group);
        GetWindowRect(dialog.Item(IDOK), &ok);
        // Both rectangles are in screen coordinates, so they can be compared: the gap under the
        // group has to be smaller than one button is high.
        EXPECT_LT(ok.top - group.bottom, ok.bottom - ok.top);
        dialog.Ok();
    });
    EXPECT_EQ(Sent(), "");
}

TEST_F(PrinterSetup, EachSensorKeepsItsOwnCorrectedLevel) {
    TestSheet& page = OpenPage("CVS:MEDIA_SENSOR", ppSensorAdjustment::WinProc);
    // A level gets its leading zero and keeps one decimal, so 1.25 becomes 1.2. 4 is out of range
    // and falls back to 1.5 instead of the nearest limit, while 3.3 is still accepted.
    for (const auto& [typed, shown] : {std::pair{".5", "0.5"}, {"1.25", "1.2"}, {"4", "1.5"}, {"3.3", "3.3"}}) {
        page.Type(IDC_SENSOR_LEVEL, typed);
        EXPECT_EQ(page.Text(IDC_SENSOR_LEVEL), shown);
    }
    // The 3.3 was typed for sensor 0. Sensor 1 must still show its own 1.5, and going back must
    // bring the 3.3 again.
    for (const int sensor : {1, 0}) {
        page.ChooseValue(IDC_SENSOR_KIND, sensor);
        EXPECT_EQ(page.Text(IDC_SENSOR_LEVEL), sensor == 1 ? "1.5" : "3.3");
        Apply(page);
        EXPECT_EQ(Printer().Registry().GetWORD("Settings:Media Sensor", 9), sensor);
    }
    EXPECT_EQ(Printer().Registry().GetString("Settings:See Through Sensor Level"), "3.3");
}

// Checks what the send button lets through. The whole script runs inside the PrinterAction() call
// near the end, so the printer and the lambdas it refers to are still alive. What was received is
// not cleared in between, so the checks that something is absent must come before the first
// complete configuration is sent.
TEST(MediaSensor, OnlyAValidConfigurationReachesThePrinter) {
    MonitoredPrinter printer;
    // Neither of the sensors 0 and 1 that the page offers.
    printer.Registry().SetWORD("Settings:Media Sensor", 2);
    const auto ui = MakeUI(printer);
    ExpectDialog([&](DialogDriver& dialog) {
        const auto send = [&](const char* outcome) {
            ExpectMessage(outcome);
            dialog.Click(IDC_SENSOR_SEND);
        };
        // The port is checked first; a sensor that the page doesn't know goes out as an empty query.
        printer.SetBidirectional(false);
        send("Ports tab");
        printer.SetBidirectional(true);
        send("were sent");
        EXPECT_THAT(printer.Machine().Received(), testing::Not(HasSubstr("LOADMACRO")));
        dialog.ChooseValue(IDC_SENSOR_KIND, 1);
        // Not a number, so the message says that nothing was sent, and no SAVE may have gone out.
        dialog.Type(IDC_SENSOR_LEVEL, "1;x");
        send("not sent");
        EXPECT_THAT(printer.Machine().Received(), testing::Not(HasSubstr("SAVE")));
        dialog.Type(IDC_SENSOR_LEVEL, "2.");
        send("were sent");
        // The level goes out just as it was typed, without being brought to the "2.0" form.
        EXPECT_THAT(printer.Machine().Received(), HasSubstr("SENSOR LEVEL\t:\t2.\tV\r\n"));
        dialog.Type(IDC_SENSOR_LEVEL, "2.1");
        send("were sent");
        dialog.CheckLayout("media_sensor");
    });
    prtpage(ui.get(), nullptr).PrinterAction(kActionAdjustMediaSensor);
    // The complete run in its order: sensor 1 is sent as REFLECT, then the level, and calibration
    // comes before the save.
    EXPECT_THAT(
        printer.Machine().Received(),
        HasSubstr("~!!\r\n\x02\x1B~A\r\nGLOBAL CONFIG\t:\tCONFIG SET 1\r\nLOADMACRO\r\nMEDIA SENSOR\t:\tREFLECT\r\n"
                  "SENSOR LEVEL\t:\t2.1\tV\r\nAUTO CALIBRATION\r\nSAVE\r\nEND\r\n"));
}

// Two windows show the same values. Each writes only the values that it changed, so what the other stored meanwhile
// stays; a value that both changed is told, and the user keeps either.
TEST_F(PrinterSetup, EachSheetWritesTheValuesThatItChanged) {
    UseUnits(kUnitsMillimetres);
    // Opened before the other UI writes anything, so its values are out of date from the first
    // write on.
    TestSheet& mine = OpenPage("*:DRIVER/SPECIFICATIONS");
    const auto otherUI = MakeUI(Printer());
    const auto otherTypes = [&](int id, const char* text) {
        // A new sheet for each write, so the other side starts from what is stored at that moment.
        TestSheet theirs(*otherUI, {{"*:DRIVER/SPECIFICATIONS"}});
        theirs.Type(id, text);
        Apply(theirs);
    };
    const auto otherWrites = [&](const char* width) { otherTypes(IDC_SPECS_UNPRINTABLE, width); };
    const auto stored = [&] { return Printer().Registry().GetLong("Settings:Unprintable Width"); };

    otherWrites("5 mm");
    ExpectMessage("", IDOK);
    mine.Click(IDC_SPECS_OVERRIDE);
    mine.Enter(IDC_SPECS_X_RESOLUTION, "300");
    Apply(mine);
    // The first sheet applied its override and resolution while it still showed the old width. The
    // 5 mm shows that it didn't write that width back.
    EXPECT_EQ(stored(), 5000);
    DriverSettings settings;
    // Read straight from the registry, so neither UI's own copy can hide a lost value.
    settings.Load(Printer().Registry());
    EXPECT_TRUE(settings.OverrideSpecifications());
    EXPECT_EQ(settings.GetXResolution(), 300);
    // Two values of one settings object.
    otherTypes(IDC_SPECS_Y_RESOLUTION, "400");
    mine.Enter(IDC_SPECS_MAX_LENGTH, "500 mm");
    Apply(mine);
    settings.Load(Printer().Registry());
    EXPECT_EQ(std::tuple(settings.GetXResolution(), settings.GetYResolution(), settings.GetPaperLengthMax()),
              std::tuple(300, 400, 500000));

    struct Case {
        int answer;
        const char *theirs, *mine;
        long kept;
    };
    // Both sides change the width in each round, which is what brings up the question. No keeps
    // the other's 6 mm, 6000 in the registry; Yes writes this sheet's 9 mm over the 7.
    for (const Case& both : {Case{IDNO, "6 mm", "8 mm", 6000}, Case{IDYES, "7 mm", "9 mm", 9000}}) {
        otherWrites(both.theirs);
        mine.Type(IDC_SPECS_UNPRINTABLE, both.mine);
        ExpectMessage("setting \"Unprintable Width\"", both.answer);
        Apply(mine);
        EXPECT_EQ(stored(), both.kept);
        settings.Load(Printer().Registry());
        // Neither answer may touch a value that was not in dispute.
        EXPECT_EQ(settings.GetXResolution(), 300);
    }
    // A value that the page labels is named by its label.
    otherTypes(IDC_SPECS_X_RESOLUTION, "400");
    mine.Enter(IDC_SPECS_X_RESOLUTION, "500");
    ExpectMessage("setting \"Dots/inch across\"", IDNO);
    Apply(mine);
    settings.Load(Printer().Registry());
    EXPECT_EQ(settings.GetXResolution(), 400);
}
