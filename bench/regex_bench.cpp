#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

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

// A printer's log, with now and then an error, and words that hold the letters of one without being one.
OString PrinterLog(int length) {
    const char* const lines[] = {"10:42:07 STATUS OK 200 LABELS 00042 PRINTED\r\n",
                                 "10:42:08 MEDIA 48 MM RIBBON 73% HEAD 41 C\r\n",
                                 "10:42:09 ERRORS 0 TERRA JOB 'ERRAND' QUEUED\r\n", "10:42:10 ERR 17 RIBBON OUT\r\n",
                                 "10:42:11 STATUS PAUSED BY USER, RESUMED\r\n"};
    OString text;
    for (int line = 0; text.GetLength() < length; ++line)
        text += lines[line % 7 == 3 ? 3 : line % 5 == 3 ? 4 : line % 5];
    return text.Left(length);
}

// How often `word` stands in `text` between word edges, found by a plain scan.
int WordsIn(std::wstring_view text, std::wstring_view word) {
    const auto isWordCharacter = [](wchar_t c) { return iswascii(c) && (iswalnum(c) || c == L'_'); };
    int words = 0;
    for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1))
        if ((at == 0 || !isWordCharacter(text[at - 1])) &&
            (at + word.size() == text.size() || !isWordCharacter(text[at + word.size()])))
            ++words;
    return words;
}

// A row times only a count that is right.
void ExpectCount(int counted, int expected, const char* what) {
    if (counted != expected)
        throw std::runtime_error(std::string("RegEx counted ") + std::to_string(counted) + " " + what + ", not " +
                                 std::to_string(expected));
}

// The most memory that the process held beyond what it held before, while `work` ran, looked at each millisecond.
uint64_t PeakBytesDuring(const std::function<void()>& work) {
    const auto held = [] {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return static_cast<uint64_t>(std::max(counters.PagefileUsage, counters.WorkingSetSize));
    };
    const uint64_t before = held();
    std::atomic<uint64_t> most = before;
    std::atomic<bool> done = false;
    std::thread watcher([&] {
        while (!done) {
            most = std::max<uint64_t>(most, held());
            Sleep(1);
        }
    });
    work();
    done = true;
    watcher.join();
    return std::max<uint64_t>(most, held()) - before;
}

std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// The time must grow with the text, not faster; the memory that the larger count held shows beside it.
double CountRatio() {
    const OString large = UnendedReplies(1 << 20), small = UnendedReplies(100 << 10);
    const wchar_t* const pattern = L"\\x02[^\\x03]*\\x03|\\x02";
    // No reply ends, so each STX is a match of its own.
    for (const OString* text : {&large, &small})
        ExpectCount(RegEx::Count(*text, pattern), static_cast<int>(std::ranges::count(*text, L'\x02')), "replies");
    const uint64_t peak = PeakBytesDuring([&] { RegEx::Count(large, pattern); });
    const auto times = TimesByTurns({[&] { RegEx::Count(large, pattern); }, [&] { RegEx::Count(small, pattern); }}, 7);
    const auto median = [](std::vector<double> kind) {
        std::ranges::sort(kind);
        return kind[kind.size() / 2];
    };
    const auto milliseconds = [](double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
        return std::string(text);
    };
    ShowInsteadOfMedians(milliseconds(median(times[0])) + ", peak " + Megabytes(peak) + " / " +
                         milliseconds(median(times[1])));
    return median(times[0]) / median(times[1]);
}

const BenchRow row("Counting the matches of a pattern in 1 MiB / 100 KiB, with peak memory", 11, CountRatio);

// A search for a word finds where it can begin as fast as a scan for the word itself, and looks only there.
double WordRatio() {
    const OString log = PrinterLog(1 << 20);
    const std::wstring_view text(log.begin(), log.end());
    ExpectCount(RegEx::Count(log, L"\\bERR\\b"), WordsIn(text, L"ERR"), "errors");
    volatile int found = 0;
    return MedianRatio([&] { found = RegEx::Count(log, L"\\bERR\\b"); },
                       [&] {
                           int words = 0;
                           for (size_t at = text.find(L"ERR"); at != text.npos; at = text.find(L"ERR", at + 3))
                               ++words;
                           found = words;
                       });
}

const BenchRow wordRow("Counting \\bERR\\b in 1 MiB of a printer's log / a scan of it for ERR", 3, WordRatio);

// Ignoring case, a choice of words between word edges: the search looks only where one of their first letters is, and
// the automata take the edges and the choice in one step a character.
double AlternativesRatio() {
    const OString log = PrinterLog(1 << 20);
    const std::wstring_view text(log.begin(), log.end());
    ExpectCount(RegEx::Count(log, L"\\b(?:PAPER|RIBBON) OUT\\b", RegEx::kIgnoreCase),
                WordsIn(text, L"PAPER OUT") + WordsIn(text, L"RIBBON OUT"), "media outs");
    volatile int found = 0;
    return MedianRatio([&] { found = RegEx::Count(log, L"\\b(?:PAPER|RIBBON) OUT\\b", RegEx::kIgnoreCase); },
                       [&] {
                           int words = 0;
                           for (size_t at = text.find(L"OUT"); at != text.npos; at = text.find(L"OUT", at + 3))
                               ++words;
                           found = words;
                       });
}

const BenchRow alternativesRow(
    "Counting \\b(?:PAPER|RIBBON) OUT\\b ignoring case in 1 MiB of a printer's log / a scan of it for OUT", 4,
    AlternativesRatio);

// A reply's length bounded to a thousand characters: counting in a run of STX bytes has every search go a thousand
// characters on, in states that no search before saw, as one search for the long alternative alone goes into as many.
// The dead ends that the searches leave behind cost a lookup for each state gone into, not a walk at every step.
double BoundedCountRatio() {
    const OString stx = OString().PadRight(8 << 10, L'\x02');
    ExpectCount(RegEx::Count(stx, L"\\x02[^\\x03]{0,1000}\\x03|\\x02"), stx.GetLength(), "replies");
    return MedianRatio([&] { RegEx::Count(stx, L"\\x02[^\\x03]{0,1000}\\x03|\\x02"); },
                       [&] { RegEx::Match(stx, L"\\x02[^\\x03]{0,1000}\\x03"); });
}

const BenchRow boundedRow("Counting with a repeat bounded to 1000 / one search as long", 10, BoundedCountRatio);

}  // namespace
