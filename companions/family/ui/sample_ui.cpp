#include "family/ui/sample_ui.h"

#include "family/ui/quality_page.h"
#include "family/ui/sample_config.h"
#include "family/ui/sample_controls.h"

void SampleUI::InitEx() {
    if (!IsPrinterlessMode())
        printerStream = &stream;
    prtui::InitEx();
}

long SampleUI::AddPages(unsigned long pageBits) {
    const long standard = prtui::AddPages(pageBits);
    return standard + ((pageBits & kPageSetupPage) && AddPage(ppQuality::kName, ppQuality::WinProc));
}

void SampleUI::CreatePrtConfigDependencies() {
    configDependencies = std::make_unique<PrtConfigDependencies>(SampleConfigDependencies());
}

void SampleUI::DeclareControlsExt(ConfigurationType) {
    SampleControls::Register(*GetControlFactory());
}
