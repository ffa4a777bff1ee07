// Sixteen plain users do their worst to the monitor at random, from four processes of their own, while an
// administrator's commands are asked and checked: each is answered within its deadline, correctly, the monitor stays
// within its bounds of memory, and it is alive at the end. The monitor is the judge of the deadline: what it can't
// answer by then gets the empty answer, and the administrator's client waits for the reply with no bound of its own.

#include <gmock/gmock.h>

#include <thread>

#include "core/base/base64.h"
#include "core/base/locks.h"
#include "core/base/lz77.h"
#include "core/monitor/xpml_pipe.h"
#include "sturdy/campaign.h"
#include "support/child_test.h"
#include "support/monitored_printer.h"
#include "support/plain_user.h"
#include "support/process_usage.h"

using namespace std::string_literals;

namespace {

constexpr int kProcesses = 4;
constexpr int kClientsPerProcess = 4;
constexpr const wchar_t* kClientProcess = L"CORVANE_SOAK_CLIENTS";
constexpr const wchar_t* kSoakDone = L"Corvane:Test:Soak:Done";
// Sixteen clients of one account hold four of the pipe's instances at once, each command a few MiB at most, and the
// queries of an account 16 MiB: with the heap's own room, this much above where the monitor began.
constexpr int64_t kMostGrowth = 100 * kMiB;
const OString kPrinter = "Label";

std::string Repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

std::string Encoded(std::string_view bytes) {
    return "<encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(AsBytes(bytes))) + "</encode>";
}

std::string Query(const std::string& id, const std::string& requests) {
    return "<query id='" + id + "' name='Soak'>" + requests + "</query>";
}

std::string Request(const std::string& id, std::string_view data, const std::string& parameters = "") {
    return "<request id='" + id + "' name='" + id + "' parameters='" + parameters + "'>" + Encoded(data) + "</request>";
}

// A plain user's client: a random command of each kind in turn, the amplifying, the blocking, the retrying and the
// flooding ones, until the administrator is done.
void PlainClient(int client, HANDLE done) {
    Random random(static_cast<uint64_t>(client) * 7919 + 1);
    const auto ask = [](const std::string& command) { AskXpmlPipe(kPrinter, command); };
    const std::string codings = "base64" + Repeated(";base64", 61);
    const std::vector<std::function<void()>> kinds = {
        // Amplifying.
        [&] { ask("<encode out='" + codings + "'><port action='get' name='type'/></encode>"); },
        [&] { ask("<settings action='request'>" + Repeated("\"DATA:Settings\",1;", 40000) + "</settings>"); },
        [&] {
            ask(Query("big", Request("big", "BIG\r\n")));
            ask(Repeated("<request query='big' id='big' get='response' />", 4096));
        },
        // Blocking: the printer's shared lock for a moment, or a query that the printer never answers. The emulated
        // printer's wire takes that lock too, which a real port doesn't, so a long hold would stop every job on it.
        [&] {
            OMutex mutex("Corvane:Registry:" + OString(kPrinter).MakeLower());
            const OAutoLock held(mutex);
            Sleep(static_cast<DWORD>(random() % 50));
        },
        [&] { ask(Query("never" + std::to_string(random() % 32), Request("never", "UNKNOWN\r\n"))); },
        // Retrying.
        [&] {
            for (int i = 0; i < 32; ++i)
                ask("<query id='never" + std::to_string(i) + "' action='retry' />");
        },
        // Flooding.
        [&] { ask(Query("empty" + std::to_string(random() % 32), Repeated("<request/>", 16383))); },
        [&] { ask(Repeated("<request query='empty0' id='' get='status' />", 4096)); },
        [&] { ask(Query("listen", Request("l", "", "write=false;"))); },
    };
    while (WaitForSingleObject(done, 0) == WAIT_TIMEOUT)
        kinds[random() % kinds.size()]();
}

}  // namespace

TEST(SturdyMonitor, SixteenPlainUsersHoldUpNoAdministratorsCommand) {
    MonitoredPrinter printer;
    ASSERT_EQ(printer.Name().ToUTF8(), kPrinter.ToUTF8());
    ASSERT_TRUE(printer.MonitorHandle());
    printer.SetMonitoring(0, 2000);
    printer.Machine().SetAnswer("BIG", std::string(37500, 'x'));
    printer.Machine().SetAnswer("PING", "pong\r\n");
    for (int i = 0; i < 100; ++i)
        printer.Registry().SetInt("Settings:Value " + OString::FromNumber(i), i);
    const std::string settings = "<settings action='request'>\"DATA:Settings\",1;</settings>";
    const std::string shared = printer.Xpml(settings);
    ASSERT_FALSE(shared.empty());
    // The administrator's commands and their answers. The plain users hold the settings' lock for moments only, so a
    // settings request is answered whole.
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"<port action='get' name='type' />", {"USB"}},
        {"<job action='print'>" + Encoded("carried\r\n") + "</job>", {"1"}},
        {"<clock action='set' time='2031-12-24T18:30:05'/>", {"1"}},
        {settings, {shared}},
        {"<state name='Monitoring Mode' action='get' />", {"0"}},
    };

    const int64_t before = UsageOf(printer.MonitorHandle()).bytes;
    const UniqueHandle done = SharedEvent(kSoakDone);
    const int64_t most = MostHeldWhile(printer.MonitorHandle(), [&] {
        std::vector<std::unique_ptr<ChildTest>> clients;
        for (int process = 0; process < kProcesses; ++process) {
            const ScopedEnvironment which(kClientProcess, OString::FromNumber(process).c_str());
            clients.push_back(
                std::make_unique<ChildTest>("DISABLED_PlainUsers.SoakTheMonitor", PlainUserToken().get()));
        }
        RunCampaign("an administrator's commands under sixteen plain users", Rounds(40, 600), [&](Random& random) {
            const auto& [command, replies] = commands[random() % commands.size()];
            const std::string reply = AskMonitor(printer.Name(), command).value_or("(no reply)");
            EXPECT_THAT(replies, testing::Contains(reply)) << command.substr(0, 80);
        });
        SetEvent(done.get());
        for (const auto& client : clients)
            client->ExpectPassed();
    });
    EXPECT_LT(most - before, kMostGrowth);
    EXPECT_EQ(printer.Xpml("<port action='get' name='type' />"), "USB");
}

TEST(DISABLED_PlainUsers, SoakTheMonitor) {
    wchar_t text[16] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kClientProcess, text, std::size(text)));
    const int process = OString(text).ToLong();
    const UniqueHandle done(OpenEventW(SYNCHRONIZE, FALSE, kSoakDone));
    ASSERT_TRUE(done);
    std::vector<std::jthread> clients;
    for (int client = 0; client < kClientsPerProcess; ++client)
        clients.emplace_back([&, client] { PlainClient(process * kClientsPerProcess + client, done.get()); });
}
