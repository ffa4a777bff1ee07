/*
 * Tests the ticket side of a driver through PrintTicketUiBridge on top of a sample UI: listing
 * capabilities, turning tickets into DEVMODEs and back, validating tickets and running the
 * commands that they carry. Small helpers write the tickets as text, the bridge works on them, and
 * the tests read single settings or child names from what comes out. The UI object is shared by
 * the calls of a test: settings from a ticket must leave it as it was, while commands may change
 * it.
 */
#include "controls/base/control_factory.h"
#include "controls/provider/print_ticket_driver_interface.h"
#include "controls/provider/print_ticket_ui_bridge.h"
#include "controls/typed/range.h"
#include "core/media/stock_list.h"
#include "core/printer/user_info.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_writer.h"
#include "tickets/ticket_fixture.h"

using testing::HasSubstr;
using testing::Not;

namespace {

class Provider : public SampleUITest {
protected:
    // Each call gets a bridge that ends with the statement, so nothing passes from one call to the
    // next except through the UI.
    PrintTicketUiBridge Bridge() { return PrintTicketUiBridge(&UI()); }

    XmlDocument Capabilities(const std::string& elements = "") {
        XmlDocument ticket(TicketText(elements));
        return Bridge().GetPrintCapabilities(ticket);
    }

    // Names just the direct children of the root, in document order.
    std::string Listed(const std::string& elements = "") { return ChildNames(Capabilities(elements).GetRootNode()); }

    // Without a DEVMODE the ticket shows the settings that the UI has now, which is how tests see
    // whether an earlier call changed them.
    XmlDocument TicketOf(DevmodeWrapper devmode = {}) { return Bridge().ConvertDevmodeToPrintTicket(devmode); }

    DevmodeWrapper DevmodeOf(const XmlString& text) {
        XmlDocument ticket(text);
        return Bridge().ConvertPrintTicketToDevMode(ticket);
    }

    // Validation corrects the document in place, so what is returned is the ticket as corrected.
    XmlDocument Validated(const XmlString& text, long expectedCode) {
        XmlDocument ticket(text);
        EXPECT_EQ(Bridge().ValidatePrintTicket(ticket), expectedCode);
        return ticket;
    }

    // A command travels as an element of an ordinary ticket, and its arguments stand beside it as
    // further elements.
    void Run(const std::string& command, const std::string& elements = "") {
        XmlDocument ticket(TicketText(Unique("TicketCommand", command) + elements));
        Bridge().RunTicketCommand(ticket);
    }
};

// Common values are scored properties within the option of this one feature. Their text carries
// the unit, as in "150 mms" or "33 pct".
std::string CommonValues(const std::string& values) {
    return Feature("corvane.driver.printticket.required:CommonValueDefinitions", "psk:strCorvaneDriver", values);
}

std::string CommonSpeed(const std::string& value) {
    return CommonValues(ValueElement("ScoredProperty", "psk:Ptxcn_PrintSpeed", value));
}

// The same number both ways: "300" gives the option psk:300x300 with 300 for each axis.
std::string Resolution(const std::string& dots) {
    return Feature("psk:PageResolution", "psk:" + dots + "x" + dots,
                   ValueElement("ScoredProperty", "psk:ResolutionX", dots) +
                       ValueElement("ScoredProperty", "psk:ResolutionY", dots));
}

// Notes its turn in the order of imports.
class Recorder : public PrintPropertyControl_Range {
public:
    Recorder(const char* name, int delay, std::string& order) : name(name), delay(delay), order(order) {}

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override {
        configuration.name = name;
        // The test below shows how this number decides the control's turn.
        configuration.delayLoadIndex = delay;
    }

    // What the element says doesn't matter, only that this control was called for it.
    void ImportXml_Derived(XmlReader&) override { order += name; }

private:
    const char* name;
    int delay;
    std::string& order;
};

}  // namespace

