#include "sturdy/campaign.h"

#include "core/base/win32.h"
#include "support/clean_machine.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <mutex>
#include <thread>

namespace {

constexpr uint64_t kDefaultSeed = 20261228;
constexpr int kHeapCheckEvery = 64;
constexpr auto kLongestRound = std::chrono::seconds(60);

uint64_t Seed() {
    const char* text = std::getenv("CORVANE_SEED");
    return text ? std::strtoull(text, nullptr, 0) : kDefaultSeed;
}

// The one round to replay, if CORVANE_ROUND names it.
std::optional<int> OnlyRound() {
    const char* text = std::getenv("CORVANE_ROUND");
    return text ? std::optional(std::atoi(text)) : std::nullopt;
}

// What is running, for the crash handler and the watchdog.
struct Current {
    const char* name = nullptr;
    std::atomic<int> round = -1;
    std::atomic<int64_t> since = 0;
    bool replayable = true;
};
Current current;
Shard campaignShard;

int64_t Now() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

void PrintReplay() {
    std::printf("While running %s: replay with CORVANE_SEED=%llu %s%d\n", current.name ? current.name : "?",
                static_cast<unsigned long long>(Seed()), current.replayable ? "CORVANE_ROUND=" : "(round ",
                current.round.load());
    std::fflush(stdout);
}

LONG WINAPI NoteCrash(EXCEPTION_POINTERS* crash) {
    switch (crash->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case STATUS_HEAP_CORRUPTION:
        if (current.round >= 0)
            PrintReplay();
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Ends a process whose round takes far too long, naming the round.
class Watchdog {
public:
    Watchdog() {
        AddVectoredExceptionHandler(1, NoteCrash);
        thread = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                const int64_t since = current.since;
                if (current.round >= 0 && since != 0 &&
                    Now() - since > std::chrono::steady_clock::duration(kLongestRound).count()) {
                    std::printf("A round hung.\n");
                    PrintReplay();
                    TerminateProcess(GetCurrentProcess(), 3);
                }
            }
        });
    }

private:
    std::jthread thread;
};

Random RandomFor(int round) {
    std::seed_seq sequence{Seed(), static_cast<uint64_t>(round)};
    return Random(sequence);
}

void Begin(const char* name, bool replayable) {
    static Watchdog watchdog;
    current.name = name;
    current.replayable = replayable;
}

void StartRound(int round) {
    current.round = round;
    current.since = Now();
}

// False, after a report, when the round failed or the heap is damaged. The heap is checked after every
// kHeapCheckEvery-th round that this process ran.
bool RoundPassed(int round) {
    static int ran = 0;
    const bool heapCheck = ++ran % kHeapCheckEvery == 0;
    if (heapCheck && !HeapsAreIntact())
        ADD_FAILURE() << "The heap is damaged";
    if (!testing::Test::HasFailure())
        return true;
    ADD_FAILURE() << current.name << ": replay with CORVANE_SEED=" << Seed()
                  << (current.replayable ? " CORVANE_ROUND=" : " (round ") << round << (current.replayable ? "" : ")")
                  << (heapCheck ? " (or an earlier one: the heap is checked every " + std::to_string(kHeapCheckEvery) +
                                      " rounds)"
                                : "");
    return false;
}

void End() {
    current.round = -1;
    current.since = 0;
}

size_t Below(Random& random, size_t limit) {
    return limit == 0 ? 0 : std::uniform_int_distribution<size_t>(0, limit - 1)(random);
}

// Values that sit on the edges of counts, lengths and offsets.
constexpr uint32_t kEdges[] = {0,      1,      2,       0x7F,       0x80,       0xFF,       0x100,     0x7FFF,
                               0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
const char* const kNumbers[] = {
    "0", "-1", "1",    "-2147483649", "2147483648", "4294967296", "99999999999999999999", "1e308", "-1e308", "NaN",
    "",  " ",  "0x10", "1.5",         "1,5",        "+7"};

}  // namespace

void SetCampaignShard(Shard shard) {
    campaignShard = shard;
}

bool Soaking() {
    return std::getenv("CORVANE_SOAK") != nullptr;
}

int Rounds(int shortRun, int soak) {
    return Soaking() ? soak : shortRun;
}

const std::vector<std::string>& XmlTokens() {
    static const std::vector<std::string> tokens = {"<",
                                                    ">",
                                                    "/>",
                                                    "</",
                                                    "'",
                                                    "\"",
                                                    "=",
                                                    "&amp;",
                                                    "&lt;",
                                                    "&#0;",
                                                    "&#x10FFFF;",
                                                    "&bogus;",
                                                    "<![CDATA[",
                                                    "]]>",
                                                    "<!--",
                                                    "-->",
                                                    "<?xml version='1.0'?>",
                                                    "xmlns:",
                                                    "xsi:type='xsd:integer'",
                                                    "xsi:type='xsd:string'",
                                                    "xsi:type='xsd:decimal'",
                                                    "name=''",
                                                    "name='psk:'",
                                                    ":",
                                                    ";",
                                                    "\r\n",
                                                    std::string(1, '\0'),
                                                    "\xC3",
                                                    "\xFF\xFE",
                                                    "\xEF\xBB\xBF",
                                                    std::string(300, 'A'),
                                                    "<a><a><a><a><a><a><a><a>"};
    return tokens;
}

