#pragma once

#include "configbase_api.h"
#include "core/base/win32.h"

#include <span>

// The ribbon colors that have names.
namespace SpotColorPresets {

struct NamedColor {
    COLORREF color;
    int stringId;
};

// In the order in which they are offered.
std::span<const NamedColor> GetAll();
// IDS_CUSTOM for a color without a name.
CONFIGBASE_API int GetStringID(unsigned long color);

}  // namespace SpotColorPresets
