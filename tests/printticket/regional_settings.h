/*
 * Overrides locale items of the current user and keeps each earlier value by its item, for the
 * destructor to write back.
 */
#pragma once

#include "printticket/xml/user_locale.h"

#include <map>

// Changes the user's regional settings until the scope ends.
class RegionalSettings {
public:
    RegionalSettings(std::initializer_list<std::pair<LCTYPE, const wchar_t*>> settings) {
        for (const auto& [item, value] : settings) {
            // Must come before the override; an item listed twice would be saved already changed.
            earlier[item] = Corvane::PrintTicketLib::QueryUserLocale(item, L"");
            SetLocaleInfoW(LOCALE_USER_DEFAULT, item, value);
        }
    }

    ~RegionalSettings() {
        for (const auto& [item, value] : earlier)
            SetLocaleInfoW(LOCALE_USER_DEFAULT, item, value.c_str());
    }

private:
    std::map<LCTYPE, std::wstring> earlier;
};
