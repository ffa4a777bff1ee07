#pragma once

// Text rules that the logging pages share.

#include "configbase_api.h"
#include "core/base/ostring.h"

// These two change the text in place, and return it.

// Replaces what a file's name can't hold: angle brackets by round ones, and the rest by "-".
CONFIGBASE_API OString& MakeValidFileName(OString& text);
// Removes every ":" but that of a drive.
CONFIGBASE_API OString& StripColonsAfterDrive(OString& path);

// Where a printer's recordings go unless the user says otherwise.
CONFIGBASE_API OString DefaultLogFolder(const OString& printerName);

// A log's name becomes the name of its settings key, so it can't be blank, or hold what a registry path gives a
// meaning to: "/", "\", ":" or "[PRINTER]". Nor a tab, which ends a cell of the logs list.
CONFIGBASE_API bool IsValidLogName(const OString& name);
