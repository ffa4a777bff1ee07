#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/file_utility.h"
#include "core/base/handles.h"
#include "core/base/locks.h"
#include "core/base/ofile.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_identity.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "family/setup/monitor_process.h"
#include "family/setup/sample_printers.h"
#include "family/ui/sample_ui.h"
#include "host/commands.h"
#include "host/model_archive.h"
#include "host/windows_image.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kColumnGap = 2;

// As the driver's setup does it: the printer goes into the spooler, and then gets its default settings.
void SetUp(const SamplePrinters::Sample& sample) {
    SamplePrinters::Install(sample, sample.name);
    PrinterHandle printer;
    if (!PrinterRegistry(sample.name).GetBool(PrinterModel::kInitializedPath) && printer.Open(sample.name))
        SampleUI().InitializeDefaultSettings(nullptr, printer, false);
}

// The columns that a terminal gives a text: two for each character of the East Asian scripts, one for the others.
int TerminalWidth(const OString& text) {
    constexpr std::pair<wchar_t, wchar_t> kWide[] = {{0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3},
                                                     {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
                                                     {0xFFE0, 0xFFE6}};
    int width = 0;
    for (const wchar_t character : text.View())
        width += std::ranges::any_of(
                     kWide, [&](const auto& range) { return character >= range.first && character <= range.second; })
                     ? 2
                     : 1;
    return width;
}

[[noreturn]] void Fail(const OString& message) {
    throw CommandError{std::wstring(message.View())};
}

OString Stem(const OString& path) {
    const OString file = FileUtility::FilePart(path);
    const int dot = file.ReverseFind(L'.');
    return dot < 0 ? file : file.Left(dot);
}

OString FullPath(const OString& path) {
    std::wstring full(MAX_PATH, L'\0');
    full.resize(GetFullPathNameW(path, full.size(), full.data(), nullptr));
    return full.c_str();
}

// The spooler's records take texts that they don't change.
wchar_t* Field(const wchar_t* text) {
    return const_cast<wchar_t*>(text);
}
wchar_t* Field(const OString& text) {
    return Field(text.c_str());
}
wchar_t* Field(OString&&) = delete;

// Whether the port is a file that add-printer made: one in the folder of the ports, named after the printer that it
// was made for. The spooler renames a printer and leaves its port as it was.
bool IsPortFile(const OString& port) {
    const OString file = FileUtility::FilePart(port);
    if (!file.EndsWithNoCase(".prn"))
        return false;
    const OString stem = Stem(file);
    return SamplePrinters::NameFault(stem).IsEmpty() && port.EqualsNoCase(SamplePrinters::PortFile(stem));
}

// The family of a printer that add-printer installed: one that is no sample printer, whose driver's configuration
// module is no sample family's, and whose port is a file that add-printer made, under this name or one that the
// printer had before. Empty for any other printer, whoever installed it, and for none.
OString ModuleOf(const OString& name) {
    if (SamplePrinters::Find(name))
        return {};
    const PrinterInfo printer(name);
    const OString family = printer.GetFamilyName();
    if (!printer.IsValid() || family.IsEmpty() || family.EqualsNoCase(SamplePrinters::kFamily) ||
        !IsPortFile(printer.GetPortName()))
        return {};
    return family;
}

bool HasModuleFiles(const OString& family) {
    return OFile::Exists(DriverUtility::GetDriverFile(family + ".dll")) &&
           OFile::Exists(DriverUtility::GetDriverFile(family + ".ddz"));
}

// The spooler's drivers, by model, with the family whose configuration module each names.
std::map<OString, OString, std::less<>> DriverFamilies() {
    DWORD count = 0;
    const ByteVector records = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return EnumPrinterDriversW(nullptr, nullptr, 2, buffer, size, needed, &count);
    });
    std::map<OString, OString, std::less<>> families;
    for (const DRIVER_INFO_2W& driver : RecordsIn<DRIVER_INFO_2W>(records, count)) {
        if (driver.pName && driver.pConfigFile)
            families.emplace(OString(driver.pName).MakeUpper(), Stem(driver.pConfigFile));
    }
    return families;
}