// The names are compared as one string, so a control that is added, dropped or moved fails here.
TEST_F(Provider, ListsTheStandardControlsThenTheModules) {
    EXPECT_EQ(Listed(), "MediaSize Orientation Resolution OutputColor CopiesAllDocuments ImageableSize MirrorEffect "
                        "NegativeEffect Dithering AdjustableStockSupport HorizontalOffset VerticalOffset "
                        "TicketProperties CommonValueDefinitions PrintSpeed Darkness PrintMethod HeadBalance JobNote");
}

TEST_F(Provider, PrunesByFieldListsAndUsability) {
    // Field names are case-sensitive: "orientation" matches nothing. The result keeps the order of
    // the controls and not that of this list.
    const std::string allowed = Unique("AllowableFields", "Darkness,orientation,MediaSize");
    EXPECT_EQ(Listed(allowed), "MediaSize Darkness");

    const std::string group = UI().GetControlFactory()->GetProperty("Darkness")->GetDisplayGroup().GetAsStdString();
    // Once suppression lists are given the allowed list no longer counts: Orientation, which it
    // didn't match, is back, while MediaSize and the group of Darkness are gone.
    const std::string rest = Listed(allowed + Unique("SuppressGroups", group) + Unique("SuppressFields", "MediaSize"));
    EXPECT_TRUE(rest.starts_with("Orientation ")) << rest;
    EXPECT_THAT(rest, Not(HasSubstr("Darkness")));

    // Being allowed isn't enough: a control that isn't usable stays out.
    UI().GetControlFactory()->GetProperty("Darkness")->SetIsUsable(false);
    EXPECT_EQ(Listed(allowed), "MediaSize");
}

TEST_F(Provider, ImportsInFactoryOrderThenByDelay) {
    std::string order;
    // The lambda refers to the loop's variables, so it has to be called before RegisterControl
    // returns.
    for (const auto& [name, delay] : {std::pair{"A", 2}, {"B", 1}, {"C", 1}, {"D", -1}, {"E", -1}})
        UI().GetControlFactory()->RegisterControl([&] { return new Recorder(name, delay, order); });
    std::string elements;
    for (const char* name : {"psk:A", "psk:E", "psk:C", "psk:B", "psk:D", "psk:E", "stranger:D"})
        elements += Parameter(name, "1");
    Capabilities(elements);
    // D and E, with -1, come first in the order of their registration and not of the ticket, E
    // twice because the ticket names it twice. Then come C with 1 and A with 2. B shares its 1
    // with C, which was registered later, and gets no turn. The D under the foreign prefix adds
    // nothing.
    EXPECT_EQ(order, "DEECA");
}

