#include "core/monitor/xpml_pipe.h"

#include <aclapi.h>
#include <sddl.h>

#include "core/base/byte_reader.h"
#include "core/base/exception.h"
#include "core/base/published_names.h"

namespace {

// Users may read and write, but not add an instance of the pipe and so pose as the monitor.
constexpr const wchar_t* kPermissions = L"D:(D;;GA;;;NU)(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;OW)(A;;0x12019B;;;AU)";
constexpr DWORD kInstances = 16;
constexpr DWORD kBufferSize = 64 << 10;
constexpr uint32_t kMaxBlockSize = 64 << 20;
// How long a server waits for the next bytes of a request.
constexpr DWORD kIdleTimeout = 2000;
// What one plain account may hold at once, so that its idle or slow clients leave instances for everybody else.
constexpr int kInstancesPerAccount = 4;
// What all plain accounts may hold together, so that a few of them can't keep the system and administrators out.
constexpr int kInstancesForPlainAccounts = kInstances - 4;
// What the commands that all instances receive and handle at once may be together, and those of plain accounts.
constexpr size_t kMostCommandBytes = size_t{128} << 20;
constexpr size_t kMostPlainCommandBytes = size_t{16} << 20;
// And those of one plain account, so that no one account takes all that plain accounts share.
constexpr size_t kMostAccountCommandBytes = kMostPlainCommandBytes / 2;

// Overlapped transfers on one end of the pipe, which give up at a deadline, when nothing moves for `idle` ms, or when
// `stop` is set.
class Channel {
public:
    Channel(HANDLE pipe, DWORD timeout, HANDLE stop = nullptr, DWORD idle = INFINITE)
        : pipe(pipe), stop(stop), idle(idle), deadline(timeout == INFINITE ? 0 : GetTickCount64() + timeout) {}

    bool Accept() {
        OVERLAPPED operation = Begin();
        const BOOL done = ConnectNamedPipe(pipe, &operation);
        return (!done && GetLastError() == ERROR_PIPE_CONNECTED) || Finish(operation, done).has_value();
    }

    bool Send(ByteSpan block) {
        const ByteVector bytes = ByteWriter().Block(block).Take();
        OVERLAPPED operation = Begin();
        const BOOL done = WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &operation);
        return Finish(operation, done) == bytes.size();
    }

    // A length alone reserves nothing: the block is made room for once its first bytes have come, and then whole,
    // so that it is never copied as it grows. `admit`, when given, is asked then whether a block of its length may
    // come.
    std::optional<ByteVector> Receive(const std::function<bool(size_t bytes)>& admit = {}) {
        uint32_t size = 0;
        if (!ReadExactly(&size, sizeof size) || size > kMaxBlockSize)
            return std::nullopt;
        ByteVector block;
        while (block.size() < size) {
            const size_t have = block.size();
            block.resize(have + std::min<size_t>(size - have, kBufferSize));
            if (!ReadExactly(block.data() + have, static_cast<DWORD>(block.size() - have)))
                return std::nullopt;
            if (have == 0 && admit && !admit(size))
                return std::nullopt;
            if (have == 0)
                block.reserve(size);
        }
        return block;
    }

    // Until the other end hangs up, or the deadline: what it sends meanwhile is read a little at a time and dropped.
    void AwaitHangUp() {
        char scrap[64];
        while (deadline == 0 || GetTickCount64() < deadline) {
            OVERLAPPED operation = Begin();
            const BOOL done = ReadFile(pipe, scrap, sizeof scrap, nullptr, &operation);
            if (!Finish(operation, done))
                return;
        }
    }

private:
    OVERLAPPED Begin() const {
        OVERLAPPED operation{};
        operation.hEvent = event.get();
        return operation;
    }

    DWORD TimeLeft() const {
        return std::min(idle,
                        deadline == 0 ? INFINITE : static_cast<DWORD>(deadline - std::min(deadline, GetTickCount64())));
    }

