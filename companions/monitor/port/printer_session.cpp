#include "monitor/port/printer_session.h"

#include <algorithm>

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/locks.h"
#include "core/monitor/xpml_pipe.h"
#include "core/printer/driver_factory.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_handle.h"

using namespace std::chrono_literals;

namespace {

// The session's own turn goes by the monitor's name as a sender, which no account has.
const std::string kSessionSender;
// Both well below the time that an XPML client waits.
constexpr auto kPatience = 6s;
constexpr auto kPatienceAfterFailure = 500ms;
constexpr long kShortestPollInterval = 100;
// Where every setting that the session follows lies.
constexpr const char* kSettingsRoot = "Settings:";

// What of a driver's record decides the session's family, port and monitor; empty when it can't be read.
std::wstring DriverFiles(HANDLE printer) {
    const ByteVector record = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer, nullptr, 3, buffer, size, needed);
    });
    if (record.empty())
        return {};
    const auto& info = *reinterpret_cast<const DRIVER_INFO_3W*>(record.data());
    std::wstring files;
    for (const wchar_t* text : {info.pDriverPath, info.pConfigFile, info.pDataFile, info.pMonitorName})
        files.append(text ? text : L"").push_back(L'\n');
    for (const wchar_t* file = info.pDependentFiles; file && *file; file += wcslen(file) + 1)
        files.append(file).push_back(L'\n');
    return files;
}

std::wstring DriverFiles(const OString& printerName) {
    PrinterHandle printer;
    return printer.Open(printerName, PRINTER_ACCESS_USE) ? DriverFiles(printer.Get()) : std::wstring();
}

}  // namespace

std::unique_ptr<PrinterSession> PrinterSession::Open(const OString& printerName, XpmlHandler answerXpml) {
    // Read first, so that a driver installed anew after it ends the session.
    std::wstring driverFiles = DriverFiles(printerName);
    const PrinterInfo printer(printerName);
    auto port = printer.IsValid() ? DriverFactory::CreateFor<PrinterPort>(printer, "PrinterPort") : nullptr;
    if (!port)
        return nullptr;
    port->Open(printer.GetPrinterName());
    return std::make_unique<PrinterSession>(printer, std::move(driverFiles), std::move(port), answerXpml);
}

PrinterSession::PrinterSession(const PrinterInfo& printer, std::wstring driverFiles,
                               std::unique_ptr<PrinterPort> openPort, XpmlHandler answerXpml)
    : PrinterSession(printer, std::move(driverFiles), std::move(openPort), answerXpml, Clock()) {}

PrinterSession::PrinterSession(const PrinterInfo& printer, std::wstring driverFiles,
                               std::unique_ptr<PrinterPort> openPort, XpmlHandler answerXpml, Clock clock)
    : clock(std::move(clock)),
      name(printer.GetPrinterName()),
      portName(printer.GetPortName()),
      driverName(printer.GetDriverName()),
      driverFiles(std::move(driverFiles)),
      archivePath(DriverUtility::GetDriverFile(printer.GetFamilyName() + ".ddz")),
      archiveStamp(OResourceFile::StampOf(archivePath)),
      port(std::move(openPort)),
      settingsWatch(Registry(), kSettingsRoot),
      link(name, printer.GetPortName(), *port,
           {.answerXpml = [this, answerXpml](std::string_view command) { return answerXpml(*this, command); },
            .sendTimeout = [this] { return sendTimeout.load(); },
            .responseTimeout = [this] { return responseTimeout.load(); },
            .isStopping = [this] { return stopping.load(); },
            .isPortWanted = [this] { return portWanted.load(); },
            .now = this->clock.now,
            .pause = this->clock.pause}) {
    ReloadSettings();
    SupportsMonitoring();
    worker = std::jthread([this] { Work(); });
}

PrinterSession::~PrinterSession() {
    stopping = true;
    Wake();
}

void PrinterSession::End() {
    stopping = true;
    Wake();
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
}

bool PrinterSession::IsCurrent() const {
    PrinterHandle printer;
    const ByteVector record = printer.Open(name, PRINTER_ACCESS_USE) ? ReadPrinterRecord(printer, 2) : ByteVector();
    if (record.empty())
        return false;
    const auto& now = *reinterpret_cast<const PRINTER_INFO_2W*>(record.data());
    const auto same = [](const OString& kept, const wchar_t* text) { return kept.EqualsNoCase(text ? text : L""); };
    return same(name, now.pPrinterName) && same(portName, now.pPortName) && same(driverName, now.pDriverName) &&
           DriverFiles(printer.Get()) == driverFiles && IsArchiveCurrent();
}

bool PrinterSession::IsArchiveCurrent() const {
    return OResourceFile::StampOf(archivePath) == archiveStamp;
}

PrinterRegistry PrinterSession::Registry() const {
    PrinterRegistry registry(name);
    registry.SetShadow(false);
    return registry;
}

void PrinterSession::ReloadSettings() {
    DriverSettings settings;
    settings.Load(Registry());
    sendTimeout = settings.GetSendTimeout();
    responseTimeout = settings.GetResponseTimeout();
    pollInterval = std::max(settings.GetIdlePollingInterval(), kShortestPollInterval);
    if (mode.exchange(settings.GetStatusMonitoringMode()) != settings.GetStatusMonitoringMode())
        Wake();
}

bool PrinterSession::SupportsMonitoring() {
    // While the port is busy, the last answer stands.
    if (TryTakePort()) {
        const ScopeExit given([this] { GivePort(); });
        monitoringSupported = link.SupportsMonitoring();
    }
    return monitoringSupported;
}

