#include "core/registry/oregistry.h"

#include <sddl.h>

#include "core/registry/registry_path.h"
#include "core/registry/registry_read_scope.h"

namespace {

constexpr DWORD kMaxNameLength = 16383;

UniqueKey Open(HKEY hive, const OString& path, REGSAM access) {
    UniqueKey key;
    if (hive)
        RegOpenKeyExW(hive, path, 0, access, key.put());
    return key;
}

// Another process may have made or remade the key while the thread's read scope kept it, so whenever it is opened to
// be changed the scope drops what it keeps of it and of the keys below it, and the misses above it.
UniqueKey Create(HKEY hive, const OString& path, REGSAM access) {
    UniqueKey key;
    if (hive)
        RegCreateKeyExW(hive, path, 0, nullptr, 0, access, nullptr, key.put(), nullptr);
    RegistryReadScope::KeyChanged(hive, path);
    return key;
}

// A key opened for reading: kept by the thread's read scope, or else owned here.
class ReadKey {
public:
    ReadKey(HKEY hive, const OString& path, REGSAM access) {
        if (!hive || RegistryReadScope::Find(hive, path, key))
            return;
        RegOpenKeyExW(hive, path, 0, access, owned.put());
        key = owned.get();
    }
    HKEY get() const { return key; }
    explicit operator bool() const { return key != nullptr; }

private:
    UniqueKey owned;
    HKEY key = nullptr;
};

std::optional<ORegistry::Value> Query(const ReadKey& key, const OString& name) {
    // Most settings are never stored, and their keys missing.
    if (!key)
        return std::nullopt;
    constexpr size_t kUsualSize = 256;
    ORegistry::Value value{REG_NONE, ByteVector(kUsualSize)};
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        DWORD size = static_cast<DWORD>(value.bytes.size());
        status = RegQueryValueExW(key.get(), name, nullptr, &value.type, value.bytes.data(), &size);
        value.bytes.resize(size);
    }
    return status == ERROR_SUCCESS ? std::optional(std::move(value)) : std::nullopt;
}

OString AllText(const ORegistry::Value& value) {
    return ByteReader(value.bytes).WideText(value.bytes.size() / sizeof(wchar_t));
}

