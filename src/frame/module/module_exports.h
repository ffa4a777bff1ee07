#pragma once

#include "configbase_api.h"
#include "frame/access_layer.h"
#include "frame/print_system.h"

#include <memory>

class prtui;

// What a family's configuration module exports to the print system, to a client's ticket processor and to the driver
// access layer, for the family's own UI class. A module writes CORVANE_MODULE_EXPORTS(ItsUI) in one of its sources.
namespace ModuleExports {

using MakeUI = std::unique_ptr<prtui> (*)();

// Without a sheet record, the first answers DocumentProperties: the size of a DEVMODE, or the printer's settings
// merged with the caller's.
CONFIGBASE_API LONG DocumentPropertySheets(MakeUI make, PROPSHEETUI_INFO* sheet, LPARAM parameter);
CONFIGBASE_API LONG DevicePropertySheets(MakeUI make, PROPSHEETUI_INFO* sheet, LPARAM parameter);

// Null when the UI object could not be initialised.
CONFIGBASE_API void* CreatePrinterInstanceContext(MakeUI make, const wchar_t* printerName);
CONFIGBASE_API void DestroyPrinterInstanceContext(void* context);
CONFIGBASE_API int ExecutePrinterInstanceRequest(void* context, unsigned short code, unsigned long* status,
                                                 const wchar_t* ticket, wchar_t** ticketOut,
                                                 const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                                 unsigned char** devmodeOut, unsigned long* devmodeOutSize);
CONFIGBASE_API void* CreatePrinterModelContext(MakeUI make, const wchar_t* family, const wchar_t* oem,
                                               const wchar_t* modelName);
CONFIGBASE_API void DestroyPrinterModelContext(void* context);
CONFIGBASE_API int ExecutePrinterModelRequest(void* context, unsigned short code, unsigned long* status,
                                              const wchar_t* ticket, wchar_t** ticketOut,
                                              const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                              unsigned char** devmodeOut, unsigned long* devmodeOutSize);

// Null when the printer isn't one of the family's. The handle must stay open until the access layer closes it.
CONFIGBASE_API prtui* OpenPrinter(MakeUI make, HANDLE printer);

template <class UI>
std::unique_ptr<prtui> Make() {
    return std::make_unique<UI>();
}

}  // namespace ModuleExports

#define CORVANE_MODULE_EXPORT extern "C" __declspec(dllexport)

// Ending a ticket context and serving its requests, alike for a printer's and a model's: KIND is PrinterInstance or
// PrinterModel.
#define CORVANE_TICKET_CONTEXT_EXPORTS(KIND)                                                                   \
    CORVANE_MODULE_EXPORT void Destroy##KIND##Context(void* context) {                                         \
        ModuleExports::Destroy##KIND##Context(context);                                                        \
    }                                                                                                          \
    CORVANE_MODULE_EXPORT int Execute##KIND##PrintTicketRequest(                                               \
        void* context, unsigned short code, unsigned long* status, const wchar_t* ticket, wchar_t** ticketOut, \
        const unsigned char* devmodeIn, unsigned long devmodeInSize, unsigned char** devmodeOut,               \
        unsigned long* devmodeOutSize) {                                                                       \
        return ModuleExports::Execute##KIND##Request(context, code, status, ticket, ticketOut, devmodeIn,      \
                                                     devmodeInSize, devmodeOut, devmodeOutSize);               \
    }

// The sheets, the six ticket requests and the access layer's printer, for the UI class `UI`.
#define CORVANE_MODULE_EXPORTS(UI)                                                                            \
    CORVANE_MODULE_EXPORT LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter) {  \
        return ModuleExports::DocumentPropertySheets(ModuleExports::Make<UI>, sheet, parameter);              \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter) {    \
        return ModuleExports::DevicePropertySheets(ModuleExports::Make<UI>, sheet, parameter);                \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT void* CreatePrinterInstanceContext(const wchar_t* printerName) {                    \
        return ModuleExports::CreatePrinterInstanceContext(ModuleExports::Make<UI>, printerName);             \
    }                                                                                                         \
    CORVANE_TICKET_CONTEXT_EXPORTS(PrinterInstance)                                                           \
    CORVANE_MODULE_EXPORT void* CreatePrinterModelContext(const wchar_t* family, const wchar_t* oem,          \
                                                          const wchar_t* modelName) {                         \
        return ModuleExports::CreatePrinterModelContext(ModuleExports::Make<UI>, family, oem, modelName);     \
    }                                                                                                         \
    CORVANE_TICKET_CONTEXT_EXPORTS(PrinterModel)                                                              \
    CORVANE_MODULE_EXPORT prtui* DAL_Printer_Open(HANDLE printer) {                                           \
        return ModuleExports::OpenPrinter(ModuleExports::Make<UI>, printer);                                  \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT void DAL_Printer_Close(prtui* ui) {                                                 \
        _DAL_Printer_Close(ui);                                                                               \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT void DAL_Settings_Save(prtui* ui) {                                                 \
        _DAL_Settings_Save(ui);                                                                               \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT void DAL_Settings_Export(prtui* ui, const wchar_t* path, KDSettingsFilter filter) { \
        _DAL_Settings_Export(ui, path, filter);                                                               \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT void DAL_Settings_Import(prtui* ui, const wchar_t* path, KDSettingsFilter filter) { \
        _DAL_Settings_Import(ui, path, filter);                                                               \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT void DAL_Settings_Reset(prtui* ui, KDSettingsFilter filter) {                       \
        _DAL_Settings_Reset(ui, filter);                                                                      \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT bool DAL_Printer_ActionUI(prtui* ui, HWND owner, int action) {                      \
        return _DAL_Printer_ActionUI(ui, owner, action);                                                      \
    }                                                                                                         \
    CORVANE_MODULE_EXPORT long DAL_Printer_ActionFlag(prtui* ui, int action) {                                \
        return _DAL_Printer_ActionFlag(ui, action);                                                           \
    }                                                                                                         \
    static_assert(true)
