#pragma once

#include "configbase_api.h"

class PrintPropertyControlFactory;

// Registers the fourteen controls that every driver has, in the order in which documents list them.
CONFIGBASE_API void RegisterStandardControls(PrintPropertyControlFactory& factory);
