#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/base/byte_reader.h"
#include "core/base/event_log.h"
#include "core/base/handles.h"
#include "core/base/ostring_array.h"

// A view of the Windows registry through the driver's paths:
//
//     "Settings:Passthrough/Add CR//LF"     a root, keys and a value; "//" is a "/" inside a name
//     "Settings:Fonts/Bitmap:: Enabled"     the value after ":: ", taken as it stands
//     "USER:Printers/[PRINTER]/Name"        [PRINTER] is the printer's name
//     "TCP Port"                            under the current key (SetKey)
//
// The roots are listed in registry_path.cpp. A read gives its default for a value that is absent or of another type,
// and a write says whether it succeeded. Writing is const, because it changes the registry and not the view.
class CORE_API ORegistry {
public:
    // For Export: bring the key's "(CRC32)" value up to date, and export it too.
    static constexpr int kRefreshChecksum = 2;
    static constexpr const char* kChecksumName = "(CRC32)";
    // For SetKeySecurity. Administrators and the system may always read and write; the bits let users do more.
    static constexpr DWORD kAdministratorsOnly = 0x0004;
    static constexpr DWORD kUsersMayRead = 0x2000;
    static constexpr DWORD kUsersMayWrite = 0x1000;  // and delete, since saving a list replaces its key
    static constexpr DWORD kUsersRead = kAdministratorsOnly | kUsersMayRead;
    static constexpr DWORD kUsersWrite = kUsersRead | kUsersMayWrite;

    ORegistry() = default;
    virtual ~ORegistry() = default;
    ORegistry(const ORegistry&) = default;
    ORegistry& operator=(const ORegistry&) = default;

    void SetKey(const OString& path) { currentKey = path; }
    // Makes any text usable as one name in a path.
    static OString EscapeName(OString name);

    // A path that names a key gives that key's default value.
    OString GetString(const OString& path, const OString& fallback = {}) const;
    DWORD GetDWORD(const OString& path, DWORD fallback = 0) const;
    long GetLong(const OString& path, long fallback = 0) const { return static_cast<long>(GetDWORD(path, fallback)); }
    int GetInt(const OString& path, int fallback = 0) const { return GetLong(path, fallback); }
    WORD GetWORD(const OString& path, WORD fallback = 0) const { return static_cast<WORD>(GetDWORD(path, fallback)); }
    BYTE GetByte(const OString& path, BYTE fallback = 0) const { return static_cast<BYTE>(GetDWORD(path, fallback)); }
    bool GetBool(const OString& path, bool fallback = false) const { return GetDWORD(path, fallback) != 0; }
    // False, with `strings` empty, when the value is absent.
    bool GetMultiString(const OString& path, OStringArray& strings) const;
    std::optional<ByteVector> GetBinary(const OString& path) const;
    // Reads at most `size` bytes and returns their number. The rest of the buffer stays as it is.
    size_t GetBinary(const OString& path, void* buffer, size_t size) const;

    bool SetString(const OString& path, const OString& text) const;
    bool SetDWORD(const OString& path, DWORD value) const;
    bool SetLong(const OString& path, long value) const { return SetDWORD(path, value); }
    bool SetInt(const OString& path, int value) const { return SetDWORD(path, value); }
    bool SetWORD(const OString& path, WORD value) const { return SetDWORD(path, value); }
    bool SetByte(const OString& path, BYTE value) const { return SetDWORD(path, value); }
    bool SetBool(const OString& path, bool value) const { return SetDWORD(path, value); }
    bool SetMultiString(const OString& path, const OStringArray& strings) const;
    bool SetBinary(const OString& path, ByteSpan bytes) const { return Store(path, {REG_BINARY, ToVector(bytes)}); }
    bool SetBinary(const OString& path, const void* data, size_t size) const {
        return SetBinary(path, AsBytes(data, size));
    }

