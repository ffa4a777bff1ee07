/*
 * Prints one blank or test label from command text in the model's description, sent straight to
 * the spooler without drawing. PrintTest fills the label's size and the model's name into the
 * text, and PrintRaw sends the result as a document of one job.
 */
#include "core/printer/printer_diagnostics.h"

#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"

namespace {

// The name and the bytes are taken by value because the spooler's functions want pointers to
// writable memory.
bool PrintRaw(const OString& printerName, std::wstring jobName, std::string bytes) {
    PrinterHandle printer;
    DOC_INFO_1W document{jobName.data(), nullptr, nullptr};
    if (!printer.Open(printerName, PRINTER_ACCESS_USE) ||
        !StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&document)))
        return false;
    DWORD written = 0;
    const bool sent = WritePrinter(printer, bytes.data(), bytes.size(), &written) && written == bytes.size();
    // EndDocPrinter stands first so that the document is ended even after a failed or short write.
    return EndDocPrinter(printer) && sent;
}

}  // namespace

bool PrinterDiagnostics::PrintTest(const OString& printerName, int kind, const DEVMODEW* devMode) {
    const PrinterInfo printer(printerName);
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(printer));
    DevMode settings;
    settings.CreateCopy(devMode ? devMode : printer.GetDevMode());
    if (!model || !settings.GetDevMode())
        return false;

    // Any kind other than kTestLabel prints the blank label. A model without these commands gives
    // an empty text, and nothing is sent.
    OString commands = model->List(kind == kTestLabel ? "TestLabelCommands" : "BlankLabelCommands").Join("\r\n");
    if (commands.IsEmpty())
        return false;
    commands.Replace("{width}", OString::FromNumber(settings.GetPaperWidth()));
    commands.Replace("{length}", OString::FromNumber(settings.GetPaperLength()));
    commands.Replace("{model}", model->GetModelName());
    return PrintRaw(printerName, kind == kTestLabel ? L"Test Label" : L"Blank Label", (commands + "\r\n").ToUTF8());
}
