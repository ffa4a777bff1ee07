// The functions by which a client's XmlTicketProcessor reaches this family's printers and models.
#include "controls/automation/printer_instance_context_manager.h"
#include "controls/automation/printer_model_context_manager.h"
#include "core/base/exception.h"
#include "family/ui/sample_ui.h"
#include "printticket/values/ticket_request.h"

extern "C" {
FAMILY_API Corvane::PrintTicketLib::CreateInstanceContextFunction CreatePrinterInstanceContext;
FAMILY_API Corvane::PrintTicketLib::DestroyContextFunction DestroyPrinterInstanceContext;
FAMILY_API Corvane::PrintTicketLib::ExecuteRequestFunction ExecutePrinterInstancePrintTicketRequest;
FAMILY_API Corvane::PrintTicketLib::CreateModelContextFunction CreatePrinterModelContext;
FAMILY_API Corvane::PrintTicketLib::DestroyContextFunction DestroyPrinterModelContext;
FAMILY_API Corvane::PrintTicketLib::ExecuteRequestFunction ExecutePrinterModelPrintTicketRequest;
}

namespace {

// The managers give a handle even when the UI object could not be initialised; our callers are told with null.
template <class Create>
void* CreateContext(const char* name, Create create, void (*destroy)(void*)) {
    return ExceptionBoundary(name, [&]() -> void* {
        auto owned = std::make_unique<SampleUI>();
        void* const context = create(owned.get());
        if (owned.release()->GetModel())
            return context;
        destroy(context);
        return nullptr;
    });
}

}  // namespace

void* CreatePrinterInstanceContext(const wchar_t* printerName) {
    const auto create = [&](prtui* ui) {
        return PrinterInstanceContextManager::GetInstance()->CreatePrinterInstanceContext(printerName, ui);
    };
    return CreateContext(__func__, create, DestroyPrinterInstanceContext);
}

void DestroyPrinterInstanceContext(void* context) {
    delete PrinterInstanceContextManager::GetInstance()->DestroyPrinterInstanceContext(context);
}

int ExecutePrinterInstancePrintTicketRequest(void* context, unsigned short code, unsigned long* status,
                                             const wchar_t* ticket, wchar_t** ticketOut, const unsigned char* devmodeIn,
                                             unsigned long devmodeInSize, unsigned char** devmodeOut,
                                             unsigned long* devmodeOutSize) {
    return PrinterInstanceContextManager::GetInstance()->ExecutePrintTicketRequest(
        context, code, status, ticket, ticketOut, devmodeIn, devmodeInSize, devmodeOut, devmodeOutSize);
}

void* CreatePrinterModelContext(const wchar_t* family, const wchar_t* oem, const wchar_t* modelName) {
    const auto create = [&](prtui* ui) {
        return PrinterModelContextManager::GetInstance()->CreatePrinterModelContext(family, oem, modelName, ui);
    };
    return CreateContext(__func__, create, DestroyPrinterModelContext);
}

void DestroyPrinterModelContext(void* context) {
    delete PrinterModelContextManager::GetInstance()->DestroyPrinterModelContext(context);
}

int ExecutePrinterModelPrintTicketRequest(void* context, unsigned short code, unsigned long* status,
                                          const wchar_t* ticket, wchar_t** ticketOut, const unsigned char* devmodeIn,
                                          unsigned long devmodeInSize, unsigned char** devmodeOut,
                                          unsigned long* devmodeOutSize) {
    return PrinterModelContextManager::GetInstance()->ExecutePrintTicketRequest(
        context, code, status, ticket, ticketOut, devmodeIn, devmodeInSize, devmodeOut, devmodeOutSize);
}
