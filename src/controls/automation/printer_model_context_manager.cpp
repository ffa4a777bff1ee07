/*
 * Serves the same kind of requests for a printer model without an installed printer, again through
 * opaque handles. Creating a context builds the model from its names, initialises the caller's UI
 * object with it and then sets up the ticket bridge and the text metrics. Each request checks for
 * the part that it needs and returns 0 when that part was never made. The context owns the model,
 * while the UI object stays the caller's.
 */
#include "controls/automation/printer_model_context_manager.h"

#include "controls/automation/contexts.h"
#include "controls/automation/ticket_requests.h"
#include "core/base/exception.h"
#include "core/registry/registry_read_scope.h"
#include "frame/prtui.h"

// Defined here, where PrinterModelContext is complete, as the table's unique_ptr needs to destroy
// one.
PrinterModelContextManager::PrinterModelContextManager() = default;
PrinterModelContextManager::~PrinterModelContextManager() = default;

// Never destroyed: closing a forgotten context while the library unloads would run under the loader lock.
PrinterModelContextManager* PrinterModelContextManager::GetInstance() {
    static auto* const instance = new PrinterModelContextManager;
    return instance;
}

// Each call is one of the library's entry points, and reads each key of the stored settings once.

void* PrinterModelContextManager::CreatePrinterModelContext(const wchar_t* family, const wchar_t* oem,
                                                            const wchar_t* modelName, prtui* ui) {
    const RegistryReadScope reads;
    auto context = std::make_unique<PrinterModelContext>();
    context->ui = ui;
    // The order matters: the UI object is initialised with the model before the bridge is built on
    // it. A step that throws leaves the later parts unset, and their requests then return 0.
    ExceptionBoundary("CreatePrinterModelContext", [&] {
        context->model.reset(PrinterModel::Create(family, oem, modelName));
        if (ui && context->model) {
            ui->PrinterlessInit(context->model.get());
            context->bridge.emplace(ui);
            context->textMetrics.emplace(*context->model);
        }
    });
    // Filed even when the setup failed, so that the caller can still get the UI object back by its
    // handle.
    return contexts.Add(std::move(context));
}

prtui* PrinterModelContextManager::DestroyPrinterModelContext(void* handle) {
    const RegistryReadScope reads;
    // The context is destroyed on return, its members in reverse order: the text metrics and the
    // bridge go before the model that they were set up with. The UI object outlives that model.
    const auto context = contexts.Remove(handle);
    return context ? context->ui : nullptr;
}

int PrinterModelContextManager::GetSupportedPrinterFeatures(void* handle, unsigned char* buffer,
                                                            unsigned long bufferSize, unsigned long* needed) {
    const RegistryReadScope reads;
    const PrinterModelContext* const context = contexts.Find(handle);
    // Needs the model alone, not the bridge or the UI object. The && makes the result 1 or 0.
    return context && context->model && context->model->GetSupportedPrinterFeaturesXml(buffer, bufferSize, needed);
}

int PrinterModelContextManager::ExecutePrintTicketRequest(void* handle, unsigned short code, unsigned long* status,
                                                          const wchar_t* ticket, wchar_t** ticketOut,
                                                          const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                                          unsigned char** devmodeOut, unsigned long* devmodeOutSize) {
    const RegistryReadScope reads;
    PrinterModelContext* const context = contexts.Find(handle);
    // A bridge exists only if there was a UI object and a model to initialise it with, so this one
    // test covers both.
    return context && context->bridge &&
           ExecuteTicketRequest(*context->bridge, code, status,
                                {ticket, ticketOut, devmodeIn, devmodeInSize, devmodeOut, devmodeOutSize});
}

int PrinterModelContextManager::ComputeTextSize(void* handle, const wchar_t* fontName, bool adjust,
                                                unsigned long resolution, unsigned long keep, const wchar_t* text,
                                                unsigned long length, unsigned long height, unsigned long* heightOut,
                                                unsigned long* widthOut) {
    const RegistryReadScope reads;
    PrinterModelContext* const context = contexts.Find(handle);
    // The metrics are kept in the context between calls, so requests on one context share them and
    // must not overlap. They are missing when the setup stopped before them, and the result is
    // then 0.
    return context && context->textMetrics && ExceptionBoundary("ComputeTextSize", [&] {
               return context->textMetrics->ComputeTextSize(fontName, adjust, resolution, keep, text, length, height,
                                                            heightOut, widthOut);
           });
}
