#include "core/base/ofile.h"
#include "core/printer/kds.h"
#include "core/printer/printer_handle.h"
#include "core/proxy/driver_dll_proxy.h"
#include "frame/prtui.h"
#include "frame/settings_file.h"
#include "host/commands.h"

#include <algorithm>

namespace {

constexpr std::wstring_view kStandardStream = L"-";

// A file of settings that the standard stream stands for, deleted with this.
class StreamFile {
public:
    StreamFile() {
        wchar_t folder[MAX_PATH], name[MAX_PATH];
        if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"kds", 0, name))
            throw CommandError{L"cannot make a temporary file"};
        path = name;
    }
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;
    ~StreamFile() { OFile::Delete(path); }

    OString path;
};

bool IsSettingsFile(OFile& file) {
    const SettingsFileKind kind = IdentifySettingsFile(file);
    if (kind == SettingsFileKind::Unreadable)
        return false;
    if (kind != SettingsFileKind::Sections)
        return true;
    const OStringArray lines = KDS_ReadLines(file);
    return !lines.IsEmpty() && lines[0].StartsWith("<driver ");
}

uint64_t OpenPrinterContext(DriverDLLProxy& proxy, const std::wstring& name) {
    PrinterHandle printer;
    const uint64_t context = printer.Open(name) ? proxy.DAL_Printer_Open(printer) : 0;
    if (!context)
        throw CommandError{L"cannot open the printer " + name};
    return context;
}

// A security section came in when the file has more of them than refusals name, and the file as a whole was not
// refused: it has no flag of its own.
bool ImportedSecurity(OFile& file, const KdsRefusals& refused) {
    const OStringArray lines = KDS_ReadLines(file);
    const auto sections = std::ranges::count_if(
        lines, [](const OString& line) { return line == "<security>" || line.StartsWith("<security "); });
    const auto refusals = std::ranges::count_if(refused, [](const KdsRefusal& refusal) {
        return refusal.section == "security" || refusal.section.StartsWith("security ");
    });
    return sections > refusals &&
           std::ranges::none_of(refused, [](const KdsRefusal& refusal) { return refusal.section == "the file"; });
}

// "imported 14 stocks, 2 presets, driver settings; refused 1 section"
std::wstring Summary(const KDSettingsResult& result, bool security, const KdsRefusals& refused) {
    OStringArray parts;
    const auto count = [&](int number, const char* one, const char* more) {
        if (number > 0)
            parts.Add(OString::FromNumber(number) + " " + (number == 1 ? one : more));
    };
    count(result.stocks, "stock", "stocks");
    count(result.presets, "preset", "presets");
    count(result.dataFonts, "data font", "data fonts");
    count(result.aliasFonts, "font alias", "font aliases");
    count(result.fontSubstitutions, "font substitution", "font substitutions");
    count(result.downloadedFonts, "downloaded font", "downloaded fonts");
    count(result.optionalFonts, "optional font", "optional fonts");
    for (const auto& [done, what] : {std::pair{result.driverSettings, "driver settings"},
                                     {result.devMode, "the current settings"},
                                     {result.networkSettings, "network settings"},
                                     {security, "security settings"}}) {
        if (done)
            parts.Add(what);
    }
    OString summary = "imported " + (parts.IsEmpty() ? OString("nothing") : parts.Join(", "));
    if (const size_t count = refused.size(); count > 0)
        summary +=
            "; refused " + OString::FromNumber(count) + (count == 1 ? " section or value" : " sections or values");
    return std::wstring(summary.View());
}

}  // namespace

void ExportSettings(const Invocation& invocation) {
    const std::wstring& path = invocation.arguments[0];
    RequireWritable(path);
    DriverDLLProxy proxy;
    const uint64_t context = OpenPrinterContext(proxy, UsePrinter(invocation));

    // Written beside the target and then moved, so that a failure leaves an earlier file alone.
    if (path == kStandardStream) {
        const StreamFile draft;
        proxy.DAL_Settings_Export(context, draft.path, kSettingsAll);
        return PrintBytes(ReadInput(std::wstring(draft.path.View())));
    }
    const OString draft = OString(path) + ".part";
    // A draft that can't be made is a target that can't be written, for the reason the system gives.
    if (OFile made; !made.Open(draft, OFile::kCreateWrite))
        throw CannotWrite(path, GetLastError());
    proxy.DAL_Settings_Export(context, draft, kSettingsAll);
    const std::optional<ByteVector> written = OFile::ReadAll(draft);
    if (!written || written->empty()) {
        OFile::Delete(draft);
        throw CannotWrite(path, ERROR_SUCCESS);
    }
    if (!MoveFileExW(draft, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // What can't be replaced, such as a device, is written as the other commands write their output.
        OFile::Delete(draft);
        WriteOutput(path, AsText(*written));
    }
}

// Each refused section or value gets a line on standard error, then the summary; anything refused makes exit code 1.
void ImportSettings(const Invocation& invocation) {
    std::wstring path = invocation.arguments[0];
    const std::unique_ptr<StreamFile> stream = path == kStandardStream ? std::make_unique<StreamFile>() : nullptr;
    if (stream) {
        if (!OFile::WriteAll(stream->path, AsBytes(ReadInput(path))))
            throw CommandError{L"cannot read the standard input"};
        path = stream->path.View();
    } else {
        ReadInput(path);
    }
    const std::wstring shown = stream ? L"the standard input" : path;
    OFile file;
    if (!file.Open(path, OFile::kRead))
        throw CommandError{L"cannot read " + shown};
    if (!IsSettingsFile(file))
        throw CommandError{shown + L" is not a settings file"};

    const std::wstring printer = UsePrinter(invocation);
    DriverDLLProxy proxy;
    const uint64_t context = OpenPrinterContext(proxy, printer);
    auto* const ui = static_cast<prtui*>(proxy.GetUIObject(context));
    if (!ui->Permits(UserRight::kSharedSettings))
        throw CommandError{L"only a user with the rights may change the settings of " + printer};
    KDSettingsResult result;
    KdsRefusals refused;
    ui->Settings_Import(path.c_str(), kSettingsAll, &result, &refused);
    proxy.DAL_Settings_Save(context);
    for (const KdsRefusal& refusal : refused)
        PrintError((L"corvane: refused " + refusal.section + ": " + refusal.reason).View());
    const std::wstring summary = Summary(result, ImportedSecurity(file, refused), refused);
    if (!refused.empty())
        throw CommandError{summary};
    PrintError(summary);
}
