#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"

// Reads the font revision, in 16.16 fixed point, from a TrueType file's "head" table. After false it is unchanged.
CONFIGBASE_API bool FindTrueTypeTable(unsigned long& revision, const OString& path);
