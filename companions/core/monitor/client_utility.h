#pragma once

#include "core/base/obuffer.h"
#include "core/base/ostring.h"

class ORegistry;

// The client of the port monitor's command language, XPML. The UI goes through NetworkPolicy's XPML_ members, which
// also heed the printer's bidirectional setting.
namespace ClientUtility {

inline constexpr int kNoAnswer = 0;
inline constexpr int kAnswered = 1;
inline constexpr unsigned long kDefaultTcpPort = 5130;
inline constexpr const char* kTcpPortPath = "NETWORK:XPML Server Port";

// kAnswered or kNoAnswer. `reply` gets the answers, joined by ";", and is empty without one.
CORE_API int XPMLCommandResponse(const OString& printerName, const char* command, OBuffer<char>& reply);
CORE_API int XPMLCommand(const OString& printerName, const char* command);

// The stored XPML server port, or the default when that is no port number.
CORE_API unsigned long GetRefactoredTcpPortNumber(const ORegistry& registry);

}  // namespace ClientUtility

namespace XPMLUtility {
// Makes text safe between either kind of quotes.
CORE_API OString EncodeAttribute(const OString& text);
}  // namespace XPMLUtility