// add-printer and remove-printer take turns on this computer, in every session, so that two of one name can't both
// find it free.
class InstallationTurn {
public:
    InstallationTurn() : mutex(Open()), held(*mutex, GetTickCount64() + kLongestWait) {
        if (!held.Held())
            Fail("another add-printer or remove-printer is still at work; try again when it has ended");
    }

private:
    // An installation reads and builds the model whole, which takes seconds, never minutes.
    static constexpr DWORD kLongestWait = 120'000;

    static std::unique_ptr<OMutex> Open() {
        try {
            return std::make_unique<OMutex>(kInstallationLockName, LockScope::kAdministrators);
        } catch (const OException& error) {
            Fail("cannot take a turn to install printers: " + OString(error.what()));
        }
    }

    const std::unique_ptr<OMutex> mutex;
    OAutoLock held;
};

// The lock that every process takes to match printers with their settings.
std::unique_ptr<OMutex> IdentityLock() {
    try {
        return std::make_unique<OMutex>(PrinterIdentity::kLockName, PrinterIdentity::kLockScope);
    } catch (const OException& error) {
        Fail("cannot take the lock that matches printers with their settings: " + OString(error.what()));
    }
}

[[noreturn]] void SpoolerRefused(const OString& what, DWORD error) {
    Fail("the spooler did not take " + what + ": " + OException::SystemText(error));
}

// A file that the user named, checked as they read it: there, a file, then of the right kind.
void RequireFile(const OString& path, const OString& extension) {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        Fail("cannot read " + path + ": there is no such file");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        Fail("cannot read " + path + ": it is a folder");
    if (!path.EndsWithNoCase(extension))
        Fail(path + " is not a " + extension + " file");
}

// What the print system, the ticket services and the access layer call in a module (CORVANE_MODULE_EXPORTS).
constexpr const char* kModuleExports[] = {
    "DrvDocumentPropertySheets",
    "DrvDevicePropertySheets",
    "CreatePrinterInstanceContext",
    "DestroyPrinterInstanceContext",
    "ExecutePrinterInstancePrintTicketRequest",
    "CreatePrinterModelContext",
    "DestroyPrinterModelContext",
    "ExecutePrinterModelPrintTicketRequest",
    "DAL_Printer_Open",
    "DAL_Printer_Close",
    "DAL_Settings_Save",
    "DAL_Settings_Export",
    "DAL_Settings_Import",
    "DAL_Settings_Reset",
    "DAL_Printer_ActionUI",
    "DAL_Printer_ActionFlag",
};

// The machine that a Windows DLL is built for, from its headers; none for any other file.
std::optional<uint16_t> DllMachine(const OString& path) {
    const std::optional<ByteVector> bytes = OFile::ReadAll(path);
    const std::optional<WindowsImage> image = bytes ? ReadWindowsImage(*bytes) : std::nullopt;
    if (!image || !image->isDll)
        return std::nullopt;
    return image->machine;
}

