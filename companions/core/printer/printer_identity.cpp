#include "core/printer/printer_identity.h"

#include "core/base/exception.h"
#include "core/base/handles.h"
#include "core/base/locks.h"
#include "core/base/published_names.h"
#include "core/printer/printer_handle.h"
#include "core/registry/registry_path.h"

#include <objbase.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// A GUID in braces.
constexpr DWORD kIdentityLength = 39;

std::optional<std::wstring> StoredIdentity(HKEY hive, const std::wstring& key) {
    std::array<wchar_t, kIdentityLength + 1> text{};
    DWORD size = sizeof text;
    if (RegGetValueW(hive, key.c_str(), PrinterIdentity::kStoredName, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text.data());
}

std::optional<std::wstring> SpoolerIdentity(HANDLE printer) {
    std::array<wchar_t, kIdentityLength + 1> text{};
    DWORD type = 0, needed = 0;
    if (GetPrinterDataExW(printer, PrinterIdentity::kDataKey, PrinterIdentity::kDataName, &type,
                          reinterpret_cast<BYTE*>(text.data()), sizeof text - sizeof(wchar_t),
                          &needed) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    return std::wstring(text.data());
}

std::optional<std::wstring> GiveIdentity(HANDLE printer) {
    GUID guid;
    std::array<wchar_t, kIdentityLength + 1> text{};
    if (FAILED(CoCreateGuid(&guid)) || !StringFromGUID2(guid, text.data(), static_cast<int>(text.size())))
        return std::nullopt;
    const std::wstring identity(text.data());
    const DWORD size = static_cast<DWORD>((identity.size() + 1) * sizeof(wchar_t));
    if (SetPrinterDataExW(printer, PrinterIdentity::kDataKey, PrinterIdentity::kDataName, REG_SZ,
                          reinterpret_cast<BYTE*>(const_cast<wchar_t*>(identity.c_str())), size) != ERROR_SUCCESS)
        return std::nullopt;
    return identity;
}

bool SameName(const std::wstring& one, const std::wstring& other) {
    return CompareStringOrdinal(one.c_str(), -1, other.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The name of the printer's key in the hive that holds that identity, other than `except`'s.
std::optional<std::wstring> KeyOfIdentity(const PrintersKey& printers, const std::wstring& identity,
                                          const std::wstring& except) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(printers.hive, printers.key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const UniqueKey parent(opened);
    std::array<wchar_t, 256> name{};
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LONG status =
            RegEnumKeyExW(parent.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        const std::wstring key(name.data(), length);
        if (!SameName(key, except) &&
            StoredIdentity(printers.hive, std::wstring(printers.key.View()) + L"\\" + key) == identity)
            return key;
    }
}

bool RenameKey(const PrintersKey& printers, const std::wstring& from, const std::wstring& to) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(printers.hive, printers.key.c_str(), 0, KEY_WRITE | KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    const UniqueKey parent(opened);
    return RegRenameKey(parent.get(), from.c_str(), to.c_str()) == ERROR_SUCCESS;
}

// The spooler's printers that hold an identity, by the name of their keys; read only when a key of another identity is
// found, since that takes opening every printer.
class Holders {
public:
    std::optional<std::wstring> KeyOf(const std::wstring& identity) {
        if (!read)
            Read();
        const auto found = std::ranges::find(holders, identity, &Holder::identity);
        return found == holders.end() ? std::nullopt : std::optional(found->key);
    }

private:
    struct Holder {
        std::wstring identity, key;
    };
    void Read() {
        read = true;
        DWORD count = 0;
        const ByteVector records = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
            return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer, size, needed, &count);
        });
        for (const PRINTER_INFO_4W& record : RecordsIn<PRINTER_INFO_4W>(records, count)) {
            PrinterHandle printer;
            if (!record.pPrinterName || !printer.Open(record.pPrinterName))
                continue;
            if (std::optional<std::wstring> identity = SpoolerIdentity(printer))
                holders.push_back({std::move(*identity), std::wstring(PrinterKeyName(record.pPrinterName).View())});
        }
    }

    bool read = false;
    std::vector<Holder> holders;
};

// Takes the key of that name out of the way: to the printer that holds its identity, under another name since a rename,
// or, when no printer holds it (or its printer's key holds it already), away with every value, right and secret in it.
// A key of no identity whose place is taken goes too. A key that the holder's place is taken from moves on in turn, so
// printers that swapped names each find their own. False when the key stays in the way: a key that could not reach its
// holder's place is put back where it was.
bool Evict(const PrintersKey& printers, const std::wstring& keyName, Holders& holders) {
    const std::wstring parent(printers.key.View());
    const std::wstring own = parent + L"\\" + keyName;
    const std::optional<std::wstring> stored = StoredIdentity(printers.hive, own);
    const std::optional<std::wstring> holder = stored ? holders.KeyOf(*stored) : std::nullopt;
    if (holder && SameName(*holder, keyName))
        return true;
    if (!holder || StoredIdentity(printers.hive, parent + L"\\" + *holder) == stored) {
        const LSTATUS deleted = RegDeleteTreeW(printers.hive, own.c_str());
        return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    // No printer's name holds '<', so the key waits there while its place is cleared.
    const std::wstring waiting = L"<" + *stored + L">";
    if (!RenameKey(printers, keyName, waiting))
        return false;
    if (Evict(printers, *holder, holders) && RenameKey(printers, waiting, *holder))
        return true;
    RenameKey(printers, waiting, keyName);
    return false;
}

// Brings the printer's keys in one hive to the printer of that identity. `given` is true for an identity that the
// printer had before, whose keys may lie under an earlier name of the printer.
void Match(bool user, const std::wstring& keyName, const std::wstring& identity, bool given, Holders& holders) {
    const PrintersKey printers = PrintersKeyOf(user);
    const std::wstring own = std::wstring(printers.key.View()) + L"\\" + keyName;
    if (StoredIdentity(printers.hive, own) == identity)
        return;
    // Keys that hold another identity are another printer's, renamed, or an earlier printer's of the name.
    if (StoredIdentity(printers.hive, own)) {
        Evict(printers, keyName, holders);
        // Printers that swapped names find their own keys here already; a key that could not move is left as it is.
        if (StoredIdentity(printers.hive, own))
            return;
    }
    const std::optional<std::wstring> earlier = given ? KeyOfIdentity(printers, identity, keyName) : std::nullopt;
    // Keys that hold none are from before printers had identities, and the printer keeps them, unless its own from
    // before a rename take their place.
    if (earlier) {
        RegDeleteTreeW(printers.hive, own.c_str());
        RenameKey(printers, *earlier, keyName);
        return;
    }
    RegSetKeyValueW(printers.hive, own.c_str(), PrinterIdentity::kStoredName, REG_SZ, identity.c_str(),
                    static_cast<DWORD>((identity.size() + 1) * sizeof(wchar_t)));
}

bool MatchesIn(bool user, const std::wstring& keyName, const std::optional<std::wstring>& identity) {
    const PrintersKey printers = PrintersKeyOf(user);
    return identity && StoredIdentity(printers.hive, std::wstring(printers.key.View()) + L"\\" + keyName) == identity;
}

bool Matches(const std::wstring& keyName, const std::optional<std::wstring>& identity) {
    return MatchesIn(false, keyName, identity) && MatchesIn(true, keyName, identity);
}

// The hives where the keys of the printer hold its identity.
PrinterIdentity::OwnKeys Owned(const std::wstring& keyName, const std::optional<std::wstring>& identity) {
    return {MatchesIn(false, keyName, identity), MatchesIn(true, keyName, identity)};
}

// Every context and UI object makes a model of its printer, so a process keeps the printers whose keys it found
// matched, until the spooler's own key of its printers changes below: the spooler makes, deletes or renames a
// printer's key there, and a key for its data when the library first gives it an identity. The watch is armed before
// the printers that it covers are matched.
class MatchedPrinters {
public:
    bool Contains(const OString& name) {
        const std::lock_guard guard(lock);
        if (!IsCurrent()) {
            matched.clear();
            Watch();
        }
        return std::ranges::any_of(matched, [&](const OString& each) { return each.EqualsNoCase(name); });
    }
    // Only while the watch that was armed before the match still holds.
    void Add(const OString& name) {
        const std::lock_guard guard(lock);
        if (IsCurrent())
            matched.push_back(name);
    }

private:
    bool IsCurrent() const { return changed && WaitForSingleObject(changed.get(), 0) == WAIT_TIMEOUT; }
    void Watch() {
        constexpr DWORD kWhat = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_THREAD_AGNOSTIC;
        changed.reset();
        printers.reset();
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Print\\Printers", 0, KEY_NOTIFY,
                          printers.put()) != ERROR_SUCCESS)
            return;
        UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (event && RegNotifyChangeKeyValue(printers.get(), TRUE, kWhat, event.get(), TRUE) == ERROR_SUCCESS)
            changed = std::move(event);
    }

    std::mutex lock;
    std::vector<OString> matched;
    UniqueKey printers;
    UniqueHandle changed;
};