    std::optional<DWORD> Finish(OVERLAPPED& operation, BOOL done) const {
        if (!done && GetLastError() != ERROR_IO_PENDING)
            return std::nullopt;
        const HANDLE events[] = {event.get(), stop};
        if (!done && WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, TimeLeft()) != WAIT_OBJECT_0)
            CancelIoEx(pipe, &operation);
        DWORD count = 0;
        return GetOverlappedResult(pipe, &operation, &count, TRUE) ? std::optional(count) : std::nullopt;
    }

    bool ReadExactly(void* buffer, DWORD size) {
        for (DWORD have = 0; have < size;) {
            OVERLAPPED operation = Begin();
            const BOOL done = ReadFile(pipe, static_cast<char*>(buffer) + have, size - have, nullptr, &operation);
            const auto count = Finish(operation, done);
            if (!count)
                return false;
            have += *count;
        }
        return true;
    }

    HANDLE pipe;
    HANDLE stop;
    DWORD idle;
    ULONGLONG deadline;
    UniqueHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

UniqueHandle ConnectTo(const OString& name, ULONGLONG deadline) {
    // The monitor may learn who calls, but not act as the caller.
    constexpr DWORD kFlags = FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;
    for (;;) {
        UniqueHandle pipe(
            CreateFileW(name, GENERIC_READ | FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, kFlags, nullptr));
        const ULONGLONG now = GetTickCount64();
        if (pipe || GetLastError() != ERROR_PIPE_BUSY || now >= deadline)
            return pipe;
        WaitNamedPipeW(name, static_cast<DWORD>(deadline - now));
    }
}

// Whether the pipe was made by the system or the administrators, whom nobody else can name as the owner of what they
// make. Read through the client's own handle, which the pipe's access list lets every user read.
bool IsMadeBySystemOrAdministrators(HANDLE pipe) {
    PSID owner = nullptr;
    UniqueLocal<void> descriptor;
    return GetSecurityInfo(pipe, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                           descriptor.put()) == ERROR_SUCCESS &&
           owner && (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
}

// Whoever answers is trusted with the command and believed in the reply: a pipe that the system or the administrators
// made, or, for a caller who is neither, one of the caller's own account. The pipe's owner decides, so that a plain
// user, who may not open the token of the monitor's process, tells it all the same; where this process may read the
// server's process, that must be who made the pipe too.
bool IsMonitor(HANDLE pipe) {
    UniqueHandle token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, token.put());
    const PipeCaller self({token.get()});
    const bool trusted = IsMadeBySystemOrAdministrators(pipe);
    if (!trusted && (self.IsTrusted() || !self.Owns(pipe)))
        return false;
    const auto server = PipeCaller::ServerOf(pipe);
    return !server || (trusted ? server->IsTrusted() : server->GetUser() == self.GetUser());
}

bool IsOwnName(const OString& name) {
    return name.StartsWithNoCase(kXpmlPipeName) && !name.Mid(OString(kXpmlPipeName).GetLength()).Contains(L"\\");
}

// What the monitor published, when it is a name of the monitor's.
OString PublishedPipeName() {
    const OString name = PublishedName(kXpmlPipeValue);
    return IsOwnName(name) ? name : OString();
}

// The published name first, then the usual one; a server of either that isn't the monitor is passed over.
UniqueHandle Connect(ULONGLONG deadline) {
    std::vector<OString> names{PublishedPipeName()};
    if (!names.front().EqualsNoCase(kXpmlPipeName))
        names.emplace_back(kXpmlPipeName);
    for (const OString& name : names) {
        if (name.IsEmpty())
            continue;
        UniqueHandle pipe = ConnectTo(name, deadline);
        if (pipe && IsMonitor(pipe.get()))
            return pipe;
    }
    return {};
}

// The administrators own the pipe of a monitor that runs as the system or as an administrator, and a plain account the
// one that it serves itself: so its clients tell who made it.
OString PipePermissions() {
    if (IsSystemOrAdministrator())
        return OString("O:BA") + kPermissions;
    UniqueHandle token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, token.put());
    return "O:" + PipeCaller({token.get()}).GetUser() + kPermissions;
}

