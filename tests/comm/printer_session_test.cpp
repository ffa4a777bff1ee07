// A printer's session in the port monitor, on a wire and a clock that the test drives: time passes only when the
// test says so, so that what a command's deadline cuts short doesn't depend on how busy the machine is.

#include <gmock/gmock.h>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/printer/printer_info.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/user_info.h"
#include "monitor/port/requests.h"
#include "support/process_usage.h"
#include "support/sample_printer.h"

namespace {

constexpr DWORD kResponseTimeout = 5000;
constexpr ULONGLONG kCommandTime = 8000;
constexpr std::string_view kStatusCommand = "^STATUS\r\n";
constexpr std::string_view kReady = "\x02"
                                    "0,0,0,0,\x03";
const std::string kDetails = "<state name='Status Details' action='get' language='sys'/>";
const std::string kClockAndDetails = "<clock action='set' time='2031-02-30T00:00:00'/>;" + kDetails + ";" + kDetails;

// A bidirectional USB wire to a printer that answers its status at once, or nothing while it is silent. Any thread
// may call.
class Wire : public PrinterPort {
public:
    void SetSilent(bool quiet) {
        const std::scoped_lock guard(lock);
        silent = quiet;
    }
    // What was written, in order.
    std::vector<std::string> Written() {
        const std::scoped_lock guard(lock);
        return sent;
    }
    // How many writes so far held `line`.
    int Sent(std::string_view line) {
        const std::scoped_lock guard(lock);
        return Count(line);
    }
    // Waits until `times` writes in all held `line`.
    void AwaitSent(std::string_view line, int times) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return Count(line) >= times; });
    }

    void Open(const OString&) override {}
    PortKind Kind() const override { return kPortUsb; }
    bool IsConnected() const override { return true; }
    bool IsBidirectional() const override { return true; }
    std::string DeviceId() const override { return ""; }
    // Writes that hold `line` take a few milliseconds, as a printer's port does. Set before the session writes.
    std::string slow;
    // What the printer answers to a write that begins with a key, besides its status and "^Q". Set before the session
    // writes.
    std::map<std::string, std::string, std::less<>> answers;

    bool Write(std::string_view data) override {
        if (!slow.empty() && data.find(slow) != std::string::npos)
            Sleep(5);
        const std::scoped_lock guard(lock);
        sent.emplace_back(data);
        pending = silent ? "" : data == kStatusCommand ? kReady : data.starts_with("^Q") ? "ok\r\n" : AnswerTo(data);
        changed.notify_all();
        return true;
    }
    std::string Read(size_t limit) override {
        const std::scoped_lock guard(lock);
        std::string arrived = pending.substr(0, limit);
        pending.erase(0, arrived.size());
        return arrived;
    }

private:
    std::string AnswerTo(std::string_view data) const {
        const auto answer =
            std::ranges::find_if(answers, [&](const auto& each) { return data.starts_with(each.first); });
        return answer == answers.end() ? "" : answer->second;
    }
    int Count(std::string_view line) const {
        return static_cast<int>(
            std::ranges::count_if(sent, [&](const std::string& data) { return data.find(line) != std::string::npos; }));
    }

    std::mutex lock;
    std::condition_variable changed;
    bool silent = false;
    std::vector<std::string> sent;
    std::string pending;
};

// Keeps a session's port busy, on a thread of its own, from its making until Release.
class HeldPort {
public:
    explicit HeldPort(PrinterSession& session)
        : holder([this, &session] {
              session.WithLink([this](PrinterLink&) {
                  held.set_value();
                  release.get_future().wait();
              });
          }) {
        held.get_future().wait();
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    ~HeldPort() { Release(); }
    void Release() {
        if (!holder.joinable())
            return;
        release.set_value();
        holder.join();
    }

private:
    std::promise<void> held, release;
    std::thread holder;
};

class PrinterSessionTest : public testing::Test {
protected:
    static bool Configure(const OString& printerName) {
        const PrinterRegistry registry(printerName);
        DriverSettings settings;
        settings.Load(registry);
        settings.SetStatusMonitoringMode(PrinterSession::kOnDemand);
        settings.SetResponseTimeout(kResponseTimeout);
        settings.Save(registry);
        return true;
    }

    // Whatever still waits ends, so that the test's threads do too.
    void TearDown() override {
        wire.SetSilent(false);
        Advance(24 * 3600 * 1000);
    }

