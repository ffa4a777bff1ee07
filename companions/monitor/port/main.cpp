// Corvane_Monitor OWNER_PROCESS_ID STOP_EVENT
// Serves XPML for every printer until the owner ends or sets the event.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/exception.h"
#include "core/base/locks.h"
#include "core/monitor/xpml_pipe.h"
#include "monitor/port/requests.h"
#include "monitor/port/shared_locks.h"

namespace {

enum ExitCode { kSuccess, kFailure, kWrongUsage };

// A printer is watched from the first time that somebody who may use it asks about it, and until it is deleted,
// renamed, given another port or driver, or its driver or its family's archive is installed anew: the spooler's keys
// of the printers and of the drivers tell when to look, and each request looks at the archive.
class Sessions {
public:
    Sessions() { HavePrintersChanged(); }

    // Null for a printer that isn't installed, whose family has no port, or that the caller may neither print on nor
    // administer; then nothing is made for it. Null too when another caller still opens the printer's session at the
    // tick count `deadline`.
    std::shared_ptr<PrinterSession> Find(const CallerRights& caller, const OString& printerName, ULONGLONG deadline) {
        if (!caller.mayPrint && !caller.mayAdminister)
            return nullptr;
        std::vector<std::shared_ptr<PrinterSession>> ended;
        const std::shared_ptr<PrinterSession> session = FindOrOpen(printerName, deadline, ended);
        // Ended outside the lock, since a session waits for its thread; one in use ends with its last caller.
        ended.clear();
        return session;
    }

    // Set while a printer or a driver may have changed since the sessions were last looked at.
    HANDLE PrintersChanged() const { return printers.changed.get(); }
    HANDLE DriversChanged() const { return drivers.changed.get(); }
    void EndSessionsOfChangedPrinters() {
        std::vector<std::shared_ptr<PrinterSession>> ended;
        const std::scoped_lock guard(lock);
        if (HavePrintersChanged())
            EndSessionsOfChangedPrinters(ended);
    }

private:
    static constexpr const wchar_t* kPrintersKey = L"System\\CurrentControlSet\\Control\\Print\\Printers";
    static constexpr const wchar_t* kDriversKey =
        L"System\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers";

    // The lock is held only to look a session up and to publish one: a session is opened and ended outside it, since
    // opening builds the plug-ins, which may wait for a lock that a user holds, and ending waits for the session's
    // thread; so a slow printer delays no other printer's callers. While a session is opened its printer's entry is
    // empty, and whoever else looks for that printer waits for the opener's result, until their own deadline.
    std::shared_ptr<PrinterSession> FindOrOpen(const OString& printerName, ULONGLONG deadline,
                                               std::vector<std::shared_ptr<PrinterSession>>& ended) {
        std::unique_lock guard(lock);
        if (HavePrintersChanged())
            EndSessionsOfChangedPrinters(ended);
        for (auto known = sessions.find(printerName); known != sessions.end(); known = sessions.find(printerName)) {
            if (!known->second) {
                if (!AwaitOpened(guard, deadline))
                    return nullptr;
                continue;
            }
            if (known->second->IsArchiveCurrent())
                return known->second;
            ended.push_back(std::move(known->second));
            sessions.erase(known);
            break;
        }
        sessions.emplace(printerName, nullptr);
        guard.unlock();
        std::shared_ptr<PrinterSession> session;
        {
            // Published, or its entry taken away, however the opening ends.
            const ScopeExit published([&] {
                guard.lock();
                if (session)
                    sessions[printerName] = session;
                else
                    sessions.erase(printerName);
                opened.notify_all();
            });
            // The printer's session that ended stops using the port before another one opens it. Its thread stops at
            // once once told to; the others' are left to end after the lock is let go.
            for (const auto& old : ended) {
                if (old->Name().EqualsNoCase(printerName))
                    old->End();
            }
            session = PrinterSession::Open(printerName, [](PrinterSession& session, std::string_view command) {
                return AnswerXpml(session, command);
            });
        }
        return session;
    }

