#pragma once

#include "controls/base/ticket_types.h"

// The delay load index of a control that takes its ticket settings in the first pass.
inline constexpr int kNotDelayLoaded = -1;

// What a control says about itself when the factory registers it.
struct PrintPropertyControlConfig {
    XmlString name;
    // The control gives a qualifier, which the factory turns into the full namespace: "#word" lies in the
    // driver-wide namespace, anything else in the printer model's.
    XmlString nameSpace;
    int displayNameId = 0;
    int displayGroupId = 0;
    int displayDescriptionId = 0;
    Types::PropertyGroup propertyGroup = Types::PropertyGroup::None;
    Types::NameScope nameScope = Types::NameScope::None;
    bool delayedConfiguration = false;
    bool onlineConfiguration = false;
    Types::ControlDisplayHint displayHint = Types::ControlDisplayHint::None;  // None keeps the typed control's hint
    XmlString commonName;
    XmlString aliases;  // separated by ","
    int delayLoadIndex = kNotDelayLoaded;
};
