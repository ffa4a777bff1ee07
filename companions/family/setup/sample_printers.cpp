/*
 * Installs and renews the sample printers in the spooler, with a file as the port of each. Install
 * and Renew share WithNewPrinter, which builds one printer record from the model's default
 * settings and lends it to a callback that adds the printer or overwrites the existing one. A
 * driver must be in the spooler before a printer can name it, so Install sees to the driver first.
 * A name passes NameFault before it becomes part of a port's path. Install and Renew report
 * failure by OException, AddDriver by its result.
 */
#include "family/setup/sample_printers.h"

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/file_utility.h"
#include "core/base/handles.h"
#include "core/base/ofile.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_identity.h"
#include "core/printer/printer_model.h"
#include "family/ui/sample_config.h"

namespace SamplePrinters {
namespace {

// The first text is what Find looks for, and the second names both the model in the family's
// archive and the driver in the spooler.
constexpr Sample kSamples[] = {
    {L"Label", L"Corvane Label",
     L"thermal labels at 203 and 300 dpi, resident and downloaded fonts, bar codes, cutter, clock, cache, "
     L"file storage, cleaning"},
    {L"RFID", L"Corvane RFID", L"the label printer with an encoder for every tag family"},
    {L"Card", L"Corvane Card",
     L"two-sided plastic cards, ribbons, transfer film, magnetic-stripe and smart-card encoders"},
    {L"Tape", L"Corvane Tape", L"cassettes of laminated tape"},
    {L"Color", L"Corvane Color", L"wide labels from up to four printheads"},
};

// What no file's name holds, and the comma, which the spooler's lists of printers separate with.
constexpr std::wstring_view kNoFileName = L"\\/:*?\"<>|,";
// Such a name, with or without an extension, opens the device.
constexpr const wchar_t* kDevices[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4",
                                       L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                       L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
// The spooler keeps no longer name of a printer.
constexpr size_t kLongestName = 220;

// The spooler's records take texts that they don't change.
wchar_t* Field(const wchar_t* text) {
    return const_cast<wchar_t*>(text);
}

OString ConfigFile() {
    return DriverUtility::GetDriverFile(OString(kFamily) + ".dll");
}

// The spooler keeps a copy of the configuration file, which a new build leaves behind.
bool IsDriverCurrent(HANDLE printer) {
    // Stays alive through the comparison below, since pConfigFile points into this buffer. It is
    // empty when the printer's driver can't be read, and the driver then counts as out of date.
    const ByteVector record = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer, nullptr, 2, buffer, size, needed);
    });
    WIN32_FILE_ATTRIBUTE_DATA built, installed;
    // The copy is current when the sizes agree and it isn't older than the built file. A build
    // from 10:05 makes a copy dated 10:00 stale, while a copy with the same time passes. A file
    // whose attributes can't be read also leads to a new installation.
    return !record.empty() && GetFileAttributesExW(ConfigFile().c_str(), GetFileExInfoStandard, &built) &&
           GetFileAttributesExW(reinterpret_cast<const DRIVER_INFO_2W*>(record.data())->pConfigFile,
                                GetFileExInfoStandard, &installed) &&
           built.nFileSizeLow == installed.nFileSizeLow &&
           CompareFileTime(&built.ftLastWriteTime, &installed.ftLastWriteTime) <= 0;
}

void InstallDriver(const Sample& sample) {
    if (!AddDriver(sample.model, ConfigFile(), L"Corvane"))
        throw OException::FromLastError(OString("Can't install the driver ") + sample.model);
}

// Hands `use` the spooler's record of a new printer.
template <typename Use>
void WithNewPrinter(const Sample& sample, const OString& printerName, Use use) {
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(kFamily, L"", sample.model));
    if (!model)
        throw OException(OString("The family's archive has no model ") + sample.model);
    DevMode defaults(SampleConfigDependencies());
    defaults.CreateDefault(model.get());
    // The field is cleared first and filled with one character less than it holds, so a long name
    // is cut but still ends in a NUL. At 32 characters, a name of 40 keeps its first 31.
    std::ranges::fill(defaults.GetDevMode()->dmDeviceName, L'\0');
    printerName.View().copy(defaults.GetDevMode()->dmDeviceName, CCHDEVICENAME - 1);

    // PortFile throws for a refused name, so no folder is made and no file deleted for one.
    // Deleting the file drops the last job of an earlier printer with this name.
    const OString port = PortFile(printerName);
    OFile::CreateDirectoryHelper(FileUtility::PathPart(port));
    OFile::Delete(port);

    // The record merely points to the name, the port and the DEVMODE, all of which end with this
    // function, so `use` must be done with it when it returns. It should also leave the last error
    // in place on failure, as the exception below reads it.
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = Field(printerName.c_str());
    printer.pShareName = Field(L"");
    printer.pPortName = Field(port.c_str());
    printer.pDriverName = Field(sample.model);
    printer.pDevMode = defaults.GetDevMode();
    printer.pPrintProcessor = Field(L"WinPrint");
    printer.pDatatype = Field(L"RAW");
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
    if (!use(reinterpret_cast<BYTE*>(&printer)))
        throw OException::FromLastError("Can't set up the printer " + printerName);
}

void RequireName(const OString& printerName) {
    if (const OString fault = NameFault(printerName); !fault.IsEmpty())
        throw OException("'" + printerName + "' can't be a printer's name: " + fault);
}

}  // namespace

