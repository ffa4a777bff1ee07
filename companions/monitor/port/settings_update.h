#pragma once

#include <optional>
#include <string>

#include "core/registry/printer_registry.h"
#include "monitor/port/caller_rights.h"

// Takes the packed lines of a client's shadow keys into the printer's settings: true when all of them came in.
// Nothing when the caller may not change all that they name, and then nothing is changed.
std::optional<bool> TakeUpdate(PrinterRegistry registry, const CallerRights& caller, const std::string& packed);

struct TakenChanges {
    // Whether every change came in, beside the conflicts.
    bool whole = false;
    // The paths of the values that stayed as they were here, relative to the shared settings: "Settings:: Darkness".
    OStringArray conflicts;
};
// The same for a caller that also sends its shadow keys as it pulled them: only what it changed since is taken, and a
// value that changed here meanwhile too stays as it is here, a conflict. Keys that `pulled` lacks are replaced whole.
std::optional<TakenChanges> TakeChanges(PrinterRegistry registry, const CallerRights& caller, const std::string& packed,
                                        const std::string& pulled);

// Lets the caller write the shared settings, beside those whom earlier grants let write, but not the security
// settings: true when the key lists were written. Nothing for a caller whom the printer's access level keeps from
// changing the shared settings, and then no list is changed.
std::optional<bool> TakeUnrestrict(PrinterRegistry registry, const CallerRights& caller);
