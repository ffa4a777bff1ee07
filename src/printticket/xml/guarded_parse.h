#pragma once

#include <string>

class TiXmlDocument;

namespace Corvane::PrintTicketLib {

inline constexpr int kMaxXmlDepth = 256;

// Whether the elements of a UTF-8 text are certain to nest no deeper than kMaxXmlDepth.
bool IsXmlDepthSafe(std::string_view utf8);

// The way to hand outside text to TinyXML, which recurses once per level and so can run out of stack. A text that is
// too deep is left unread and sets the document's error. False when the document has an error.
bool ParseGuardedXml(TiXmlDocument& document, const std::string& utf8);

}  // namespace Corvane::PrintTicketLib
