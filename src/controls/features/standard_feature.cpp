/*
 * Small helpers with which the standard controls describe themselves and exchange public DEVMODE
 * fields, reading from a zeroed copy and writing through a pointer that can be null.
 */
#include "controls/features/standard_feature.h"

#include "core/base/math_utility.h"
#include "frame/prtui.h"
#include "printticket/values/devmode_wrapper.h"

#include <algorithm>
#include <cstring>

namespace standard_feature {

void Describe(PrintPropertyControlConfig& configuration, const Identity& identity) {
    configuration.name = identity.name;
    configuration.nameSpace = identity.qualifier;
    configuration.displayNameId = identity.nameId;
    configuration.displayGroupId = identity.groupId;
    configuration.displayDescriptionId = identity.descriptionId;
    configuration.propertyGroup = Types::PropertyGroup::PageSetup;
    configuration.nameScope = identity.scope;
}

DEVMODEW SourceDevmode(const PrintPropertyControl& control) {
    DEVMODEW fields{};
    // dmSize does not count the private driver data. The smaller size wins, so a shorter structure
    // leaves the remaining fields zero.
    if (const DEVMODEW* source = control.GetPrtUi() ? control.GetPrtUi()->GetWorkingDevMode() : nullptr)
        std::memcpy(&fields, source, std::min<size_t>(source->dmSize, sizeof(fields)));
    return fields;
}

DEVMODEW* TargetDevmode(DevmodeWrapper* wrapper) {
    return wrapper ? wrapper->GetDevmode() : nullptr;
}

short Saturate(long long value) {
    // Without the range limit, the cast would turn 40000 into -25536.
    return static_cast<short>(MathUtility::FitRangeS(value, SHRT_MIN, SHRT_MAX));
}

}  // namespace standard_feature
