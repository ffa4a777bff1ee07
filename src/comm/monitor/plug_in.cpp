#include "comm/monitor/plug_in.h"

#include "core/base/driver_utility.h"
#include "core/base/resource_file.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"

#include <optional>

namespace CommunicationLayer {

// What the model was made from, beside what the model checks itself. A printer of an unknown model has none, so the
// family's archive is watched for the model that an upgrade may bring.
struct PlugIn::MadeFrom {
    uint64_t driverGeneration = 0;
    OString archivePath;
    std::optional<OResourceFile::Stamp> archiveStamp;
};

void PlugIn::Initialize(const PrinterInfo& printer) {
    PrinterModel::Destroy(&model);
    model = PrinterModel::Create(printer);
    printerName = printer.GetPrinterName();
    portName = printer.GetPortName();
    driverName = printer.GetDriverName();
    madeFrom = std::make_shared<MadeFrom>();
    madeFrom->driverGeneration = printer.GetDriverRecordGeneration();
    if (!model && printer.IsValid()) {
        madeFrom->archivePath = DriverUtility::GetDriverFile(printer.GetFamilyName() + ".ddz");
        madeFrom->archiveStamp = OResourceFile::StampOf(madeFrom->archivePath);
    }
}

// A monitor keeps its plug-ins for as long as a printer's session, so the model is checked against what a new one
// would be made from: the family's archive, the administrators' facts and the reading of the driver's record that it
// came from, which other plug-ins and printers of the driver may have replaced since.
bool PlugIn::IsModelCurrent() const {
    if (!madeFrom || madeFrom->driverGeneration == 0 ||
        PrinterInfo::KeptDriverGeneration(driverName) != madeFrom->driverGeneration)
        return false;
    return model ? model->IsCurrent()
                 : !madeFrom->archivePath.IsEmpty() &&
                       OResourceFile::StampOf(madeFrom->archivePath) == madeFrom->archiveStamp;
}

void PlugIn::KeepModelCurrent() {
    if (IsModelCurrent())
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
