#pragma once

#include <climits>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "core/base/resource_file.h"
#include "core/printer/printer_info.h"
#include "core/registry/printer_registry.h"
#include "core/registry/registry_watch.h"
#include "monitor/port/printer_link.h"
#include "monitor/port/query_queue.h"

// The monitor's work for one printer. A thread of its own polls the status and runs the queries, so that a slow
// printer holds up nobody else. Any thread may call.
class PrinterSession {
public:
    enum MonitoringMode { kDisabled, kOnDemand, kContinuous, kDuringJobs };
    using Status = std::optional<STATUS_RESPONSE_2>;
    // For the commands of the plug-ins themselves.
    using XpmlHandler = std::string (*)(PrinterSession&, std::string_view command);
    // The tick count that the session's waits, its link's and its queries' go by, and the link's pause between reads.
    // A test may drive both; a clock other than the tick count also says how often a wait looks at it again, since
    // nothing tells a waiting thread that such a clock moved. Command deadlines are tick counts of this clock.
    struct Clock {
        std::function<ULONGLONG()> now = GetTickCount64;
        std::function<void(DWORD milliseconds)> pause = Sleep;
        ULONGLONG longestWait = ULLONG_MAX;
    };

    // Null for a printer that isn't installed, or whose family has no port.
    static std::unique_ptr<PrinterSession> Open(const OString& printerName, XpmlHandler answerXpml);
    // `driverFiles` as the driver's record told them before `printer` was read.
    PrinterSession(const PrinterInfo& printer, std::wstring driverFiles, std::unique_ptr<PrinterPort> openPort,
                   XpmlHandler answerXpml);
    PrinterSession(const PrinterInfo& printer, std::wstring driverFiles, std::unique_ptr<PrinterPort> openPort,
                   XpmlHandler answerXpml, Clock clock);
    ~PrinterSession();

    const OString& Name() const { return name; }
    // The tick count of the session's clock.
    ULONGLONG Now() const { return clock.now(); }
    // Stops the thread and waits for it, so that the session no longer polls or runs queries on its own. Requests that
    // still hold the session may go on using its link.
    void End();

    // The server's own settings, never a client's shadow.
    PrinterRegistry Registry() const;
    const PrinterPort& Port() const { return *port; }
    QueryQueue& Queries() { return queries; }
    int GetMonitoringMode() const { return mode; }
    bool SupportsMonitoring();

    // Whether the spooler still has the printer under its name, with the port, the driver and the driver's record
    // (files and monitor) that the session began with. A session of a printer that was deleted, renamed, given
    // another port or driver, or whose driver or family's archive was installed anew, serves nobody.
    bool IsCurrent() const;
    // Whether the family's archive is the one that the session began with. An upgrade in place may leave the driver's
    // record as it was, and the spooler's keys unchanged, but not the archive's directory.
    bool IsArchiveCurrent() const;

    void ReloadSettings();
    // Has the thread look at its queries and settings.
    void Wake();
    // Nothing when the printer didn't answer the last poll, or there was none.
    Status LastStatus() const;
    // Polls now. It waits less for a printer that didn't answer the last time, and not past the tick count `deadline`
    // (0 for none).
    Status FreshStatus(ULONGLONG deadline = 0);
    // Runs `action` with the printer's port to itself, in the session's own turn: the monitor's polls and queries take
    // turns with the senders of the commands that wait for the port, as one sender more.
    template <class Action>
    auto WithLink(Action action) {
        TakePort(nullptr, 0);
        const ScopeExit given([this] { GivePort(); });
        return action(link);
    }
    // The same for a command of `sender`'s, unless the port is still busy at the tick count `deadline` (0 for none):
    // then nothing. Commands take turns by sender, the session's own work among them: of those that wait, the sender
    // whose last turn lies furthest back goes first, in the order that they came.
    template <class Action>
    auto WithLinkUntil(ULONGLONG deadline, const std::string& sender, Action action)
        -> std::optional<decltype(action(std::declval<PrinterLink&>()))> {
        if (!TakePort(&sender, deadline))
            return std::nullopt;
        const ScopeExit given([this] { GivePort(); });
        return action(link);
    }

private:
    // As long as a wait may take; a longer one would overflow the standard clocks' counts.
    static std::chrono::milliseconds Milliseconds(ULONGLONG count) {
        constexpr ULONGLONG kLongest = 1ULL << 40;
        return std::chrono::milliseconds(std::min(count, kLongest));
    }

    // Waits on `changed` until `done` holds, or the clock reaches `end`; false for the latter.
    template <class Predicate>
    bool AwaitUntil(std::unique_lock<std::mutex>& guard, ULONGLONG end, Predicate done) {
        while (!done()) {
            const ULONGLONG now = Now();
            if (now >= end)
                return false;
            changed.wait_for(guard, Milliseconds(std::min(end - now, clock.longestWait)));
        }
        return true;
    }
    // Whether the thread now holds the port: `sender` is null for the session's own work, which waits for no deadline.
    bool TakePort(const std::string* sender, ULONGLONG deadline);
    // With `lock` held: whether a request waits for a poll.
    bool IsPollWanted() const { return pollsWanted != pollsDone; }
    // The port if nobody holds it and no command waits for it.
    bool TryTakePort();
    void GivePort();
    void Work();
    bool AwaitWork();
    // With `lock` held.
    bool IsPollDue() const;
    void Poll();

    const Clock clock;
    const OString name;
    const OString portName, driverName;
    const std::wstring driverFiles;
    const OString archivePath;
    const std::optional<OResourceFile::Stamp> archiveStamp;
    const std::unique_ptr<PrinterPort> port;
    // Looked at by the thread alone.
    RegistryWatch settingsWatch;
    std::atomic<int> mode = kDisabled;
    std::atomic<DWORD> sendTimeout = 0;
    std::atomic<DWORD> responseTimeout = 0;
    std::atomic<DWORD> pollInterval = 0;
    std::atomic<bool> monitoringSupported = false;
    std::atomic<bool> stopping = false;
    QueryQueue queries{clock.now};

    mutable std::mutex lock;
    std::condition_variable changed;
    bool woken = false;
    unsigned pollsWanted = 0;
    unsigned pollsDone = 0;
    bool lastPollFailed = false;
    ULONGLONG lastPolled = 0;
    Status status;

    // Who holds the port, how often over (a plug-in's command may ask for it again), and the senders of the commands
    // that wait for it, in the order that they came.
    std::mutex portLock;
    std::condition_variable portChanged;
    std::thread::id portHolder;
    int portHeld = 0;
    std::list<std::string> portWaiters;
    // Whether a command waits for the port, rather than the session's own work alone.
    std::atomic<bool> portWanted = false;
    size_t sessionWaiters = 0;
    // Each sender's last turn, by the number of turns given before it.
    std::map<std::string, ULONGLONG> lastTurns;
    ULONGLONG turnsGiven = 0;
    PrinterLink link;
    std::jthread worker;
};
