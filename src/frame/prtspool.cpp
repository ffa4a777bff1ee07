/*
 * Blocks the settings shadow before opening the printer, and closes the device before unblocking
 * it, so the UI object must outlive the job.
 */
#include "frame/prtspool.h"

#include "comm/policy/network_policy.h"
#include "frame/prtui.h"

prtspool::prtspool(prtui* ui) : ui(ui) {
    ui->GetNetworkPolicy().BlockShadow(true);
    device = PrinterDevice::Open(ui->GetPrinterName());
}

prtspool::~prtspool() {
    device.reset();
    ui->GetNetworkPolicy().BlockShadow(false);
}
