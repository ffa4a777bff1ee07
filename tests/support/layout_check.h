#pragma once

#include "core/base/ostring_array.h"
#include "core/base/win32.h"

// One line for each visible control that is outside the dialog, overlaps another, clips its text, is an empty label or
// repeats a mnemonic.
OStringArray FindLayoutFaults(HWND dialog);

// Saves a top-level window as build/screens/<name>.png.
void SavePicture(HWND window, const OString& name);
