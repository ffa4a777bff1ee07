#include "comm/monitor/plug_in.h"

#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"

namespace CommunicationLayer {

void PlugIn::Initialize(const PrinterInfo& printer) {
    PrinterModel::Destroy(&model);
    model = PrinterModel::Create(printer);
    printerName = printer.GetPrinterName();
    portName = printer.GetPortName();
}

PlugIn::~PlugIn() {
    PrinterModel::Destroy(&model);
}

void PlugIn::Bind(IO_INTERFACE_2* context) {
    io = context;
    // Compared first, so that the data path's many calls allocate nothing.
    if (printerName != context->printerName)
        printerName = context->printerName;
    if (portName != context->portName)
        portName = context->portName;
}

bool PlugIn::Write(const void* data, unsigned long length, unsigned long* written) {
    return io && io->Write(io, data, length, written);
}

bool PlugIn::Read(void* buffer, unsigned long size, unsigned long* read) {
    return io && io->Read(io, buffer, size, read);
}

unsigned long PlugIn::Control(unsigned long code, const void* input, void* output, unsigned long outputSize) {
    return io ? io->Control(io, code, input, output, outputSize) : 0;
}

unsigned long PlugIn::ControlEx(unsigned long code, wchar_t* name, const void* input, unsigned long inputSize,
                                void* output, unsigned long outputSize) {
    return io && io->ControlEx ? io->ControlEx(io, code, name, input, inputSize, output, outputSize) : 0;
}

unsigned long PlugIn::CheckState(unsigned long state) {
    return io ? io->CheckState(io, state) : 0;
}

}  // namespace CommunicationLayer
