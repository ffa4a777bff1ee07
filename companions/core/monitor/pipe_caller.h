#pragma once

#include <optional>
#include <vector>

#include "core/base/handles.h"
#include "core/base/ostring.h"

// Who is at the other end of a pipe, and what that user may do with a printer. A decision heeds the caller's
// impersonation token and its process's token, and grants only what both are granted: Wine hands a server its own
// token for the first, and a caller that acts for somebody else gets no more than either.
class CORE_API PipeCaller {
public:
    enum class Right { kPrint, kAdminister };

    // The client of a server's pipe; nothing when it can't be told.
    static std::optional<PipeCaller> ClientOf(HANDLE pipe);
    // A client by its process's token and the token that it lets the server see. Nothing without both, or when they
    // are two accounts': a process id alone may by now belong to somebody else, and a client that hides behind an
    // anonymous token is nobody.
    static std::optional<PipeCaller> ClientOf(HANDLE processToken, HANDLE impersonationToken);
    // The account whose process opened a server's pipe, known before it has sent anything. Good for counting what an
    // account holds, never for deciding what it may do.
    static std::optional<PipeCaller> ClientProcessOf(HANDLE pipe);
    // The server of a client's pipe.
    static std::optional<PipeCaller> ServerOf(HANDLE pipe);
    // Whoever runs with these tokens; nobody, who may do nothing, when they are two accounts'.
    explicit PipeCaller(std::vector<HANDLE> tokens);

    // The caller's account, as a security identifier in text.
    const OString& GetUser() const { return user; }
    // The account, and whether it acts as an administrator: a process that an account runs with fewer rights is a
    // sender apart from the account's elevated ones.
    OString GetSender() const { return user + (IsTrusted() ? "/elevated" : ""); }
    // As the printer's security descriptor says, or the spooler's usual one when the printer has none to give.
    bool May(Right right, const OString& printerName) const;
    // The system, a service account or an administrator.
    bool IsTrusted() const;
    // The user's access level (UserInfo's), the lower of what the tokens give: the one that the library asks of a
    // user who changes the shared settings, and whose administrator alone changes the security settings.
    int AccessLevel() const;
    // Whether a kernel object's owner is this account, or the owner that its token gives to what it makes. A process
    // id may have passed to somebody else since the object was made; its owner stays who made it.
    bool Owns(HANDLE object) const;

private:
    PipeCaller() = default;
    static std::optional<PipeCaller> OfProcess(ULONG processId);
    bool AddToken(HANDLE token);

    std::vector<UniqueHandle> tokens;
    OString user;
};
