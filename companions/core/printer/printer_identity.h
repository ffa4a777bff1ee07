#pragma once

#include "core/base/locks.h"
#include "core/base/ostring.h"
#include "core/core_api.h"

// The library keeps a printer's settings under the printer's name; the spooler keeps, among the printer's own data,
// an identity that the library gave it, which goes when the printer is deleted and moves with it when it is renamed.
// Each of the printer's keys holds the identity too, in the computer's hive and in the user's. Before a printer's
// settings are read, the two are matched: keys of another identity are an earlier printer's of that name and go, and
// keys of this identity under another name are the printer's from before it was renamed and come along.
namespace PrinterIdentity {

// Where the spooler keeps it.
inline constexpr const wchar_t* kDataKey = L"PrinterDriverData";
inline constexpr const wchar_t* kDataName = L"Corvane Settings Identity";
// The value of the printer's key in each hive.
inline constexpr const wchar_t* kStoredName = L"Identity";
// The lock that the system's and administrators' processes take to give a printer its identity and match its keys,
// which nobody else may open, so no user can keep it from them; and how long a process waits for it: matching one
// printer's keys takes a moment. A plain user's process, which matches its own user's keys alone, takes a lock of that
// user's of the same name instead.
inline constexpr const wchar_t* kLockName = L"Corvane:Printer Identity";
inline constexpr LockScope kLockScope = LockScope::kAdministrators;
inline constexpr ULONGLONG kLongestWait = 15'000;

// Whether the printer's keys in each hive are its own to read and write: they hold its identity, or the printer is
// none of the spooler's own that could hold one.
struct OwnKeys {
    bool machine = true;
    bool user = true;
};

// Matches the settings of the printer of that name with the printer. A printer that the spooler doesn't know, a
// connection to another computer's, and a process that may not give the printer its identity change nothing. A hive
// whose keys then hold another identity, or none while the printer has one or none is given, is not the printer's:
// an earlier printer's settings may lie there, until a process that may match them does.
CORE_API OwnKeys Adopt(const OString& printerName);
// Deletes the settings that the printer of that name kept, in the computer's hive and in this user's, once the printer
// is gone: its rights and secrets go with it. Keys under the name that another printer's identity holds, since it was
// renamed, go to that printer instead. Other users' settings go when a printer of the name is next used. False, with
// the settings left, when the lock isn't had within kLongestWait or a key could not be deleted or moved.
[[nodiscard]] CORE_API bool Forget(const OString& printerName);

}  // namespace PrinterIdentity