UniqueHandle CreateInstance(const OString& name, bool first) {
    UniqueLocal<void> descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(PipePermissions(), SDDL_REVISION_1, descriptor.put(),
                                                              nullptr))
        throw OException::FromLastError("Could not secure the XPML pipe");
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    return UniqueHandle(CreateNamedPipeW(
        name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
        PIPE_TYPE_BYTE | PIPE_REJECT_REMOTE_CLIENTS, kInstances, kBufferSize, kBufferSize, 0, &security));
}

// Whether a server has an instance of the name, free or busy. The first instance's flag refuses such a name too, where
// the system heeds it; Wine lets a second server join the first.
bool IsServed(const OString& name) {
    constexpr DWORD kGlance = 1;
    return WaitNamedPipeW(name, kGlance) || GetLastError() != ERROR_FILE_NOT_FOUND;
}

// The usual name, or one that nobody can foresee when somebody else holds it.
std::pair<OString, UniqueHandle> CreateFirstInstance() {
    if (UniqueHandle pipe = IsServed(kXpmlPipeName) ? UniqueHandle() : CreateInstance(kXpmlPipeName, true))
        return {kXpmlPipeName, std::move(pipe)};
    const OString name = OString(kXpmlPipeName) + "." + UnforeseeableSuffix();
    UniqueHandle pipe = CreateInstance(name, true);
    if (!pipe)
        throw OException::FromLastError("Could not create the XPML pipe");
    return {name, std::move(pipe)};
}

}  // namespace

bool IsLocalPrinterName(const OString& printerName) {
    return !printerName.IsEmpty() && !printerName.Contains(L"\\") && !printerName.Contains(L",");
}

bool IsXpmlPipeServed() {
    return static_cast<bool>(Connect(GetTickCount64() + kXpmlTimeout));
}

std::optional<std::string> AskXpmlPipe(const OString& printerName, std::string_view command, DWORD timeout) {
    // Connecting and the exchange share the one deadline.
    const ULONGLONG deadline = GetTickCount64() + timeout;
    const UniqueHandle pipe = Connect(deadline);
    Channel channel(pipe.get(), static_cast<DWORD>(deadline - std::min(deadline, GetTickCount64())));
    if (!pipe || !channel.Send(ByteWriter().String(printerName).Block(AsBytes(command)).Data()))
        return std::nullopt;
    const auto reply = channel.Receive();
    return reply ? std::optional(std::string(AsText(*reply))) : std::nullopt;
}

XpmlPipeServer::XpmlPipeServer(Handler handler)
    : handler(std::move(handler)),
      stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      started(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!stop || !started)
        throw OException::FromLastError("Could not create the XPML pipe's events");
    auto [firstName, first] = CreateFirstInstance();
    name = std::move(firstName);
    pipes.push_back(std::move(first));
    while (pipes.size() < kInstances) {
        pipes.push_back(CreateInstance(name, false));
        if (!pipes.back())
            throw OException::FromLastError("Could not create the XPML pipe");
    }
    // No instance answers before all of them have their thread, so that the server is whole by its first reply.
    try {
        for (const UniqueHandle& pipe : pipes)
            threads.emplace_back([this, handle = pipe.get()] { Serve(handle); });
    } catch (...) {
        SetEvent(stop.get());
        throw;
    }
    SetEvent(started.get());
    // Only the system and administrators publish: clients then look at that name first.
    PublishName(kXpmlPipeValue, name);
}

XpmlPipeServer::~XpmlPipeServer() {
    SetEvent(stop.get());
}

