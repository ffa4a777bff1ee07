#pragma once

#include "core/base/locks.h"
#include "core/registry/oregistry.h"

// One printer's view of the registry. Without a printer, the printer's roots lead to a place of their own.
class CORE_API PrinterRegistry : public ORegistry {
public:
    // Set on a printer that stands in for a connection: it then behaves as a client of a print server, for every user
    // and the monitor, so only administrators may set it.
    static constexpr const char* kClientPath = "ADMIN:Client";

    PrinterRegistry() = default;
    explicit PrinterRegistry(const OString& name) { init(name); }

    // Opens an installed printer. A client starts with the shadow redirection on.
    void init(const OString& name) { init(name, true, true); }
    // As above, where the printer's keys are its own only as SetOwnKeys says of them: what an earlier printer's keys
    // hold, its standing in for a connection or a replacement that it left unfinished, is neither read nor finished.
    void init(const OString& name, bool ownMachineKeys, bool ownUserKeys);
    // As above, by the decision that `other`, another view of the same printer, was given.
    void init(const OString& name, const PrinterRegistry& other) {
        init(name, !other.foreignMachineKeys, !other.foreignUserKeys);
    }
    // Only names the place of the settings, as for a model without a printer.
    void SetPrinterName(const OString& name);
    // Whether the printer's keys in the computer's hive and in the user's hold its identity: where they don't, they may
    // be an earlier printer's, and the printer's roots there find nothing and take no change.
    void SetOwnKeys(bool machine, bool user) {
        foreignMachineKeys = !machine;
        foreignUserKeys = !user;
    }
    // Another view of the same printer, such as a page's, goes by the decision that `other` was given.
    void ShareOwnKeys(const PrinterRegistry& other) {
        foreignMachineKeys = other.foreignMachineKeys;
        foreignUserKeys = other.foreignUserKeys;
    }
    const OString& GetPrinterName() const { return printerName; }
    void SetOEM(const OString& text) { oem = text; }

    // A connection to a printer that another computer shares.
    bool IsClient() const { return client; }
    // Whether bidirectional support is on for the printer.
    bool Enable_BiDirectional_On() const;
    // Whether "DATA:", and the roots below it, lead to the user's copy of the server's settings.
    bool IsShadow() const { return shadow; }
    void SetShadow(bool redirect) { shadow = redirect && client; }
    // The keys that travel between a server and its clients. Values directly in "DATA:" don't.
    static void EnumShadowKeys(OStringArray& keys);
    // Held across a read and a write of the printer's settings, in every process of every user: the monitor makes a
    // local printer's and holds it while it runs. Throws OException when it can't be had.
    OMutex& GetMutex() const;
    // The name of that lock.
    static OString MutexName(const OString& printerName);

    // Where only administrators and the system may write, and, for the secrets, read.
    static constexpr const char* kAdminRoot = "ADMIN:";
    static constexpr const char* kSecretsRoot = "SECRETS:";
    // Gives those keys their access lists. False when that isn't allowed.
    bool ProtectKeys() const;

    // Replaces the keys below `root`, one of the roots that a settings file replaces whole, with those of exported
    // lines, as one change: a value that stays is there all along. The lines are first kept in a single value, so
    // that a replacement that is cut off, by a process that is killed, say, is finished by whoever opens the printer's
    // registry next. False, and nothing changed, for damaged lines, a key outside `root` or another root.
    bool ReplaceTree(const OString& root, const OStringArray& lines) const;
    // The lines that ReplaceTree would store, each key and value once; nothing when it would refuse them.
    std::optional<OStringArray> ReplacementOf(const OString& root, const OStringArray& lines) const;

    // Takes `root` off the key paths of exported lines, and puts it back. Whatever the lines say, every path lies
    // below `root` afterwards.
    static void AbsoluteToRelative(OStringArray& lines, const OString& root);
    static void RelativeToAbsolute(OStringArray& lines, const OString& root);

private:
    static constexpr const char* kPendingPath = "ADMIN:Pending Replacements";

    // Of the replacements that were cut off.
    void FinishReplacements() const;
    void DeleteRecord(const OString& record) const;

    bool client = false;
    mutable std::shared_ptr<OMutex> mutex;
};