bool IsGone(LSTATUS status) {
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

template <class Enumerate>
bool ListNames(const ReadKey& key, OStringArray& names, Enumerate enumerate) {
    names.RemoveAll();
    std::vector<wchar_t> name(kMaxNameLength + 1);
    for (DWORD index = 0; key; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (enumerate(key.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.Add(OString(name.data(), static_cast<int>(length)));
    }
    names.Sort();
    return static_cast<bool>(key);
}

}  // namespace

UniqueKey ORegistry::OpenKey(const OString& path, REGSAM access) const {
    const Location location = Resolve(path, Naming::Key);
    return Open(location.hive, location.key, access);
}

UniqueKey ORegistry::CreateKey(const OString& path, REGSAM access) const {
    const Location location = Resolve(path, Naming::Key);
    return Create(location.hive, location.key, access);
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

std::optional<ORegistry::Value> ORegistry::Read(const OString& path) const {
    const Location location = Resolve(path, Naming::Value);
    return Query(ReadKey(location.hive, location.key, KEY_QUERY_VALUE), location.value);
}

// A key that holds a root, as "DATA:" holds "SECURITY:", is changed with it by a delete or a new access list.
bool ORegistry::MayChange(const OString& path) const {
    const std::shared_ptr<const WriteGuard> guard = writeGuard.lock();
    const auto touches = [&](const char* root) { return IsBelow(path, root) || IsBelow(root, path); };
    if (!guard)
        return true;
    if (touches("SECURITY:"))
        return (*guard)(SharedRoot::kSecurity);
    return !(touches("DATA:") || touches("SECRETS:")) || (*guard)(SharedRoot::kSettings);
}

bool ORegistry::Write(const OString& path, const Value& value) const {
    if (!MayChange(path))
        return false;
    const Location location = Resolve(path, Naming::Value);
    const UniqueKey key = Create(location.hive, location.key, KEY_SET_VALUE);
    const bool written = key && RegSetValueExW(key.get(), location.value, 0, value.type, value.bytes.data(),
                                               static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    RegistryReadScope::ValuesChanged();
    return written;
}

OString ORegistry::GetString(const OString& path, const OString& fallback) const {
    auto value = Read(path);
    if (!value) {
        const Location key = Resolve(path, Naming::Key);
        value = Query(ReadKey(key.hive, key.key, KEY_QUERY_VALUE), "");
    }
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ))
        return fallback;
    return AllText(*value).c_str();
}

DWORD ORegistry::GetDWORD(const OString& path, DWORD fallback) const {
    const auto value = Read(path);
    const bool isNumber = value && value->type == REG_DWORD && value->bytes.size() == sizeof(DWORD);
    return isNumber ? ByteReader(value->bytes).U32() : fallback;
}

bool ORegistry::GetMultiString(const OString& path, OStringArray& strings) const {
    strings.RemoveAll();
    const auto value = Read(path);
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
    return value && value->type == REG_BINARY ? std::optional(std::move(value->bytes)) : std::nullopt;
}

size_t ORegistry::GetBinary(const OString& path, void* buffer, size_t size) const {
    const ByteVector bytes = GetBinary(path).value_or(ByteVector());
    const size_t count = std::min(size, bytes.size());
    std::copy_n(bytes.begin(), count, static_cast<uint8_t*>(buffer));
    return count;
}

bool ORegistry::SetString(const OString& path, const OString& text) const {
    return Write(path, {REG_SZ, ByteWriter().WideText(text).U16(0).Take()});
}

bool ORegistry::SetDWORD(const OString& path, DWORD value) const {
    return Write(path, {REG_DWORD, ByteWriter().U32(value).Take()});
}

bool ORegistry::SetMultiString(const OString& path, const OStringArray& strings) const {
    ByteWriter writer;
    for (const OString& text : strings)
        writer.WideText(text).U16(0);
    return Write(path, {REG_MULTI_SZ, writer.U16(0).Take()});
}

bool ORegistry::Delete(const OString& path, bool keyOnly) const {
    if (!MayChange(path))
        return false;
    const Location location = Resolve(path, Naming::Value);
    bool valueGone = true;
    // Another process may have deleted and made the key again since the scope opened it.
    RegistryReadScope::KeyChanged(location.hive, location.key);
    if (!keyOnly && ValueExists(path)) {
        const UniqueKey key = Open(location.hive, location.key, KEY_SET_VALUE);
        valueGone = key && IsGone(RegDeleteValueW(key.get(), location.value));
        RegistryReadScope::KeyChanged(location.hive, location.key);
    }
    return DeleteKey(path) && valueGone;
}

bool ORegistry::DeleteKey(const OString& path) const {
    const Location location = Resolve(path, Naming::Key);
    if (!location.hive || location.key.IsEmpty() || !MayChange(path))
        return false;
    // A shadow key's checksum says what the server has. It outlives the contents, so that their deletion travels.
    const OString checksumPath = SubKeyPath(path, kChecksumName);
    RegistryReadScope::KeyChanged(location.hive, location.key);
    const auto checksum = shadow ? Read(checksumPath) : std::nullopt;
    const LSTATUS status = RegDeleteTreeW(location.hive, location.key);
    RegistryReadScope::KeyChanged(location.hive, location.key);
    return IsGone(status) && (!checksum || Write(checksumPath, *checksum));
}

bool ORegistry::EnumKeys(const OString& path, OStringArray& names) const {
    const Location location = Resolve(path, Naming::Key);
    return ListNames(ReadKey(location.hive, location.key, KEY_READ), names, RegEnumKeyExW);
}

bool ORegistry::EnumValues(const OString& path, OStringArray& names) const {
    const Location location = Resolve(path, Naming::Key);
    return ListNames(ReadKey(location.hive, location.key, KEY_READ), names, RegEnumValueW);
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
        return (!spared.IsEmpty() && IsBelow(child, spared)) || SetPermissions(child, permissions, spared);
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