std::string Mutator::Mutate(const std::vector<std::string>& corpus, Random& random) const {
    std::string bytes = corpus[Below(random, corpus.size())];
    // Mostly a few changes, which keep most of the structure; now and then many.
    const int changes = 1 + static_cast<int>(std::geometric_distribution<int>(0.45)(random));
    for (int i = 0; i < changes; ++i)
        MutateOnce(bytes, corpus, random);
    return bytes;
}

void Mutator::MutateOnce(std::string& bytes, const std::vector<std::string>& corpus, Random& random) const {
    const size_t at = Below(random, bytes.size() + 1);
    const size_t run = 1 + Below(random, std::min<size_t>(bytes.size() - std::min(at, bytes.size()) + 1, 64));
    switch (Below(random, tokens.empty() ? 8 : 11)) {
    case 0:
        if (at < bytes.size())
            bytes[at] ^= static_cast<char>(1 << Below(random, 8));
        break;
    case 1:
        if (at < bytes.size())
            bytes[at] = static_cast<char>(kEdges[Below(random, std::size(kEdges))]);
        break;
    case 2: {
        // A count or an offset of two or four bytes.
        const uint32_t edge = kEdges[Below(random, std::size(kEdges))] + static_cast<uint32_t>(Below(random, 3)) - 1;
        const size_t width = Below(random, 2) ? 4 : 2;
        if (at + width <= bytes.size())
            std::memcpy(&bytes[at], &edge, width);
        break;
    }
    case 3:
        bytes.erase(std::min(at, bytes.size()), run);
        break;
    case 4:
        bytes.insert(Below(random, bytes.size() + 1), bytes.substr(std::min(at, bytes.size()), run));
        break;
    case 5:
        bytes.resize(Below(random, bytes.size() + 1));
        break;
    case 6: {
        // A piece of another input.
        const std::string& other = corpus[Below(random, corpus.size())];
        const size_t from = Below(random, other.size() + 1);
        bytes.insert(std::min(at, bytes.size()), other.substr(from, 1 + Below(random, 256)));
        break;
    }
    case 7:
        if (at < bytes.size())
            bytes[at] = static_cast<char>(Below(random, 256));
        break;
    case 8:
        bytes.insert(std::min(at, bytes.size()), tokens[Below(random, tokens.size())]);
        break;
    case 9: {
        // A number of the text becomes one on an edge.
        const size_t digit = bytes.find_first_of("0123456789", at);
        if (digit == std::string::npos)
            break;
        const size_t end = bytes.find_first_not_of("0123456789.", digit);
        bytes.replace(digit, (end == std::string::npos ? bytes.size() : end) - digit,
                      kNumbers[Below(random, std::size(kNumbers))]);
        break;
    }
    default: {
        // A quoted value becomes a token or a number.
        const size_t quote = bytes.find('\'', at);
        const size_t close = quote == std::string::npos ? quote : bytes.find('\'', quote + 1);
        if (close == std::string::npos)
            break;
        const std::string value =
            Below(random, 2) ? tokens[Below(random, tokens.size())] : kNumbers[Below(random, std::size(kNumbers))];
        bytes.replace(quote + 1, close - quote - 1, value);
    }
    }
}

void RunCampaign(const char* input, const std::vector<std::string>& corpus, const Mutator& mutator, int rounds,
                 const std::function<void(const std::string&)>& check) {
    RunCampaign(input, rounds, [&](Random& random) { check(mutator.Mutate(corpus, random)); });
}

void RunCampaign(const char* input, int rounds, const std::function<void(Random&)>& check) {
    Begin(input, true);
    const Shard shard = campaignShard;
    const std::optional<int> only = OnlyRound();
    const int first = only ? *only : shard.index;
    const int end = only ? (*only % shard.count == shard.index ? *only + 1 : *only) : rounds;
    for (int round = first; round < end; round += shard.count) {
        StartRound(round);
        Random random = RandomFor(round);
        check(random);
        if (!RoundPassed(round))
            break;
    }
    End();
}

void RunBatchedCampaign(const char* input, int rounds, int batch, const std::function<void(Random&)>& gather,
                        const std::function<void()>& answer, const std::function<void(Random&)>& check) {
    Begin(input, true);
    const Shard shard = campaignShard;
    const std::optional<int> only = OnlyRound();
    const int first = only ? *only : shard.index;
    const int end = only ? (*only % shard.count == shard.index ? *only + 1 : *only) : rounds;
    for (int from = first; from < end; from += batch * shard.count) {
        const int to = std::min(end, from + batch * shard.count);
        for (int round = from; round < to; round += shard.count) {
            Random random = RandomFor(round);
            gather(random);
        }
        End();
        answer();
        if (testing::Test::HasFailure())
            return;
        for (int round = from; round < to; round += shard.count) {
            StartRound(round);
            Random random = RandomFor(round);
            check(random);
            if (!RoundPassed(round)) {
                End();
                return;
            }
        }
    }
    End();
}

Walk::Walk(const char* name, int steps) : steps(steps) {
    std::seed_seq sequence{Seed(), static_cast<uint64_t>(std::hash<std::string_view>()(name))};
    random.seed(sequence);
    Begin(name, false);
}

Walk::~Walk() {
    if (step >= 0 && !stopped)
        RoundPassed(step);
    End();
}

bool Walk::Next() {
    if (Done())
        return false;
    if (step >= 0 && !RoundPassed(step)) {
        stopped = true;
        return false;
    }
    StartRound(++step);
    return step < steps;
}
