#include "comm/monitor/plug_in.h"

#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"

namespace CommunicationLayer {

void PlugIn::Initialize(const PrinterInfo& printer) {
    PrinterModel::Destroy(&model);
    model = PrinterModel::Create(printer);
    printerName = printer.GetPrinterName();
    portName = printer.GetPortName();
    driverName = printer.GetDriverName();
}

// A monitor keeps its plug-ins for as long as a printer's session, so the model is checked against what a new one
// would be made from: the family's archive, the administrators' facts and the driver's record.
void PlugIn::KeepModelCurrent() {
    if (model && model->IsCurrent() && PrinterInfo::IsDriverRecordKept(driverName))
        return;
    // A printer that has gone keeps what it had until its session ends.
    const PrinterInfo printer(printerName);
    if (!printer.IsValid())
        return;
    Initialize(printer);
    if (io)
        Bind(io);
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