    std::string Answer(const std::string& command, ULONGLONG deadline) {
        return AnswerXpml(session, caller, command, deadline);
    }
    // The same on a thread of its own, whose answer `Awaited` gives. A wait that the test's clock can't end never
    // answers, and the test is stopped at its time limit.
    void Ask(const std::string& command, ULONGLONG deadline) {
        asker = 0;
        askerReads = 0;
        asked = std::async(std::launch::async, [=, this] {
            asker = GetCurrentThreadId();
            return Answer(command, deadline);
        });
    }
    std::string Awaited() { return asked.get(); }
    // The same for any number of commands at once: each is started once the one before waits for the port, which it
    // has when it has looked at the clock `times` times.
    std::future<std::string> AskWhenWaiting(const CallerRights& who, const std::string& command, int times) {
        std::atomic<DWORD> thread = 0;
        auto answer = std::async(std::launch::async, [=, this, &thread] {
            thread = GetCurrentThreadId();
            return AnswerXpml(session, who, command, now + kCommandTime);
        });
        for (;; Sleep(1)) {
            const std::scoped_lock guard(readsLock);
            if (thread != 0 && reads[thread] >= times)
                return answer;
        }
    }
    // Until the command that was asked has looked at the clock `times` times: at its start, and then each time that it
    // tried the port in vain.
    void AwaitAskerReads(int times) {
        while (askerReads < times)
            Sleep(1);
    }
    // Until the link has paused again, after a read that found nothing.
    void AwaitPause() {
        const int before = pauses;
        while (pauses == before)
            Sleep(1);
    }
    void Advance(ULONGLONG milliseconds) { now += milliseconds; }
    // Polls once an interval of the test's clock from now on.
    void MonitorContinuously(long interval) {
        const PrinterRegistry registry(printer.Name());
        DriverSettings settings;
        settings.Load(registry);
        settings.SetStatusMonitoringMode(PrinterSession::kContinuous);
        settings.SetIdlePollingInterval(interval);
        settings.Save(registry);
        session.ReloadSettings();
    }
    // The status that `who`'s request has come to once it is over, as time passes a tenth of a second at a step; or
    // the one that it still has when a minute of the test's clock has passed.
    std::string AwaitOver(const CallerRights& who, const std::string& query, const std::string& request) {
        const std::string ask = "<request query='" + query + "' id='" + request + "' get='status' />";
        std::string status = AnswerXpml(session, who, ask, 0);
        for (int step = 0; step < 600 && status < "2"; ++step) {
            Advance(100);
            Sleep(1);
            status = AnswerXpml(session, who, ask, 0);
        }
        return status;
    }