// A module must load here as it will in the print system: a 64-bit DLL, beside this library's, with every export.
void RequireModule(const OString& path) {
    const std::optional<uint16_t> machine = DllMachine(path);
    if (!machine)
        Fail(path + " is no model module: it is no Windows DLL");
    if (*machine != IMAGE_FILE_MACHINE_AMD64)
        Fail(path + " is no model module: it is a " + (*machine == IMAGE_FILE_MACHINE_I386 ? "32-bit" : "foreign") +
             " DLL, and the print system loads only 64-bit ones");
    const OString full = FullPath(path);
    const UniqueModule module(LoadLibraryExW(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module) {
        const DWORD error = GetLastError();
        Fail(path + " is no model module that loads here: " + OException::SystemText(error, path));
    }
    OStringArray missing;
    for (const char* name : kModuleExports) {
        if (!GetProcAddress(module.get(), name))
            missing.Add(name);
    }
    if (missing.GetCount() == std::ssize(kModuleExports))
        Fail(path + " is no model module: it exports none of CORVANE_MODULE_EXPORTS");
    if (!missing.IsEmpty())
        Fail(path + " is no model module: it lacks " + missing.Join(", "));
}

// Whether the file is a model module, read without running it: a module that another spooler's printers used, or whose
// printers are gone, may be replaced; a file of the library's own is none.
bool IsModelModule(const OString& path) {
    if (DllMachine(path) != IMAGE_FILE_MACHINE_AMD64)
        return false;
    const UniqueModule module(LoadLibraryExW(FullPath(path), nullptr, DONT_RESOLVE_DLL_REFERENCES));
    return module && std::ranges::all_of(kModuleExports, [&](const char* name) {
               return GetProcAddress(module.get(), name) != nullptr;
           });
}

// The printers, other than `except`, that add-printer installed for the family.
OStringArray PrintersOf(const OString& family, const OString& except) {
    OStringArray names;
    for (const OString& printer : LocalPrinterNames()) {
        if (!except.EqualsNoCase(printer) && ModuleOf(printer).EqualsNoCase(family))
            names.Add(printer);
    }
    return names;
}

OString Printers(const OStringArray& names) {
    return (names.GetCount() == 1 ? "the printer " : "the printers ") + names.Join(", ");
}

// A module's files and its model have names that are its own: they replace no file of the library's and no model of
// another family, and its printers keep the models that they use. Each is asked before anything is replaced.
void RequireOwnNames(const OString& family, const OString& model, const OString& printer, const OString& module,
                     const OString& archive) {
    const std::map<OString, OString, std::less<>> drivers = DriverFamilies();
    const auto familyOf = [&](const OString& name) {
        const auto found = drivers.find(OString(name).MakeUpper());
        return found == drivers.end() ? OString() : found->second;
    };
    // A file beside the library is a module's when some driver of the spooler names it, or when it is a model module
    // (and its archive beside it); any other is the library's.
    const bool known =
        !family.EqualsNoCase(SamplePrinters::kFamily) &&
        (std::ranges::any_of(drivers, [&](const auto& driver) { return driver.second.EqualsNoCase(family); }) ||
         IsModelModule(DriverUtility::GetDriverFile(family + ".dll")));
    for (const OString& given : {module, archive}) {
        const OString file = FileUtility::FilePart(given);
        if (family.EqualsNoCase(SamplePrinters::kFamily) ||
            (!known && OFile::Exists(DriverUtility::GetDriverFile(file))))
            Fail(file + " is the name of one of the library's own files; a model module needs a name of its own");
    }
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        if (model.EqualsNoCase(sample.model))
            Fail(FileUtility::FilePart(archive) + " describes " + model +
                 ", a model of the sample family; a module's model needs a name of its own");
    }
    if (const OString other = familyOf(model); !other.IsEmpty() && !other.EqualsNoCase(family)) {
        OStringArray users;
        for (const OString& name : LocalPrinterNames()) {
            if (PrinterInfo(name).GetDriverName().EqualsNoCase(model))
                users.Add(name);
        }
        Fail(FileUtility::FilePart(archive) + " describes " + model + ", which is the model module " + other + "'s" +
             (users.IsEmpty() ? OString() : ", used by " + Printers(users)));
    }
    OStringArray stranded;
    for (const OString& name : PrintersOf(family, printer)) {
        if (!PrinterInfo(name).GetDriverName().EqualsNoCase(model))
            stranded.Add(name);
    }
    if (!stranded.IsEmpty())
        Fail(FileUtility::FilePart(archive) + " describes " + model + " and no longer " +
             PrinterInfo(stranded[0]).GetDriverName() + ", which " + Printers(stranded) +
             (stranded.GetCount() == 1 ? " uses" : " use") + "; remove " + (stranded.GetCount() == 1 ? "it" : "them") +
             " first, or give the module another name");
}

