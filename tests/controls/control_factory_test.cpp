/*
 * Checks how the control factory registers, finds, exports, snapshots, configures and merges
 * property controls. Tests declare their own controls through BareUi, beside the standard ones
 * that it already holds, and then ask the factory or the export helpers what became of them. Where
 * the order of calls matters, a control that logs its virtual steps shows which ones ran and in
 * what sequence.
 */
#include "controls/binding/control_group.h"
#include "controls/control_fixture.h"

#include <utility>

using Factory = PrintPropertyControlFactory;
using testing::StartsWith;

namespace {

// Writes down the steps that it is taken through.
struct Recorder : PrintPropertyControl {
    // Each override replaces the base's step with a word and a trailing space, so a run of steps
    // compares as one string.
    void Clear() override { steps += "clear "; }
    void Initialize_Derived() override { steps += "derived "; }
    void Initialize_DelayedConfig() override { steps += "delayed "; }
    void Initialize_OnlineConfig(HWND) override { steps += "online "; }
    void Commit_Derived(CommitType) override { steps += "commit "; }
    // Empties the log as it returns it, so each expectation sees just the steps since the previous
    // call.
    std::string Take() { return std::exchange(steps, ""); }

    std::string steps;
};

class ControlFactory : public testing::Test {
protected:
    SamplePrinter printer;
    // Built from the printer, so it has to be declared after it; the factory reference below in
    // turn needs a finished UI.
    BareUi ui{printer};
    Factory& factory = ui.Factory();
};

TEST_F(ControlFactory, BuildsTheNamespaceFromTheQualifier) {
    // An empty qualifier gives the driver's own namespace and a plain word is appended to that. A
    // leading # starts from the shorter root instead, so "#common" gives "corvane.driver.common".
    const std::pair<const char*, const char*> cases[] = {{"", "corvane.driver.printer.CVS"},
                                                         {"media", "corvane.driver.printer.CVS.media"},
                                                         {"#", "corvane.driver"},
                                                         {"#common", "corvane.driver.common"}};
    // Taken before the loop, which declares the same name four times. The count may grow by one in
    // all, because each declaration takes the place of the one before it.
    const size_t standardCount = factory.GetPropertyCount();
    for (const auto& [qualifier, nameSpace] : cases) {
        PrintPropertyControlConfig declaration = Named("Cutter");
        declaration.nameSpace = qualifier;
        auto& control = ui.Declare<PrintPropertyControl>(declaration);
        EXPECT_EQ(Text(control.GetNamespace()), nameSpace);
        EXPECT_EQ(factory.GetProperty("Cutter", nameSpace, Factory::kControlName), &control);
        // The "psk" namespace finds the control whichever namespace it was declared in, while a
        // different namespace that does not match finds nothing.
        EXPECT_EQ(factory.GetProperty("Cutter", "psk", Factory::kControlName), &control);
        EXPECT_EQ(factory.GetProperty("Cutter", "other", Factory::kControlName), nullptr);
    }
    EXPECT_EQ(factory.GetPropertyCount(), standardCount + 1);
}

TEST_F(ControlFactory, AModulesControlReplacesAStandardOneAndGoesLast) {
    auto& own = ui.Declare<PrintPropertyControl_CheckBox>(Named("Orientation"));
    // Resolution at index 1 shows that the list closed up over the place where the standard
    // Orientation stood.
    EXPECT_EQ(Text(factory.GetPropertyAt(1)->GetName()), "Resolution");
    EXPECT_EQ(factory.GetPropertyList().back(), &own);
    // The outline is cut before the first option, so that just the feature's own properties are
    // compared.
    EXPECT_EQ(CapabilitiesOf(own).substr(0, CapabilitiesOf(own).find(" OptYes")),
              "Orientation{SelectionType=PickOne DisplayName=Orientation ControlType=CheckBox "
              "ControlDisplayHint=CheckBox DisplayUI=Show DisplayHint=Enabled DisplayGroup= "
              "PropertyGroup=PrintPreferences");
}

TEST_F(ControlFactory, AControlFoundByAnAliasIsExportedUnderItOnce) {
    auto& box = ui.Declare<PrintPropertyControl_CheckBox>(Named("Peel", "Common", "Strip,Dispense"));
    // This kind of lookup does not consider the control's own name, and an empty common name
    // matches no control, not even those declared without one.
    EXPECT_EQ(factory.GetProperty("Peel", {}, Factory::kCommonNameOrAlias), nullptr);
    EXPECT_EQ(factory.GetProperty("", {}, Factory::kCommonName), nullptr);
    EXPECT_EQ(factory.GetProperty("Common", {}, Factory::kCommonNameOrAlias), &box);
    EXPECT_EQ(factory.GetProperty("Dispense", {}, Factory::kCommonNameOrAlias), &box);
    // The last successful lookup was by "Dispense", so the next export uses that alias. The export
    // uses it up, and the one after it is back to "Peel".
    EXPECT_THAT(TicketOf(box), StartsWith("Dispense{"));
    EXPECT_THAT(TicketOf(box), StartsWith("Peel{"));
}

TEST_F(ControlFactory, ASnapshotBringsEveryControlBackAndHoldsCommitsMeanwhile) {
    auto& recorder = ui.Declare<Recorder>(Named("Recorder"));
    auto& text = ui.Declare<PrintPropertyControl_TextBox>(Named("Note"));
    text.SetText("kept");
    // Drops the steps logged during registration, so that the later checks see commits alone.
    recorder.Take();
    const std::string before = Text(factory.CreateConfigurationReport());
    const std::string orientations = CapabilitiesOf(ui.Get("Orientation"));

    PropertyBag* snapshot = factory.SaveControlSettings();
    text.SetText("lost");
    ui.Get("Orientation").Clear();
    ui.Get("Orientation").SetIsEnabled(false);
    ui.Get<PrintPropertyControl_CheckBox>("MirrorEffect").SetIsChecked(true);
    ImportValue(ui.Get("CopiesAllDocuments"), "9");
    ImportValue(ui.Get("VerticalOffset"), "2 mm");
    // Between saving and restoring, a commit does not reach Commit_Derived, so the changes made
    // here are not committed by it.
    recorder.Commit();
    EXPECT_EQ(recorder.Take(), "");

    factory.RestoreControlSettings(snapshot);
    EXPECT_EQ(Text(factory.CreateConfigurationReport()), before);
    EXPECT_EQ(CapabilitiesOf(ui.Get("Orientation")), orientations);
    recorder.Commit();
    EXPECT_EQ(recorder.Take(), "commit ");
}

TEST_F(ControlFactory, LateConfigurationRunsInItsOrderAndOnlyWhereAskedFor) {
    PrintPropertyControlConfig declaration = Named("Late");
    declaration.delayedConfiguration = declaration.onlineConfiguration = true;
    auto& late = ui.Declare<Recorder>(declaration);
    // Asking for late configuration does not run it at registration; a reset or a reinitialisation
    // does, and each late step is preceded by a clear.
    EXPECT_EQ(late.Take(), "derived ");
    late.ResetControl();
    EXPECT_EQ(late.Take(), "clear delayed ");
    late.ReInitialize();
    EXPECT_EQ(late.Take(), "derived clear delayed clear online ");

    // From here on registration itself runs the delayed step, even for a control that did not ask
    // for it.
    factory.SetConfigurationType(Factory::ConfigurationType::DelayedAtRegistration);
    auto& plain = ui.Declare<Recorder>(Named("Plain"));
    EXPECT_EQ(plain.Take(), "derived delayed ");

    PrintPropertyControlGroup group;
    group.SetPrintPropertyControlFactory(&factory);
    group.Initialize();
    group.InitializeDelayedFeatures(nullptr);
    EXPECT_EQ(late.Take(), "clear delayed clear online ");
    // Plain set neither flag, so the group's late pass leaves it alone.
    EXPECT_EQ(plain.Take(), "");
}

TEST_F(ControlFactory, MergedListsHoldEachNameOnceInTheOrderOfTheFirst) {
    // A second UI supplies different control objects with the same names, so comparing pointers
    // tells which list an entry came from.
    const BareUi other(printer);
    const Factory::ControlList first{&ui.Get("Dithering"), &ui.Get("MediaSize")};
    const Factory::ControlList second{&other.Get("Resolution"), &other.Get("Dithering")};
    EXPECT_THAT(Factory::MergePropertyLists(first, second, false), testing::ElementsAre(first[0], first[1], second[0]));
    // With true the second list's Dithering is taken, but it keeps the position that the first
    // list gave it.
    EXPECT_THAT(Factory::MergePropertyLists(first, second, true), testing::ElementsAre(second[1], first[1], second[0]));
}

TEST_F(ControlFactory, TypedAccessNeverAnswersWithAControlOfAnotherClass) {
    PrintPropertyControlAccess access;
    access.SetPrintPropertyControlFactory(&factory);
    EXPECT_EQ(&access.dropList["MediaSize"], factory.GetProperty("MediaSize"));
    EXPECT_EQ(&access.checkBox["MediaSize"], &access.checkBox["Unknown"]);

    PrintPropertyControl_DropList* list = nullptr;
    PrintPropertyControl_Radio* radio = nullptr;
    const auto createRadio = [] { return new Declared<PrintPropertyControl_Radio>(Named("Method")); };
    // The creator makes a radio control, which does not fit the drop list pointer, so that pointer
    // stays null. The same creator with a radio pointer fills it.
    PrintPropertyControlGroup_Bindings::RegisterControl(&factory, &list, createRadio);
    PrintPropertyControlGroup_Bindings::RegisterControl(&factory, &radio, createRadio);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(radio, &access.radio["Method"]);
}

}  // namespace
