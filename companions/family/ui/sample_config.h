#pragma once

#include "core/printer/prtconfig.h"
#include "family/family_api.h"

#include <cstdint>

// The family's own document settings, behind the prtconfig of its DEVMODEs. The layout is a stored format.
struct SampleConfig {
    enum PrintMethod : std::int32_t { kDirectThermal, kThermalTransfer };

    std::int32_t speed = 0;      // mm/s; 0 is the model's default
    std::int32_t darkness = -1;  // -1 is the model's default
    std::int32_t printMethod = kDirectThermal;
    std::int32_t headBalance = 0;  // tenths
    wchar_t jobNote[32] = {};
};

FAMILY_API const PrtConfigDependencies& SampleConfigDependencies();
