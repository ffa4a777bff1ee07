#pragma once

#include "configbase_api.h"
#include "core/printer/printer_device.h"

class prtui;

// A device context for a small job on the UI object's printer. The settings shadow is blocked while it lives.
// Every operation fails when the printer could not be opened.
class CONFIGBASE_API prtspool {
public:
    explicit prtspool(prtui* ui);
    prtspool(const prtspool&) = delete;
    prtspool& operator=(const prtspool&) = delete;
    virtual ~prtspool();

    // Both null when the printer could not be opened.
    HDC GetDC() const { return device ? device->GetDC() : nullptr; }
    PrinterDevice* GetDevice() const { return device.get(); }

    // The job's number; not above 0 on failure.
    int StartDoc(const OString& documentName) { return device ? device->StartDocument(documentName) : 0; }
    bool StartPage() { return device && device->StartPage() > 0; }
    bool EndPage() { return device && device->EndPage() > 0; }
    bool EndDoc() { return device && device->EndDoc() > 0; }

private:
    prtui* ui;
    std::unique_ptr<PrinterDevice> device;
};
