#pragma once

#include "core/base/win32.h"

#include <string>

namespace Corvane::PrintTicketLib {

// One of the user's regional settings, or the fallback when the system can't tell.
inline std::wstring QueryUserLocale(LCTYPE item, const wchar_t* fallback) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH];
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text, LOCALE_NAME_MAX_LENGTH) > 0 ? text : fallback;
}

}  // namespace Corvane::PrintTicketLib
