#include "example_ui.h"

#include "controls/base/control_factory.h"
#include "controls/binding/dialog_page.h"
#include "core/printer/prtconfig.h"
#include "example_ids.h"
#include "frame/module/module_exports.h"
#include "frame/prtpage.h"

namespace {

constexpr char kPeel[] = "Peel";

// The module's part of every DEVMODE.
struct ExampleConfig {
    int32_t peel = 0;
};

// The setting as Print Tickets and pages see it.
class PeelControl : public PrintPropertyControl_CheckBox {
    ExampleConfig* Settings() const { return config ? config->ModuleData<ExampleConfig>() : nullptr; }

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override {
        configuration.name = kPeel;
        configuration.displayNameId = IDS_PEEL;
        configuration.propertyGroup = Types::PropertyGroup::PrintPreferences;
    }

    void Initialize_Derived() override { SetIsChecked(Settings() && Settings()->peel); }

    void Commit_Derived(CommitType) override {
        if (Settings())
            Settings()->peel = GetIsChecked();
    }
};

class ppPeeler : public prtpage {
    void Init() override {
        prtpage::Init();
        peel.Bind(this, IDC_PEEL);
        control = &controlGroup->checkBox[kPeel];
    }

    void Refresh(bool) override {
        control->ReInitialize();
        PrintTicketDialogPage::InitializeDialogControl(peel, control);
    }

    bool Command(WORD id, WORD, long) override {
        if (id != IDC_PEEL)
            return kNoRefresh;
        bridge.CommitFromDialog(peel, control);
        return kRefresh;
    }

    PrintTicketDialogPage bridge;
    UCheckBox peel;
    PrintPropertyControl_CheckBox* control = nullptr;
};

}  // namespace

void ExampleUI::CreatePrtConfigDependencies() {
    configDependencies = std::make_unique<PrtConfigDependencies>();
    configDependencies->moduleDefaults = ByteWriter().Write(ExampleConfig()).Take();
}

void ExampleUI::DeclareControlsExt(ConfigurationType) {
    GetControlFactory()->RegisterControl(CreateControl<PeelControl>);
}

long ExampleUI::AddPages(unsigned long pageBits) {
    const long standard = prtui::AddPages(pageBits);
    return standard + ((pageBits & kPageSetupPage) && AddPage(kPeelerPage, PageProc<ppPeeler>));
}

// The print system's, the ticket processor's and the access layer's ways into this module.
CORVANE_MODULE_EXPORTS(ExampleUI);
