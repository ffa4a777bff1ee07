#include "support/sample_printer.h"

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "core/printer/printer_info.h"
#include "core/printer/user_info.h"
#include "family/setup/sample_printers.h"
#include "family/ui/sample_config.h"

#include <climits>
#include <functional>
#include <string>

SamplePrinter::SamplePrinter(const OString& sample, ModelFacts facts, const OString& printerName)
    : name(printerName.IsEmpty() ? sample : printerName) {
    const SamplePrinters::Sample* found = SamplePrinters::Find(sample);
    if (!found)
        throw OException("There is no sample printer " + sample);
    const bool foreign = !SamplePrinters::NameFault(name).IsEmpty();
    if (!foreign) {
        SamplePrinters::Install(*found, name);
        SamplePrinters::Renew(*found, name);
    } else {
        AddForeign(*found);
    }
    handle.Open(name);
    LoadModel();
    for (const auto& [fact, text] : facts)
        SetFact(fact, text);
    if (facts.size() > 0)
        LoadModel();
    if (foreign || facts.size() > 0)
        PrinterInfo(name).SetDevMode(DefaultDevMode().GetDevMode());
}

SamplePrinter::~SamplePrinter() {
    UserInfo::LimitAccessLevel(std::nullopt);
    if (!SamplePrinters::Find(name))
        DeletePrinter(handle);
}

void SamplePrinter::LoadModel() {
    model.reset(PrinterModel::Create(PrinterInfo(name)));
    if (!model)
        throw OException("There is no model for the printer " + name);
}

// The family's setup refuses a name that a path could read, but another installer may make a printer of such a name
// with a port of its own, and the library must serve it all the same.
void SamplePrinter::AddForeign(const SamplePrinters::Sample& sample) {
    // Which installs the model's driver.
    SamplePrinters::Install(sample, sample.name);
    if (PrinterHandle earlier; earlier.Open(name))
        DeletePrinter(earlier);
    const OString port = SamplePrinters::PortFile(
        "Foreign " +
        OString::FromNumber(static_cast<long>(std::hash<std::wstring>{}(std::wstring(name.View())) & LONG_MAX)));
    OFile::CreateDirectoryHelper(FileUtility::PathPart(port));
    PRINTER_INFO_2W record{};
    record.pPrinterName = const_cast<wchar_t*>(name.c_str());
    record.pPortName = const_cast<wchar_t*>(port.c_str());
    record.pDriverName = const_cast<wchar_t*>(sample.model);
    record.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    record.pDatatype = const_cast<wchar_t*>(L"RAW");
    record.Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
    if (!UniquePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&record))))
        throw OException::FromLastError("Can't add the printer " + name);
}

DevMode SamplePrinter::DefaultDevMode() const {
    DevMode defaults(SampleConfigDependencies());
    defaults.CreateDefault(model.get());
    return defaults;
}

void SamplePrinter::SetFact(const OString& fact, const OString& text) {
    Registry().SetString(OString(PrinterModel::kRestatedFactsKey) + ":: " + fact, text);
    model->FlushDataCache();
}

void SamplePrinter::SetAccessLevel(int level) {
    UserInfo::LimitAccessLevel(level);
}

void SamplePrinter::MakeClient() {
    Registry().SetBool(PrinterRegistry::kClientPath, true);
    LoadModel();
}

void SamplePrinter::SetBidirectional(bool enabled) {
    ChangePrinter([&](PRINTER_INFO_2W& printer) {
        printer.Attributes &= ~PRINTER_ATTRIBUTE_ENABLE_BIDI;
        printer.Attributes |= enabled ? PRINTER_ATTRIBUTE_ENABLE_BIDI : 0;
    });
}

void SamplePrinter::Share(const OString& shareName) {
    ChangePrinter([&](PRINTER_INFO_2W& printer) {
        printer.Attributes |= PRINTER_ATTRIBUTE_SHARED;
        printer.pShareName = const_cast<wchar_t*>(shareName.c_str());
    });
}

void SamplePrinter::GiveDriver(const OString& driverName) {
    ChangePrinter([&](PRINTER_INFO_2W& printer) { printer.pDriverName = const_cast<wchar_t*>(driverName.c_str()); });
}

void SamplePrinter::InstallDriver(const OString& driverName, const OString& monitorName,
                                  const OStringArray& dependentFiles) {
    std::wstring dependent;
    for (const OString& file : dependentFiles)
        dependent += std::wstring(DriverUtility::GetDriverFile(file).View()) + L'\0';
    const OString configFile = DriverUtility::GetDriverFile(OString(SamplePrinters::kFamily) + ".dll");
    if (!SamplePrinters::AddDriver(driverName, configFile, {}, dependent, monitorName))
        throw OException::FromLastError("Can't install the driver " + driverName);
}

void SamplePrinter::ChangePrinter(const std::function<void(PRINTER_INFO_2W&)>& change) {
    ByteVector record = ReadPrinterRecord(handle, 2);
    change(*reinterpret_cast<PRINTER_INFO_2W*>(&record.at(0)));
    if (!SetPrinterW(handle, 2, record.data(), 0))
        throw OException::FromLastError("Can't change the printer " + name);
}

std::string SamplePrinter::PortBytes() const {
    const ByteVector bytes = OFile::ReadAll(SamplePrinters::PortFile(name)).value_or(ByteVector());
    return {bytes.begin(), bytes.end()};
}