    SamplePrinter printer;
    const bool configured = Configure(printer.Name());
    // Time passes only when the test says; the link's pauses let real time pass, and a wait looks at the clock again
    // every 10 ms of it.
    std::atomic<ULONGLONG> now = 1'000'000;
    std::atomic<int> pauses = 0;
    std::atomic<DWORD> asker = 0;
    // How often each thread has looked at the clock.
    std::mutex readsLock;
    std::map<DWORD, int> reads;
    std::atomic<int> askerReads = 0;
    std::unique_ptr<Wire> ownWire = std::make_unique<Wire>();
    Wire& wire = *ownWire;
    PrinterSession session{PrinterInfo(printer.Name()),
                           L"",
                           std::move(ownWire),
                           [](PrinterSession& self, std::string_view command) { return AnswerXpml(self, command); },
                           {.now =
                                [this] {
                                    askerReads += GetCurrentThreadId() == asker;
                                    const std::scoped_lock guard(readsLock);
                                    ++reads[GetCurrentThreadId()];
                                    return now.load();
                                },
                            .pause =
                                [this](DWORD) {
                                    ++pauses;
                                    Sleep(1);
                                },
                            .longestWait = 10}};
    const CallerRights caller{"user", "test", true, true, UserInfo::kAdministrator};
    std::future<std::string> asked;
};

// The clock request's time is a day that doesn't exist: the printer is never sent it, and the request answers "0" once
// it has had the port.
TEST_F(PrinterSessionTest, ARequestThatWaitsForThePrinterStopsAtTheCommandsDeadline) {
    {
        // The port stays busy: neither the clock request nor the status poll gets it.
        HeldPort port(session);
        Ask(kClockAndDetails, now + kCommandTime);
        AwaitAskerReads(3);
        Advance(kCommandTime);
        EXPECT_EQ(Awaited(), ";;");
        port.Release();
        EXPECT_EQ(Answer(kDetails, now + kCommandTime), "Ready");
    }
    {
        // A query on the silent printer holds the port for the response timeout, 3 s short of the deadline. The clock
        // request then has the port, and the poll, which would take the response timeout again, stops at the
        // deadline.
        wire.SetSilent(true);
        const std::string ping = "^INFO\r\n";
        const std::string data = Base64::Encode(LZ77::Encode(AsBytes(ping)));
        EXPECT_EQ(Answer("<query id='q' name='Test'><request id='ping' name='ping'><encode in='base64;lz77'>" + data +
                             "</encode></request></query>",
                         now + kCommandTime),
                  "1");
        wire.AwaitSent(ping, 1);
        AwaitPause();
        const int polls = wire.Sent(kStatusCommand);
        Ask(kClockAndDetails, now + kCommandTime);
        AwaitAskerReads(3);
        Advance(kResponseTimeout);
        wire.AwaitSent(kStatusCommand, polls + 1);
        Advance(kCommandTime - kResponseTimeout);
        EXPECT_EQ(Awaited(), "0;;");

        // The poll that the deadline cut short ends with its own wait, and the next command finds the printer.
        wire.SetSilent(false);
        Advance(kResponseTimeout);
        EXPECT_EQ(Answer(kDetails, now + kCommandTime), "Ready");
    }
}

// A command's requests and elements are bounded before any is answered, however it is made up. The test's clock stands
// still, so no deadline cuts a command short. Before the bounds, 8 MB of tiny requests took the monitor 12 s and
// 276 MiB, of broken ones 22 s and 546 MiB.
TEST_F(PrinterSessionTest, OneCommandHoldsOnlyAFewThousandRequestsAndABrokenOneCostsNothing) {
    const std::string type = "<port action='get' name='type' />";
    std::string most, answers;
    for (int i = 0; i < 4096; ++i) {
        most += type;
        answers += i == 0 ? "USB" : ";USB";
    }
    EXPECT_EQ(Answer(most, 0), answers);
    EXPECT_EQ(Answer(most + type, 0), "");
    EXPECT_EQ(Answer(std::string(most).replace(0, type.size(), "<;"), 0), ";" + answers.substr(4));

    for (const std::string piece : {"<a/>", "<;", "<port action='get' name='type'><b/><b/><b/><b/></port>"}) {
        std::string flood;
        while (flood.size() < size_t{8} << 20)
            flood += piece;
        const Usage before = UsageOf(GetCurrentProcess());
        const int64_t held = MostHeldWhile(GetCurrentProcess(), [&] { EXPECT_EQ(Answer(flood, 0), "") << piece; });
        EXPECT_LT(held - before.bytes, 48 * kMiB) << piece;
        EXPECT_LT((UsageOf(GetCurrentProcess()) - before).time, 3000) << piece;
    }
    // Attributes are counted too: each costs a node of its own, a dozen times what it takes to send. Before, one
    // element of 8 MB of them held some 100 MiB.
    const auto attributes = [](int count) {
        std::string element = "<port action='get' name='type'";
        for (int i = 0; i < count; ++i)
            element += " a" + std::to_string(i) + "=''";
        return element + "/>";
    };
    EXPECT_EQ(Answer(attributes(60000), 0), "USB");
    const std::string flood = attributes(700000);
    const Usage before = UsageOf(GetCurrentProcess());
    const int64_t held = MostHeldWhile(GetCurrentProcess(), [&] { EXPECT_EQ(Answer(flood, 0), ""); });
    EXPECT_LT(held - before.bytes, 48 * kMiB);
    EXPECT_EQ(Answer(type, 0), "USB");
}

// Another process turns monitoring on, and then off, and no request comes: the session polls within an interval of
// the first change, and not after an interval of the second.
TEST_F(PrinterSessionTest, FollowsSettingsThatAnotherProcessChangesWithinAnInterval) {
    constexpr long kInterval = 1000;
    const auto store = [&](int mode) {
        const PrinterRegistry elsewhere(printer.Name());
        DriverSettings settings;
        settings.Load(elsewhere);
        settings.SetStatusMonitoringMode(mode);
        settings.SetIdlePollingInterval(kInterval);
        settings.Save(elsewhere);
    };
    const auto awaitMode = [&](int mode) {
        while (session.GetMonitoringMode() != mode) {
            Advance(kInterval);
            Sleep(5);
        }
    };
    const int before = wire.Sent(kStatusCommand);
    store(PrinterSession::kContinuous);
    awaitMode(PrinterSession::kContinuous);
    Advance(kInterval);
    wire.AwaitSent(kStatusCommand, before + 1);

    store(PrinterSession::kDisabled);
    awaitMode(PrinterSession::kDisabled);
    const int polls = wire.Sent(kStatusCommand);
    for (int i = 0; i < 5; ++i) {
        Advance(kInterval);
        Sleep(20);
    }
    EXPECT_EQ(wire.Sent(kStatusCommand), polls);
}

// The port is busy while a plain user's two jobs and then an administrator's wait for it. Before, whichever caught the
// port first had it, so that a plain user's queue of jobs could keep an administrator's past its deadline; now the
// sender whose last turn lies furthest back goes first, and the administrator's job comes between the plain user's.
TEST_F(PrinterSessionTest, CommandsTakeTheirTurnsAtThePortBySender) {
    const auto job = [](std::string_view data) {
        return "<job action='print'><encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(AsBytes(data))) +
               "</encode></job>";
    };
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    HeldPort port(session);
    // Each looks at the clock for its deadline, then again and again as it waits for the port.
    std::vector<std::future<std::string>> jobs;
    jobs.push_back(AskWhenWaiting(plain, job("PLAIN 1\r\n"), 4));
    jobs.push_back(AskWhenWaiting(plain, job("PLAIN 2\r\n"), 4));
    jobs.push_back(AskWhenWaiting(caller, job("ADMIN\r\n"), 4));
    port.Release();
    for (auto& printed : jobs)
        EXPECT_EQ(printed.get(), "1");

    std::vector<std::string> order;
    for (const std::string& data : wire.Written()) {
        if (data.find("PLAIN") != std::string::npos || data.find("ADMIN") != std::string::npos)
            order.push_back(data);
    }
    EXPECT_THAT(order, testing::ElementsAre("PLAIN 1\r\n", "ADMIN\r\n", "PLAIN 2\r\n"));
}

// Three threads of a plain user's send job after job, so that one always waits for the port, while an administrator
// asks for the printer's status five times. Each poll takes its turn between two of the jobs. Before, the session's
// polls and queries waited until no command waited for the port, and none went out until the flood was over.
TEST_F(PrinterSessionTest, TheSessionsPollsTakeTheirTurnsWhileOneSenderFloods) {
    wire.slow = "FLOOD";
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    const std::string job = "<job action='print'><encode in='base64;lz77'>" +
                            Base64::Encode(LZ77::Encode(AsBytes("FLOOD\r\n"))) + "</encode></job>";
    constexpr int kJobsEach = 100;
    std::vector<std::future<int>> flooders;
    for (int i = 0; i < 3; ++i) {
        flooders.push_back(std::async(std::launch::async, [&] {
            int printed = 0;
            for (int j = 0; j < kJobsEach; ++j)
                printed += AnswerXpml(session, plain, job, 0) == "1";
            return printed;
        }));
    }
    wire.AwaitSent("FLOOD", 10);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Answer(kDetails, 0), "Ready");
    for (auto& printed : flooders)
        EXPECT_EQ(printed.get(), kJobsEach);

