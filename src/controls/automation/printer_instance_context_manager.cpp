/*
 * Serves requests on installed printers for callers that hold an opaque handle instead of a
 * property sheet. Creating a context opens the printer, initialises the caller's UI object and
 * files both under a new handle; later requests find the context by that handle, bring its model
 * up to date and answer from it. A request is refused with 0 when the handle is unknown or the
 * context never opened. Destroying the context ends the handle and returns the UI object, which
 * belongs to the caller throughout.
 */
#include "controls/automation/printer_instance_context_manager.h"

#include "controls/automation/command_script.h"
#include "controls/automation/contexts.h"
#include "controls/automation/heap_result.h"
#include "controls/automation/printer_status.h"
#include "controls/automation/ticket_requests.h"
#include "core/base/exception.h"
#include "core/registry/registry_read_scope.h"
#include "frame/prtui.h"

namespace {

// The copy comes first because it throws when memory runs out; neither output has been written at
// that point, so the caller never sees a size without a block.
void HandOver(std::string_view document, unsigned char** result, unsigned long* resultSize) {
    *result = CopyToProcessHeap<unsigned char>(AsBytes(document));
    *resultSize = document.size();
}

// Each request answers from the model as it is now, which an administrator may have restated since the context opened.
PrinterInstanceContext* Current(PrinterInstanceContext* context) {
    // A null or unopened context passes through untouched, and the requests test for both
    // afterwards. An opened one has a UI object, since opening fails without it. The boundary's
    // result is dropped, so the request goes on whatever it reports.
    if (context && context->opened)
        ExceptionBoundary("KeepModelCurrent", [&] {
            context->ui->KeepModelCurrent();
            return true;
        });
    return context;
}

}  // namespace

// Defined here, where PrinterInstanceContext is complete: the table's unique_ptr can't destroy a
// type that the header merely declares.
PrinterInstanceContextManager::PrinterInstanceContextManager() = default;
PrinterInstanceContextManager::~PrinterInstanceContextManager() = default;

// Never destroyed: closing a forgotten context while the library unloads would run under the loader lock.
PrinterInstanceContextManager* PrinterInstanceContextManager::GetInstance() {
    // The language runs this initialisation once, and threads that arrive meanwhile wait for it.
    static auto* const instance = new PrinterInstanceContextManager;
    return instance;
}

// Each call is one of the library's entry points, and reads each of the printer's keys once: opening reads the same
// few keys many times over, and a request reads the printer's stocks and settings as they are now.

void* PrinterInstanceContextManager::CreatePrinterInstanceContext(const OString& printerName, prtui* ui) {
    const RegistryReadScope reads;
    auto context = std::make_unique<PrinterInstanceContext>();
    context->printerName = printerName;
    context->ui = ui;
    // Stays false when there is no UI object, the printer can't be opened or the initialisation
    // leaves no model. The requests rely on this flag before they use the UI object or its model.
    context->opened = ExceptionBoundary("CreatePrinterInstanceContext", [&] {
        if (!ui || !context->printer.Open(printerName, PRINTER_ACCESS_USE))
            return false;
        ui->init(context->printer, nullptr, prtui::kNoSheet | prtui::kDefaultDevMode, prtui::kAutomation);
        return ui->GetModel() != nullptr;
    });
    // The bridge works on the UI object, so it has to wait for a successful initialisation.
    // Without it, ticket requests return 0.
    if (context->opened)
        context->bridge.emplace(ui);
    // A failed context is filed too, so that the caller can get its UI object back through
    // DestroyPrinterInstanceContext.
    return contexts.Add(std::move(context));
}

prtui* PrinterInstanceContextManager::DestroyPrinterInstanceContext(void* handle) {
    // Declared before the context and so destroyed after it, which keeps the scope in place while
    // the context is torn down.
    const RegistryReadScope reads;
    // Taking the context out of the table makes a second call with the same handle return null.
    // The context is destroyed on return, but it holds a plain pointer to the UI object, which
    // survives.
    const auto context = contexts.Remove(handle);
    return context ? context->ui : nullptr;
}

int PrinterInstanceContextManager::GetSupportedPrinterFeatures(void* handle, unsigned char* buffer,
                                                               unsigned long bufferSize, unsigned long* needed) {
    const RegistryReadScope reads;
    const PrinterInstanceContext* const context = Current(contexts.Find(handle));
    return context && context->opened &&
           context->ui->GetModel()->GetSupportedPrinterFeaturesXml(buffer, bufferSize, needed);
}

int PrinterInstanceContextManager::ExecutePrintTicketRequest(void* handle, unsigned short code, unsigned long* status,
                                                             const wchar_t* ticket, wchar_t** ticketOut,
                                                             const unsigned char* devmodeIn,
                                                             unsigned long devmodeInSize, unsigned char** devmodeOut,
                                                             unsigned long* devmodeOutSize) {
    const RegistryReadScope reads;
    PrinterInstanceContext* const context = Current(contexts.Find(handle));
    return context && context->bridge &&
           ExecuteTicketRequest(*context->bridge, code, status,
                                {ticket, ticketOut, devmodeIn, devmodeInSize, devmodeOut, devmodeOutSize});
}

int PrinterInstanceContextManager::GetPrinterStatus(void* handle, const wchar_t* language, unsigned char** result,
                                                    unsigned long* resultSize, unsigned long) {
    const RegistryReadScope reads;
    const PrinterInstanceContext* const context = Current(contexts.Find(handle));
    if (!context || !context->opened || !result || !resultSize)
        return 0;
    return ExceptionBoundary("GetPrinterStatus", [&] {
        // A null or empty language becomes "sys".
        const auto document = QueryPrinterStatusXml(*context->ui, language && *language ? language : L"sys");
        // Without a document the outputs stay unwritten and the result is 0, so there is nothing
        // to free.
        if (document)
            HandOver(*document, result, resultSize);
        return document.has_value();
    });
}

int PrinterInstanceContextManager::ExecuteCommandScript(void* handle, const unsigned char* script,
                                                        unsigned long scriptSize, unsigned char** result,
                                                        unsigned long* resultSize, unsigned long flags) {
    const RegistryReadScope reads;
    const PrinterInstanceContext* const context = Current(contexts.Find(handle));
    if (!context || !context->opened || scriptSize == 0 || !result || !resultSize)
        return 0;
    return ExceptionBoundary("ExecuteCommandScript", [&] {
        const CommandScriptResult outcome = RunCommandScript(*context->ui, AsBytes(script, scriptSize), flags);
        // The answer is handed over even when no command succeeded. A return of 0 can therefore
        // come with a block that the caller has to free.
        HandOver(outcome.response, result, resultSize);
        return outcome.succeeded;
    });
}
