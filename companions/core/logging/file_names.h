#pragma once

#include "core/base/ostring.h"

// These change the text in place, and return it.

// Replaces what a file's name can't hold: angle brackets by round ones, and the rest by "-".
CORE_API OString& MakeValidFileName(OString& text);
// Removes every ":" but that of a drive.
CORE_API OString& StripColonsAfterDrive(OString& path);

// Where a printer's logs and recordings go unless the user says otherwise.
CORE_API OString DefaultLogFolder(const OString& printerName);