    // The polls came between the jobs, not after them.
    const std::vector<std::string> written = wire.Written();
    const auto lastJob = std::find(written.rbegin(), written.rend(), "FLOOD\r\n").base();
    EXPECT_GE(std::count(written.begin(), lastJob, kStatusCommand), 5);
}

// In continuous monitoring, a plain user's query of 400 requests keeps the session's thread busy, and the status is
// polled once an interval between them all the same. Before, it was polled only once the queries were done, so that
// a sender who kept queries coming kept the status that every caller is answered from as it was.
TEST_F(PrinterSessionTest, ContinuousMonitoringPollsBetweenTheRequestsOfQueries) {
    wire.slow = "^Q";
    MonitorContinuously(100);
    constexpr int kRequests = 400;
    const std::string data = Base64::Encode(LZ77::Encode(AsBytes("^Q\r\n")));
    std::string query = "<query id='flood' name='Test'>";
    for (int i = 0; i < kRequests; ++i)
        query +=
            "<request id='" + std::to_string(i) + "' name='q'><encode in='base64;lz77'>" + data + "</encode></request>";
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    ASSERT_EQ(AnswerXpml(session, plain, query + "</query>", 0), "1");
    while (wire.Sent("^Q") < kRequests) {
        Advance(100);
        Sleep(1);
    }

    const std::vector<std::string> written = wire.Written();
    const auto first = std::ranges::find(written, "^Q\r\n");
    const auto last = std::find(written.rbegin(), written.rend(), "^Q\r\n").base();
    EXPECT_GE(std::count(first, last, kStatusCommand), 10);
}