// A module and its archive work from the folder of the library, where the module looks for its archive. Until Keep,
// a failure puts back what was there before, so that the printers that use it go on as they were.
class BesideLibrary {
public:
    explicit BesideLibrary(const OString& path) : target(DriverUtility::GetDriverFile(FileUtility::FilePart(path))) {
        const std::optional<ByteVector> wanted = OFile::ReadAll(path);
        earlier = OFile::ReadAll(target);
        if (!wanted)
            Fail("cannot read " + path);
        if (earlier == wanted)
            return;
        if (!CopyFileW(path, target, FALSE)) {
            const DWORD error = GetLastError();
            Fail("cannot copy " + path + " to " + target + ": " + OException::SystemText(error, target));
        }
        copied = true;
    }
    BesideLibrary(const BesideLibrary&) = delete;
    BesideLibrary& operator=(const BesideLibrary&) = delete;
    ~BesideLibrary() {
        if (!copied || kept)
            return;
        if (earlier)
            OFile::WriteAll(target, *earlier);
        else
            OFile::Delete(target);
    }

    // Another file took the place of one that was there.
    bool Replaced() const { return copied && earlier.has_value(); }
    void Keep() { kept = true; }

    const OString target;

private:
    std::optional<ByteVector> earlier;
    bool copied = false;
    bool kept = false;
};

}  // namespace

std::wstring UsePrinter(const Invocation& invocation) {
    const SamplePrinters::Sample* sample = SamplePrinters::Find(invocation.printer);
    if (sample)
        SetUp(*sample);
    else if (const OString family = ModuleOf(invocation.printer); family.IsEmpty())
        throw CommandError{L"there is no printer \"" + invocation.printer + L"\"; \"printers\" lists them"};
    else if (!HasModuleFiles(family))
        Fail("the printer " + invocation.printer + " has lost its model module " + family + ".dll or its archive " +
             family + ".ddz; remove-printer removes the printer");
    static const MonitorProcess monitor;
    return sample ? sample->name : invocation.printer;
}

std::wstring ConfigModule(const std::wstring& printerName) {
    return DriverUtility::GetDriverFile(PrinterInfo(printerName).GetFamilyName() + ".dll").c_str();
}

void ListPrinters(const Invocation&) {
    std::vector<std::pair<OString, OString>> rows;
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        SetUp(sample);
        rows.emplace_back(sample.name, sample.summary);
    }
    for (OString printer : LocalPrinterNames()) {
        const OString family = ModuleOf(printer);
        if (!family.IsEmpty())
            rows.emplace_back(printer,
                              "a printer of the model module " + family +
                                  (HasModuleFiles(family) ? "" : ", whose files are gone: remove-printer removes it"));
    }
    // The summaries line up two spaces after the widest name.
    int column = 0;
    for (const auto& [name, summary] : rows)
        column = std::max(column, TerminalWidth(name) + kColumnGap);
    for (const auto& [name, summary] : rows)
        Print((name + OString(std::wstring(column - TerminalWidth(name), L' ')) + summary + "\n").View());
}

