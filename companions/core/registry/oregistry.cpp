#include "core/registry/oregistry.h"

#include <sddl.h>

#include <ranges>

#include "core/registry/registry_path.h"
#include "core/registry/registry_read_scope.h"
#include "core/registry/value_baseline.h"

namespace {

constexpr DWORD kMaxNameLength = 16383;

// The kernel's full name of the key that the handle stands for.
std::optional<std::wstring> KeyName(HKEY key) {
    using QueryKeyFunction = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto queryKey = GetProcedure<QueryKeyFunction>(GetModuleHandleW(L"ntdll.dll"), "NtQueryKey");
    constexpr int kKeyNameInformation = 3;
    constexpr LONG kBufferOverflow = static_cast<LONG>(0x80000005), kBufferTooSmall = static_cast<LONG>(0xC0000023);
    // The name's length in bytes, then the name.
    std::vector<ULONG> buffer(128);
    for (;;) {
        ULONG size = 0;
        const auto bytes = static_cast<ULONG>(buffer.size() * sizeof(ULONG));
        const LONG status = queryKey ? queryKey(key, kKeyNameInformation, buffer.data(), bytes, &size) : -1;
        if (status >= 0 && buffer[0] <= bytes - sizeof(ULONG))
            return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + 1), buffer[0] / sizeof(wchar_t));
        if ((status != kBufferOverflow && status != kBufferTooSmall) || size <= bytes)
            return std::nullopt;
        buffer.resize(size / sizeof(ULONG) + 1);
    }
}

// Whether `opened`, the key `name` in `parent` opened as it is, is a registry link. A value can't tell: whoever may
// write a plain key may give it the value that a link holds. The key that an ordinary open of the same name reaches
// is another one for a link, and none for a link to nowhere or to a key that this user may not read.
bool IsLink(HKEY parent, const wchar_t* name, HKEY opened) {
    UniqueKey followed;
    if (RegOpenKeyExW(parent, name, 0, KEY_QUERY_VALUE, followed.put()) != ERROR_SUCCESS)
        return true;
    const auto own = KeyName(opened), reached = KeyName(followed.get());
    return !own || !reached || *own != *reached;
}

void LogLink(const OString& what) {
    OEventLog::NewOEventLog("Corvane Driver Core V3")->LogErrorEvent("ORegistry: " + what);
}

