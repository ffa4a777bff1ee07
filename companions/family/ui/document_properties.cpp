/*
 * Answers the spooler's request for a DEVMODE when no property sheet is involved, and returns -1
 * when one is passed. A caller first learns the size and then asks for the settings, which are
 * built up in layers: the model's defaults, the printer's own DEVMODE and, if requested, the
 * caller's.
 */
#include "core/base/exception.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "frame/print_system.h"
#include "family/ui/sample_config.h"

namespace {

// DocumentProperties without a sheet: the size of a DEVMODE, or the printer's settings merged with the caller's.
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
    // The flag decides, not the pointer: without DM_IN_BUFFER the caller's DEVMODE is left out
    // even if one is supplied.
    if (header.fMode & DM_IN_BUFFER)
        settings.Merge(header.pdmIn, model.get());
    std::memcpy(header.pdmOut, settings.GetDevMode(), settings.GetDevModeSize());
    return IDOK;
}

}  // namespace

extern "C" FAMILY_API LONG WINAPI DrvDocumentPropertySheets(void* sheet, LPARAM header) {
    return ExceptionBoundary("DrvDocumentPropertySheets", -1, [&]() -> LONG {
        return sheet || !header ? -1 : AnswerWithoutSheet(*reinterpret_cast<DOCUMENTPROPERTYHEADER*>(header));
    });
}
