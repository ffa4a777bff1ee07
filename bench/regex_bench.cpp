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

}  // namespace