// Sends settings through a DEVMODE and back, then checks that the UI's own ticket and capabilities
// are what they were before.
TEST_F(Provider, TicketSurvivesADevmodeAndLeavesNoTrace) {
    const std::string before = Timeless(TicketOf()), capabilitiesBefore = Timeless(Capabilities());
    // The address is what counts here: it tells at the end whether the control again points at its
    // own configuration or still at the caller's.
    const prtconfig* const ownConfig = UI().GetControlFactory()->GetProperty("Darkness")->GetConfig();
    const std::string settings = UserDefinedSize(50000, 30000) +
                                 Feature("psk:PageOrientation", "psk:ReverseLandscape") + Copies(3) +
                                 Feature("psk:JobMirrorEffect", "psk:OptYes") + Resolution("300") +
                                 Feature("psk:JobDithering", "psk:opt3") + Parameter("psk:JobJobNote", "Café 12:30");

    const XmlDocument back = TicketOf(DevmodeOf(TicketText(settings)));
    const std::pair<const char*, const char*> expected[] = {
        {"MediaSizeWidth", "50000"}, {"MediaSizeHeight", "30000"}, {"Orientation", "ReverseLandscape"},
        {"CopiesAllDocuments", "3"}, {"MirrorEffect", "OptYes"},   {"ResolutionX", "300"},
        {"Dithering", "opt3"},       {"JobNote", "Café 12:30"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(Setting(back, name), value) << name;

    // A capabilities request takes the settings of its ticket into account, so it too could leave
    // some behind.
    Capabilities(settings);
    EXPECT_EQ(Timeless(TicketOf()), before);
    EXPECT_EQ(Timeless(Capabilities()), capabilitiesBefore);

    // Without the bridge nothing restores a snapshot, and the controls must still let go of the caller's bytes.
    DevmodeWrapper callers(UI().GetAcceptedDevMode());
    // A copy, because the two calls take a ticket that they may change, and the second one writes
    // to it.
    XmlDocument ticket = back;
    UI().ConvertPrintTicketToDevmode(&ticket, &callers);
    UI().ConvertDevmodeToPrintTicket(&callers, &ticket);
    EXPECT_EQ(UI().GetControlFactory()->GetProperty("Darkness")->GetConfig(), ownConfig);
}

// Validation, conversion to a DEVMODE and back must agree on the size that a ticket gave its stock.
TEST_F(Provider, AStockGivenAnotherSizeKeepsItThroughADevmode) {
    std::string text = TicketOf().ExportToString().GetAsStdString();
    // Sizes are in thousandths of a millimetre: 101600 is 4 inches and the height of 152400 is 6.
    ASSERT_EQ(Setting(TicketOf(), "MediaSizeWidth"), "101600");
    // The angle brackets make the search match a whole value. With them the old text is 8
    // characters long, which is the count to replace.
    text.replace(text.find(">101600<"), 8, ">54000<");
    XmlDocument validated{XmlString(text)};
    Bridge().ValidatePrintTicket(validated);
    const DevmodeWrapper devmode = DevmodeOf(XmlString(text));
    const XmlDocument back = TicketOf(devmode);
    // Without as_const the two pointers would differ in type and the list wouldn't compile.
    for (const XmlDocument* ticket : {&std::as_const(validated), &back}) {
        EXPECT_EQ(Setting(*ticket, "MediaSizeWidth"), "54000");
        EXPECT_EQ(Setting(*ticket, "MediaSizeHeight"), "152400");
    }
    // The stock's own size comes back as the stock's, whatever the DEVMODE's coarser unit made of it.
    EXPECT_EQ(Setting(TicketOf(DevmodeOf(TicketOf().ExportToString())), "MediaSizeWidth"), "101600");
}

// A DEVMODE with no private part, in which dmFields vouches for just two members. Those two must
// reach the ticket, and the rest must come from the printer.
TEST_F(Provider, ReadsThePublicFieldsOfAForeignDevmode) {
    DEVMODEW foreign{};
    foreign.dmSize = sizeof foreign;
    foreign.dmFields = DM_COPIES | DM_ORIENTATION;
    foreign.dmCopies = 7;
    foreign.dmOrientation = DMORIENT_LANDSCAPE;
    const XmlDocument ticket = TicketOf(DevmodeWrapper(&foreign));
    EXPECT_EQ(Setting(ticket, "CopiesAllDocuments"), "7");
    EXPECT_EQ(Setting(ticket, "Orientation"), "Landscape");
    EXPECT_EQ(Setting(ticket, "MirrorEffect"), "OptNo");
    EXPECT_EQ(Setting(ticket, "OutputColor"), "Monochrome");

    // One of our own, but for a colour printer: the monochrome one still offers only what it has.
    const SamplePrinter card("Card");
    const DevMode cards = card.DefaultDevMode();
    // Makes sure that the other printer really brings colour, as the check after it would
    // otherwise prove nothing.
    ASSERT_EQ(cards.GetDevMode()->dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(Setting(TicketOf(DevmodeWrapper(cards.GetDevMode())), "OutputColor"), "Monochrome");
}

TEST_F(Provider, ValidationCorrectsWhatTheModelCannotDo) {
    // The model answers 600 dots with 203 and 5000 copies with 999, and the code says that a
    // conflict was resolved.
    const XmlDocument corrected = Validated(TicketText(Resolution("600") + Copies(5000)), kTicketConflictResolved);
    EXPECT_EQ(Setting(corrected, "ResolutionX"), "203");
    EXPECT_EQ(Setting(corrected, "CopiesAllDocuments"), "999");

    // Neither an empty ticket nor a setting that the model can do counts as a conflict.
    Validated(TicketText(), kTicketNoConflict);
    const XmlDocument own = Validated(TicketText(Parameter("psk:JobJobNote", "Bay 4")), kTicketNoConflict);
    // A ticket that has been validated must pass a second validation unchanged.
    EXPECT_EQ(Timeless(Validated(own.ExportToString(), kTicketNoConflict)), Timeless(own));
}

// 150 lies 10 from 140 but 50 from 200, so opt140 is chosen, both when validating and when
// converting.
TEST_F(Provider, CommonValueSelectsTheNearestSpeed) {
    const XmlString ticket = TicketText(CommonSpeed("150 mms"));
    EXPECT_EQ(Setting(Validated(ticket, kTicketNoConflict), "PrintSpeed"), "opt140");
    EXPECT_EQ(Setting(TicketOf(DevmodeOf(ticket)), "PrintSpeed"), "opt140");
}

// The base already holds a darkness of 25. A ticket that names only a speed is laid over it and
// must leave the 25 alone.
TEST_F(Provider, CommonValuesChangeOnlyTheSettingsTheyName) {
    DevmodeWrapper base = DevmodeOf(TicketText(Parameter("psk:JobDarkness", "25", "integer")));
    XmlDocument ticket(TicketText(CommonSpeed("200 mms")));
    UI().ConvertPrintTicketToDevmode(&ticket, &base);
    EXPECT_EQ(Setting(TicketOf(base), "PrintSpeed"), "opt200");
    EXPECT_EQ(Setting(TicketOf(base), "Darkness"), "25");
}

// Common values are applied after every other setting, wherever they stand, and so when converting as when validating.
TEST_F(Provider, ATicketGivesTheSameSettingsWhenValidatedAndWhenConverted) {
    const auto common = [](const std::string& speed, const std::string& darkness) {
        return CommonValues(ValueElement("ScoredProperty", "psk:Ptxcn_PrintSpeed", speed) +
                            ValueElement("ScoredProperty", "psk:Ptxcn_PrintDarkness", darkness));
    };
    // Darkness 20 and speed 200, given as plain settings. The first two cases put them after and
    // before the common values, which win both times.
    const std::string exact =
        Parameter("psk:JobDarkness", "20", "integer") + Feature("psk:JobPrintSpeed", "psk:opt200");
    // The last ticket names a speed that this printer lacks.
    const std::tuple<std::string, long, const char*, const char*> cases[] = {
        {common("100 mms", "33 pct") + exact, kTicketNoConflict, "opt100", "9"},
        {exact + common("100 mms", "33 pct"), kTicketNoConflict, "opt100", "9"},
        {Feature("psk:JobPrintSpeed", "psk:opt250") + common("150 mms", "50 pct"), kTicketConflictResolved, "opt140",
         "15"},
    };
    // Darkness runs up to 30, so 33 pct is 9.9 and gives 9, cut and not rounded, and 50 pct gives
    // 15. The 250 in the last case is reported as a conflict although the common value then
    // settles the speed.
    for (const auto& [elements, code, speed, darkness] : cases) {
        const XmlString ticket = TicketText(elements);
        // Both routes start from the same text and must end at the same settings.
        for (const XmlDocument& settled : {Validated(ticket, code), TicketOf(DevmodeOf(ticket))}) {
            EXPECT_EQ(Setting(settled, "PrintSpeed"), speed) << elements;
            EXPECT_EQ(Setting(settled, "Darkness"), darkness) << elements;
        }
    }
}

// Unlike the settings of a ticket, a change made by a command stays in the UI after the request:
// 50 percent of 30 is 15. The request itself lists no controls.
TEST_F(Provider, KeepsWhatACommandInACapabilitiesRequestChanged) {
    EXPECT_EQ(Listed(Unique("TicketCommand", "SetPropertyValue") + Parameter("psk:PropertyName", "Darkness") +
                     Parameter("psk:PropertyValue", "50") + Parameter("psk:ValueType", "percent")),
              "");
    EXPECT_EQ(Setting(TicketOf(), "Darkness"), "15");
}

TEST_F(Provider, SetLocaleSwitchesTheUnits) {
    // "IN" in capitals doesn't switch to inches, so the offset is still shown in mm. The right
    // spelling comes last and does switch.
    for (const auto& [units, shown] : {std::pair{"mm", " mm"}, {"IN", " mm"}, {"in", " in"}}) {
        Run("SetLocale", Unique("MeasurementUnits", units));
        EXPECT_THAT(Setting(TicketOf(), "HorizontalOffset"), testing::EndsWith(shown)) << units;
    }
}

TEST_F(Provider, SetPrinterConfigChangesThePrintersDefaults) {
    Run("SetPrinterConfig", Copies(4) + CommonSpeed("200 mms"));
    // The settings must still hold after NextUI, and not just in the UI object that ran the
    // command.
    NextUI();
    EXPECT_EQ(Setting(TicketOf(), "CopiesAllDocuments"), "4");
    EXPECT_EQ(Setting(TicketOf(), "PrintSpeed"), "opt200");
}

TEST_F(Provider, TheCommandsOfARestrictedUserChangeNoSharedSettings) {
    // The driver's defaults bring this stock.
    ASSERT_EQ(UI().GetStocks().Find("4 x 8"), nullptr);
    // The guest has to come first: an administrator's run leaves 4 copies and the new stock
    // behind, and a guest after it would seem to have changed them.
    for (const int level : {UserInfo::kGuest, UserInfo::kAdministrator}) {
        SCOPED_TRACE(level);
        // Set before NextUI, so that the UI used for the commands comes after the change of level.
        printer.SetAccessLevel(level);
        NextUI();
        // Used directly because its RunTicketCommand returns how the command was settled.
        PrintTicketDriverInterface commands(&UI(), UI().GetControlFactory());
        const auto run = [&](const std::string& command, const std::string& elements = "") {
            XmlDocument ticket(TicketText(Unique("TicketCommand", command) + elements));
            return commands.RunTicketCommand(&ticket, nullptr);
        };
        run("RefreshStockList");
        // Compares two truths: a guest must get None, an administrator anything but None.
        EXPECT_EQ(run("SetPrinterConfig", Copies(4)) == Types::PrintTicketCommandDisposition::None,
                  level == UserInfo::kGuest);

        NextUI();
        EXPECT_EQ(Setting(TicketOf(), "CopiesAllDocuments"), level == UserInfo::kGuest ? "1" : "4");
        EXPECT_EQ(UI().GetStocks().Find("4 x 8") != nullptr, level != UserInfo::kGuest);
    }
}

// A stock added to the list appears in the capabilities only after RefreshStockList;
// ReloadStockList doesn't bring it. The é of its name becomes an underscore in the option's name.
TEST_F(Provider, RefreshStockListShowsANewStock) {
    auto* stock = new Stock(StockList::GetDefaultStock(*UI().GetModel()));
    stock->SetName("Café");
    stock->SetID(UI().GetStocks().GetNextAvailableStockID());
    ASSERT_TRUE(UI().GetStocks().AddStock(stock));
    Run("ReloadStockList");
    EXPECT_THAT(Timeless(Capabilities()), Not(HasSubstr("StockCaf_")));
    Run("RefreshStockList");
    EXPECT_THAT(Timeless(Capabilities()), HasSubstr("StockCaf_"));
}

// Each overridden hook leaves a mark, in the list of calls, the output document or the DEVMODE, so
// the test sees which ones ran and in what order.
TEST_F(Provider, CallsTheModuleAtItsHooks) {
    struct HookedUI : SampleUI {
        HookedUI() { onlineConfigAvailable = true; }
        // Setting the flag marks the configuration as loaded: three commands run, yet "online"
        // appears only once.
        int LoadOnlineConfiguration(HWND, ConfigurationType) override {
            calls += "online ";
            onlineConfigLoaded = true;
            return 0;
        }
        // Doubling shows how often the hook runs: 3 copies become 6 after one call and would be 12
        // after two.
        void VerifyDevmode(DEVMODEW* devMode) override { devMode->dmCopies *= 2; }
        void CommitPrintTicketPrinterConfiguration(HWND) override { calls += "commit "; }
        void RunPrintTicketMetadataQuery(XmlReader*, const XmlString& query, XmlDocument* output) override {
            XmlWriter(*output).AddProperty(query);
        }
        void RunTicketCommand_Derived(Types::PrintTicketCommand command, XmlDocument*, XmlDocument*) override {
            // A command that isn't a standard one arrives as None and is left to the module, as
            // "Calibrate" is.
            calls += command == Types::PrintTicketCommand::None ? "own " : "standard ";
        }

        std::string calls;
    };
    const auto ui = MakeUI<HookedUI>(printer);
    PrintTicketUiBridge bridge(ui.get());
    const auto run = [&](const std::string& command) {
        XmlDocument ticket(TicketText(Unique("TicketCommand", command) + Unique("Query", "Ribbons")));
        return ChildNames(bridge.GetPrintCapabilities(ticket).GetRootNode());
    };
    EXPECT_EQ(run("QueryMetadata"), "Ribbons");
    EXPECT_EQ(run("Calibrate"), "");
    run("SetPrinterConfig");
    // QueryMetadata gives "online standard", Calibrate gives "own" and SetPrinterConfig gives
    // "commit standard", so the commit comes before the module's own turn.
    EXPECT_EQ(ui->calls, "online standard own commit standard ");

    XmlDocument ticket(TicketText(Copies(3)));
    EXPECT_EQ(bridge.ConvertPrintTicketToDevMode(ticket).GetDevmode()->dmCopies, 6);
}

// A module without ticket support lists nothing and fails the validation, and the caller's ticket
// is emptied, so it can't pass for a validated one.
TEST_F(Provider, ModuleWithoutTicketSupportAnswersNothing) {
    struct PlainUI : SampleUI {
        bool IsPrintTicketImplemented() override { return false; }
    };
    const auto ui = MakeUI<PlainUI>(printer);
    PrintTicketUiBridge bridge(ui.get());
    XmlDocument ticket(TicketText(Copies(2)));
    EXPECT_TRUE(bridge.GetPrintCapabilities(ticket).IsEmpty());
    EXPECT_EQ(bridge.ValidatePrintTicket(ticket), E_FAIL);
    EXPECT_TRUE(ticket.IsEmpty());
}

TEST_F(Provider, DriverToolsFindWhatATicketSelects) {
    XmlDocument ticket(TicketText(UserDefinedSize(1, 1) + Feature("psk:PageOrientation", "psk:ReversePortrait")));
    // The tools work from the ticket and the model, without the UI.
    EXPECT_EQ(DriverTools::GetOrientationIdFromPrintTicket(&ticket, printer.Model()),
              Types::Orientation::ReversePortrait);
    EXPECT_EQ(DriverTools::GetStockFromPrintTicket(&ticket, printer.Model()).GetID(), short{Stock::kUserDefinedId});
    // Without a ticket the answer is the model's default stock.
    EXPECT_EQ(DriverTools::GetStockFromPrintTicket(nullptr, printer.Model()).GetName(), "4 x 6");
}

// The locale belongs to the process and is shared by its UI objects. The second one is made and
// destroyed at once, and names must still resolve while the first lives; when that goes too, the
// name is empty.
TEST_F(Provider, ProcessLocaleOutlivesAnyOneUiObject) {
    const auto name = [] { return DriverTools::GetOrientationNameFromId(Types::Orientation::Landscape, false); };
    auto first = MakeUI(printer);
    MakeUI(printer).reset();
    EXPECT_EQ(name(), L"Landscape");
    first.reset();
    EXPECT_TRUE(name().IsEmpty());
}
