// Small services for the pages: talking to the printer, and to the system about the printer.

#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_diagnostics.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/printer/prtstream.h"
#include "frame/action_ids.h"
#include "frame/cache_parameters.h"
#include "frame/prtui.h"
#include "comm/storage/file_system_native.h"

namespace {

constexpr long kTestLabelWidth = 2 * Measurement::kMicronsPerInch;
constexpr long kTestLabelLength = 4 * Measurement::kMicronsPerInch;
constexpr long kTestLabelSideMargin = 3000;

// The item of a serial port's settings for a model's default; the first choice when it names none.
const char* SerialItem(const OString& value, std::initializer_list<std::pair<const char*, const char*>> choices) {
    const auto found =
        std::ranges::find_if(choices, [&](const auto& choice) { return value.EqualsNoCase(choice.first); });
    return (found == choices.end() ? choices.begin() : found)->second;
}

}  // namespace

void prtui::GetCacheParameters(CacheParameters& parameters) const {
    parameters = {};
}

void prtui::PrintStandardTestLabel(const DEVMODEW* devMode) {
    const PrinterInfo printer(printerName);
    DevMode label(GetPrtConfigDependencies());
    label.CreateCopy(devMode ? devMode : printer.GetDevMode());
    if (!model || !label.GetDevMode())
        return;

    long length = kTestLabelLength, leftMargin = 0, rightMargin = 0;
    GetTestLabelDimensions(label.GetDevMode(), length, leftMargin, rightMargin);
    const long width =
        std::max(leftMargin, kTestLabelSideMargin) + kTestLabelWidth + std::max(rightMargin, kTestLabelSideMargin);
    const long paperWidth = label.GetDevMode()->dmFields & DM_PAPERWIDTH ? label.GetPaperWidth() * kMicronsPerPaperUnit
                                                                         : model->GetDefaultPaperWidth().Microns();

    // Narrower paper keeps the print in the middle, where a center-tracked printer is sure to have a label.
    const bool narrowed = model->IsCenterTracked() && !model->IsCardPrinter() && paperWidth > width;
    if (narrowed) {
        if (!model->RequiresFormName()) {
            label.SetFormName({});
            label.SetPaperSize(Stock::kUserDefinedId);
        }
        label.SetPaperLength(length / kMicronsPerPaperUnit);
        label.SetPaperWidth(width / kMicronsPerPaperUnit);
    }
    PrinterDiagnostics::PrintTest(printerName, PrinterDiagnostics::kTestLabel,
                                  narrowed ? label.GetDevMode() : printer.GetDevMode());
}

void prtui::GetTestLabelDimensions(const DEVMODEW* devMode, long& length, long& leftMargin, long& rightMargin) {
    if (const Stock* stock = GetStocks().FindAndCalculate(devMode)) {
        length = stock->GetPhysicalSize().cy;
        leftMargin = stock->GetLeftMargin();
        rightMargin = stock->GetRightMargin();
    }
}

void prtui::SendJob(const OString& jobName, const std::function<void(prtstream&)>& write) {
    if (!printerStream)
        return;
    printerStream->StartJob(jobName);
    write(*printerStream);
    printerStream->EndJob();
}

void prtui::SendFileToPrinter(const OString& path) {
    const auto bytes = OFile::ReadAll(path);
    if (!bytes)
        return;
    SendJob(FileUtility::FilePart(path), [&](prtstream& stream) {
        OnSendFileToPrinterBegin();
        stream.write(bytes->data(), bytes->size());
        OnSendFileToPrinterEnd();
    });
}

void prtui::SetCutterType(unsigned char type) {
    constexpr const char* kCommands[] = {"^D1,5\r\n", "^D1,230\r\n"};
    SendJob(GetString(IDS_ACTION_SET_CUTTER_TYPE), [&](prtstream& stream) {
        if (type < std::size(kCommands))
            stream << kCommands[type];
    });
}

OString prtui::GenerateSerialPortRegistrySettings() const {
    if (!model)
        return {};
    return OString::FromNumber(model->GetSerialPortDefaultBaudRate()) +
           SerialItem(model->GetSerialPortDefaultParity(),
                      {{"None", ",n"}, {"Even", ",e"}, {"Odd", ",o"}, {"Mark", ",m"}, {"Space", ",s"}}) +
           SerialItem(OString::FromNumber(model->GetSerialPortDefaultByteSize()),
                      {{"8", ",8"}, {"5", ",5"}, {"6", ",6"}, {"7", ",7"}}) +
           SerialItem(model->GetSerialPortDefaultStopBits(), {{"1", ",1"}, {"1.5", ",1.5"}, {"2", ",2"}}) +
           SerialItem(model->GetSerialPortDefaultFlowControl(), {{"None", ""}, {"Xon/Xoff", ",x"}, {"Hardware", ",p"}});
}

void prtui::InitializeSerialPortSettings() {
    const OString port = PrinterInfo(printerName).GetPortName();
    const OString settings = GenerateSerialPortRegistrySettings();
    if (port.StartsWith("COM") && !settings.IsEmpty())
        ORegistry().SetString("LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion/Ports:: " + port, settings);
}

bool prtui::DisableBidirectionalSupport() {
    PrinterHandle printer;
    if (!printer.Open(printerName, PRINTER_ALL_ACCESS))
        return false;
    ByteVector record = ReadPrinterRecord(printer, 5);
    if (record.empty())
        return false;
    reinterpret_cast<PRINTER_INFO_5W*>(record.data())->Attributes &= ~PRINTER_ATTRIBUTE_ENABLE_BIDI;
    return SetPrinterW(printer, 5, record.data(), 0);
}

FileSystem* prtui::GetPrinterFileSystem() {
    if (!printerFileSystem)
        printerFileSystem = std::make_unique<FileSystem>();
    return printerFileSystem.get();
}

FileSystem* prtui::GetNativeFileSystem() {
    if (!nativeFileSystem)
        nativeFileSystem = std::make_unique<FileSystem_Native>();
    return nativeFileSystem.get();
}
