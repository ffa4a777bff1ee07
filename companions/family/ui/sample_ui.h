#pragma once

#include "comm/channel/spooler_interface_ui.h"
#include "core/printer/prtstream.h"
#include "family/family_api.h"
#include "frame/prtui.h"

// The UI object of every printer of the sample family.
class FAMILY_API SampleUI : public prtui {
public:
    ~SampleUI() override { printerStream = nullptr; }

    void InitEx() override;
    void PrinterAction(prtpage* page, printer_action action) override;
    unsigned long PrinterActionSupported(prtpage* page, printer_action action) override;
    long AddPages(unsigned long pageBits) override;
    void GetCacheParameters(CacheParameters& parameters) const override;
    FileSystem* GetPrinterFileSystem() override;
    void HeatRate_SendData(const HeatRateData& rates) override;
    bool IsPrintTicketImplemented() override { return true; }

    void FontDownload_GetParameters(FontDownloadParameters& parameters) override;
    void FontDownload_GetNextID(FontDownloadValidateParameters& parameters) override;
    bool FontDownload_ValidateParameters(FontDownloadValidateParameters& parameters) override;
    bool OptionalFont_ValidateParameters(FontDownloadValidateParameters& parameters) override;
    bool CanVerifyFonts() const override;
    bool VerifyFonts(prtpage* page) override;

protected:
    void CreatePrtConfigDependencies() override;
    void DeclareControlsExt(ConfigurationType type) override;

private:
    SpoolerInterface_UI channel{this};
    prtstream stream{channel};
};