// The key `names` below the hive, reached by one ordinary open and taken only when the kernel names it as the first
// key, opened as it is, followed by the other names. An ordinary open follows every link on the way and one at the
// end, and a link leads to a key of another name or to none, so a key so named was reached through no link. Registry
// names compare without case. Null when the key is missing, or the open reached another key or none; the open name by
// name then decides.
UniqueKey OpenWhole(HKEY hive, const std::vector<std::wstring>& names, REGSAM access) {
    std::optional<std::wstring> expected;
    {
        // The first key's own name, a link's too, begins with the hive's.
        UniqueKey first;
        if (RegOpenKeyExW(hive, names.front().c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, first.put()) !=
                ERROR_SUCCESS ||
            !(expected = KeyName(first.get())))
            return {};
    }
    std::wstring path = names.front();
    for (size_t i = 1; i < names.size(); ++i) {
        path += L'\\' + names[i];
        *expected += L'\\' + names[i];
    }
    UniqueKey key;
    if (RegOpenKeyExW(hive, path.c_str(), 0, access | KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return {};
    const std::optional<std::wstring> reached = KeyName(key.get());
    if (!reached || CompareStringOrdinal(reached->c_str(), static_cast<int>(reached->size()), expected->c_str(),
                                         static_cast<int>(expected->size()), TRUE) != CSTR_EQUAL)
        return {};
    return key;
}

// Opens or makes a key through no link: whoever may write a key could otherwise make a name below it a link to a key
// that only administrators or the system may change, which every change would then reach. A key that is there is
// taken in one open when the kernel's name of it shows that no link was on the way; otherwise the key is opened or
// made one name at a time, each as it is, and a link on the way is opened as the link, logged, and opens nothing;
// `link` says that it was one.
UniqueKey OpenUnlinked(HKEY hive, const OString& path, REGSAM access, bool create, bool* link = nullptr) {
    if (link)
        *link = false;
    UniqueKey key;
    if (!hive)
        return key;
    std::vector<std::wstring> names;
    for (const auto part : std::views::split(path.View(), L'\\')) {
        if (!part.empty())
            names.emplace_back(part.begin(), part.end());
    }
    if (names.empty()) {
        RegOpenKeyExW(hive, L"", 0, access, key.put());
        return key;
    }
    if ((key = OpenWhole(hive, names, access)))
        return key;
    for (size_t i = 0; i < names.size(); ++i) {
        const HKEY parent = key ? key.get() : hive;
        const REGSAM wanted = (i + 1 == names.size() ? access : 0) | KEY_QUERY_VALUE;
        UniqueKey next;
        LSTATUS status = RegOpenKeyExW(parent, names[i].c_str(), REG_OPTION_OPEN_LINK, wanted, next.put());
        if (status == ERROR_FILE_NOT_FOUND && create) {
            // The parent was opened only to look in; making a key in it asks for that right.
            UniqueKey maker;
            if (parent == hive ||
                RegOpenKeyExW(parent, L"", REG_OPTION_OPEN_LINK, KEY_CREATE_SUB_KEY, maker.put()) == ERROR_SUCCESS)
                status = RegCreateKeyExW(maker ? maker.get() : hive, names[i].c_str(), 0, nullptr, REG_OPTION_OPEN_LINK,
                                         wanted, nullptr, next.put(), nullptr);
        }
        if (status != ERROR_SUCCESS)
            return {};
        if (IsLink(parent, names[i].c_str(), next.get())) {
            LogLink("Refused to go through the registry link on the way to " + path);
            if (link)
                *link = true;
            return {};
        }
        key = std::move(next);
    }
    return key;
}

bool IsLinkAt(HKEY hive, const OString& path) {
    bool link = false;
    OpenUnlinked(hive, path, KEY_QUERY_VALUE, false, &link);
    return link;
}

UniqueKey Open(HKEY hive, const OString& path, REGSAM access) {
    return OpenUnlinked(hive, path, access, false);
}

// Another process may have made or remade the key while the thread's read scope kept it, so whenever it is opened to
// be changed the scope drops what it keeps of it and of the keys below it, and the misses above it.
UniqueKey Create(HKEY hive, const OString& path, REGSAM access) {
    UniqueKey key = OpenUnlinked(hive, path, access, true);
    RegistryReadScope::KeyChanged(hive, path);
    return key;
}

constexpr REGSAM kTreeDeletion = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;

// Deletes the key that the handle stands for. RegDeleteKeyW would open the name again, and through a link.
bool DeleteOpenKey(HKEY key) {
    using DeleteKeyFunction = LONG(NTAPI*)(HANDLE);
    static const auto deleteKey = GetProcedure<DeleteKeyFunction>(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey");
    return deleteKey && deleteKey(key) >= 0;
}

// Removes the key and all below it, and a link below it as the link, never what it stands for.
bool DeleteUnlinked(HKEY key) {
    std::vector<std::wstring> children;
    std::vector<wchar_t> name(kMaxNameLength + 1);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.emplace_back(name.data(), length);
    }
    bool deleted = true;
    for (const std::wstring& child : children) {
        UniqueKey below;
        if (RegOpenKeyExW(key, child.c_str(), REG_OPTION_OPEN_LINK, kTreeDeletion, below.put()) != ERROR_SUCCESS) {
            deleted = false;
            continue;
        }
        const bool link = IsLink(key, child.c_str(), below.get());
        if (link)
            LogLink("Removed the registry link " + OString(child.c_str()) + " itself, not what it stands for");
        deleted &= link ? DeleteOpenKey(below.get()) : DeleteUnlinked(below.get());
    }
    return deleted && DeleteOpenKey(key);
}

// As RegDeleteTreeW does, but through no link: a link named or found below goes as the link.
LSTATUS DeleteTree(HKEY hive, const OString& path) {
    bool link = false;
    UniqueKey key = OpenUnlinked(hive, path, kTreeDeletion, false, &link);
    if (link) {
        // The link itself goes, opened as what it is.
        const int last = path.ReverseFind(L'\\');
        const UniqueKey parent = last < 0 ? UniqueKey() : OpenUnlinked(hive, path.Left(last), KEY_QUERY_VALUE, false);
        const HKEY from = last < 0 ? hive : parent.get();
        if (from &&
            RegOpenKeyExW(from, path.Mid(last + 1), REG_OPTION_OPEN_LINK, kTreeDeletion, key.put()) == ERROR_SUCCESS &&
            IsLink(from, path.Mid(last + 1), key.get()))
            return DeleteOpenKey(key.get()) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
        return ERROR_ACCESS_DENIED;
    }
    if (key)
        return DeleteUnlinked(key.get()) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    UniqueKey seen;
    const bool missing = RegOpenKeyExW(hive, path, 0, KEY_QUERY_VALUE, seen.put()) == ERROR_FILE_NOT_FOUND;
    return missing ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
}

// A key opened for reading: kept by the thread's read scope, or else owned here.
class ReadKey {
public:
    ReadKey(HKEY hive, const OString& path, REGSAM access) : hive(hive), path(path), access(access) { Open(); }
    HKEY get() const { return key; }
    explicit operator bool() const { return key != nullptr; }

    // After a read through the key ended in `status`: when another process had deleted the key, perhaps to make it
    // anew, the scope lets it go and the key is opened as it is now. True when the read is worth another try.
    bool Reopened(LSTATUS status) {
        if (status != ERROR_KEY_DELETED || !hive)
            return false;
        RegistryReadScope::KeyChanged(hive, path);
        Open();
        return true;
    }

private:
    void Open() {
        owned.reset();
        key = nullptr;
        if (!hive || RegistryReadScope::Find(hive, path, key))
            return;
        RegOpenKeyExW(hive, path, 0, access, owned.put());
        key = owned.get();
    }

    HKEY hive;
    const OString& path;
    REGSAM access;
    UniqueKey owned;
    HKEY key = nullptr;
};

std::optional<ORegistry::Value> Query(HKEY key, const OString& name, LSTATUS* result = nullptr) {
    // Most settings are never stored, and their keys missing.
    if (!key)
        return std::nullopt;
    constexpr size_t kUsualSize = 256;
    ORegistry::Value value{REG_NONE, ByteVector(kUsualSize)};
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        DWORD size = static_cast<DWORD>(value.bytes.size());
        status = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
        value.bytes.resize(size);
    }
    if (result)
        *result = status;
    return status == ERROR_SUCCESS ? std::optional(std::move(value)) : std::nullopt;
}

// A value of the key as it is now, even when the scope kept the key and another process has made it anew since.
std::optional<ORegistry::Value> QueryFresh(HKEY hive, const OString& path, const OString& name) {
    ReadKey key(hive, path, KEY_QUERY_VALUE);
    LSTATUS status = ERROR_SUCCESS;
    auto value = Query(key.get(), name, &status);
    return key.Reopened(status) ? Query(key.get(), name) : value;
}

OString AllText(const ORegistry::Value& value) {
    return ByteReader(value.bytes).WideText(value.bytes.size() / sizeof(wchar_t));
}

bool IsGone(LSTATUS status) {
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

template <class Enumerate>
bool ListNames(HKEY key, OStringArray& names, Enumerate enumerate, LSTATUS* result = nullptr) {
    names.RemoveAll();
    std::vector<wchar_t> name(kMaxNameLength + 1);
    for (DWORD index = 0; key; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LSTATUS status = enumerate(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            if (result)
                *result = status;
            break;
        }
        names.Add(OString(name.data(), static_cast<int>(length)));
    }
    names.Sort();
    return key != nullptr;
}

// As ListNames, through the key as it is now.
template <class Enumerate>
bool ListFresh(HKEY hive, const OString& path, OStringArray& names, Enumerate enumerate) {
    ReadKey key(hive, path, KEY_READ);
    LSTATUS status = ERROR_SUCCESS;
    const bool listed = ListNames(key.get(), names, enumerate, &status);
    return key.Reopened(status) ? ListNames(key.get(), names, enumerate) : listed;
}

}  // namespace

UniqueKey ORegistry::OpenBelow(HKEY parent, const OString& name, REGSAM access) {
    UniqueKey key;
    if (RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, access | KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return {};
    if (IsLink(parent, name, key.get())) {
        LogLink("Left out the registry link " + name);
        return {};
    }
    return key;
}

void ORegistry::ListOpen(HKEY key, OStringArray& names, bool values) {
    if (values)
        ListNames(key, names, RegEnumValueW);
    else
        ListNames(key, names, RegEnumKeyExW);
}

std::optional<ORegistry::Value> ORegistry::QueryOpen(HKEY key, const OString& name) {
    return Query(key, name);
}

UniqueKey ORegistry::OpenKey(const OString& path, REGSAM access) const {
    const Location location = Resolve(path, Naming::Key);
    return Open(location.hive, location.key, access);
}

UniqueKey ORegistry::CreateKey(const OString& path, REGSAM access) const {
    const Location location = Resolve(path, Naming::Key);
    return Create(location.hive, location.key, access);
}

bool ORegistry::IsLinkKey(const OString& path) const {
    const Location location = Resolve(path, Naming::Key);
    return IsLinkAt(location.hive, location.key);
}

bool ORegistry::KeyExists(const OString& path) const {
    const Location location = Resolve(path, Naming::Key);
    return static_cast<bool>(ReadKey(location.hive, location.key, KEY_READ));
}

bool ORegistry::KeyIsMissing(const OString& path) const {
    const Location location = Resolve(path, Naming::Key);
    if (!location.hive)
        return false;
    HKEY kept = nullptr;
    if (RegistryReadScope::Find(location.hive, location.key, kept))
        return !kept;
    UniqueKey key;
    return RegOpenKeyExW(location.hive, location.key, 0, KEY_QUERY_VALUE, key.put()) == ERROR_FILE_NOT_FOUND;
}

namespace {

// As ORegistry::ResolvedName names the key.
std::wstring BaselineName(HKEY hive, const OString& key, const OString& value) {
    std::wstring name = std::to_wstring(reinterpret_cast<uintptr_t>(hive)) + L"\\" + std::wstring(key.View());
    CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return ValueBaseline::NameOf(std::move(name), value);
}

// Each as its setter stores it.
ORegistry::Value TextValue(const OString& text) {
    return {REG_SZ, ByteWriter().WideText(text).U16(0).Take()};
}

ORegistry::Value NumberValue(DWORD number) {
    return {REG_DWORD, ByteWriter().U32(number).Take()};
}

ORegistry::Value TextsValue(const OStringArray& strings) {
    ByteWriter writer;
    for (const OString& text : strings)
        writer.WideText(text).U16(0);
    return {REG_MULTI_SZ, writer.U16(0).Take()};
}

}  // namespace

std::optional<ORegistry::Value> ORegistry::Read(const OString& path) const {
    const Location location = Resolve(path, Naming::Value);
    return QueryFresh(location.hive, location.key, location.value);
}

void ORegistry::Noticed(const OString& path, const std::optional<Value>& stored,
                        const std::optional<Value>& made) const {
    if (!KeptInBaseline(path))
        return;
    const Location location = Resolve(path, Naming::Value);
    ValueBaseline::Noticed(BaselineName(location.hive, location.key, location.value), stored, made);
}

bool ORegistry::KeptInBaseline(const OString& path) const {
    // The printer's settings, by the root that a path names, or the current key's for a path without one. The
    // emulated printer's memory and the odometer ("LOCAL:") are the printer's doing, and no writer's.
    constexpr std::wstring_view kRoots[] = {L"DATA",         L"Settings", L"Stock",   L"PAPERSIZES",
                                            L"Presets",      L"SECURITY", L"NETWORK", L"ADMIN",
                                            L"UserSettings", L"Display",  L"Global",  L"Debug"};
    if (!ValueBaseline::Active())
        return false;
    const auto rootOf = [](std::wstring_view text) -> std::optional<std::wstring_view> {
        const size_t colon = text.find(L':');
        if (colon == std::wstring_view::npos || text.substr(0, colon).find(L'/') != std::wstring_view::npos)
            return std::nullopt;
        return text.substr(0, colon);
    };
    const std::optional<std::wstring_view> root = rootOf(path.View()) ? rootOf(path.View()) : rootOf(currentKey.View());
    return root && std::ranges::any_of(kRoots, [&](std::wstring_view known) {
               return CompareStringOrdinal(known.data(), static_cast<int>(known.size()), root->data(),
                                           static_cast<int>(root->size()), TRUE) == CSTR_EQUAL;
           });
}

// A key that holds a root, as "DATA:" holds "SECURITY:", is changed with it by a delete or a new access list.
std::optional<ORegistry::SharedRoot> ORegistry::GuardedRoot(const OString& path) const {
    const auto touches = [&](const char* root) { return IsBelow(path, root) || IsBelow(root, path); };
    if (touches("SECURITY:"))
        return SharedRoot::kSecurity;
    if (touches("DATA:") || touches("SECRETS:") || touches("NETWORK:"))
        return SharedRoot::kSettings;
    return std::nullopt;
}

bool ORegistry::MayChange(const OString& path) const {
    const bool neverGuarded = !writeGuard.owner_before(std::weak_ptr<const WriteGuard>()) &&
                              !std::weak_ptr<const WriteGuard>().owner_before(writeGuard);
    const std::optional<SharedRoot> root = neverGuarded ? std::nullopt : GuardedRoot(path);
    if (!root)
        return true;
    // A view whose guard has gone changes nothing that it guarded: nobody is left to decide.
    const std::shared_ptr<const WriteGuard> guard = writeGuard.lock();
    if (!guard) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return (*guard)(*root);
}

bool ORegistry::Write(const OString& path, const Value& value) const {
    if (!MayChange(path))
        return false;
    const Location location = Resolve(path, Naming::Value);
    const UniqueKey key = Create(location.hive, location.key, KEY_SET_VALUE);
    const bool written = key && RegSetValueExW(key.get(), location.value, 0, value.type, value.bytes.data(),
                                               static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    RegistryReadScope::ValuesChanged();
    if (written && KeptInBaseline(path))
        ValueBaseline::Wrote(BaselineName(location.hive, location.key, location.value), value);
    return written;
}

bool ORegistry::Store(const OString& path, const Value& value) const {
    if (!KeptInBaseline(path))
        return Write(path, value);
    if (!MayChange(path))
        return false;
    const Location location = Resolve(path, Naming::Value);
    return ValueBaseline::Store(
        path, BaselineName(location.hive, location.key, location.value), value,
        [location] { return QueryFresh(location.hive, location.key, location.value); },
        [view = *this, path, value] { return view.Write(path, value); });
}

OString ORegistry::GetString(const OString& path, const OString& fallback) const {
    auto value = Read(path);
    if (!value) {
        const Location key = Resolve(path, Naming::Key);
        value = QueryFresh(key.hive, key.key, "");
    }
    const OString text =
        !value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ) ? fallback : OString(AllText(*value).c_str());
    // What the reader makes of a missing value is its default, which its save then writes unchanged.
    Noticed(path, value, TextValue(text));
    return text;
}

DWORD ORegistry::GetDWORD(const OString& path, DWORD fallback) const {
    const auto value = Read(path);
    const bool isNumber = value && value->type == REG_DWORD && value->bytes.size() == sizeof(DWORD);
    const DWORD number = isNumber ? ByteReader(value->bytes).U32() : fallback;
    Noticed(path, value, NumberValue(number));
    return number;
}

bool ORegistry::GetMultiString(const OString& path, OStringArray& strings) const {
    strings.RemoveAll();
    const auto value = Read(path);
    Noticed(path, value, value && value->type == REG_MULTI_SZ ? value : TextsValue({}));
    if (!value || value->type != REG_MULTI_SZ)
        return false;
    // Going by the size, not by the first empty string, keeps empty strings in the list.
    const OString terminator(L"", 1);
    OString text = AllText(*value);
    if (text == terminator || text.EndsWith(terminator + terminator))
        text.Truncate(text.GetLength() - 1);
    strings.Split(text, terminator);
    if (text.EndsWith(terminator))
        strings.RemoveAt(strings.GetSize() - 1);
    return true;
}

std::optional<ByteVector> ORegistry::GetBinary(const OString& path) const {
    auto value = Read(path);
    Noticed(path, value, value);
    return value && value->type == REG_BINARY ? std::optional(std::move(value->bytes)) : std::nullopt;
}

size_t ORegistry::GetBinary(const OString& path, void* buffer, size_t size) const {
    const ByteVector bytes = GetBinary(path).value_or(ByteVector());
    const size_t count = std::min(size, bytes.size());
    std::copy_n(bytes.begin(), count, static_cast<uint8_t*>(buffer));
    return count;
}

bool ORegistry::SetString(const OString& path, const OString& text) const {
    return Store(path, TextValue(text));
}

bool ORegistry::SetDWORD(const OString& path, DWORD value) const {
    return Store(path, NumberValue(value));
}

bool ORegistry::SetMultiString(const OString& path, const OStringArray& strings) const {
    return Store(path, TextsValue(strings));
}

bool ORegistry::Delete(const OString& path, bool keyOnly) const {
    if (!MayChange(path))
        return false;
    const Location location = Resolve(path, Naming::Value);
    bool valueGone = true;
    // Another process may have deleted and made the key again since the scope opened it.
    RegistryReadScope::KeyChanged(location.hive, location.key);
    if (!keyOnly && ValueExists(path)) {
        const auto deleteValue = [location] {
            const UniqueKey key = Open(location.hive, location.key, KEY_SET_VALUE);
            const bool gone = key && IsGone(RegDeleteValueW(key.get(), location.value));
            RegistryReadScope::KeyChanged(location.hive, location.key);
            return gone;
        };
        valueGone =
            KeptInBaseline(path)
                ? ValueBaseline::Store(
                      path, BaselineName(location.hive, location.key, location.value), std::nullopt,
                      [location] { return QueryFresh(location.hive, location.key, location.value); }, deleteValue)
                : deleteValue();
    }
    return DeleteKey(path) && valueGone;
}

bool ORegistry::DeleteValues(const OString& path, const OStringArray& names) const {
    if (names.IsEmpty())
        return true;
    if (!MayChange(path))
        return false;
    const UniqueKey key = OpenKey(path, KEY_SET_VALUE);
    bool deleted = static_cast<bool>(key);
    const Location location = Resolve(path, Naming::Key);
    for (const OString& name : names) {
        deleted = deleted && IsGone(RegDeleteValueW(key.get(), name));
        if (deleted && KeptInBaseline(path))
            ValueBaseline::Wrote(BaselineName(location.hive, location.key, name), std::nullopt);
    }
    RegistryReadScope::ValuesChanged();
    return deleted;
}

bool ORegistry::DeleteKey(const OString& path) const {
    const Location location = Resolve(path, Naming::Key);
    if (!location.hive || location.key.IsEmpty() || !MayChange(path))
        return false;
    // A shadow key's checksum says what the server has. It outlives the contents, so that their deletion travels.
    const OString checksumPath = SubKeyPath(path, kChecksumName);
    RegistryReadScope::KeyChanged(location.hive, location.key);
    const auto checksum = shadow ? Read(checksumPath) : std::nullopt;
    const LSTATUS status = DeleteTree(location.hive, location.key);
    RegistryReadScope::KeyChanged(location.hive, location.key);
    if (IsGone(status) && KeptInBaseline(path))
        ValueBaseline::KeyDeleted(ResolvedName(path));
    return IsGone(status) && (!checksum || Write(checksumPath, *checksum));
}

bool ORegistry::EnumKeys(const OString& path, OStringArray& names) const {
    const Location location = Resolve(path, Naming::Key);
    return ListFresh(location.hive, location.key, names, RegEnumKeyExW);
}

bool ORegistry::EnumValues(const OString& path, OStringArray& names) const {
    const Location location = Resolve(path, Naming::Key);
    return ListFresh(location.hive, location.key, names, RegEnumValueW);
}

bool ORegistry::SetKeySecurity(const OString& path, DWORD access) const {
    return SetPermissions(path, KeySecurityFor(access));
}

OString ORegistry::KeySecurityFor(DWORD access) {
    // Users who may write may also delete, since saving a list replaces its key. They never change the permissions,
    // not even of a key that they made themselves while the tree was open: its owner may only read its list.
    const OString users = (access & kUsersMayWrite)  ? "(A;CI;KRKWSD;;;AU)"
                          : (access & kUsersMayRead) ? "(A;CI;KR;;;AU)"
                                                     : "";
    return "D:P(A;CI;KA;;;SY)(A;CI;KA;;;BA)(A;CI;RC;;;OW)" + users;
}

namespace {

// What an account that AllowWriting names may do.
constexpr const wchar_t* kGrantedRights = L"KRKWSD";

// The allowing entries of an SDDL list, as their accounts in text and what they allow.
std::vector<std::pair<OString, ACCESS_MASK>> AllowedAccounts(const OString& list) {
    std::vector<std::pair<OString, ACCESS_MASK>> accounts;
    UniqueLocal<void> descriptor;
    BOOL present = FALSE, defaulted = FALSE;
    ACL* dacl = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(list, SDDL_REVISION_1, descriptor.put(), nullptr) ||
        !GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted) || !present || !dacl)
        return accounts;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        UniqueLocal<wchar_t> account;
        if (GetAce(dacl, index, reinterpret_cast<void**>(&ace)) && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            ConvertSidToStringSidW(&ace->SidStart, account.put()))
            accounts.emplace_back(account.get(), ace->Mask);
    }
    return accounts;
}

}  // namespace

