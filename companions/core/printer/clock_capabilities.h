#pragma once

#include "core/base/ostring.h"

// What a printer can print from its own clock.
struct UTClockCapabilities {
    enum Date : unsigned long {
        kYear2 = 0x2,
        kYear4 = 0x8,
        kMonth = 0x20,
        kMonthName = 0x40,
        kMonthShortName = 0x80,
        kDay = 0x200,
        kWeekday = 0x20000,
        kWeekdayShort = 0x40000,
    };
    enum Time : unsigned long {
        kHour24 = 0x1,
        kHour24Padded = 0x2,
        kHour12 = 0x4,
        kHour12Padded = 0x8,
        kAmPm = 0x10,
        kMinutes = 0x100,
        kSeconds = 0x10000,
    };

    unsigned long dateFlags = 0;
    unsigned long timeFlags = 0;
};

// How the clock's test page is set.
struct ClockTestFormatData {
    OString typeface;
    long points = 0;
    long x = 0;
    long y = 0;
    // Otherwise the first device font of this size is taken.
    bool useTypeface = false;
};
