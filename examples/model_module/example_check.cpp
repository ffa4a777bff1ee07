// Succeeds when the library has taken up the module's control and finds its page.

#include "core/printer/printer_model.h"
#include "example_ui.h"
#include "frame/prtlocale.h"
#include "printticket/xml/xml_document.h"
#include "printticket/xml/xml_document_tools.h"

#include <cstdio>

using namespace Corvane::PrintTicketLib;

int main() {
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(L"Example", L"", L"Peeler"));
    ExampleUI ui;
    ui.PrinterlessInit(model.get());
    if (!ui.GetModel()) {
        std::puts("Example.ddz is not beside the library.");
        return 1;
    }

    XmlDocument ticket = XmlDocumentTools::CreateDefaultPrintTicketDocument();
    XmlDocument capabilities = XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument();
    Types::PrintTicketCommandDisposition disposition{};
    ui.GetPrintCapabilities(&ticket, &capabilities, disposition);
    const bool hasControl = capabilities.ExportToString().Find(L"Peel labels") != XmlString::kNotFound;
    const bool hasPage = ui.GetLocale().GetDialog(ExampleUI::kPeelerPage) != nullptr;
    std::printf("control: %s, page: %s\n", hasControl ? "found" : "missing", hasPage ? "found" : "missing");
    return hasControl && hasPage ? 0 : 1;
}
