/*
 * Picks the language of the print-ticket strings from a printer's setting or the user's locale,
 * extracts the matching module from an archive to a temporary file, loads it as data and reads
 * strings from it. The module lives in the one object named shared; a manager holds just a printer
 * name and whether it counts as a user. The public methods that touch shared take its lock, which
 * isn't recursive, so SetIsUser and the private LoadFromArchive expect it to be held already.
 * Until a load has succeeded, LoadResourceString returns an empty string.
 */
#include "printticket/values/print_ticket_resource_manager.h"

#include "core/base/file_utility.h"
#include "core/base/locale_utility.h"
#include "core/base/ofile.h"
#include "core/base/process_utility.h"
#include "core/base/resource_file.h"
#include "core/registry/printer_registry.h"

#include <shlwapi.h>

#include <mutex>
#include <optional>

namespace Corvane::PrintTicketLib {
namespace {

constexpr wchar_t kArchiveName[] = L"Corvane_PrintTicketResources.ddz";
constexpr wchar_t kUnpackedModuleName[] = L"PrintTicketXmlSupport.dll";
constexpr wchar_t kFallbackModuleName[] = L"Corvane_PrintTicket.dll";
constexpr char kEnglish[] = "enu";
constexpr size_t kLanguageCodeLength = 3;

struct Language {
    const char* code;
    UINT codePage;
};

// The code page is the one that Windows must have installed before LanguageExists accepts the
// language. A code that isn't listed here skips that test and depends on the archive alone.
constexpr Language kLanguages[] = {{"enu", 1252}, {"fra", 1252}, {"deu", 1252}, {"ita", 1252}, {"esp", 1252},
                                   {"ptb", 1252}, {"chs", 936},  {"cht", 950},  {"fin", 1252}, {"dan", 1252},
                                   {"sve", 1252}, {"nor", 1252}, {"nld", 1252}, {"ptg", 1252}, {"csy", 1250},
                                   {"jpn", 932},  {"plk", 1250}, {"kor", 949},  {"tha", 874},  {"hun", 1250},
                                   {"ell", 1253}, {"trk", 1254}, {"rus", 1251}};

// Never the current directory: that is the application's, and anyone may have put a file there.
OString BesideLibrary(const OString& name) {
    if (!PathIsRelativeW(name.c_str()))
        return name;
    // Its address lies inside this library, which lets Windows find the library's handle whatever
    // its file is called. The reference count is left alone, so the handle must not be freed.
    static const char addressInThisLibrary = 0;
    HMODULE library = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&addressInThisLibrary), &library);
    return FileUtility::JoinPath(FileUtility::PathPart(ProcessUtility::GetModuleName(library)), name);
}

OResourceFile OpenArchive() {
    return OResourceFile(BesideLibrary(kArchiveName));
}

// An archive that doesn't end with its directory's end record counts as empty.
bool Holds(const OResourceFile& archive, const XmlString& member) {
    return !archive.HasComment() && archive.Find(member.View());
}

// The archive's member that a module was extracted from, which an upgrade of the archive or another language changes.
struct Member {
    OString name;
    uint32_t checksum = 0;
    size_t size = 0;
    bool operator==(const Member&) const = default;
};

std::optional<Member> FindMember(const XmlString& name) {
    const OResourceFile archive = OpenArchive();
    // This points into the archive object, so the details are copied into a Member before the
    // archive goes out of scope.
    const OResource* const found = Holds(archive, name) ? archive.Find(name.View()) : nullptr;
    return found ? std::optional(Member{found->GetName(), found->GetChecksum(), found->GetSize()}) : std::nullopt;
}

// The process's one module. One that came from the archive is checked, each time that a user loads it, against the
// member that it came from, as the archive holds it now: an upgrade is caught, while users of other languages share
// the module that the first one loaded. One loaded from a file stays until it is replaced.
class SharedModule {
public:
    ~SharedModule() { Unload(); }

    HMODULE Get() const { return _resourceHandle.get(); }

    // Only a file that we extracted ourselves is ever deleted.
    void Load(const XmlString& path, bool isExtracted) {
        Unload();
        if (isExtracted)
            extractedFile = path.View();
        // If the fallback can't be loaded either, the handle stays null and the next LoadResources
        // tries again. An extracted file that failed to load is still remembered, and Unload
        // deletes it.
        if (path.IsEmpty() || !TryToLoad(path.View()))
            TryToLoad(kFallbackModuleName);
    }

    void LoadFromArchive(const XmlString& path, const XmlString& name, std::optional<Member> member) {
        // Load comes first because its Unload clears the fields set below. With nothing extracted,
        // the module beside the library is used and extractedFrom stays empty. IsCurrent then
        // holds only while the archive lacks the member; once it is there, the next LoadResources
        // tries to extract it.
        Load(path.IsEmpty() ? kUnpackedModuleName : path, !path.IsEmpty());
        fromArchive = true;
        memberName = name;
        extractedFrom = path.IsEmpty() ? std::nullopt : std::move(member);
    }

    bool IsCurrent() const { return !fromArchive || FindMember(memberName) == extractedFrom; }

    void Unload() {
        // The module goes before its file, since Windows won't delete a file that is still mapped.
        _resourceHandle.reset();
        fromArchive = false;
        extractedFrom.reset();
        if (!extractedFile.IsEmpty())
            OFile::Delete(std::exchange(extractedFile, OString()));
    }

    std::mutex lock;
    int users = 0;

private:
    bool TryToLoad(const OString& path) {
        // Loaded as data, the module runs no code and needn't match the bitness of the process,
        // yet LoadStringW can still read it.
        constexpr DWORD kAsData = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
        _resourceHandle.reset(LoadLibraryExW(BesideLibrary(path).c_str(), nullptr, kAsData));
        return Get() != nullptr;
    }

