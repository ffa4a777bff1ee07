#include "core/base/time_utility.h"

#include <cwchar>

OString TimeUtility::GetPortableSystemTimeText(const SYSTEMTIME& time) {
    return OString::Format(L"%04d-%02d-%02dT%02d:%02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour,
                           time.wMinute, time.wSecond);
}

std::optional<SYSTEMTIME> TimeUtility::ParsePortableSystemTimeText(const OString& text) {
    SYSTEMTIME time{};
    FILETIME moment;
    std::swscanf(text, L"%4hu-%2hu-%2huT%2hu:%2hu:%2hu", &time.wYear, &time.wMonth, &time.wDay, &time.wHour,
                 &time.wMinute, &time.wSecond);
    // The way back from a FILETIME adds the day of the week.
    if (SystemTimeToFileTime(&time, &moment) && FileTimeToSystemTime(&moment, &time) &&
        GetPortableSystemTimeText(time) == text)
        return time;
    return std::nullopt;
}
