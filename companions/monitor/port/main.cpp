// Corvane_Monitor OWNER_PROCESS_ID STOP_EVENT
// Serves XPML for every printer until the owner ends or sets the event.

#include <map>
#include <mutex>

#include "core/base/exception.h"
#include "core/monitor/xpml_pipe.h"
#include "monitor/port/requests.h"

namespace {

enum ExitCode { kSuccess, kFailure, kWrongUsage };

// A printer is watched from the first time that somebody asks about it.
class Sessions {
public:
    // Null for a printer that isn't installed, or whose family has no port.
    PrinterSession* Find(const OString& printerName) {
        const std::scoped_lock guard(lock);
        if (const auto known = sessions.find(printerName); known != sessions.end())
            return known->second.get();
        auto session = PrinterSession::Open(printerName, [](PrinterSession& session, std::string_view command) {
            return AnswerXpml(session, command);
        });
        return session ? sessions.emplace(printerName, std::move(session)).first->second.get() : nullptr;
    }

private:
    std::mutex lock;
    std::map<OString, std::unique_ptr<PrinterSession>, LessNoCase> sessions;
};

ExitCode Serve(DWORD ownerId, const wchar_t* stopName) {
    const UniqueHandle owner(OpenProcess(SYNCHRONIZE, FALSE, ownerId));
    const UniqueHandle stop(OpenEventW(SYNCHRONIZE, FALSE, stopName));
    if (!owner || !stop)
        return kFailure;

    Sessions sessions;
    const XpmlPipeServer server(
        [&](const PipeCaller& caller, const OString& printerName, std::string_view command, ULONGLONG deadline) {
            PrinterSession* session = sessions.Find(printerName);
            if (!session)
                return std::optional<std::string>();
            const CallerRights rights{caller.GetUser().ToUTF8(), caller.GetSender().ToUTF8(),
                                      caller.May(PipeCaller::Right::kPrint, printerName),
                                      caller.May(PipeCaller::Right::kAdminister, printerName)};
            return std::optional(AnswerXpml(*session, rights, command, deadline));
        });
    const HANDLE reasonsToEnd[] = {owner.get(), stop.get()};
    WaitForMultipleObjects(std::size(reasonsToEnd), reasonsToEnd, FALSE, INFINITE);
    return kSuccess;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    if (__argc != 3)
        return kWrongUsage;
    return ExceptionBoundary("Corvane_Monitor", kFailure,
                             [] { return Serve(OString(__wargv[1]).ToLong(), __wargv[2]); });
}