    UniqueModule _resourceHandle;
    OString extractedFile;
    bool fromArchive = false;
    XmlString memberName;
    std::optional<Member> extractedFrom;
};

SharedModule shared;

}  // namespace

PrintTicketResourceManager& PrintTicketResourceManager::operator=(const PrintTicketResourceManager& other) {
    // isUser is left as it is: copying it would change this manager's state without changing
    // shared.users, and the count would no longer match.
    printerName = other.printerName;
    return *this;
}

PrintTicketResourceManager::~PrintTicketResourceManager() {
    const std::lock_guard guard(shared.lock);
    // Only the count drops here. The module stays loaded for later managers until FreeResources
    // finds no users or the library's static objects are destroyed.
    SetIsUser(false);
}

void PrintTicketResourceManager::SetIsUser(bool uses) {
    // Adds 1, 0 or -1, so a manager that loads several times counts once and one that frees twice
    // is subtracted once.
    shared.users += uses - std::exchange(isUser, uses);
}

bool PrintTicketResourceManager::AreResourcesLoaded() {
    const std::lock_guard guard(shared.lock);
    return shared.Get() != nullptr;
}

void PrintTicketResourceManager::LoadResources() {
    const std::lock_guard guard(shared.lock);
    SetIsUser(true);
    if (!shared.Get() || !shared.IsCurrent())
        LoadFromArchive();
}

void PrintTicketResourceManager::ReloadResources() {
    const std::lock_guard guard(shared.lock);
    SetIsUser(true);
    LoadFromArchive();
}

void PrintTicketResourceManager::LoadFromArchive() {
    // Found before it is extracted, so that a member replaced meanwhile is extracted again by the next user.
    const XmlString wanted = GetResourceMemberName();
    std::optional<Member> member = FindMember(wanted);
    shared.LoadFromArchive(ExtractResourceDll(wanted), wanted, std::move(member));
}

void PrintTicketResourceManager::LoadResourcesFromFile(const XmlString& path) {
    const std::lock_guard guard(shared.lock);
    SetIsUser(true);
    // The file is the caller's, so it is not marked for deletion. Later calls of LoadResources
    // keep this module, because IsCurrent is true for one that didn't come from the archive.
    shared.Load(path, false);
}

void PrintTicketResourceManager::FreeResources() {
    const std::lock_guard guard(shared.lock);
    SetIsUser(false);
    if (shared.users == 0)
        shared.Unload();
}

XmlString PrintTicketResourceManager::LoadResourceString(int id) {
    const std::lock_guard guard(shared.lock);
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the text inside the module instead
    // of copying it. That text need not end in a null, hence the explicit length, and it vanishes
    // with the module, hence the lock until the result is built.
    const int length = shared.Get() ? LoadStringW(shared.Get(), id, reinterpret_cast<wchar_t*>(&text), 0) : 0;
    return length > 0 ? XmlString(std::wstring_view(text, length)) : XmlString();
}

const char* PrintTicketResourceManager::LocaleUtility_GetSupportedLanguage(const char* abbreviation) {
    return LocaleUtility::GetSupportedLanguage(abbreviation);
}

XmlString PrintTicketResourceManager::GenerateResourceName(const XmlString& base, const XmlString& language) {
    // For example, "printticket" and "DEU" give "printticket-r[deu].dll".
    XmlString name = base + L"-r[" + language + L"].dll";
    name.ToLower();
    return name;
}

bool PrintTicketResourceManager::LanguageExists(const char* code) {
    // English is accepted without a look at the archive, as it is what GetResourceMemberName falls
    // back on.
    if (_stricmp(code, kEnglish) == 0)
        return true;
    for (const Language& language : kLanguages) {
        if (_stricmp(code, language.code) == 0 && !IsValidCodePage(language.codePage))
            return false;
    }
    // The test is for the "base" member, not the "printticket" one that will be extracted. If only
    // the latter is absent, ExtractResourceDll returns an empty path and the module beside the
    // library is tried.
    return Holds(OpenArchive(), GenerateResourceName(L"base", code));
}

XmlString PrintTicketResourceManager::GetResourceDllBaseName() const {
    return ExtractResourceDll(GetResourceMemberName());
}

XmlString PrintTicketResourceManager::GetResourceMemberName() const {
    char system[kLanguageCodeLength + 1] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, system, sizeof system);

    std::string language;
    if (!printerName.IsEmpty())
        language = PrinterRegistry(printerName.View()).GetString("UserSettings:Language").ToUTF8();
    // A setting is cut to three letters, so "deutsch" becomes "deu". Without a printer or a
    // setting, the abbreviation of the user's locale is taken as it is; "sys" first maps it to a
    // supported language.
    language = language.empty() ? system : language.substr(0, kLanguageCodeLength);
    if (language == "sys")
        language = LocaleUtility_GetSupportedLanguage(system);
    return GenerateResourceName(L"printticket", LanguageExists(language.c_str()) ? language : kEnglish);
}

XmlString PrintTicketResourceManager::ExtractResourceDll(const XmlString& member) {
    const OResourceFile archive = OpenArchive();
    const OString path = Holds(archive, member) ? OFile::TempName(L"ptx") : OString();
    if (path.IsEmpty())
        return XmlString();
    if (archive.ExtractFile(member.View(), path, OResourceFile::kTemporary))
        return path.View();
    // Removes whatever a failed extraction left behind, since no path is returned by which a
    // caller could delete it.
    OFile::Delete(path);
    return XmlString();
}

}  // namespace Corvane::PrintTicketLib
