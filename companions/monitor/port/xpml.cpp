#include "monitor/port/xpml.h"

#include <charconv>
#include <ranges>

#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/base/ostring_array.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr int kMaxDepth = 8;
// What one command may hold, malformed requests included, so that its handling is bounded however it is made up.
constexpr size_t kMostRequests = 4096;
constexpr size_t kMostElements = 4 * kMostRequests;
// What the compressed blocks of one request may expand to in all, however they are nested or repeated.
constexpr size_t kMostExpandedPerRequest = size_t{64} << 20;
// And what those of all the requests of one command may expand to, since they are all held until it is answered.
constexpr size_t kMostExpandedPerCommand = size_t{128} << 20;
constexpr std::pair<std::string_view, char> kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
// What may stand between two requests without being one.
constexpr std::string_view kFillers[] = {";", "&#0;", {"", 1}, "<xpml>", "</xpml>", "<end/>"};

std::optional<char> EntityValue(std::string_view name) {
    for (const auto& [entity, character] : kEntities) {
        if (name == entity)
            return character;
    }
    if (!name.starts_with('#'))
        return std::nullopt;
    unsigned char code = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), code);
    return error == std::errc() && end == name.data() + name.size() ? std::optional<char>(code) : std::nullopt;
}

bool AppendUnescaped(std::string& target, std::string_view text) {
    for (size_t start; (start = text.find('&')) != std::string_view::npos;) {
        const size_t end = text.find(';', start);
        const auto character =
            end == std::string_view::npos ? std::nullopt : EntityValue(text.substr(start + 1, end - start - 1));
        if (!character)
            return false;
        target.append(text.substr(0, start)) += *character;
        text.remove_prefix(end + 1);
    }
    target += text;
    return true;
}

// A block's stated size is checked against what the request may still expand to before anything is allocated.
std::optional<ByteVector> DecodeLZ77(std::string_view bytes, size_t& expansionLeft) {
    if (bytes.size() < sizeof(uint32_t) || ByteReader(AsBytes(bytes)).U32() > expansionLeft)
        return std::nullopt;
    auto decoded = LZ77::Decode(AsBytes(bytes));
    if (decoded)
        expansionLeft -= decoded->size();
    return decoded;
}

// Each coding's result is held only until the next one has been taken from it, and the last goes straight on to the
// target, so that no more than two copies of a block are held at once.
bool AppendDecoded(std::string& target, std::string_view bytes, std::string_view codings, size_t& expansionLeft) {
    std::optional<ByteVector> decoded;
    for (const OString& coding : OStringArray::FromSplit(codings, ";")) {
        auto next = coding == "base64" ? Base64::Decode(bytes)
                    : coding == "lz77" ? DecodeLZ77(bytes, expansionLeft)
                                       : std::nullopt;
        if (!next)
            return false;
        decoded = std::move(next);
        bytes = AsText(*decoded);
    }
    target += bytes;
    return true;
}

class Parser {
public:
    explicit Parser(std::string_view text) : rest(text) {}

    std::vector<XpmlElement> Requests() {
        std::vector<XpmlElement> requests;
        while (SkipFillers(), !rest.empty()) {
            if (requests.size() == kMostRequests)
                return {};
            const std::string_view start = rest;
            const size_t expansionAllowed = std::min(kMostExpandedPerRequest, commandExpansionLeft);
            expansionLeft = expansionAllowed;
            const bool read = ReadElement(requests.emplace_back(), 0);
            commandExpansionLeft -= expansionAllowed - expansionLeft;
            if (!read) {
                if (elementsLeft == 0)
                    return {};
                requests.back() = {};
                rest = start.substr(std::min(start.find(";<"), start.size()));
            }
        }
        return requests;
    }

private:
    std::string_view TakeUpTo(size_t position) {
        const std::string_view taken = rest.substr(0, position);
        rest.remove_prefix(taken.size());
        return taken;
    }

    bool Take(std::string_view token) {
        const bool there = rest.starts_with(token);
        if (there)
            rest.remove_prefix(token.size());
        return there;
    }

    void SkipBlanks() { TakeUpTo(rest.find_first_not_of(kBlanks)); }

    void SkipFillers() {
        do {
            SkipBlanks();
        } while (std::ranges::any_of(kFillers, [&](std::string_view filler) { return Take(filler); }));
    }

    std::string_view TakeName() {
        const std::string_view name = TakeUpTo(rest.find_first_of(" \t\r\n<>/=;'\""));
        SkipBlanks();
        return name;
    }

    bool ReadAttribute(XpmlElement& element) {
        const std::string name(TakeName());
        if (name.empty() || element.attributes.contains(name) || !Take("="))
            return false;
        SkipBlanks();
        const std::string_view quote = TakeUpTo(1);
        return (quote == "'" || quote == "\"") &&
               AppendUnescaped(element.attributes[name], TakeUpTo(rest.find(quote))) && Take(quote);
    }

    bool ReadElement(XpmlElement& element, int depth) {
        if (depth > kMaxDepth || elementsLeft == 0 || !Take("<") || (element.name = TakeName()).empty())
            return false;
        --elementsLeft;
        for (; !Take("/>"); SkipBlanks()) {
            if (Take(">"))
                return ReadContent(element, depth);
            if (!ReadAttribute(element))
                return false;
        }
        return true;
    }

    bool ReadContent(XpmlElement& element, int depth) {
        while (AppendUnescaped(element.text, TakeUpTo(rest.find('<')))) {
            if (Take("</"))
                return TakeName() == element.name && Take(">");
            XpmlElement child;
            if (!ReadElement(child, depth + 1))
                return false;
            if (child.name != "encode" || child["in"].empty())
                element.children.push_back(std::move(child));
            else if (!AppendDecoded(element.text, child.text, child["in"], expansionLeft))
                return false;
        }
        return false;
    }

    std::string_view rest;
    size_t expansionLeft = 0;
    size_t commandExpansionLeft = kMostExpandedPerCommand;
    size_t elementsLeft = kMostElements;
};

}  // namespace

std::string_view XpmlElement::operator[](std::string_view attribute) const {
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? std::string_view() : found->second;
}

std::vector<XpmlElement> ParseXpml(std::string_view command) {
    return Parser(command).Requests();
}

std::optional<std::string> EncodeXpml(std::string bytes, std::string_view codings, size_t most) {
    const OStringArray list = OStringArray::FromSplit(codings, ";");
    if (static_cast<size_t>(list.GetCount()) > kMostOutputCodings)
        return std::nullopt;
    for (const OString& coding : list | std::views::reverse) {
        const bool lz77 = coding == "lz77";
        if (!lz77 && coding != "base64")
            return std::nullopt;
        const size_t bound = lz77 ? LZ77::EncodedBound(bytes.size()) : (bytes.size() + 2) / 3 * 4;
        if (bound > most)
            return std::nullopt;
        bytes = lz77 ? AsText(LZ77::Encode(AsBytes(bytes))) : Base64::Encode(AsBytes(bytes));
    }
    return bytes;
}