bool PrinterSession::TakePort(const std::string* sender, ULONGLONG deadline) {
    std::unique_lock guard(portLock);
    if (portHeld != 0 && portHolder == std::this_thread::get_id()) {
        ++portHeld;
        return true;
    }
    const std::string& waiting = sender ? *sender : kSessionSender;
    const auto waiter = portWaiters.insert(portWaiters.end(), waiting);
    sessionWaiters += !sender;
    portWanted = portWaiters.size() > sessionWaiters;
    const ScopeExit left([&] {
        portWaiters.erase(waiter);
        sessionWaiters -= !sender;
        portWanted = portWaiters.size() > sessionWaiters;
        portChanged.notify_all();
    });
    const auto turn = [this](const std::string& each) {
        const auto last = lastTurns.find(each);
        return last == lastTurns.end() ? 0 : last->second;
    };
    const auto isNext = [&] {
        const auto first = std::ranges::min_element(portWaiters, {}, turn);
        return portHeld == 0 && first == waiter;
    };
    while (!isNext()) {
        if (deadline == 0) {
            portChanged.wait(guard);
            continue;
        }
        const ULONGLONG now = Now();
        if (now >= deadline)
            return false;
        portChanged.wait_for(guard, Milliseconds(std::min(deadline - now, clock.longestWait)));
    }
    lastTurns[waiting] = ++turnsGiven;
    portHolder = std::this_thread::get_id();
    portHeld = 1;
    return true;
}

bool PrinterSession::TryTakePort() {
    const std::scoped_lock guard(portLock);
    if (portHeld != 0 && portHolder == std::this_thread::get_id()) {
        ++portHeld;
        return true;
    }
    if (portHeld != 0 || !portWaiters.empty())
        return false;
    portHolder = std::this_thread::get_id();
    portHeld = 1;
    return true;
}

void PrinterSession::GivePort() {
    const std::scoped_lock guard(portLock);
    if (--portHeld == 0)
        portHolder = {};
    portChanged.notify_all();
}

void PrinterSession::Wake() {
    const std::scoped_lock guard(lock);
    woken = true;
    changed.notify_all();
}

PrinterSession::Status PrinterSession::LastStatus() const {
    const std::scoped_lock guard(lock);
    return status;
}

PrinterSession::Status PrinterSession::FreshStatus(ULONGLONG deadline) {
    std::unique_lock guard(lock);
    const unsigned wanted = ++pollsWanted;
    changed.notify_all();
    const auto patience = lastPollFailed ? kPatienceAfterFailure : kPatience;
    ULONGLONG end = Now() + std::chrono::duration_cast<std::chrono::milliseconds>(patience).count();
    if (deadline != 0)
        end = std::min(end, deadline);
    return AwaitUntil(guard, end, [&] { return pollsDone >= wanted; }) ? status : std::nullopt;
}

// True when it is time for a poll.
bool PrinterSession::AwaitWork() {
    std::unique_lock guard(lock);
    const auto called = [&] { return woken || pollsWanted != pollsDone; };
    // In any mode the thread looks at the settings once an interval: another process may have changed them.
    AwaitUntil(guard, Now() + pollInterval, called);
    woken = false;
    return IsPollDue();
}

bool PrinterSession::IsPollDue() const {
    return mode == kContinuous || IsPollWanted();
}

void PrinterSession::Poll() {
    std::unique_lock guard(lock);
    const unsigned wanted = pollsWanted;
    guard.unlock();
    const Status polled = ExceptionBoundary(
        "PrinterSession::Poll", [&] { return WithLink([](PrinterLink& printer) { return printer.PollStatus(); }); });
    guard.lock();
    status = polled;
    lastPollFailed = !polled;
    lastPolled = Now();
    pollsDone = wanted;
    changed.notify_all();
}

// The port is taken for one query's request or one poll at a time, in the session's turn among the senders of the
// commands that wait for it: their waits end by their deadlines, so this one ends too. A lock that another process
// holds delays a request or a poll by as long as the longest answer that it may wait for, and a command's time besides,
// and no longer.
void PrinterSession::Work() {
    const auto lockDeadline = [this] {
        return GetTickCount64() + kXpmlTimeout + ULONGLONG{responseTimeout} * PrinterLink::kLongestAnswerInTimeouts;
    };
    // A request that waits for a poll has it between two of the queries' turns, and so has continuous monitoring once
    // an interval, however long the queries keep the thread: not before a request that listens for the answer to the
    // one asked, which a poll drops, and while a request waits for an earlier answer only if the last poll was
    // answered, since one that isn't begins that wait anew.
    const auto pollDueNow = [this](QueryQueue::Step step) {
        const std::scoped_lock guard(lock);
        if (step == QueryQueue::Step::kAskedOn || (step == QueryQueue::Step::kWaited && lastPollFailed))
            return false;
        return IsPollWanted() || (mode == kContinuous && Now() - lastPolled >= pollInterval);
    };
    while (!stopping) {
        bool poll = AwaitWork();
        // Monitoring that another process has just turned off polls no more.
        if (settingsWatch.Changed()) {
            ReloadSettings();
            const std::scoped_lock guard(lock);
            poll = poll && IsPollDue();
        }
        for (auto step = QueryQueue::Step::kAsked; step != QueryQueue::Step::kNone && !stopping;) {
            const OLockDeadline bounded(lockDeadline());
            step = ExceptionBoundary("PrinterSession::Work", [&] {
                return WithLink([&](PrinterLink& printer) { return queries.RunNext(printer); });
            });
            if (step != QueryQueue::Step::kNone && !stopping && pollDueNow(step))
                Poll();
        }
        if (poll && !stopping) {
            const OLockDeadline bounded(lockDeadline());
            Poll();
        }
    }
}
