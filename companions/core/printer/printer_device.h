#pragma once

#include "core/base/ostring.h"
#include "core/base/win32.h"
#include "core/core_api.h"

#include <memory>
#include <string_view>

// A printer device context: the one way to a printer's driver for escapes, device fonts and documents.
// This class calls GDI. A family that has a device of its own registers a subclass as "PrinterDevice".
class CORE_API PrinterDevice {
public:
    // Null when the printer can't be opened.
    static std::unique_ptr<PrinterDevice> Open(const OString& printerName, const DEVMODEW* devMode = nullptr);

    PrinterDevice() = default;
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;
    virtual ~PrinterDevice();

    // For drawing between StartPage and EndPage.
    HDC GetDC() const { return context; }

    // Each answers as its GDI function does.
    virtual int GetDeviceCaps(int index) const;
    virtual int Escape(int escape, int inputSize, const void* input, int outputSize, void* output);
    virtual int StartDocument(const OString& documentName);
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    virtual int AbortDoc();
    virtual int EnumerateFonts(const LOGFONTW& pattern, FONTENUMPROCW callback, LPARAM parameter);
    virtual bool GetTextExtent(const LOGFONTW& font, std::wstring_view text, SIZE& extent);

protected:
    virtual bool Connect(const OString& printerName, const DEVMODEW* devMode);

private:
    HDC context = nullptr;
};