// The administrators' lock, or in a plain user's process that user's own, once it can be had. Without it no identity is
// given now: the next process that has it gives one.
std::shared_ptr<OMutex> IdentityLock() {
    static std::mutex guard;
    static std::shared_ptr<OMutex> lock;
    const std::scoped_lock held(guard);
    if (!lock) {
        const LockScope scope = IsSystemOrAdministrator() ? PrinterIdentity::kLockScope : LockScope::kUser;
        try {
            lock = std::make_shared<OMutex>(PrinterIdentity::kLockName, scope);
        } catch (const OException&) {
        }
    }
    return lock;
}

MatchedPrinters& Matched() {
    static MatchedPrinters matched;
    return matched;
}

}  // namespace

namespace PrinterIdentity {

OwnKeys Adopt(const OString& printerName) {
    // A connection's settings are its server's, and the user's shadow of them.
    if (printerName.IsEmpty() || printerName.StartsWith("\\\\") || Matched().Contains(printerName))
        return {};
    PrinterHandle printer;
    if (!printer.Open(printerName))
        return {};
    const std::wstring keyName(PrinterKeyName(printerName).View());
    if (Matches(keyName, SpoolerIdentity(printer))) {
        Matched().Add(printerName);
        return {};
    }
    // Two processes that open a new printer at once must not both give it an identity, nor move one key two ways.
    const std::shared_ptr<OMutex> lock = IdentityLock();
    if (!lock)
        return Owned(keyName, SpoolerIdentity(printer));
    const OAutoLock held(*lock, GetTickCount64() + kLongestWait);
    if (!held.Held())
        return Owned(keyName, SpoolerIdentity(printer));
    // As the spooler lets only those who administer the printer write its data, only the system and administrators
    // give it its identity and match the computer's keys; any user matches their own.
    const bool administers = IsSystemOrAdministrator();
    std::optional<std::wstring> identity = SpoolerIdentity(printer);
    const bool given = identity.has_value();
    if (!identity && administers)
        identity = GiveIdentity(printer);
    if (!identity)
        return {false, false};
    Holders holders;
    for (const bool user : {false, true}) {
        if (user || administers)
            Match(user, keyName, *identity, given, holders);
    }
    if (Matches(keyName, identity))
        Matched().Add(printerName);
    return Owned(keyName, identity);
}

bool Forget(const OString& printerName) {
    const std::wstring keyName(PrinterKeyName(printerName).View());
    const std::shared_ptr<OMutex> lock = IdentityLock();
    if (!lock)
        return false;
    const OAutoLock held(*lock, GetTickCount64() + kLongestWait);
    if (!held.Held())
        return false;
    Holders holders;
    bool cleared = true;
    for (const bool user : {false, true})
        cleared = Evict(PrintersKeyOf(user), keyName, holders) && cleared;
    return cleared;
}

}  // namespace PrinterIdentity
