#include "family/ui/sheet_exports.h"

#include "core/base/exception.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "family/ui/sample_config.h"
#include "family/ui/sample_ui.h"

namespace {

LONG AnswerWithoutSheet(DOCUMENTPROPERTYHEADER& header) {
    const PrtConfigDependencies& dependencies = SampleConfigDependencies();
    if (header.fMode == 0 || !header.pdmOut)
        return header.cbOut = DevMode::GetDefaultDevModeSize(dependencies);

    const PrinterInfo printer(header.pszPrinterName);
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(printer));
    if (!model)
        return -1;
    DevMode settings(dependencies);
    settings.CreateDefault(model.get());
    settings.Merge(printer.GetDevMode(), model.get());
    if (header.fMode & DM_IN_BUFFER)
        settings.Merge(header.pdmIn, model.get());
    CopyDevModeWithin(header.pdmOut, header.cbOut, settings.GetDevMode());
    return IDOK;
}

LONG StartSheet(PROPSHEETUI_INFO& sheet, DOCUMENTPROPERTYHEADER& header, SampleUI& ui) {
    ui.init(header.hPrinter, header.pdmIn, header.fMode, prtui::kInteractive);
    return ui.GetModel() ? ui.InitDocSheets(&sheet, sheet.lParamInit, &header) : -1;
}

LONG StartSheet(PROPSHEETUI_INFO& sheet, DEVICEPROPERTYHEADER& header, SampleUI& ui) {
    ui.init(header.hPrinter, nullptr, prtui::kDefaultDevMode, prtui::kInteractive);
    return ui.GetModel() ? ui.InitDevSheets(&sheet, sheet.lParamInit, &header) : -1;
}

// From its first call to its last, the sheet's record owns the UI object.
template <class Header>
LONG ServeSheet(PROPSHEETUI_INFO& sheet, LPARAM parameter, DOCUMENTPROPERTYHEADER* document) {
    Header& header = *reinterpret_cast<Header*>(sheet.lParamInit);
    if (sheet.Reason == PROPSHEETUI_REASON_INIT) {
        auto* created = new SampleUI;
        sheet.UserData = reinterpret_cast<ULONG_PTR>(static_cast<prtui*>(created));
        return StartSheet(sheet, header, *created);
    }
    auto* ui = reinterpret_cast<prtui*>(sheet.UserData);
    if (!ui)
        return -1;
    switch (sheet.Reason) {
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
        return ui->ReasonGetInfoHeader(&sheet, reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter),
                                       header.pszPrinterName);
    case PROPSHEETUI_REASON_SET_RESULT:
        return ui->ReasonSetResult(&sheet, reinterpret_cast<SETRESULT_INFO*>(parameter), document);
    case PROPSHEETUI_REASON_DESTROY:
        sheet.UserData = 0;
        delete ui;
        return 1;
    default:
        return -1;
    }
}

}  // namespace

LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter) {
    return ExceptionBoundary("DrvDocumentPropertySheets", -1, [&]() -> LONG {
        auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(sheet ? sheet->lParamInit : parameter);
        if (!header)
            return -1;
        return sheet ? ServeSheet<DOCUMENTPROPERTYHEADER>(*sheet, parameter, header) : AnswerWithoutSheet(*header);
    });
}

LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter) {
    return ExceptionBoundary("DrvDevicePropertySheets", -1, [&]() -> LONG {
        return sheet && sheet->lParamInit ? ServeSheet<DEVICEPROPERTYHEADER>(*sheet, parameter, nullptr) : -1;
    });
}