void AddModulePrinter(const Invocation& invocation) {
    const OString name = invocation.arguments[0];
    const InstallationTurn turn;
    if (SamplePrinters::Find(name) || PrinterHandle().Open(name))
        Fail("there is a printer \"" + name + "\" already");
    // Nothing is copied before both files are there, the module loads, and the archive has shown its model whole, with
    // what the module builds from it: the printers that already use the family go on as they were.
    RequireFile(invocation.module, ".dll");
    RequireModule(invocation.module);
    RequireFile(invocation.archive, ".ddz");
    // The module finds its archive by its own name.
    const OString family = Stem(invocation.module);
    if (!family.EqualsNoCase(Stem(invocation.archive)))
        Fail("the archive must be named after the module, " + family + ".ddz");
    const OString model = CheckedModelOf(invocation.archive);
    RequireOwnNames(family, model, name, invocation.module, invocation.archive);
    CheckModelTickets(FullPath(invocation.module), invocation.archive, model);
    const OStringArray sharing = PrintersOf(family, name);
    BesideLibrary moduleFile(invocation.module);
    BesideLibrary archiveFile(invocation.archive);
    const OString& module = moduleFile.target;

    // A driver that this add-printer makes goes again if the spooler then refuses the printer: a later module could not
    // describe the model otherwise.
    const bool newDriver = !DriverFamilies().contains(OString(model).MakeUpper());
    if (!SamplePrinters::AddDriver(model, module, model)) {
        // The error is taken before any text is made.
        const DWORD error = GetLastError();
        SpoolerRefused("the driver of " + model, error);
    }

    const OString port = SamplePrinters::PortFile(name);
    OFile::CreateDirectoryHelper(FileUtility::PathPart(port));
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = Field(name);
    printer.pShareName = Field(L"");
    printer.pPortName = Field(port);
    printer.pDriverName = Field(model);
    printer.pPrintProcessor = Field(L"WinPrint");
    printer.pDatatype = Field(L"RAW");
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    if (!UniquePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer)))) {
        const DWORD error = GetLastError();
        if (newDriver)
            DeletePrinterDriverW(nullptr, nullptr, Field(model));
        SpoolerRefused("the printer " + name, error);
    }
    // Before anything reads the settings of its name, which may be an earlier printer's.
    PrinterIdentity::Adopt(name);
    moduleFile.Keep();
    archiveFile.Keep();
    if ((moduleFile.Replaced() || archiveFile.Replaced()) && !sharing.IsEmpty())
        PrintError((family + ".dll and " + family + ".ddz replace the module and archive that " +
                    (sharing.GetCount() == 1 ? "the printer " : "the printers ") + sharing.Join(", ") +
                    (sharing.GetCount() == 1 ? " uses" : " use") + " too")
                       .View());
    PrintError((name + ": a " + model + " of the module " + FileUtility::FilePart(module)).View());
}

void RemoveModulePrinter(const Invocation& invocation) {
    const OString name = invocation.arguments[0];
    if (SamplePrinters::Find(name))
        Fail(name + " is a sample printer, which stays");
    const InstallationTurn turn;
    // Whatever became of its module and archive, the printer goes.
    const OString family = ModuleOf(name);
    if (family.IsEmpty())
        Fail("there is no printer \"" + name + "\" of a model module");
    // The printer and its settings go together, under the lock that matches printers with their settings: while
    // another process keeps it, neither goes.
    const std::unique_ptr<OMutex> identities = IdentityLock();
    const OAutoLock matching(*identities, GetTickCount64() + PrinterIdentity::kLongestWait);
    if (!matching.Held())
        Fail("did not remove " + name +
             ": another process is still matching printers with their settings; try again when it has ended");
    const OString port = PrinterInfo(name).GetPortName();
    if (PrinterHandle printer; !printer.Open(name) || !DeletePrinter(printer))
        Fail("the spooler did not remove " + name);
    // The port file that add-printer made for the printer, unless a printer made since under its earlier name has it
    // too (the removed one is none, should the spooler still list it), and the printer's settings.
    const OStringArray printers = LocalPrinterNames();
    if (std::ranges::none_of(printers, [&](const OString& other) {
            return !other.EqualsNoCase(name) && PrinterInfo(other).GetPortName().EqualsNoCase(port);
        }))
        OFile::Delete(port);
    if (!PrinterIdentity::Forget(name))
        Fail("removed " + name + " from the spooler, but its settings could not be cleared away now: they stay " +
             "under its name until a printer's settings are next matched, which moves them to the printer renamed " +
             "from it whose they are, or deletes them");
    // The module and its archive stay beside the library, where other printers or a later add-printer find them.
    const OStringArray sharing = PrintersOf(family, name);
    const OString files = "the module " + family + ".dll and its archive stay beside the library";
    PrintError((sharing.IsEmpty() ? "removed " + name + "; " + files + ", used by no printer now"
                                  : "removed " + name + "; " + files + " for " + sharing.Join(", "))
                   .View());
}
