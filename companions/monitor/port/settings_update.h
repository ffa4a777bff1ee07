#pragma once

#include <optional>
#include <string>

#include "core/registry/printer_registry.h"
#include "monitor/port/caller_rights.h"

// What one update's packed lines, and the lines it says it pulled, may each hold: what a settings request's answer
// may carry, in at most as many lines as a printer's shadow keys have room for.
inline constexpr size_t kMostUpdateBytes = size_t{4} << 20;
inline constexpr size_t kMostUpdateLines = 65536;

// Takes the packed lines of a client's shadow keys into the printer's settings: true when all of them came in.
// Nothing when the caller may not change all that they name, or the lines are past the bounds above, and then nothing
// is changed.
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
