#pragma once

#include "core/base/ostring.h"

#include <string>

// Everything that the driver keeps for a printer and its user: its keys in both hives, and the spooler's DEVMODEs of
// the printer and of the user. Two snapshots are equal when nothing was stored in between.
std::string StoredSettings(const OString& printerName);