void XpmlPipeServer::Serve(HANDLE pipe) const {
    const HANDLE startedOrStopped[] = {started.get(), stop.get()};
    WaitForMultipleObjects(2, startedOrStopped, FALSE, INFINITE);
    while (WaitForSingleObject(stop.get(), 0) == WAIT_TIMEOUT) {
        if (Channel(pipe, INFINITE, stop.get()).Accept()) {
            if (const auto account = Hold(pipe)) {
                ExceptionBoundary("XpmlPipeServer::Answer", [&] { Answer(pipe, *account); });
                Release(*account);
            }
        }
        DisconnectNamedPipe(pipe);
    }
}

std::optional<OString> XpmlPipeServer::Hold(HANDLE pipe) const {
    const auto client = PipeCaller::ClientProcessOf(pipe);
    if (client && client->IsTrusted())
        return OString();
    if (!client || client->GetUser().IsEmpty() || !shares.Take(client->GetUser()))
        return std::nullopt;
    return client->GetUser();
}

void XpmlPipeServer::Release(const OString& account) const {
    if (!account.IsEmpty())
        shares.Give(account);
}

bool XpmlPipeShares::Take(const OString& account) {
    const std::scoped_lock guard(lock);
    if (heldInAll >= kInstancesForPlainAccounts)
        return false;
    int& own = held[account];
    if (own >= kInstancesPerAccount)
        return false;
    ++own;
    ++heldInAll;
    return true;
}

void XpmlPipeShares::Give(const OString& account) {
    const std::scoped_lock guard(lock);
    const auto own = held.find(account);
    if (own == held.end())
        return;
    --heldInAll;
    if (--own->second == 0)
        held.erase(own);
}

bool XpmlPipeShares::TakeBytes(const OString& account, size_t bytes) {
    const std::scoped_lock guard(lock);
    const bool plain = !account.IsEmpty();
    if (bytes > kMostCommandBytes - bytesInAll || (plain && bytes > kMostPlainCommandBytes - plainBytes))
        return false;
    if (plain) {
        size_t& own = bytesOf[account];
        if (bytes > kMostAccountCommandBytes - own) {
            if (own == 0)
                bytesOf.erase(account);
            return false;
        }
        own += bytes;
        plainBytes += bytes;
    }
    bytesInAll += bytes;
    return true;
}

void XpmlPipeShares::GiveBytes(const OString& account, size_t bytes) {
    const std::scoped_lock guard(lock);
    bytesInAll -= bytes;
    if (account.IsEmpty())
        return;
    plainBytes -= bytes;
    if (const auto own = bytesOf.find(account); own != bytesOf.end() && (own->second -= bytes) == 0)
        bytesOf.erase(own);
}

void XpmlPipeServer::Answer(HANDLE pipe, const OString& account) const {
    // One deadline holds for receiving, handling and replying; handling stops short of it, leaving time to reply.
    const ULONGLONG end = GetTickCount64() + kXpmlTimeout;
    const ULONGLONG handled = end - kIdleTimeout;
    // The command counts against what all instances may hold, from its first bytes until it is answered.
    size_t taken = 0;
    const ScopeExit given([&] { shares.GiveBytes(account, taken); });
    const auto admit = [&](size_t bytes) {
        const bool admitted = shares.TakeBytes(account, bytes);
        taken = admitted ? bytes : 0;
        return admitted;
    };
    const auto request = Channel(pipe, kXpmlTimeout, stop.get(), kIdleTimeout).Receive(admit);
    const auto caller = request ? PipeCaller::ClientOf(pipe) : std::nullopt;
    if (!caller)
        return;
    ByteReader reader(*request);
    const OString printerName = reader.String();
    const std::string_view command = AsText(reader.Block());
    // Nothing is opened as the monitor for a name that would reach another computer.
    const auto reply =
        reader.Ok() && IsLocalPrinterName(printerName) ? handler(*caller, printerName, command, handled) : std::nullopt;
    // Disconnecting throws away what the caller hasn't read, so wait until it hangs up.
    const ULONGLONG now = GetTickCount64();
    if (Channel channel(pipe, static_cast<DWORD>(end - std::min(end, now)), stop.get());
        reply && now < end && channel.Send(AsBytes(*reply)))
        channel.AwaitHangUp();
}
