// The port monitor's link to one printer, on a wire and a clock that the test drives: a byte comes when the test's
// clock says so, and the link's pauses move that clock on.

#include <gmock/gmock.h>

#include <deque>
#include <map>

#include "core/printer/printer_info.h"
#include "monitor/port/printer_link.h"
#include "monitor/port/query_queue.h"
#include "support/sample_printer.h"

using namespace std::string_literals;

namespace {

constexpr DWORD kResponseTimeout = 500;
// The sample printers' status command, and the marks around its answer.
constexpr const char* kStatusCommand = "^STATUS\r\n";
constexpr char kStatusStart = '\x02', kStatusEnd = '\x03';

// A bidirectional USB wire whose printer answers each line that begins as one it knows, in turn, `delay` ms after it,
// all at once or a byte every `trickle` ms.
class ScriptedWire : public PrinterPort {
public:
    explicit ScriptedWire(const ULONGLONG& now) : now(now) {}

    std::map<std::string, std::string, std::less<>> answers;
    ULONGLONG delay = 0;
    ULONGLONG trickle = 0;
    int reads = 0;

    void Open(const OString&) override {}
    PortKind Kind() const override { return kPortUsb; }
    bool IsConnected() const override { return true; }
    bool IsBidirectional() const override { return true; }
    std::string DeviceId() const override { return ""; }
    bool Write(std::string_view data) override {
        for (const auto& [line, answer] : answers) {
            if (data.starts_with(line)) {
                pending.push_back({now + delay, answer});
                break;
            }
        }
        return true;
    }
    std::string Read(size_t limit) override {
        ++reads;
        if (pending.empty() || now < pending.front().first)
            return {};
        auto& [nextByte, bytes] = pending.front();
        if (trickle != 0) {
            limit = 1;
            nextByte = now + trickle;
        }
        std::string arrived = bytes.substr(0, limit);
        bytes.erase(0, limit);
        if (bytes.empty())
            pending.pop_front();
        return arrived;
    }

private:
    const ULONGLONG& now;
    // The answers on their way, each with the tick count of its next byte.
    std::deque<std::pair<ULONGLONG, std::string>> pending;
};

class PrinterLinkTest : public testing::Test {
protected:
    SamplePrinter printer;
    ULONGLONG now = 1'000'000;
    ScriptedWire wire{now};
    PrinterLink link{printer.Name(),
                     PrinterInfo(printer.Name()).GetPortName(),
                     wire,
                     {.answerXpml = [](std::string_view) { return std::string(); },
                      .sendTimeout = [] { return DWORD{5000}; },
                      .responseTimeout = [] { return kResponseTimeout; },
                      .isStopping = [] { return false; },
                      .isPortWanted = [this] { return portWanted; },
                      .now = [this] { return now; },
                      .pause = [this](DWORD milliseconds) { now += milliseconds; }}};
    const std::atomic<bool> notCancelled = false;
    bool portWanted = false;
};

// Before, a printer that sent a byte every 100 ms kept its session until a mebibyte had come, for more than a day.
TEST_F(PrinterLinkTest, AnAnswerThatTricklesEndsAtASmallMultipleOfTheResponseTimeout) {
    constexpr ULONGLONG kLongest = 4 * kResponseTimeout;
    constexpr ULONGLONG kTrickle = 100;
    const std::string drip(1000, 'x');
    wire.answers = {{"DRIP\r\n", drip}, {"PING\r\n", "pong\r\n"}};
    wire.trickle = kTrickle;
    const ULONGLONG start = now;
    const auto dripped = link.Ask({"DRIP\r\n", ""}, "test", notCancelled);
    ASSERT_TRUE(dripped);
    EXPECT_LE(now - start, kLongest + kTrickle);
    // It read on for as long as the bytes kept coming, and no longer.
    EXPECT_GE(dripped->size(), kLongest / kTrickle);
    EXPECT_LE(dripped->size(), kLongest / kTrickle + 1);
    EXPECT_TRUE(drip.starts_with(*dripped));

    // The link is free for the next question, whose answer isn't mixed with the rest of the drip.
    wire.trickle = 0;
    EXPECT_EQ(link.Ask({"PING\r\n", ""}, "test", notCancelled), "pong\r\n");
}

// Before, a reply of 18,000 characters took the status plug-in's pattern most of a minute. However long a reply
// without its end is, the link reads it once, hands it on as one, and gives up when the printer has gone quiet.
TEST_F(PrinterLinkTest, AStatusReplyWithoutItsEndIsReadOnceAndEndsWhenThePrinterIsQuiet) {
    constexpr size_t kLength = 256 << 10;
    const std::string reply = kStatusStart + "0,1,2,3,"s + std::string(kLength, 'x');
    wire.answers = {{kStatusCommand, reply}};
    const ULONGLONG start = now;
    EXPECT_FALSE(link.PollStatus());
    // One read finds nothing left over from before, one more for each 4 KiB and the last few bytes, one finds that
    // nothing more has come, and then there is one for each 10 ms of the quiet time of 300 ms.
    constexpr int kReadsOfTheReply = kLength / 4096 + 3;
    EXPECT_LE(wire.reads, kReadsOfTheReply + 300 / 10 + 1);
    EXPECT_GE(now - start, 300u);
    EXPECT_LT(now - start, kResponseTimeout);

    // Ended, a reply as long is understood, after as many reads.
    wire.answers = {{kStatusCommand, reply + kStatusEnd}};
    wire.reads = 0;
    EXPECT_TRUE(link.PollStatus());
    EXPECT_LE(wire.reads, kReadsOfTheReply);
}

// An administrator's query gives up on an answer that comes late. Its sender's listening still hears it; after another
// sender's job, that sender's listening hears nothing until it may have come, and not it after; another sender's
// query waits for it, drops it and hears only its own. Before, the late answer came first in the next sender's
// response, as the rest of a drip came first in the answer to its sender's next question (above).
TEST_F(PrinterLinkTest, AnAnswerThatComesLateReachesNobodyButItsSender) {
    wire.answers = {{"PIN\r\n", "1234\r\n"}, {"PING\r\n", "pong\r\n"}};
    const PrinterLink::Query listen{"", "write=false;"};
    wire.delay = kResponseTimeout + 200;
    EXPECT_FALSE(link.Ask({"PIN\r\n", ""}, "administrator", notCancelled));
    EXPECT_EQ(link.Ask(listen, "administrator", notCancelled), "1234\r\n");

    EXPECT_FALSE(link.Ask({"PIN\r\n", ""}, "administrator", notCancelled));
    wire.delay = 0;
    link.AnswersGoTo("user");
    EXPECT_FALSE(link.Ask(listen, "user", notCancelled));
    now += kResponseTimeout;
    EXPECT_FALSE(link.Ask(listen, "user", notCancelled));

    wire.delay = kResponseTimeout + 200;
    EXPECT_FALSE(link.Ask({"PIN\r\n", ""}, "administrator", notCancelled));
    wire.delay = 0;
    EXPECT_EQ(link.Ask({"PING\r\n", ""}, "user", notCancelled), "pong\r\n");
    EXPECT_FALSE(link.Ask(listen, "administrator", notCancelled));
}

// A job, the clock and a query that doesn't read each draw an answer from the administrator's printer that nobody
// waits for, and it comes a moment later. The plain user's query, which writes next, waits it out and drops it, and
// hears only its own answer; the administrator's listening still hears it. Before, a job's or the clock's answer that
// came after the next write was the plain user's response.
TEST_F(PrinterLinkTest, AnAnswerThatNobodyWaitedForReachesNoOtherSender) {
    wire.answers = {{"PIN\r\n", "1234\r\n"}, {"^CLOCK", "1234\r\n"}, {"PING\r\n", "pong\r\n"}};
    SYSTEMTIME time{};
    time.wYear = 2031, time.wMonth = 12, time.wDay = 24;
    const struct {
        const char* what;
        std::function<bool()> write;
    } kWrites[] = {
        {"job", [&] { return link.Send("PIN\r\n"); }},
        {"clock", [&] { return link.SetClock(time); }},
        {"query that doesn't read",
         [&] {
             return link.Ask({"PIN\r\n", "read=false"}, "administrator", notCancelled).has_value();
         }},
    };
    const PrinterLink::Query listen{"", "write=false;"};
    for (const auto& [what, write] : kWrites) {
        for (const bool listened : {false, true}) {
            link.AnswersGoTo("administrator");
            wire.delay = kResponseTimeout / 2;
            ASSERT_TRUE(write()) << what;
            if (listened) {
                EXPECT_EQ(link.Ask(listen, "administrator", notCancelled), "1234\r\n") << what;
            }
            wire.delay = 0;
            const ULONGLONG asked = now;
            EXPECT_EQ(link.Ask({"PING\r\n", ""}, "user", notCancelled), "pong\r\n") << what;
            EXPECT_FALSE(link.Ask(listen, "administrator", notCancelled)) << what;
            // It waited no longer than the answer might have come.
            EXPECT_LE(now - asked, kResponseTimeout + 10) << what;
            // Once it has come whole, the port waits for nothing more.
            EXPECT_FALSE(link.AwaitsLateAnswer()) << what;
        }
    }
}

// While a command waits for the port, a query holds it for one response timeout at most: a drip is cut off then, and
// the next query that writes waits for the rest of it a moment at a time, each a turn of its own, between which the
// command has the port. Before, a query on a silent printer held the port for two response timeouts, one of them
// waiting for the answer that the query before it had given up on, and a drip for four.
TEST_F(PrinterLinkTest, AWaitingCommandHasThePortAfterOneResponseTimeoutAtMost) {
    wire.answers = {{"DRIP\r\n", std::string(1000, 'x')}, {"PING\r\n", "pong\r\n"}};
    wire.trickle = 100;
    portWanted = true;
    QueryQueue queries([this] { return now; });
    const auto request = [](std::string id, std::string data) {
        return QueryRequest{std::move(id), "", {std::move(data), ""}};
    };
    ASSERT_TRUE(queries.Add("administrator", "drip", {request("drip", "DRIP\r\n")}));
    ASSERT_TRUE(queries.Add("user", "ping", {request("ping", "PING\r\n")}));
    const ULONGLONG start = now;
    ASSERT_EQ(queries.RunNext(link), QueryQueue::Step::kAsked);
    EXPECT_LE(now - start, kResponseTimeout + wire.trickle);
    const auto dripped = queries.LatestResponse("drip", "drip", SIZE_MAX);
    ASSERT_TRUE(dripped);
    EXPECT_GE(dripped->size(), kResponseTimeout / wire.trickle - 1);
    EXPECT_LE(dripped->size(), kResponseTimeout / wire.trickle + 1);

    // The drip goes on; the ping is held back, a read interval a turn, until the rest may have come.
    wire.trickle = 0;
    const ULONGLONG cutOff = now;
    int turns = 0;
    for (std::string pinged; pinged.empty(); pinged = queries.LatestResponse("ping", "ping", SIZE_MAX).value_or("")) {
        const ULONGLONG before = now;
        const QueryQueue::Step step = queries.RunNext(link);
        ASSERT_NE(step, QueryQueue::Step::kNone);
        EXPECT_LE(now - before, 10u + (now >= cutOff + kResponseTimeout ? kResponseTimeout : 0));
        turns += step == QueryQueue::Step::kWaited;
    }
    EXPECT_GE(turns, static_cast<int>(kResponseTimeout / 10));
    EXPECT_EQ(queries.LatestResponse("ping", "ping", SIZE_MAX), "pong\r\n");
    EXPECT_EQ(queries.RunNext(link), QueryQueue::Step::kNone);
}

}  // namespace
