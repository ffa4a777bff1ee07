#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"

class PrinterModel;
class ULocale;

// "Western (ANSI)" for "1252". A key that isn't a standard one is named by the model, perhaps with nothing.
CONFIGBASE_API OString GetEncodingDisplayName(const OString& key, ULocale& locale, const PrinterModel& model);