// In continuous monitoring, a printer that has fallen silent leaves every poll's answer to come until a response
// timeout after it, which is longer than the interval. A query that writes waits that out, and then writes, and fails.
// Before, the poll came due each time the query had waited out one of them, and the query waited for good.
TEST_F(PrinterSessionTest, AQueryToAPrinterThatFellSilentWritesThoughItIsPolledEveryInterval) {
    wire.SetSilent(true);
    const int polls = wire.Sent(kStatusCommand);
    MonitorContinuously(2000);
    wire.AwaitSent(kStatusCommand, polls + 1);
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    ASSERT_EQ(AnswerXpml(session, plain,
                         "<query id='silent' name='Test'><request id='a' name='a'><encode in='base64;lz77'>" +
                             Base64::Encode(LZ77::Encode(AsBytes("^Q\r\n"))) + "</encode></request></query>",
                         0),
              "1");
    EXPECT_EQ(AwaitOver(plain, "silent", "a"), "4");
    EXPECT_EQ(wire.Sent("^Q"), 1);
}

// A plain user's query gives up on an answer that never comes, and its next query waits out the rest of it before it
// writes; an administrator who asks for the status meanwhile has the poll at once, since the printer answers polls.
TEST_F(PrinterSessionTest, ARequestThatWaitsForAnEarlierAnswerLeavesTheAnsweredPollsTheirTurns) {
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    const std::string info = Base64::Encode(LZ77::Encode(AsBytes("^INFO\r\n")));
    for (const std::string id : {"first", "second"}) {
        ASSERT_EQ(AnswerXpml(session, plain,
                             "<query id='" + id + "' name='Test'><request id='i' name='i'><encode in='base64;lz77'>" +
                                 info + "</encode></request></query>",
                             0),
                  "1");
    }
    wire.AwaitSent("^INFO", 1);
    AwaitPause();
    Advance(kResponseTimeout);
    while (AnswerXpml(session, plain, "<request query='first' id='i' get='status' />", 0) != "4")
        Sleep(1);
    // The test's clock stands still: only a poll that comes before the next request writes answers at all. A request
    // that waits for the earlier answer first never answers, and the test is stopped at its time limit.
    Ask(kDetails, now + kCommandTime);
    EXPECT_EQ(Awaited(), "Ready");
    EXPECT_EQ(wire.Sent("^INFO"), 1);
}

// A plain user's query writes without reading, and its next request listens for the answer, while an administrator
// waits for a poll. The poll comes after the listening request, which hears the answer. Before, the poll came between
// the two, dropped the answer and made the printer's answers the monitor's, so that the listening request failed.
TEST_F(PrinterSessionTest, APollComesNotBetweenARequestAndTheOneThatListensForItsAnswer) {
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    HeldPort port(session);
    ASSERT_EQ(AnswerXpml(session, plain,
                         "<query id='pair' name='Test'><request id='w' name='w' parameters='read=false;'>"
                         "<encode in='base64;lz77'>" +
                             Base64::Encode(LZ77::Encode(AsBytes("^Q\r\n"))) +
                             "</encode></request><request id='l' name='l' parameters='write=false;'/></query>",
                         0),
              "1");
    // The poll is wanted once the status request looks at the clock again and again, as it waits for it.
    Ask(kDetails, now + kCommandTime);
    AwaitAskerReads(10);
    port.Release();
    EXPECT_EQ(Awaited(), "Ready");
    EXPECT_EQ(AwaitOver(plain, "pair", "l"), "2");
    EXPECT_EQ(AnswerXpml(session, plain, "<request query='pair' id='l' get='response' />", 0), "ok\r\n");
}

// A plain caller's command expands to 8 MiB at most, so that no one command takes all that plain callers' commands
// share; an administrator's goes on to the command's own bound. Before, one plain command could take the whole share
// and every other plain caller's compressed block was refused until it was answered.
TEST_F(PrinterSessionTest, APlainCallersCommandTakesOnlyAPartOfWhatPlainCallersExpandTogether) {
    const auto portType = [](size_t expanded) {
        return "<port action='get' name='type'><encode in='base64;lz77'>" +
               Base64::Encode(LZ77::Encode(AsBytes(std::string(expanded, 'A')))) + "</encode></port>";
    };
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    constexpr size_t kMiB = size_t{1} << 20;
    EXPECT_EQ(AnswerXpml(session, plain, portType(8 * kMiB), 0), "USB");
    EXPECT_EQ(AnswerXpml(session, plain, portType(8 * kMiB + 1), 0), "");
    EXPECT_EQ(AnswerXpml(session, plain, portType(4 * kMiB) + ";" + portType(4 * kMiB + 1), 0), "USB;");
    EXPECT_EQ(Answer(portType(8 * kMiB + 1), 0), "USB");
}

