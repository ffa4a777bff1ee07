#pragma once

// Names that the system or the administrators publish for every user's processes: the monitor's pipe, a lock made anew
// where somebody else took its usual name. They live where only the system and administrators may write, and every
// user may read.

#include "core/base/ostring.h"

inline constexpr const wchar_t* kPublishedNamesKey = L"SOFTWARE\\Corvanix\\Drivers\\Monitor";

// Whether this process runs as the system or as an administrator, and so may publish, and may make what the
// administrators own.
CORE_API bool IsSystemOrAdministrator();
// Empty when nothing is published under `value`.
CORE_API OString PublishedName(const OString& value);
// False when this process may not publish, or the name can't be written.
CORE_API bool PublishName(const OString& value, const OString& name);
// 16 hexadecimal digits that nobody can foresee, for a name that somebody else must not take first.
CORE_API OString UnforeseeableSuffix();
