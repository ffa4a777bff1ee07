// A model module with a fault of its own code, which no description shows: its one setting is on by default, and its
// validation turns it off, so its default ticket doesn't hold against its own capabilities.

#include "controls/base/control_factory.h"
#include "controls/typed/check_box.h"
#include "core/base/byte_reader.h"
#include "core/printer/prtconfig.h"
#include "frame/module/module_exports.h"
#include "frame/prtui.h"

namespace {

constexpr char kStubborn[] = "Stubborn";

struct StubbornConfig {
    int32_t set = 1;
};

class StubbornControl : public PrintPropertyControl_CheckBox {
    StubbornConfig* Settings() const { return config ? config->ModuleData<StubbornConfig>() : nullptr; }

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override {
        configuration.name = kStubborn;
        configuration.propertyGroup = Types::PropertyGroup::PrintPreferences;
    }

    void Initialize_Derived() override { SetIsChecked(Settings() && Settings()->set); }

    void Commit_Derived(CommitType) override {
        if (Settings())
            Settings()->set = GetIsChecked();
    }

    // The fault: a state that the module itself gives is one that it refuses.
    void ValidateSettings_Derived() override {
        if (!GetIsChecked())
            return;
        SetIsChecked(false);
        ReportConflictResolved();
    }
};

class StubbornUI : public prtui {
public:
    bool IsPrintTicketImplemented() override { return true; }

protected:
    void CreatePrtConfigDependencies() override {
        configDependencies = std::make_unique<PrtConfigDependencies>();
        configDependencies->moduleDefaults = ByteWriter().Write(StubbornConfig()).Take();
    }
    void DeclareControlsExt(ConfigurationType) override {
        GetControlFactory()->RegisterControl(CreateControl<StubbornControl>);
    }
};

}  // namespace

CORVANE_MODULE_EXPORTS(StubbornUI);
