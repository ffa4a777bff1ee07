// What the standard controls have in common.
#pragma once

#include "controls/base/control_ids.h"
#include "controls/base/property_control.h"

namespace standard_feature {

// The names by which the standard controls find each other.
inline constexpr char kMediaSize[] = "MediaSize";
inline constexpr char kOrientation[] = "Orientation";
inline constexpr char kResolution[] = "Resolution";

inline constexpr char kBaseQualifier[] = "#base";
inline constexpr char kCommonQualifier[] = "#common";

struct Identity {
    const char* name;
    const char* qualifier;
    int nameId;
    int groupId;
    int descriptionId = 0;
    Types::NameScope scope = Types::NameScope::None;
};

void Describe(PrintPropertyControlConfig& configuration, const Identity& identity);

// The public fields of the DEVMODE that the control takes its value from; zero where that has none.
DEVMODEW SourceDevmode(const PrintPropertyControl& control);

// The DEVMODE that a conversion writes into, or null.
DEVMODEW* TargetDevmode(DevmodeWrapper* wrapper);

// A number for one of the DEVMODE's 16-bit fields.
short Saturate(long long value);

}  // namespace standard_feature
