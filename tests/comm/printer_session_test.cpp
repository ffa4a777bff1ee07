// A printer's session in the port monitor, on a wire and a clock that the test drives: time passes only when the
// test says so, so that what a command's deadline cuts short doesn't depend on how busy the machine is.

#include <gmock/gmock.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/printer/printer_info.h"
#include "core/printer/driver_settings.h"
#include "core/printer/user_info.h"
#include "monitor/port/requests.h"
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
    // How many writes so far held `line`.
    int Sent(std::string_view line) {
        const std::scoped_lock guard(lock);
        return Count(line);
    }
    // Waits until `times` writes in all held `line`; false if that doesn't come within a minute.
    bool AwaitSent(std::string_view line, int times) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::minutes(1), [&] { return Count(line) >= times; });
    }

    void Open(const OString&) override {}
    PortKind Kind() const override { return kPortUsb; }
    bool IsConnected() const override { return true; }
    bool IsBidirectional() const override { return true; }
    std::string DeviceId() const override { return ""; }
    bool Write(std::string_view data) override {
        const std::scoped_lock guard(lock);
        sent.emplace_back(data);
        pending = !silent && data == kStatusCommand ? kReady : "";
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
    int Count(std::string_view line) const {
        return static_cast<int>(std::ranges::count_if(sent, [&](const std::string& data) { return data.find(line) != std::string::npos; }));
    }

    std::mutex lock;
    std::condition_variable changed;
    bool silent = false;
    std::vector<std::string> sent;
    std::string pending;
};

class PrinterSessionTest : public testing::Test {
protected:
    PrinterSessionTest() {
        const PrinterRegistry registry(printer.Name());
        DriverSettings settings;
        settings.Load(registry);
        settings.SetStatusMonitoringMode(PrinterSession::kOnDemand);
        settings.SetResponseTimeout(kResponseTimeout);
        settings.Save(registry);
    }

    // The clock's pause lets real time pass, not the test's.
    std::string Answer(const std::string& command, ULONGLONG deadline) {
        return AnswerXpml(session, caller, command, deadline);
    }
    void Advance(ULONGLONG milliseconds) { now += milliseconds; }
    // What a command started earlier answers; nothing if it doesn't within a minute of real time, which only a wait
    // that the test's clock can't end would take.
    static std::string Awaited(std::future<std::string>& answer) {
        return answer.wait_for(std::chrono::minutes(1)) == std::future_status::ready ? answer.get() : "(no answer)";
    }

    SamplePrinter printer;
    std::atomic<ULONGLONG> now = 1'000'000;
    Wire& wire = *new Wire;
    PrinterSession session{PrinterInfo(printer.Name()), L"", std::unique_ptr<PrinterPort>(&wire),
                           [](PrinterSession& self, std::string_view command) { return AnswerXpml(self, command); },
                           {.now = [this] { return now.load(); }, .pause = [](DWORD) { Sleep(1); }}};
    const CallerRights caller{"user", "test", true, true, UserInfo::kAdministrator};
};

TEST_F(PrinterSessionTest, ARequestThatWaitsForThePrinterStopsAtTheCommandsDeadline) {
    {
        // The port stays busy: neither the clock request nor the status poll gets it.
        std::promise<void> release;
        std::thread holder([&] { session.WithLink([&](PrinterLink&) { release.get_future().wait(); }); });
        while (session.WithLinkUntil(now, [](PrinterLink&) { return true; }))
            Sleep(1);
        std::future<std::string> answer = std::async(
            std::launch::async, [&, deadline = now + kCommandTime] { return Answer(kClockAndDetails, deadline); });
        Advance(kCommandTime);
        EXPECT_EQ(Awaited(answer), ";;");
        release.set_value();
        holder.join();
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
        ASSERT_TRUE(wire.AwaitSent(ping, 1));
        const int polls = wire.Sent(kStatusCommand);
        std::future<std::string> answer = std::async(
            std::launch::async, [&, deadline = now + kCommandTime] { return Answer(kClockAndDetails, deadline); });
        Advance(kResponseTimeout);
        ASSERT_TRUE(wire.AwaitSent(kStatusCommand, polls + 1));
        Advance(kCommandTime - kResponseTimeout);
        EXPECT_EQ(Awaited(answer), "0;;");

        // The poll that the deadline cut short ends with its own wait, and the next command finds the printer.
        wire.SetSilent(false);
        Advance(kResponseTimeout);
        EXPECT_EQ(Answer(kDetails, now + kCommandTime), "Ready");
    }
}

}  // namespace
