#include "family/ui/sample_controls.h"

#include "controls/base/control_factory.h"
#include "controls/typed/drop_list.h"
#include "controls/typed/radio.h"
#include "controls/typed/range.h"
#include "controls/typed/text_box.h"
#include "core/printer/printer_model.h"
#include "family/ui/sample_config.h"
#include "family/ui/sample_ids.h"

#include <cmath>

namespace SampleControls {
namespace {

template <class TypedControl>
class SampleControl : public TypedControl {
protected:
    SampleControl(const char* name, int nameId, int descriptionId, const char* commonName = "")
        : name(name), commonName(commonName), nameId(nameId), descriptionId(descriptionId) {}

    virtual void Read(const SampleConfig& settings) = 0;
    virtual void Write(SampleConfig& settings) = 0;

private:
    SampleConfig* Settings() const {
        return this->config ? this->config->template ModuleData<SampleConfig>() : nullptr;
    }

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override {
        configuration.name = name;
        configuration.commonName = commonName;
        configuration.displayNameId = nameId;
        configuration.displayGroupId = IDS_SAMPLE_GROUP;
        configuration.displayDescriptionId = descriptionId;
        configuration.propertyGroup = Types::PropertyGroup::PrintPreferences;
    }

    void Initialize_Derived() override { Read(Settings() ? *Settings() : SampleConfig()); }

    void Commit_Derived(PrintPropertyControl::CommitType) override {
        if (SampleConfig* settings = Settings())
            Write(*settings);
    }

    const char *name, *commonName;
    int nameId, descriptionId;
};

class Speed : public SampleControl<PrintPropertyControl_DropList> {
public:
    Speed() : SampleControl(kSpeed, IDS_SAMPLE_SPEED, IDS_SAMPLE_SPEED_DESCRIPTION, "Ptxcn_PrintSpeed") {}

private:
    void Read(const SampleConfig& settings) override {
        for (const int speed : model->Numbers("Speeds")) {
            PropertyBag properties;
            properties.Set(kMicronsPerSecondKey, static_cast<int>(speed * Measurement::kMicronsPerMM));
            AddListItem(speed, OString::FromNumber(speed) + " " + LoadText(IDS_SAMPLE_SPEED_UNIT), properties);
        }
        ConfigureValueTranslationProperties();
        SetSelectedOption(HasOption(settings.speed) ? settings.speed : model->Number("DefaultSpeed"));
    }

    void Write(SampleConfig& settings) override {
        settings.speed =
            GetSelectedOption() == model->Number("DefaultSpeed") ? SampleConfig().speed : GetSelectedOption();
    }
};

class Darkness : public SampleControl<PrintPropertyControl_Range> {
public:
    Darkness()
        : SampleControl(kDarkness, IDS_SAMPLE_DARKNESS, IDS_SAMPLE_DARKNESS_DESCRIPTION, "Ptxcn_PrintDarkness") {}

private:
    void Read(const SampleConfig& settings) override {
        SetMinimumValue(0);
        SetMaximumValue(model->Number("MaxDarkness"));
        SetDefaultValue(model->Number("DefaultDarkness"));
        SetCurrentValue(settings.darkness < 0 ? GetDefaultValue() : settings.darkness);
    }

    void Write(SampleConfig& settings) override {
        settings.darkness = GetCurrentValue() == GetDefaultValue() ? SampleConfig().darkness : GetCurrentValue();
    }
};

class PrintMethod : public SampleControl<PrintPropertyControl_Radio> {
public:
    PrintMethod() : SampleControl(kPrintMethod, IDS_SAMPLE_METHOD, IDS_SAMPLE_METHOD_DESCRIPTION) {}

private:
    void Read(const SampleConfig& settings) override {
        AddListItem(SampleConfig::kDirectThermal, LoadText(IDS_SAMPLE_DIRECT_THERMAL));
        AddListItem(SampleConfig::kThermalTransfer, LoadText(IDS_SAMPLE_THERMAL_TRANSFER));
        SetSelectedOption(HasOption(settings.printMethod) ? settings.printMethod : SampleConfig::kDirectThermal);
    }

    void Write(SampleConfig& settings) override { settings.printMethod = GetSelectedOption(); }
};

class HeadBalance : public SampleControl<PrintPropertyControl_DecimalRange> {
public:
    HeadBalance() : SampleControl(kHeadBalance, IDS_SAMPLE_BALANCE, IDS_SAMPLE_BALANCE_DESCRIPTION) {}

private:
    static constexpr double kLimit = 5, kStepsPerUnit = 10;

    void Read(const SampleConfig& settings) override {
        SetMinimumValue(-kLimit);
        SetMaximumValue(kLimit);
        SetStepValue(1 / kStepsPerUnit);
        SetPrecision(1);
        SetCurrentValue(settings.headBalance / kStepsPerUnit);
    }

    void Write(SampleConfig& settings) override {
        settings.headBalance = std::lround(GetCurrentValue() * kStepsPerUnit);
    }
};

class JobNote : public SampleControl<PrintPropertyControl_TextBox> {
public:
    JobNote() : SampleControl(kJobNote, IDS_SAMPLE_NOTE, IDS_SAMPLE_NOTE_DESCRIPTION) {}

private:
    static constexpr int kLongest = std::size(SampleConfig().jobNote) - 1;

    void Read(const SampleConfig& settings) override {
        SetMaximumLength(kLongest);
        SetText(OString(std::wstring_view(settings.jobNote, wcsnlen(settings.jobNote, kLongest))));
    }

    void Write(SampleConfig& settings) override {
        std::ranges::fill(settings.jobNote, L'\0');
        GetText().View().copy(settings.jobNote, kLongest);
    }
};

}  // namespace

void Register(PrintPropertyControlFactory& factory) {
    factory.RegisterControl(CreateControl<Speed>);
    factory.RegisterControl(CreateControl<Darkness>);
    factory.RegisterControl(CreateControl<PrintMethod>);
    factory.RegisterControl(CreateControl<HeadBalance>);
    factory.RegisterControl(CreateControl<JobNote>);
}

}  // namespace SampleControls
