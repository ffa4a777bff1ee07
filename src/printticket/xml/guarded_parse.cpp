#include "printticket/xml/guarded_parse.h"

#include <tinyxml.h>

#include <algorithm>

namespace Corvane::PrintTicketLib {
namespace {

// The scan below must see the same tags as TinyXML. Where malformed text could make the two disagree, it gives up.
constexpr size_t kNone = std::string_view::npos;

// TinyXML reads a numeric reference up to the next ";", even across markup.
bool HasOpenReference(std::string_view text) {
    for (size_t start = text.find("&#"); start != kNone; start = text.find("&#", start + 1)) {
        const size_t end = text.find_first_not_of("x0123456789abcdefABCDEF", start + 2);
        if (end == kNone || text[end] != ';')
            return true;
    }
    return false;
}

// The ">" that ends a tag, passing over quoted values.
size_t FindTagEnd(std::string_view text) {
    for (size_t position = 0; position < text.size(); ++position) {
        const char unit = text[position];
        if (unit == '>')
            return position;
        if ((unit == '"' || unit == '\'') && (position = text.find(unit, position + 1)) == kNone)
            break;
    }
    return kNone;
}

bool StartsName(char unit) {
    const auto code = static_cast<unsigned char>(unit);
    return code == '_' || code >= 0x7F || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

bool IsDeclaration(std::string_view markup) {
    constexpr std::string_view kStart = "<?xml";
    // Every closing tag comes here, and the runtime's comparison without case consults the locale.
    return markup.size() >= kStart.size() && markup[1] == '?' &&
           _strnicmp(markup.data(), kStart.data(), kStart.size()) == 0;
}

// TinyXML honours the quotes of only some of a declaration's attributes, so none may hold anything but a plain word.
bool IsPlainDeclaration(std::string_view markup) {
    for (size_t open = 0; (open = markup.find_first_of("\"'", open)) != kNone;) {
        const size_t close = markup.find_first_of("\"'", open + 1);
        if (close == kNone || markup[close] != markup[open] || markup[close - 1] == '=')
            return false;
        open = close + 1;
    }
    return !HasOpenReference(markup);
}

}  // namespace

bool IsXmlDepthSafe(std::string_view text) {
    int depth = 0;
    for (size_t start; (start = text.find('<')) != kNone && start + 1 < text.size();) {
        if (HasOpenReference(text.substr(0, start)))
            return false;
        text.remove_prefix(start);

        size_t end = kNone;
        if (StartsName(text[1])) {
            end = FindTagEnd(text);
            if (depth == kMaxXmlDepth || HasOpenReference(text.substr(0, end)))
                return false;
            depth += end != kNone && text[end - 1] != '/';
        } else if (constexpr std::string_view kComment = "<!--"; text.starts_with(kComment)) {
            end = text.find("-->", kComment.size());
        } else if (text.starts_with("<![CDATA[")) {
            end = text.find("]]>");
        } else {
            end = text.find('>');
            if (IsDeclaration(text) && !IsPlainDeclaration(text.substr(0, end)))
                return false;
            depth = std::max(0, depth - (text[1] == '/'));
        }
        if (end == kNone)
            break;
        text.remove_prefix(end);
    }
    return true;
}

bool ParseGuardedXml(TiXmlDocument& document, const std::string& utf8) {
    if (IsXmlDepthSafe(utf8))
        document.Parse(utf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
    else
        document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

}  // namespace Corvane::PrintTicketLib