// The list is made anew from `access`'s, the accounts that earlier calls let write and this one. So a grant lasts
// until the key gets a list of its own again, as an upgrade gives it, and whoever still has the right asks again.
bool ORegistry::AllowWriting(const OString& path, const OString& account, DWORD access, const OString& spared) const {
    const OString grant = OString("(A;CI;") + kGrantedRights + ";;;";
    const auto own = AllowedAccounts("D:" + grant + account + ")");
    const OString current = GetKeySecurity(path);
    if (own.size() != 1 || current.IsEmpty())
        return false;
    const OString permissions = KeySecurityFor(access);
    const auto installed = AllowedAccounts(permissions);
    const auto isIn = [](const auto& accounts, const OString& name) {
        return std::ranges::find(accounts, name, &std::pair<OString, ACCESS_MASK>::first) != accounts.end();
    };
    OString granted = permissions;
    std::vector<std::pair<OString, ACCESS_MASK>> kept;
    for (const auto& entry : AllowedAccounts(current)) {
        if (entry.second == own.front().second && entry.first != own.front().first && !isIn(installed, entry.first) &&
            !isIn(kept, entry.first)) {
            kept.push_back(entry);
            granted += grant + entry.first + ")";
        }
    }
    return SetPermissions(path, granted + grant + account + ")", spared) &&
           (spared.IsEmpty() || SetPermissions(spared, permissions));
}

