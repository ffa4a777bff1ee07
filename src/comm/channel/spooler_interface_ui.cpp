#include "comm/channel/spooler_interface_ui.h"

#include "comm/policy/network_policy.h"
#include "core/printer/printer_device.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"

#include <algorithm>

namespace {

// A packet's byte count has 16 bits.
constexpr size_t kLargestPacket = UINT16_MAX;

}  // namespace

SpoolerInterface_UI::SpoolerInterface_UI(prtui* ui) : ui(ui) {}

SpoolerInterface_UI::~SpoolerInterface_UI() {
    ReleaseContext();
}

const PrinterModel* SpoolerInterface_UI::GetModel() const {
    return ui->GetModel();
}

bool SpoolerInterface_UI::CreateContext() const {
    if (device)
        return true;
    ui->GetNetworkPolicy().BlockShadow(true);
    device = PrinterDevice::Open(ui->GetPrinterName());
    if (!device)
        ui->GetNetworkPolicy().BlockShadow(false);
    return device != nullptr;
}

void SpoolerInterface_UI::ReleaseContext() {
    if (!device)
        return;
    device.reset();
    ui->GetNetworkPolicy().BlockShadow(false);
}

HDC SpoolerInterface_UI::GetDC() const {
    return device ? device->GetDC() : nullptr;
}

long SpoolerInterface_UI::GetDeviceCapability(int index) const {
    return CreateContext() ? device->GetDeviceCaps(index) : 0;
}

int SpoolerInterface_UI::Escape(int escape, int inputSize, const void* input, int outputSize, void* output) {
    return CreateContext() ? device->Escape(escape, inputSize, input, outputSize, output) : 0;
}

UniquePrinter SpoolerInterface_UI::OpenPrinterW() const {
    OString name = ui->GetPrinterName();
    wchar_t* const text = name.GetBuffer(name.GetLength());
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    HANDLE printer = nullptr;
    const bool opened = ::OpenPrinterW(text, &printer, &administer) || ::OpenPrinterW(text, &printer, nullptr);
    return UniquePrinter(opened ? printer : nullptr);
}

void SpoolerInterface_UI::SetJobPriority(HANDLE printer, DWORD jobId, DWORD priority) const {
    ByteVector record = ReadSpoolerRecord(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return GetJobW(printer, jobId, 1, buffer, size, needed); });
    if (record.size() < sizeof(JOB_INFO_1W))
        return;
    reinterpret_cast<JOB_INFO_1W*>(record.data())->Priority = priority;
    if (!SetJobW(printer, jobId, 1, record.data(), 0))
        OutputDebugStringW(L"\n*** Failed SetJob in SpoolerInterface_UI::SetJobPriority.  No Admin rights? ***\n");
}

unsigned long SpoolerInterface_UI::StartJob(const OString& name, int flags) {
    jobFlags = flags;
    return flags & kRawJob ? StartRawJob(name) : static_cast<unsigned long>(StartDocW(name));
}

DWORD SpoolerInterface_UI::StartRawJob(const OString& name) {
    ReleaseContext();
    if (!rawJobPrinter)
        rawJobPrinter = OpenPrinterW();
    if (!rawJobPrinter)
        return 0;

    DOC_INFO_1W document{const_cast<wchar_t*>(name.c_str()), nullptr, nullptr};
    const DWORD jobId = StartDocPrinterW(rawJobPrinter.get(), 1, reinterpret_cast<BYTE*>(&document));
    if (jobId == 0)
        return 0;
    if (jobFlags & kUrgentJob)
        SetJobPriority(rawJobPrinter.get(), jobId, MAX_PRIORITY);
    StartPagePrinter(rawJobPrinter.get());
    return jobId;
}

int SpoolerInterface_UI::StartDocW(const OString& name) {
    const int jobId = CreateContext() ? device->StartDocument(name) : 0;
    if (jobId <= 0)
        return jobId;
    if (jobFlags & kUrgentJob)
        SetJobPriority(OpenPrinterW().get(), jobId, MAX_PRIORITY);
    StartPage();
    WriteDirect({});
    return jobId;
}

