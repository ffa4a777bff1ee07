#pragma once

#include <optional>
#include <string>

#include "core/registry/printer_registry.h"
#include "monitor/port/caller_rights.h"

// Takes the packed lines of a client's shadow keys into the printer's settings: true when all of them came in.
// Nothing when the caller may not change all that they name, and then nothing is changed.
std::optional<bool> TakeUpdate(PrinterRegistry registry, const CallerRights& caller, const std::string& packed);

// Lets the caller write the shared settings, beside those whom earlier grants let write, but not the security
// settings: true when the key lists were written. Nothing for a caller whom the printer's access level keeps from
// changing the shared settings, and then no list is changed.
std::optional<bool> TakeUnrestrict(PrinterRegistry registry, const CallerRights& caller);
