#pragma once

#include "core/base/handles.h"
#include "core/base/ostring.h"

class ORegistry;

// What ordinary users (Everyone, the users and the authenticated ones) are granted on a key, read from the access list
// that the key really has.
struct UsersMay {
    bool read = false;
    bool write = false;
    bool changePermissions = false;

    bool operator==(const UsersMay&) const = default;
};
UsersMay WhatUsersMay(const ORegistry& registry, const OString& key);
// The access list of a kernel object (a mutex, an event) as security descriptor text, such as "D:(A;;0x100001;;;AU)";
// empty when it can't be read.
OString AccessListOf(HANDLE object);

// This process's token as a plain user's: membership of the administrators and power users counts only to deny.
UniqueHandle PlainUserToken();
// As plain a user's token, and one in which everyone counts only to deny too: the spooler's usual printer security
// grants it neither printing nor administering.
UniqueHandle UserWithoutPrinterRightsToken();
// This process's account, as a security identifier in text.
OString OwnAccount();
