#include "comm/pages/clock/clock_format.h"

#include <array>
#include <span>

namespace {

using Clock = UTClockCapabilities;

struct Code {
    unsigned long flag = 0;
    const char* text = nullptr;
};

struct Picture {
    const char* text;
    std::array<Code, 4> codes;  // the best first
};

constexpr Code kH24 = {Clock::kHour24, "%#H"}, kH24Padded = {Clock::kHour24Padded, "%H"};
constexpr Code kH12 = {Clock::kHour12, "%#I"}, kH12Padded = {Clock::kHour12Padded, "%I"};

// Pictures of one letter stand together, the longest first.
constexpr Picture kDatePictures[] = {
    {"yyyyy", {{{Clock::kYear4, "%Y"}, {Clock::kYear2, "%y"}}}},
    {"yyyy", {{{Clock::kYear4, "%Y"}, {Clock::kYear2, "%y"}}}},
    {"yy", {{{Clock::kYear2, "%y"}, {Clock::kYear4, "%Y"}}}},
    {"y", {{{Clock::kYear2, "%#y"}, {Clock::kYear4, "%Y"}}}},
    {"MMMM", {{{Clock::kMonthName, "%B"}, {Clock::kMonthShortName, "%b"}, {Clock::kMonth, "%m"}}}},
    {"MMM", {{{Clock::kMonthName, "%B"}, {Clock::kMonthShortName, "%b"}, {Clock::kMonth, "%m"}}}},
    {"MM", {{{Clock::kMonth, "%m"}}}},
    {"M", {{{Clock::kMonth, "%#m"}}}},
    {"dddd", {{{Clock::kWeekday, "%A"}, {Clock::kWeekdayShort, "%a"}}}},
    {"ddd", {{{Clock::kWeekdayShort, "%a"}, {Clock::kWeekday, "%A"}}}},
    {"dd", {{{Clock::kDay, "%d"}}}},
    {"d", {{{Clock::kDay, "%#d"}}}},
};

constexpr Picture kTimePictures[] = {
    {"tt", {{{Clock::kAmPm, "%p"}}}},
    {"t", {{{Clock::kAmPm, "%p"}}}},
    {"ss", {{{Clock::kSeconds, "%S"}}}},
    {"s", {{{Clock::kSeconds, "%#S"}}}},
    {"mm", {{{Clock::kMinutes, "%M"}}}},
    {"m", {{{Clock::kMinutes, "%#M"}}}},
    {"HH", {kH24Padded, kH24, kH12Padded, kH12}},
    {"H", {kH24, kH24Padded, kH12, kH12Padded}},
    {"hh", {kH12Padded, kH12, kH24Padded, kH24}},
    {"h", {kH12, kH12Padded, kH24, kH24Padded}},
};

// The first occurrence that isn't part of a code; -1 when there is none.
int FindPicture(const OString& format, const OString& picture) {
    int at = format.Find(picture);
    while (at > 0 && (format[at - 1] == L'#' || format[at - 1] == L'%'))
        at = format.Find(picture, at + picture.GetLength());
    return at;
}

bool IsSeparator(wchar_t c) {
    const bool alphanumeric = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    // A "%" starts the code that follows.
    return c != L'\0' && c != L' ' && c != L'%' && !alphanumeric;
}

void Rewrite(OString& format, int at, const Picture& picture, unsigned long flags) {
    format.Delete(at, OString(picture.text).GetLength());
    for (const Code& code : picture.codes) {
        if (code.flag & flags) {
            format.Insert(at, code.text);
            return;
        }
    }
    if (IsSeparator(format[at - 1]))
        format.Delete(at - 1);
    else if (IsSeparator(format[at]))
        format.Delete(at);
}

void RewriteAll(OString& format, std::span<const Picture> pictures, unsigned long flags) {
    char doneLetter = 0;
    for (const Picture& picture : pictures) {
        const int at = picture.text[0] == doneLetter ? -1 : FindPicture(format, picture.text);
        if (at >= 0) {
            Rewrite(format, at, picture, flags);
            doneLetter = picture.text[0];
        }
    }
}

}  // namespace

void ConvertClockFormat(OString& format, const UTClockCapabilities* capabilities) {
    if (!capabilities)
        return;
    RewriteAll(format, kDatePictures, capabilities->dateFlags);
    RewriteAll(format, kTimePictures, capabilities->timeFlags);
}
