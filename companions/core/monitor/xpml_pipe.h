#pragma once

// Both ends of the named pipe that carries XPML. A connection is one exchange: the printer's name and the command go
// in, the reply comes out, and each is a block with its length in front.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/base/handles.h"
#include "core/base/ostring.h"
#include "core/monitor/pipe_caller.h"

inline constexpr DWORD kXpmlTimeout = 10000;
// The monitor's pipe. When somebody else holds that name, the monitor serves under this name and a random suffix, and
// publishes the name it serves as kXpmlPipeValue among the published names (core/base/published_names.h).
inline constexpr const wchar_t* kXpmlPipeName = L"\\\\.\\pipe\\Corvane.XPML";
inline constexpr const wchar_t* kXpmlPipeValue = L"Pipe";

// Whether a monitor that the caller trusts answers: an impostor who serves the pipe's name is nobody.
CORE_API bool IsXpmlPipeServed();
// Whether a printer's name, as a caller gives it, is a local printer's: neither a server's ("\\server\printer")
// nor one with a comma, which would open a port, a job or a monitor of the spooler's instead.
CORE_API bool IsLocalPrinterName(const OString& printerName);
// Nothing when no monitor listens, it refuses the printer, or the whole exchange takes longer than `timeout` ms
// (INFINITE for no bound: the monitor then still lets go of the caller by its own deadline). A
// server that is neither the system, a service nor an administrator is asked nothing, unless it is the caller's own:
// under the published name and the usual one alike.
CORE_API std::optional<std::string> AskXpmlPipe(const OString& printerName, std::string_view command,
                                                DWORD timeout = kXpmlTimeout);

// How the instances of the pipe are shared out among accounts that are neither the system, a service nor an
// administrator: each holds a few at most, and together they leave some that only those others may take.
class CORE_API XpmlPipeShares {
public:
    // Whether the plain `account` may hold one more instance; if so, it now does.
    bool Take(const OString& account);
    // For each instance that Take gave.
    void Give(const OString& account);
    // Whether a command of `bytes` may be received for `account` (empty for the system, a service or an
    // administrator), so that all that the instances receive and handle at once has a bound, and what one plain
    // account's do a part of what plain accounts share; if so, it now is.
    bool TakeBytes(const OString& account, size_t bytes);
    // For each command that TakeBytes let in, once it is answered.
    void GiveBytes(const OString& account, size_t bytes);

private:
    std::mutex lock;
    std::map<OString, int> held;
    int heldInAll = 0;
    size_t bytesInAll = 0, plainBytes = 0;
    std::map<OString, size_t> bytesOf;
};

// Serves callers on this computer, on threads of its own, for as long as it exists. A caller that stops sending is let
// go, so that a few idle ones keep nobody else waiting for long.
class CORE_API XpmlPipeServer {
public:
    // Gives the reply, or nothing to refuse. Several calls may run at once. Whatever is answered once the tick count
    // has passed `deadline` can no longer reach the caller in time.
    using Handler = std::function<std::optional<std::string>(const PipeCaller& caller, const OString& printerName,
                                                             std::string_view command, ULONGLONG deadline)>;

    // Throws OException when no instance of the pipe can be made. A printer's name that isn't a local printer's is
    // refused before the handler sees it.
    explicit XpmlPipeServer(Handler handler);
    ~XpmlPipeServer();

private:
    void Serve(HANDLE pipe) const;
    void Answer(HANDLE pipe, const OString& account) const;
    // The account that now holds one more instance, empty for the system, services and administrators; nothing when
    // the account, or all plain accounts together, hold their share already, or the account can't be told.
    std::optional<OString> Hold(HANDLE pipe) const;
    void Release(const OString& account) const;

    Handler handler;
    // The name that it serves, and has published.
    OString name;
    mutable XpmlPipeShares shares;
    UniqueHandle stop;
    // Set once every instance has its thread.
    UniqueHandle started;
    std::vector<UniqueHandle> pipes;
    std::vector<std::jthread> threads;
};
