#pragma once

#include "configbase_api.h"
#include "core/base/win32.h"

// The library's own instance handle.
CONFIGBASE_API HINSTANCE GetModuleInstance();