// A plain user's query writes last; then an administrator's job, or the clock, draws an answer that nobody waits for,
// and the plain user's request that only listens fails and hears none of it. Before the job and the clock made the
// printer's answers theirs, the plain user still had them and heard the administrator's PIN as its own.
TEST_F(PrinterSessionTest, AJobsOrTheClocksAnswerReachesNobodyButItsSender) {
    wire.answers = {{"PIN", "1234\r\n"}, {"^CLOCK", "1234\r\n"}};
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    const std::string ping = Base64::Encode(LZ77::Encode(AsBytes("^Q\r\n")));
    const std::string pin = Base64::Encode(LZ77::Encode(AsBytes("PIN\r\n")));
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"job", "<job action='print'><encode in='base64;lz77'>" + pin + "</encode></job>"},
        {"clock", "<clock action='set' time='2031-12-24T18:30:05'/>"},
    };
    const auto asPlain = [&](const std::string& command) { return AnswerXpml(session, plain, command, 0); };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        const std::string own = "own" + what, heard = "heard" + what;
        ASSERT_EQ(asPlain("<query id='" + own + "' name='Test'><request id='q' name='q'><encode in='base64;lz77'>" +
                          ping + "</encode></request></query>"),
                  "1");
        ASSERT_EQ(AwaitOver(plain, own, "q"), "2");
        ASSERT_EQ(Answer(command, now + kCommandTime), "1");
        ASSERT_EQ(asPlain("<query id='" + heard + "' name='Test'><request id='l' name='l' parameters='write=false;'/>" +
                          "</query>"),
                  "1");
        EXPECT_EQ(AwaitOver(plain, heard, "l"), "4");
        EXPECT_EQ(asPlain("<request query='" + heard + "' id='l' get='response' />"), "");
    }
    EXPECT_EQ(wire.Sent("PIN"), 1);
    EXPECT_EQ(wire.Sent("^CLOCK"), 1);
}

}  // namespace

// The plug-ins count a job's pages under the printer's settings' lock, which any user may hold. A plain user's job
// waits for it without the port: an administrator's clock, asked meanwhile, goes out first, and the job, carried once
// the lock is let go, counts its pages. Before, the job took the port, sent its data and then waited for the lock with
// the port held, so that the clock went out only after it.
TEST_F(PrinterSessionTest, AJobThatWaitsForTheSettingsLockHoldsNoPort) {
    const CallerRights plain{"plain", "plain", true, false, UserInfo::kUser};
    const unsigned long pagesBefore = PrinterOdometer(printer.Name()).GetPagesSinceLastCleaning();
    OMutex settingsLock(PrinterRegistry::MutexName(printer.Name()));
    std::promise<void> held, release;
    std::thread holder([&] {
        const OAutoLock lock(settingsLock);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto job = std::async(std::launch::async, [&] {
        // As the monitor bounds every wait of a command's for a lock.
        const OLockDeadline bounded(GetTickCount64() + kCommandTime);
        return AnswerXpml(session, plain,
                          "<job action='print' pages='2'><encode in='base64;lz77'>" +
                              Base64::Encode(LZ77::Encode(AsBytes("PLAIN\r\n"))) + "</encode></job>",
                          now + kCommandTime);
    });
    // Time for the job to come to its wait.
    Sleep(200);
    EXPECT_EQ(Answer("<clock action='set' time='2031-12-24T18:30:05'/>", now + kCommandTime), "1");
    release.set_value();
    holder.join();
    EXPECT_EQ(job.get(), "1");

    std::vector<std::string> order;
    for (const std::string& data : wire.Written()) {
        if (data.find("PLAIN") != std::string::npos || data.find("CLOCK") != std::string::npos)
            order.push_back(data.substr(0, 6));
    }
    EXPECT_THAT(order, testing::ElementsAre("^CLOCK", "PLAIN\r"));
    EXPECT_EQ(PrinterOdometer(printer.Name()).GetPagesSinceLastCleaning(), pagesBefore + 2);
}
