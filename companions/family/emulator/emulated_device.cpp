#include "family/emulator/emulated_device.h"

#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/monitor/xpml_pipe.h"
#include "core/printer/printer_info.h"
#include "core/printer/spooler_interface.h"
#include "family/emulator/escapes.h"

namespace {

constexpr int kFirstPrivateEscape = 11000;

int GiveAnswer(const EscapeAnswer& answer, int outputSize, void* output) {
    if (!answer || answer->empty())
        return answer ? 1 : 0;
    const int size = static_cast<int>(answer->size());
    if (!output || outputSize <= 0)
        return size;
    if (outputSize < size)
        return 0;
    std::ranges::copy(*answer, static_cast<uint8_t*>(output));
    return size;
}

}  // namespace

bool EmulatedDevice::Connect(const OString& printerName, const DEVMODEW* devMode) {
    printer.emplace(printerName);
    model.reset(PrinterModel::Create(PrinterInfo(printerName)));
    return model && PrinterDevice::Connect(printerName, devMode);
}

int EmulatedDevice::Escape(int escape, int inputSize, const void* input, int outputSize, void* output) {
    if (escape < kFirstPrivateEscape)
        return PrinterDevice::Escape(escape, inputSize, input, outputSize, output);
    const ByteSpan bytes = AsBytes(input, std::max(inputSize, 0));
    if (escape == kEscapeWritePacket)
        return TakePacket(bytes);
    printer->RecordEscape(escape, bytes);
    const EscapeHandler handler = FindEscapeHandler(escape);
    return handler ? GiveAnswer(handler({*printer, *model, bytes}), outputSize, output) : 0;
}

bool EmulatedDevice::TakePacket(ByteSpan packet) {
    ByteReader reader(packet);
    const std::string_view data = AsText(reader.Bytes(reader.U16()));
    if (!reader.Ok())
        return false;
    if (!job)
        return data.empty() || Deliver({std::string(data)});
    job->data += data;
    return true;
}

int EmulatedDevice::StartDocument(const OString& documentName) {
    const int jobId = PrinterDevice::StartDocument(documentName);
    if (jobId > 0) {
        job.emplace();
        printer->RecordJob(documentName);
    }
    return jobId;
}

int EmulatedDevice::EndPage() {
    const int result = PrinterDevice::EndPage();
    if (job && result > 0)
        ++job->pages;
    return result;
}

int EmulatedDevice::EndDoc() {
    const int result = PrinterDevice::EndDoc();
    const std::optional<Job> finished = std::exchange(job, std::nullopt);
    return result <= 0 || !finished || Deliver(*finished) ? result : SP_ERROR;
}

int EmulatedDevice::AbortDoc() {
    job.reset();
    return PrinterDevice::AbortDoc();
}

bool EmulatedDevice::Deliver(const Job& finished) const {
    // As in Windows, the monitor is in the way only while bidirectional support is on.
    if (PrinterInfo::IsBidirectionalEnabled(printer->Name()) && IsXpmlPipeServed()) {
        const std::string command = "<job action='print' pages='" + std::to_string(finished.pages) +
                                    "'><encode in='base64;lz77'>" +
                                    Base64::Encode(LZ77::Encode(AsBytes(finished.data))) + "</encode></job>";
        return AskXpmlPipe(printer->Name(), command).value_or("0") != "0";
    }
    if (printer->IsConnected())
        printer->Receive(finished.data);
    return printer->IsConnected();
}