    bool ValueExists(const OString& path) const { return Read(path).has_value(); }
    bool KeyExists(const OString& path) const;
    // True only when the key isn't there: one that this user may not open isn't missing, nor may what lies below it be.
    bool KeyIsMissing(const OString& path) const;
    // Removes the key of that name with all below it and, unless `keyOnly`, the value of that name. True when they
    // are gone afterwards.
    bool Delete(const OString& path, bool keyOnly = false) const;
    // Each replaces `names`, sorted, and is false when the key is absent.
    bool EnumKeys(const OString& path, OStringArray& names) const;
    bool EnumValues(const OString& path, OStringArray& names) const;
    // Makes the key when it is missing and the guard lets the change be made. One that opens for writing is left as it
    // is, and what the thread's read scope keeps of it with it.
    bool CanWriteKey(const OString& path) const {
        return MayChange(path) && (OpenKey(path, KEY_WRITE) || CreateKey(path, KEY_WRITE));
    }
    // The key opened to be watched for changes, as RegistryWatch does; null when it is missing or a link.
    UniqueKey OpenToWatch(const OString& path) const { return OpenKey(path, KEY_NOTIFY); }
    // Whether the key, or one on the way to it, is a registry link. No change goes through one, and no walk of a
    // tree goes into one.
    bool IsLinkKey(const OString& path) const;
    bool SetKeySecurity(const OString& path, DWORD access) const;
    // Gives the key and all below it SetKeySecurity's list for `access` and write for one account, given as a security
    // identifier in text, beside the accounts that earlier calls let write; the `spared` tree gets `access`'s list
    // alone.
    bool AllowWriting(const OString& path, const OString& account, DWORD access, const OString& spared = {}) const;
    // The key's access list in SDDL, empty when the key is absent.
    OString GetKeySecurity(const OString& path) const;

    // Appends a key and all below it as text. For each key: "[path]", one line for each value, an empty line.
    void Export(const OString& path, OStringArray& lines, int options = 0) const;
    // With `replace`, a key loses what the lines don't have: its other values and the keys below it that no heading
    // names. The new values are written before anything goes, so a reader never misses a value that stays. A key's
    // headings, given more than once or in other words, make one key. Lines that are damaged anywhere change nothing.
    bool Import(const OStringArray& lines, bool replace) const;
    // The lines that make the same change as these, each key's heading once and each value once; nothing for damaged
    // lines, and, given a `root`, for a key outside it or a heading that names a value.
    std::optional<OStringArray> Condense(const OStringArray& lines, const OString& root = {}) const;
    // Makes the changes that the lines `changed` make of the lines `pulled`, to the keys as they are now: a value that
    // they give otherwise is written, or deleted when `changed` lacks it, and a key that only `pulled` has goes once
    // nothing is left in it. A value that is stored otherwise than either says is a conflict: its path is added to
    // `conflicts`, and it stays as it is, or takes the change. Damaged lines change nothing.
    enum class Conflict { kStoredStays, kChangeWins };
    bool Merge(const OStringArray& pulled, const OStringArray& changed, OStringArray& conflicts,
               Conflict conflict = Conflict::kStoredStays) const;
    // Whether one line of the text form reads as a key's heading, a value or nothing.
    static bool IsSoundLine(const OString& line);
    // As Import, for lines from elsewhere: a key outside `roots` is left out, logged, and makes the result false.
    bool SafeImport(const std::shared_ptr<OEventLog>& log, const OStringArray& lines, bool replace,
                    const OStringArray& roots) const;

    struct Value {
        DWORD type = REG_NONE;
        ByteVector bytes;
        bool operator==(const Value&) const = default;
    };