bool SpoolerInterface_UI::StartPage() {
    return device && device->StartPage() > 0;
}

bool SpoolerInterface_UI::EndPage() {
    return device && device->EndPage() > 0;
}

bool SpoolerInterface_UI::EndDoc() {
    const bool ended = device && device->EndDoc() > 0;
    ReleaseContext();
    return ended;
}

bool SpoolerInterface_UI::EndJob() {
    if (!(jobFlags & kRawJob)) {
        EndPage();
        return EndDoc();
    }
    const UniquePrinter printer = std::move(rawJobPrinter);
    if (!printer)
        return false;
    EndPagePrinter(printer.get());
    return EndDocPrinter(printer.get());
}

void SpoolerInterface_UI::write_packet(const char* data, int length) {
    if (length <= 0)
        return;
    const ByteSpan bytes = AsBytes(data, length);
    if (collecting) {
        requests.back().data += AsText(bytes);
    } else if (device) {
        WriteDirect(bytes);
    } else if (rawJobPrinter) {
        WriteRaw(bytes);
    } else {
        if (static_cast<int>(StartJob("write_packet", 0)) > 0)
            WriteDirect(bytes);
        EndJob();
    }
}

// No data still makes one packet: a job opens with an empty one.
void SpoolerInterface_UI::WriteDirect(ByteSpan data) {
    do {
        const ByteSpan piece = data.first(std::min(data.size(), kLargestPacket));
        const ByteVector packet = ByteWriter().U16(static_cast<uint16_t>(piece.size())).Bytes(piece).Take();
        device->Escape(kEscapeWritePacket, static_cast<int>(packet.size()), packet.data(), 0, nullptr);
        data = data.subspan(piece.size());
    } while (!data.empty());
}

void SpoolerInterface_UI::WriteRaw(ByteSpan data) {
    DWORD written = 0;
    while (!data.empty() &&
           WritePrinter(rawJobPrinter.get(), const_cast<uint8_t*>(data.data()), data.size(), &written) && written > 0)
        data = data.subspan(written);
}

bool SpoolerInterface_UI::GetCacheInformation(OBuffer<unsigned char>& information) {
    const int size = Escape(kEscapeCacheInformation, 0, nullptr, 0, nullptr);
    if (size < 1)
        return false;
    OBuffer<unsigned char> answer(size);
    if (Escape(kEscapeCacheInformation, 0, nullptr, size, answer.GetData()) < 1)
        return false;
    information = std::move(answer);
    return true;
}

void SpoolerInterface_UI::CacheAction(const UTCacheAction* action) {
    Escape(kEscapeCacheAction, sizeof *action, action, 0, nullptr);
}

void SpoolerInterface_UI::CacheItemAction(const UTCacheItemAction* action) {
    Escape(kEscapeCacheItemAction, sizeof *action, action, 0, nullptr);
}

void SpoolerInterface_UI::SendConfiguration() {
    Escape(kEscapeSendConfiguration, 0, nullptr, 0, nullptr);
}

bool SpoolerInterface_UI::IsMonitorSupported() const {
    const NetworkPolicy& policy = ui->GetNetworkPolicy();
    const OString port = policy.GetPortType();
    const unsigned long statusPorts = GetModel() ? GetModel()->GetStatusPortFlags() : 0;
    const bool portReports = port == "COM" || port == "TCP/IP" ||
                             (port == "LPT" && (statusPorts & PrinterModel::kStatusParallel)) ||
                             (port == "USB" && (statusPorts & PrinterModel::kStatusUsb));
    return portReports && policy.IsMonitoringSupported();
}

bool SpoolerInterface_UI::IsStatusCleaningSupportOnly() const {
    return GetModel() && (GetModel()->GetStatusPortFlags() & PrinterModel::kStatusCleaningOnly);
}
