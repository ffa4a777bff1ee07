// The driver access layer of the family's printers, under the names that DriverDLLProxy looks for.

#include "family/ui/sample_ui.h"
#include "frame/access_layer.h"

extern "C" {

// Null when the printer isn't one of the family's. The handle must stay open until DAL_Printer_Close.
FAMILY_API prtui* DAL_Printer_Open(HANDLE printer) {
    _DAL_Printer_Open(printer);
    auto ui = std::make_unique<SampleUI>();
    ui->init(printer, nullptr, prtui::kNoSheet | prtui::kDefaultDevMode, prtui::kAutomation);
    return ui->GetModel() ? ui.release() : nullptr;
}

FAMILY_API void DAL_Printer_Close(prtui* ui) {
    _DAL_Printer_Close(ui);
}

FAMILY_API void DAL_Settings_Save(prtui* ui) {
    _DAL_Settings_Save(ui);
}

FAMILY_API void DAL_Settings_Export(prtui* ui, const wchar_t* path, KDSettingsFilter filter) {
    _DAL_Settings_Export(ui, path, filter);
}

FAMILY_API void DAL_Settings_Import(prtui* ui, const wchar_t* path, KDSettingsFilter filter) {
    _DAL_Settings_Import(ui, path, filter);
}

FAMILY_API void DAL_Settings_Reset(prtui* ui, KDSettingsFilter filter) {
    _DAL_Settings_Reset(ui, filter);
}

FAMILY_API bool DAL_Printer_ActionUI(prtui* ui, HWND owner, int action) {
    return _DAL_Printer_ActionUI(ui, owner, action);
}

FAMILY_API long DAL_Printer_ActionFlag(prtui* ui, int action) {
    return _DAL_Printer_ActionFlag(ui, action);
}
}