    // What a change below "DATA:" (the shadow's, on a client), "SECRETS:" or "NETWORK:" touches: "SECURITY:", or the
    // rest.
    enum class SharedRoot { kSettings, kSecurity };
    // Whether the change may be made. A user interface gives one to the views that it hands out, and every copy of a
    // view asks it; a change that it refuses is not made, and fails with the last error that the guard set. Once its
    // owner has let it go, a copy changes nothing that it guarded.
    using WriteGuard = std::function<bool(SharedRoot)>;
    void SetWriteGuard(const std::shared_ptr<const WriteGuard>& guard) { writeGuard = guard; }
    // A guard that is gone by the time of a change refuses it.
    void SetWriteGuard(const std::weak_ptr<const WriteGuard>& guard) { writeGuard = guard; }
    void ShareWriteGuard(const ORegistry& other) { writeGuard = other.writeGuard; }
    // What a guard is asked before a change of the key or value at `path`; nothing when the key lies outside the
    // guarded roots.
    std::optional<SharedRoot> GuardedRoot(const OString& path) const;

protected:
    // False when a guard refuses a change of the key or value at `path`.
    bool MayChange(const OString& path) const;

    OString printerName;
    OString oem;
    bool shadow = false;
    // Whether the printer's own keys in the computer's hive, and in the user's, are another printer's, or not yet
    // known to be this one's: the printer's roots there find nothing, and nothing is written to them.
    bool foreignMachineKeys = false;
    bool foreignUserKeys = false;

private:
    struct Location {
        HKEY hive = nullptr;  // null for a path without a known root
        OString key;
        OString value;
    };
    enum class Naming { Key, Value };

    static ByteVector ToVector(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }
    Location Resolve(const OString& path, Naming naming) const;
    UniqueKey OpenKey(const OString& path, REGSAM access) const;
    UniqueKey CreateKey(const OString& path, REGSAM access) const;
    std::optional<Value> Read(const OString& path) const;
    // A getter read `stored` and made `made` of it, as its setter would store that: for the thread's ValueBaseline.
    void Noticed(const OString& path, const std::optional<Value>& stored, const std::optional<Value>& made) const;
    bool Write(const OString& path, const Value& value) const;
    // A setter's write: through the thread's ValueBaseline, for a value of the printer's settings that it holds.
    bool Store(const OString& path, const Value& value) const;
    // Whether the thread's ValueBaseline keeps the value: one of the printer's settings, in any process, while a
    // scope lives on the thread.
    bool KeptInBaseline(const OString& path) const;
    bool DeleteKey(const OString& path) const;
    bool IsBelow(const OString& path, const OString& root) const;
    // One key of imported lines: its path as the lines give it, its name as the registry resolves it, in lower case
    // below its hive, and its values.
    struct ImportedKey {
        OString path;
        std::wstring name;
        std::vector<std::pair<OString, Value>> values;
    };
    std::optional<std::vector<ImportedKey>> Gather(const OStringArray& lines) const;
    // A key's path as the registry resolves it, in lower case below its hive; "?" and the path for no known root.
    std::wstring ResolvedName(const OString& path) const;
    // Deletes those values of the key, and no key.
    bool DeleteValues(const OString& path, const OStringArray& names) const;
    // Deletes the key's values that the lines don't give, and the keys below it that `kept` doesn't name.
    bool Prune(const ImportedKey& key, const std::function<bool(const std::wstring&)>& kept) const;
    // Exports the open key, named `path`, and the keys below it, each opened from its parent as it is.
    static void ExportKey(HKEY key, const OString& path, OStringArray& lines);
    // The key `name` below an open one, opened as it is: a link is logged and opens nothing.
    static UniqueKey OpenBelow(HKEY parent, const OString& name, REGSAM access);
    // Replaces `names`, sorted, with those of the open key's values, or of its subkeys.
    static void ListOpen(HKEY key, OStringArray& names, bool values);
    static std::optional<Value> QueryOpen(HKEY key, const OString& name);
    static OString KeySecurityFor(DWORD access);
    bool SetPermissions(const OString& path, const OString& permissions, const OString& spared = {}) const;

    OString currentKey;
    std::weak_ptr<const WriteGuard> writeGuard;
};
