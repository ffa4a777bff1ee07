#pragma once

#include <optional>
#include <string>

#include "core/printer/printer_device.h"
#include "core/printer/printer_model.h"
#include "family/emulator/emulated_printer.h"

// A device context whose driver is the sample family's. Drawing still goes through GDI and the spooler; private
// escapes go to the emulated printer, and a document's packets of data go there through the port monitor.
class EmulatedDevice : public PrinterDevice {
public:
    int Escape(int escape, int inputSize, const void* input, int outputSize, void* output) override;
    int StartDocument(const OString& documentName) override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int EnumerateFonts(const LOGFONTW& pattern, FONTENUMPROCW callback, LPARAM parameter) override;
    bool GetTextExtent(const LOGFONTW& font, std::wstring_view text, SIZE& extent) override;

protected:
    bool Connect(const OString& printerName, const DEVMODEW* devMode) override;

private:
    struct Job {
        std::string data;
        int pages = 0;
    };

    bool TakePacket(ByteSpan packet);
    bool Deliver(const Job& finished) const;

    std::optional<EmulatedPrinter> printer;
    std::unique_ptr<PrinterModel> model;
    std::optional<Job> job;
};