bool AddDriver(const OString& model, const OString& configFile, const OString& manufacturer,
               const std::wstring& dependentFiles, const OString& monitorName) {
    // Both paths need named variables, because the record holds pointers into them until the
    // spooler call returns.
    const OString renderer = FileUtility::JoinPath(FileUtility::SystemDirectory(), "wineps.drv");
    const OString dataFile = DriverUtility::GetDriverFile(OString(kFamily) + ".ppd");
    DRIVER_INFO_6W driver{};
    // Version 3 marks a user-mode driver of the kind used since Windows 2000.
    driver.cVersion = 3;
    driver.pName = Field(model.c_str());
    driver.pDriverPath = Field(renderer.c_str());
    driver.pDataFile = Field(dataFile.c_str());
    driver.pConfigFile = Field(configFile.c_str());
    driver.pMonitorName = monitorName.IsEmpty() ? nullptr : Field(monitorName.c_str());
    driver.pDefaultDataType = Field(L"RAW");
    if (!manufacturer.IsEmpty())
        driver.pszMfgName = driver.pszProvider = Field(manufacturer.c_str());
    // The list ends with an empty name. Each name brings its own NUL, and the one that c_str()
    // adds after the last closes the list, so the string must not be cut at its first NUL.
    if (!dependentFiles.empty())
        driver.pDependentFiles = Field(dependentFiles.c_str());
    // Copies the files even over newer ones in the spooler's folder, and takes them from the full
    // paths given in the record instead of the driver directory.
    return AddPrinterDriverExW(nullptr, 6, reinterpret_cast<BYTE*>(&driver),
                               APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY);
}

std::span<const Sample> All() {
    return kSamples;
}

const Sample* Find(const OString& name) {
    // Compares the short name without regard to case, so "label" finds the first row but "Corvane
    // Label" finds none.
    const auto found =
        std::ranges::find_if(kSamples, [&](const Sample& sample) { return name.EqualsNoCase(sample.name); });
    return found == std::end(kSamples) ? nullptr : found;
}

// For a printer that exists, at most the driver is renewed; its settings, its port and the last
// job stay as they are. Renew is the call that resets those.
void Install(const Sample& sample, const OString& printerName) {
    RequireName(printerName);
    PrinterHandle printer;
    const bool exists = printer.Open(printerName);
    // The order of the test matters: the handle is usable for IsDriverCurrent just when the
    // printer could be opened.
    if (!exists || !IsDriverCurrent(printer))
        InstallDriver(sample);
    if (exists)
        return;
    // The handle from AddPrinterW serves as the sign of success and is closed again at once by
    // UniquePrinter.
    WithNewPrinter(sample, printerName,
                   [](BYTE* record) { return static_cast<bool>(UniquePrinter(AddPrinterW(nullptr, 2, record))); });
    // Before anything reads the settings of its name, which may be an earlier printer's.
    PrinterIdentity::Adopt(printerName);
}

void Renew(const Sample& sample, const OString& printerName) {
    // Declared outside the callback, which opens it after the record is complete. When the printer
    // doesn't exist, opening fails and WithNewPrinter throws, by which time the port's file has
    // already been deleted.
    PrinterHandle printer;
    WithNewPrinter(sample, printerName,
                   [&](BYTE* record) { return printer.Open(printerName) && SetPrinterW(printer, 2, record, 0); });
}

OString NameFault(const OString& printerName) {
    const std::wstring_view name = printerName.View();
    // Has to be the first check, since front() and back() below need at least one character.
    if (name.empty())
        return "it is empty";
    if (name.size() > kLongestName)
        return "it is longer than " + OString::FromNumber(kLongestName) + " characters";
    if (const auto bad =
            std::ranges::find_if(name, [](wchar_t c) { return c < L' ' || kNoFileName.find(c) != kNoFileName.npos; });
        bad != name.end())
        return *bad < L' '    ? OString("it holds a control character")
               : *bad == L',' ? OString("it holds \",\", which separates the names in the spooler's lists")
                              : "it holds \"" + OString(std::wstring(1, *bad)) + "\", which a file name can't hold";
    // Refuses two dots in a row anywhere, so "a..b" fails too, while "a.b" passes.
    if (name.find(L"..") != std::wstring_view::npos)
        return "it holds \"..\", which a path reads as the folder above";
    if (name.front() == L' ' || name.back() == L' ' || name.front() == L'.' || name.back() == L'.')
        return "it begins or ends with a blank or a dot, which a file name loses";
    // Takes the text before the first dot, or the whole name without one. "nul.txt" gives "nul"
    // and is refused, since case is ignored; "COM10" passes, because the whole stem must equal an
    // entry. The length is passed along because the view has no NUL at its end.
    const std::wstring_view stem = name.substr(0, name.find(L'.'));
    const bool device = std::ranges::any_of(kDevices, [&](const wchar_t* each) {
        return CompareStringOrdinal(stem.data(), static_cast<int>(stem.size()), each, -1, TRUE) == CSTR_EQUAL;
    });
    if (device)
        return "it is the name of a device";
    return {};
}

OString PortFile(const OString& printerName) {
    // The check comes before the name is joined to the folder, so a separator or a ".." in it
    // can't lead elsewhere. "Label" gives the file Label.prn in the Ports folder.
    RequireName(printerName);
    return FileUtility::GetCommonApplicationPath() + "\\Corvane\\Ports\\" + printerName + ".prn";
}

}  // namespace SamplePrinters
