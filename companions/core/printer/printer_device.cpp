/*
 * Opens a device context on a printer and passes font, escape and document calls on to GDI through
 * it. Open chooses the class of the device, has it connect, and hands it out only once that has
 * succeeded; the destructor then deletes the context.
 */
#include "core/printer/printer_device.h"

#include "core/base/handles.h"
#include "core/printer/devmode.h"
#include "core/printer/driver_factory.h"
#include "core/printer/printer_info.h"

#include <algorithm>

std::unique_ptr<PrinterDevice> PrinterDevice::Open(const OString& printerName, const DEVMODEW* devMode) {
    const PrinterInfo printer(printerName);
    if (!printer.IsValid())
        return nullptr;
    // A printer whose family registers no device of its own gets the plain GDI one.
    auto device = DriverFactory::CreateFor<PrinterDevice>(printer, "PrinterDevice");
    if (!device)
        device = std::make_unique<PrinterDevice>();
    // When connecting fails, the device is destroyed here, so callers never hold one that didn't
    // connect.
    return device->Connect(printerName, devMode) ? std::move(device) : nullptr;
}

PrinterDevice::~PrinterDevice() {
    if (context)
        DeleteDC(context);
}

bool PrinterDevice::Connect(const OString& printerName, const DEVMODEW* devMode) {
    // The rendering driver may store a DEVMODE of its own as the printer's default when it opens a context,
    // one that knows none of the printer's stocks, so the default that the user chose is put back.
    PrinterInfo before(printerName);
    context = CreateDCW(L"WINSPOOL", printerName.c_str(), nullptr, devMode);
    const DEVMODEW* const chosen = before.GetDevMode();
    // Writing only when the bytes differ spares the printer a settings change at each open. This
    // runs before the context is checked, so the default is put back even when CreateDCW fails.
    if (chosen && !std::ranges::equal(DevModeBytes(chosen), DevModeBytes(PrinterInfo(printerName).GetDevMode())))
        before.SetDevMode(chosen);
    return context != nullptr;
}

int PrinterDevice::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(context, index);
}

int PrinterDevice::Escape(int escape, int inputSize, const void* input, int outputSize, void* output) {
    return ExtEscape(context, escape, inputSize, static_cast<const char*>(input), outputSize,
                     static_cast<char*>(output));
}

int PrinterDevice::StartDocument(const OString& documentName) {
    // The structure only points at the name's text, which needs to last no longer than this call.
    const DOCINFOW document{sizeof document, documentName.c_str(), nullptr, nullptr, 0};
    return ::StartDocW(context, &document);
}

int PrinterDevice::StartPage() {
    return ::StartPage(context);
}

int PrinterDevice::EndPage() {
    return ::EndPage(context);
}

int PrinterDevice::EndDoc() {
    return ::EndDoc(context);
}

int PrinterDevice::AbortDoc() {
    return ::AbortDoc(context);
}

int PrinterDevice::EnumerateFonts(const LOGFONTW& pattern, FONTENUMPROCW callback, LPARAM parameter) {
    // GDI takes the pattern through a pointer that isn't const, so it gets a copy.
    LOGFONTW copy = pattern;
    return EnumFontFamiliesExW(context, &copy, callback, parameter, 0);
}

bool PrinterDevice::GetTextExtent(const LOGFONTW& font, std::wstring_view text, SIZE& extent) {
    const UniqueFont created(CreateFontIndirectW(&font));
    // Declared after the font and so destroyed before it: GDI doesn't delete a font that is still
    // selected into a context.
    const ScopedSelect selected(context, created.get());
    return created && GetTextExtentPoint32W(context, text.data(), static_cast<int>(text.size()), &extent);
}
