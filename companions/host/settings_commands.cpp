#include "core/base/ofile.h"
#include "core/printer/kds.h"
#include "core/printer/printer_handle.h"
#include "core/proxy/driver_dll_proxy.h"
#include "frame/prtui.h"
#include "frame/settings_file.h"
#include "host/commands.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::wstring_view kStandardStream = L"-";
static_assert(kSettingsFileBound.largest == kLargestSettingsFile);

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

// "imported 14 stocks, 2 presets, driver settings; refused the network settings, 2 values of the driver settings", from
// what the import itself says it took and refused, group by group.
std::wstring Summary(const SettingsImport& imported) {
    const KDSettingsResult& result = imported.result;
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
                                     {imported.securitySettings, "security settings"}}) {
        if (done)
            parts.Add(what);
    }
    // Security settings that this user may not change but that the file gives as they are stored were let through.
    const char* const asStored = "the security settings are as the file gives them already";
    OString summary = parts.IsEmpty() && imported.securityAsStored ? OString("imported nothing new: ") + asStored
                      : parts.IsEmpty()                            ? OString("imported nothing")
                                                                   : "imported " + parts.Join(", ");
    if (!parts.IsEmpty() && imported.securityAsStored)
        summary += OString("; ") + asStored;
    // Each group once, in the order of its first refusal, with the number of its refusals. A file may hold hundreds of
    // thousands of refused stocks, each a group of its own, so the groups are found by their names' hash.
    std::vector<std::pair<OString, int>> groups;
    std::unordered_map<std::wstring_view, size_t> indexOf;
    for (const KdsRefusal& refusal : imported.refused) {
        const auto [at, added] = indexOf.try_emplace(refusal.section.View(), groups.size());
        if (added)
            groups.emplace_back(refusal.section, 1);
        else
            ++groups[at->second].second;
    }
    OStringArray refused;
    for (const auto& [section, times] : groups)
        refused.Add(times == 1 ? section : section + " (" + OString::FromNumber(times) + " refusals)");
    if (!refused.IsEmpty())
        summary += "; refused " + refused.Join(", ");
    return std::wstring(summary.View());
}

}  // namespace

void ExportSettings(const Invocation& invocation) {
    const std::wstring& path = invocation.arguments[0];
    RequireWritable(path);
    const std::wstring printer = UsePrinter(invocation);
    DriverDLLProxy proxy;
    const uint64_t context = OpenPrinterContext(proxy, printer);
    auto* const ui = static_cast<prtui*>(proxy.GetUIObject(context));
    const auto exportTo = [&](const OString& file) {
        if (const auto exported = ui->ExportSettingsFile(file, kSettingsAll); exported && exported->tooLarge)
            throw CommandError{L"cannot export the settings of " + printer + L": they are larger than the " +
                               kSettingsFileBound.shown + L" that " + kSettingsFileBound.what +
                               L" may hold, which no import would read"};
    };

    // Written beside the target and then moved, so that a failure leaves an earlier file alone.
    if (path == kStandardStream) {
        const StreamFile draft;
        exportTo(draft.path);
        return PrintBytes(ReadInput(std::wstring(draft.path.View()), kSettingsFileBound));
    }
    const OString draft = OString(path) + ".part";
    // A draft that can't be made is a target that can't be written, for the reason the system gives.
    if (OFile made; !made.Open(draft, OFile::kCreateWrite))
        throw CannotWrite(path, GetLastError());
    exportTo(draft);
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

// Each refused section or value gets a line on standard error, then the summary; anything refused, or nothing
// imported that was not as stored already, makes exit code 1.
void ImportSettings(const Invocation& invocation) {
    std::wstring path = invocation.arguments[0];
    const std::unique_ptr<StreamFile> stream = path == kStandardStream ? std::make_unique<StreamFile>() : nullptr;
    if (stream) {
        const std::string input = ReadInput(path, kSettingsFileBound);
        if (!OFile::WriteAll(stream->path, AsBytes(input)))
            throw CommandError{L"cannot read the standard input"};
        path = stream->path.View();
    } else {
        // Told before a byte of it is read, as the import would.
        ReadInput(path, kSettingsFileBound);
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
        throw CommandError{L"only a user with the rights may change the settings of " + printer + L"; " +
                           std::wstring(OString(kAdministratorsMay).View())};
    const SettingsImport imported = ui->ImportSettings(path.c_str(), kSettingsAll);
    proxy.DAL_Settings_Save(context);
    for (const KdsRefusal& refusal : imported.refused)
        PrintError((L"corvane: refused " + refusal.section + ": " + refusal.reason).View());
    // What another writer changed while the import ran, and the file changes too, keeps the other's.
    const KdsConflicts conflicts = ui->GetSaveConflicts();
    for (const KdsConflict& conflict : conflicts)
        PrintError((L"corvane: kept " + conflict.item +
                    L" as another program changed it while the import ran; the file's was not stored")
                       .View());
    const std::wstring summary = Summary(imported);
    // A file that brought nothing in did not do what its user meant, whether or not it held anything refused.
    if (!imported.refused.empty() || !conflicts.empty() ||
        (imported.result == KDSettingsResult() && !imported.securitySettings && !imported.securityAsStored))
        throw CommandError{summary};
    PrintError(summary);
}
