#pragma once

#include "core/registry/printer_registry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

// What a writer, such as a UI object and its sheets, read of the printer's values: each value as it was stored and as
// this writer has it. While a scope lives on a thread, each value of the printer's settings that is read there through
// ORegistry for the first time is kept, and a change of a kept value through ORegistry's setters is a save of it: it
// is written only when this writer changed it, under the printer's lock held across the read of the value as stored
// now and the write. A value that another writer changed too stays theirs, and is told; the values that this writer
// never read are written as before.
class CORE_API ValueBaseline {
public:
    using Value = ORegistry::Value;
    // Told of a value that another writer changed while this one changed it too: the path that was written, such as
    // "Settings:Status/Send Timeout", and the name by which KeepOwn and TakeTheirs know it.
    using Told = std::function<void(const OString& path, const std::wstring& name)>;

    // Scopes of the thread nest: what is read is kept by the innermost, and a change of a value is saved by the
    // innermost that read it, outwards, so that a page goes by what it read itself before what its object read. One
    // without a baseline keeps nothing and saves nothing, for a save that merges on its own terms (a list).
    class CORE_API Scope {
    public:
        explicit Scope(ValueBaseline* baseline);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class ValueBaseline;
        ValueBaseline* const baseline;
        const Scope* const before;
    };

    // While one lives on the thread, what its writer (the innermost scope's) reads takes the place of what was kept,
    // by it or by an outer scope, for a page or dialog that shows the printer anew (as it loads, an update from another
    // page, a Cancel): a value that its user then sets back to what was read before is still a change against what is
    // stored now. Without one, a value that an outer scope read is known by what it read. A value in conflict stays
    // so until it is settled.
    class CORE_API Rereading {
    public:
        Rereading();
        ~Rereading();
        Rereading(const Rereading&) = delete;
        Rereading& operator=(const Rereading&) = delete;

    private:
        ValueBaseline* const baseline;
    };

    // Forgets what was read, for a writer that starts; the printer's name names its lock.
    void Reset(const OString& printerName);
    // For a writer that shows the printer anew, such as a new sheet: the next read of a value takes the place of what
    // was kept of it, and a value that is not read again stays as this writer had it, as a copy that it keeps shows it.
    void Renew();
    void SetTold(Told told) { this->told = std::move(told); }
    // Settles a value that was told: this writer's is written, unless another changed it again, which is told anew;
    // or the other's stays, and this writer saves the value again only when it changes it again.
    void KeepOwn(const std::wstring& name);
    void TakeTheirs(const std::wstring& name);

    // For ORegistry. Whether a scope with a baseline lives on the thread.
    static bool Active();
    // A value's name: its key's, as ORegistry resolves it in lower case, and its own.
    static std::wstring NameOf(std::wstring key, const OString& value);
    // A value read by its name: as it was stored, and as the reader made it (a missing value's default).
    static void Noticed(const std::wstring& name, const std::optional<Value>& stored, const std::optional<Value>& made);
    // A change of the value to `value` (nothing to delete it): `write` makes it, `now` reads the value as stored now.
    // Without a scope, or for a value that the scope never read, that is `write()`.
    static bool Store(const OString& path, const std::wstring& name, const std::optional<Value>& value,
                      std::function<std::optional<Value>()> now, std::function<bool()> write);
    // This writer wrote the value as it stands (nothing: deleted it), as an import or a merge does.
    static void Wrote(const std::wstring& name, const std::optional<Value>& value);
    // The key of that name and all below it are gone: this writer has them as absent.
    static void KeyDeleted(const std::wstring& key);

private:
    static constexpr wchar_t kValueMark = L'\x1f';

    struct Entry {
        std::optional<Value> stored, made;
        // Since Renew, until read or written again.
        bool renewable = false;
        // While in conflict: what the other writer stored, and this writer's change, which waits.
        bool conflicted = false;
        std::optional<Value> theirs, mine;
        OString path;
        std::function<std::optional<Value>()> now;
        std::function<bool()> write;
    };

    static ValueBaseline* Current();
    // The innermost baseline of the thread's scopes that read the value, and what it kept of it.
    static std::pair<ValueBaseline*, Entry*> Find(const std::wstring& name);
    void Settle(const std::wstring& name, bool keepOwn);
    // Writes this writer's change of the entry under the lock, or tells the conflict.
    bool Save(const std::wstring& name, Entry& entry);

    PrinterRegistry printer;
    std::map<std::wstring, Entry> entries;
    int rereading = 0;
    Told told;
};
