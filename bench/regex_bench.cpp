#include "bench.h"
#include "core/base/regex.h"

namespace {

// A printer that keeps sending the start of a reply and never its end: each STX is a match of the short alternative,
// and the long one runs on from every one of them to the end of the text.
OString UnendedReplies(int length) {
    OString text;
    while (text.GetLength() < length)
        text += "\x02"
                "12,0,7,3,job";
    return text.Left(length);
}

double CountRatio() {
    const OString large = UnendedReplies(1 << 20), small = UnendedReplies(100 << 10);
    const wchar_t* const pattern = L"\\x02[^\\x03]*\\x03|\\x02";
    return MedianRatio([&] { RegEx::Count(large, pattern); }, [&] { RegEx::Count(small, pattern); });
}

const BenchRow row("Counting the matches of a pattern in 1 MiB / 100 KiB", 13, CountRatio);

// A reply's length bounded to a thousand characters: counting in a run of STX bytes has every search go a thousand
// characters on, in states that no search before saw, as one search for the long alternative alone goes into as many.
// The dead ends that the searches leave behind cost a lookup for each state gone into, not a walk at every step.
double BoundedCountRatio() {
    const OString stx = OString().PadRight(8 << 10, L'\x02');
    return MedianRatio([&] { RegEx::Count(stx, L"\\x02[^\\x03]{0,1000}\\x03|\\x02"); },
                       [&] { RegEx::Match(stx, L"\\x02[^\\x03]{0,1000}\\x03"); });
}

const BenchRow boundedRow("Counting with a repeat bounded to 1000 / one search as long", 10, BoundedCountRatio);

}  // namespace
