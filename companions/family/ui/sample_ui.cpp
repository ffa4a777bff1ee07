#include "family/ui/sample_ui.h"

#include "family/ui/sample_config.h"
#include "family/ui/sample_controls.h"

void SampleUI::InitEx() {
    if (!IsPrinterlessMode())
        printerStream = &stream;
    prtui::InitEx();
}

void SampleUI::CreatePrtConfigDependencies() {
    configDependencies = std::make_unique<PrtConfigDependencies>(SampleConfigDependencies());
}

void SampleUI::DeclareControlsExt(ConfigurationType) {
    SampleControls::Register(*GetControlFactory());
}