    // False once the tick count `deadline` (0 for none) has come; true when an opener may have published its result.
    bool AwaitOpened(std::unique_lock<std::mutex>& guard, ULONGLONG deadline) {
        if (deadline == 0) {
            opened.wait(guard);
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        opened.wait_for(guard, std::chrono::milliseconds(deadline - now));
        return true;
    }

    // A key of the spooler's, watched with an event of its own, and armed again only once it has fired.
    struct Watch {
        explicit Watch(const wchar_t* path) : path(path) {}
        const wchar_t* const path;
        UniqueKey key;
        const UniqueHandle changed{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        bool watching = false;

        // Whether it fired, or can't be watched, since the last look. The spooler makes its key of the printers
        // with the first printer.
        bool Fired() {
            if (watching && WaitForSingleObject(changed.get(), 0) == WAIT_TIMEOUT)
                return false;
            ResetEvent(changed.get());
            // Any thread that asks may arm it, and ends long before the watch should.
            constexpr DWORD kWhat = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_THREAD_AGNOSTIC;
            if (!key)
                RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_NOTIFY, key.put());
            watching =
                changed && key && RegNotifyChangeKeyValue(key.get(), TRUE, kWhat, changed.get(), TRUE) == ERROR_SUCCESS;
            return true;
        }
    };

    // Whether a printer may have been added, deleted or changed, or a driver installed, since the last look. Without
    // a way to be told, it always may.
    bool HavePrintersChanged() {
        const bool printersFired = printers.Fired();
        return drivers.Fired() || printersFired;
    }

    void EndSessionsOfChangedPrinters(std::vector<std::shared_ptr<PrinterSession>>& ended) {
        for (auto session = sessions.begin(); session != sessions.end();) {
            // One that is being opened is looked at once it is published.
            if (!session->second || session->second->IsCurrent()) {
                ++session;
                continue;
            }
            ended.push_back(std::move(session->second));
            session = sessions.erase(session);
        }
    }

    std::mutex lock;
    std::condition_variable opened;
    // Null for a printer whose session is being opened.
    std::map<OString, std::shared_ptr<PrinterSession>, LessNoCase> sessions;
    Watch printers{kPrintersKey}, drivers{kDriversKey};
};

ExitCode Serve(DWORD ownerId, const wchar_t* stopName) {
    const UniqueHandle owner(OpenProcess(SYNCHRONIZE, FALSE, ownerId));
    const UniqueHandle stop(OpenEventW(SYNCHRONIZE, FALSE, stopName));
    if (!owner || !stop)
        return kFailure;

    // Made before anybody is answered, so that every user's process finds them.
    SharedLocks locks;
    Sessions sessions;
    const XpmlPipeServer server(
        [&](const PipeCaller& caller, const OString& printerName, std::string_view command, ULONGLONG deadline) {
            // No lock that a user's process holds keeps the command past its deadline, opening the session included.
            const OLockDeadline lockDeadline(deadline);
            const CallerRights rights = CallerRights::Of(caller, printerName);
            const std::shared_ptr<PrinterSession> session = sessions.Find(rights, printerName, deadline);
            if (!session)
                return std::optional<std::string>();
            return std::optional(AnswerXpml(*session, rights, command, deadline));
        });
    const HANDLE reasonsToWake[] = {owner.get(), stop.get(), sessions.PrintersChanged(), sessions.DriversChanged()};
    for (DWORD woken = WAIT_OBJECT_0 + 2; woken == WAIT_OBJECT_0 + 2 || woken == WAIT_OBJECT_0 + 3;
         woken = WaitForMultipleObjects(std::size(reasonsToWake), reasonsToWake, FALSE, INFINITE)) {
        sessions.EndSessionsOfChangedPrinters();
        locks.HoldEveryPrinters();
    }
    return kSuccess;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    if (__argc != 3)
        return kWrongUsage;
    return ExceptionBoundary("Corvane_Monitor", kFailure,
                             [] { return Serve(OString(__wargv[1]).ToLong(), __wargv[2]); });
}