// Setting a key's list leaves those of the keys below it as they were, so each of them gets it too: otherwise a key
// made while the tree was open would stay open. The `spared` tree is left as it is.
bool ORegistry::SetPermissions(const OString& path, const OString& permissions, const OString& spared) const {
    if (!MayChange(path))
        return false;
    const UniqueKey key = CreateKey(path, WRITE_DAC);
    UniqueLocal<void> descriptor;
    if (!key ||
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(permissions, SDDL_REVISION_1, descriptor.put(),
                                                              nullptr) ||
        RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor.get()) != ERROR_SUCCESS)
        return false;
    OStringArray below;
    EnumKeys(path, below);
    return std::ranges::all_of(below, [&](const OString& name) {
        const OString child = SubKeyPath(path, EscapeName(name));
        // A link below is left as it is, and so is the key that it stands for.
        return (!spared.IsEmpty() && IsBelow(child, spared)) || IsLinkKey(child) ||
               SetPermissions(child, permissions, spared);
    });
}

OString ORegistry::GetKeySecurity(const OString& path) const {
    const UniqueKey key = OpenKey(path, READ_CONTROL);
    DWORD size = 0;
    if (!key || RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, nullptr, &size) != ERROR_INSUFFICIENT_BUFFER)
        return {};
    ByteVector descriptor(size);
    UniqueLocal<wchar_t> text;
    if (RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor.data(), &size) != ERROR_SUCCESS ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                              DACL_SECURITY_INFORMATION, text.put(), nullptr))
        return {};
    return text.get();
}
