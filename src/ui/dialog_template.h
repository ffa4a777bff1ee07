#pragma once

#include "core/base/win32.h"

#include <span>
#include <vector>

// A copy of a dialog template that uses the shell's dialog font and the Unicode rich edit. A template that names no
// font, or that cannot be read, is copied as it is.
std::vector<BYTE> FixDialogTemplate(std::span<const BYTE> original);
