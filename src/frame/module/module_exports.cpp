#include "frame/module/module_exports.h"

#include "controls/automation/printer_instance_context_manager.h"
#include "controls/automation/printer_model_context_manager.h"
#include "core/base/exception.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/registry/registry_read_scope.h"
#include "frame/prtui.h"

namespace ModuleExports {
namespace {

LONG AnswerWithoutSheet(MakeUI make, DOCUMENTPROPERTYHEADER& header) {
    const std::unique_ptr<prtui> ui = make();
    const PrtConfigDependencies& dependencies = ui->GetPrtConfigDependencies();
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

LONG StartSheet(PROPSHEETUI_INFO& sheet, DOCUMENTPROPERTYHEADER& header, prtui& ui) {
    ui.init(header.hPrinter, header.pdmIn, header.fMode, prtui::kInteractive);
    return ui.GetModel() ? ui.InitDocSheets(&sheet, sheet.lParamInit, &header) : -1;
}

LONG StartSheet(PROPSHEETUI_INFO& sheet, DEVICEPROPERTYHEADER& header, prtui& ui) {
    ui.init(header.hPrinter, nullptr, prtui::kDefaultDevMode, prtui::kInteractive);
    return ui.GetModel() ? ui.InitDevSheets(&sheet, sheet.lParamInit, &header) : -1;
}

// From its first call to its last, the sheet's record owns the UI object.
template <class Header>
LONG ServeSheet(MakeUI make, PROPSHEETUI_INFO& sheet, LPARAM parameter, DOCUMENTPROPERTYHEADER* document) {
    Header& header = *reinterpret_cast<Header*>(sheet.lParamInit);
    if (sheet.Reason == PROPSHEETUI_REASON_INIT) {
        prtui* const created = make().release();
        sheet.UserData = reinterpret_cast<ULONG_PTR>(created);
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

// The managers give a handle even when the UI object could not be initialised; our callers are told with null.
template <class Create>
void* CreateContext(const char* name, MakeUI make, Create create, void (*destroy)(void*)) {
    return ExceptionBoundary(name, [&]() -> void* {
        std::unique_ptr<prtui> owned = make();
        void* const context = create(owned.get());
        if (owned.release()->GetModel())
            return context;
        destroy(context);
        return nullptr;
    });
}

}  // namespace

// Each of these is one of the library's entry points, and reads each of the printer's keys once (the context
// managers' own calls open their scopes themselves).

LONG DocumentPropertySheets(MakeUI make, PROPSHEETUI_INFO* sheet, LPARAM parameter) {
    const RegistryReadScope reads;
    return ExceptionBoundary("DrvDocumentPropertySheets", -1, [&]() -> LONG {
        auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(sheet ? sheet->lParamInit : parameter);
        if (!header)
            return -1;
        return sheet ? ServeSheet<DOCUMENTPROPERTYHEADER>(make, *sheet, parameter, header)
                     : AnswerWithoutSheet(make, *header);
    });
}

LONG DevicePropertySheets(MakeUI make, PROPSHEETUI_INFO* sheet, LPARAM parameter) {
    const RegistryReadScope reads;
    return ExceptionBoundary("DrvDevicePropertySheets", -1, [&]() -> LONG {
        return sheet && sheet->lParamInit ? ServeSheet<DEVICEPROPERTYHEADER>(make, *sheet, parameter, nullptr) : -1;
    });
}

void* CreatePrinterInstanceContext(MakeUI make, const wchar_t* printerName) {
    const auto create = [&](prtui* ui) {
        return PrinterInstanceContextManager::GetInstance()->CreatePrinterInstanceContext(printerName, ui);
    };
    return CreateContext(__func__, make, create, DestroyPrinterInstanceContext);
}

void DestroyPrinterInstanceContext(void* context) {
    const RegistryReadScope reads;
    delete PrinterInstanceContextManager::GetInstance()->DestroyPrinterInstanceContext(context);
}

int ExecutePrinterInstanceRequest(void* context, unsigned short code, unsigned long* status, const wchar_t* ticket,
                                  wchar_t** ticketOut, const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                  unsigned char** devmodeOut, unsigned long* devmodeOutSize) {
    return PrinterInstanceContextManager::GetInstance()->ExecutePrintTicketRequest(
        context, code, status, ticket, ticketOut, devmodeIn, devmodeInSize, devmodeOut, devmodeOutSize);
}

void* CreatePrinterModelContext(MakeUI make, const wchar_t* family, const wchar_t* oem, const wchar_t* modelName) {
    const auto create = [&](prtui* ui) {
        return PrinterModelContextManager::GetInstance()->CreatePrinterModelContext(family, oem, modelName, ui);
    };
    return CreateContext(__func__, make, create, DestroyPrinterModelContext);
}

void DestroyPrinterModelContext(void* context) {
    const RegistryReadScope reads;
    delete PrinterModelContextManager::GetInstance()->DestroyPrinterModelContext(context);
}

int ExecutePrinterModelRequest(void* context, unsigned short code, unsigned long* status, const wchar_t* ticket,
                               wchar_t** ticketOut, const unsigned char* devmodeIn, unsigned long devmodeInSize,
                               unsigned char** devmodeOut, unsigned long* devmodeOutSize) {
    return PrinterModelContextManager::GetInstance()->ExecutePrintTicketRequest(
        context, code, status, ticket, ticketOut, devmodeIn, devmodeInSize, devmodeOut, devmodeOutSize);
}

prtui* OpenPrinter(MakeUI make, HANDLE printer) {
    const RegistryReadScope reads;
    _DAL_Printer_Open(printer);
    std::unique_ptr<prtui> ui = make();
    ui->init(printer, nullptr, prtui::kNoSheet | prtui::kDefaultDevMode, prtui::kAutomation);
    return ui->GetModel() ? ui.release() : nullptr;
}

}  // namespace ModuleExports
