#pragma once

#include "core/base/ostring.h"

// Makes `key` a registry link to `target`, both below HKEY_LOCAL_MACHINE, as whoever may write the key's parent could.
// A key of that name that is no link goes first. True when the link is there. The registry's own deletion removes the
// link again, as the link.
bool PlantRegistryLink(const OString& key, const OString& target);
