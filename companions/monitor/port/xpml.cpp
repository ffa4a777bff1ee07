/*
 * Turns a command's text into request elements and, in the other direction, wraps answer bytes in
 * codings. The parser descends recursively over one shrinking view: what is matched is removed
 * from its front, so a failed read leaves the view somewhere inside the request, and only Requests
 * sets it back to a known place. Requests, elements, attributes and expanded bytes are charged to
 * the caller's budget, which outlives the parser and keeps falling if it is passed to ParseXpml
 * again. Encoding has no part in that budget and keeps to a limit passed in by its caller.
 */
#include "monitor/port/xpml.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "core/base/base64.h"
#include "core/base/lz77.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
// A request itself is at depth 0, so elements may nest nine deep, encode elements included.
constexpr int kMaxDepth = 8;
// What the compressed blocks of one request may expand to in all, however they are nested or repeated.
constexpr size_t kMostExpandedPerRequest = size_t{64} << 20;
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
    // Numeric entities are decimal and hold one byte: "#65" gives 'A', while "#256" overflows,
    // "#x41" stops at the x and "#" has no digits, and all three are refused.
    unsigned char code = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), code);
    return error == std::errc() && end == name.data() + name.size() ? std::optional<char>(code) : std::nullopt;
}

// For "a&lt;b" this appends "a", then '<', then "b". A bare '&' or an unknown entity fails, and
// the target keeps what was appended until then; the callers give up the whole element in that
// case.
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
std::optional<ByteVector> DecodeLZ77(std::string_view bytes, size_t& expansionLeft, const XpmlBudget& budget) {
    if (bytes.size() < sizeof(uint32_t))
        return std::nullopt;
    const size_t stated = ByteReader(AsBytes(bytes)).U32();
    // The request's own limit is tested first, so that a block beyond it never draws on what all
    // commands share.
    if (stated > expansionLeft || (budget.draw && !budget.draw(stated)))
        return std::nullopt;
    auto decoded = LZ77::Decode(AsBytes(bytes));
    if (decoded)
        expansionLeft -= decoded->size();
    return decoded;
}

// The codings of a list such as "base64;lz77", outermost first. None when there are more than kMostCodings, which is
// counted before the list is split.
std::optional<std::vector<std::string_view>> Codings(std::string_view list) {
    if (list.empty())
        return std::vector<std::string_view>();
    // One separator fewer than codings: three of them make four codings and pass, a fourth is
    // refused.
    if (static_cast<size_t>(std::ranges::count(list, ';')) >= kMostCodings)
        return std::nullopt;
    std::vector<std::string_view> codings;
    for (size_t end; (end = list.find(';')) != std::string_view::npos; list.remove_prefix(end + 1))
        codings.push_back(list.substr(0, end));
    // A list that ends in ";" leaves an empty last coding, which decoding and encoding both refuse
    // as unknown.
    codings.push_back(list);
    return codings;
}

// Each coding's result is held only until the next one has been taken from it, and the last goes straight on to the
// target, so that no more than two copies of a block are held at once.
bool AppendDecoded(std::string& target, std::string_view bytes, std::string_view list, size_t& expansionLeft,
                   const XpmlBudget& budget) {
    const auto codings = Codings(list);
    if (!codings)
        return false;
    std::optional<ByteVector> decoded;
    for (const std::string_view coding : *codings) {
        auto next = coding == "base64" ? Base64::Decode(bytes)
                    : coding == "lz77" ? DecodeLZ77(bytes, expansionLeft, budget)
                                       : std::nullopt;
        if (!next)
            return false;
        // This frees the buffer that `bytes` may still point into, so `bytes` must be set to the
        // new one before it is read again.
        decoded = std::move(next);
        bytes = AsText(*decoded);
    }
    target += bytes;
    return true;
}

class Parser {
public:
    Parser(std::string_view text, XpmlBudget& budget) : rest(text), budget(budget) {}

    std::optional<std::vector<XpmlElement>> Requests() {
        std::vector<XpmlElement> requests;
        while (SkipFillers(), !rest.empty()) {
            if (budget.requests == 0)
                return std::nullopt;
            --budget.requests;
            const std::string_view start = rest;
            // A request may use its full allowance only while the command has that much left.
            const size_t expansionAllowed = std::min(kMostExpandedPerRequest, budget.expansion);
            expansionLeft = expansionAllowed;
            const bool read = ReadElement(requests.emplace_back(), 0);
            // Charged before the outcome is looked at, so that a malformed request also pays for
            // what it expanded.
            budget.expansion -= expansionAllowed - expansionLeft;
            if (!read) {
                // With either count used up, the budget may be what stopped the read, so the whole
                // command is refused instead of passing the request off as malformed.
                if (budget.elements == 0 || budget.attributes == 0)
                    return std::nullopt;
                requests.back() = {};
                // Goes on from the start of the failed request, not from where reading stopped: in
                // "<a x=1/>;<b/>" the missing quote fails the first, and <b/> is still read.
                // Without a further ";<", find gives npos, which substr would throw on, so it is
                // cut down to the size and the loop ends.
                rest = start.substr(std::min(start.find(";<"), start.size()));
            }
        }
        return requests;
    }

private:
    // A position of npos takes all that is left, so the result of a find can be passed in
    // unchecked.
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
        if (budget.attributes == 0)
            return false;
        --budget.attributes;
        const std::string name(TakeName());
        // A repeated attribute makes the element malformed; neither value wins.
        if (name.empty() || element.attributes.contains(name) || !Take("="))
            return false;
        SkipBlanks();
        const std::string_view quote = TakeUpTo(1);
        // A missing closing quote makes TakeUpTo swallow the rest of the command, and the last
        // Take then fails.
        return (quote == "'" || quote == "\"") &&
               AppendUnescaped(element.attributes[name], TakeUpTo(rest.find(quote))) && Take(quote);
    }

    bool ReadElement(XpmlElement& element, int depth) {
        if (depth > kMaxDepth || budget.elements == 0 || !Take("<") || (element.name = TakeName()).empty())
            return false;
        --budget.elements;
        for (; !Take("/>"); SkipBlanks()) {
            if (Take(">"))
                return ReadContent(element, depth);
            if (!ReadAttribute(element))
                return false;
        }
        return true;
    }

    // Text is gathered around the children in order, so "ab<encode in='base64'>Y2Q=</encode>ef"
    // becomes "abcdef". If the input ends before the closing tag, ReadElement finds no "<" and
    // fails.
    bool ReadContent(XpmlElement& element, int depth) {
        while (AppendUnescaped(element.text, TakeUpTo(rest.find('<')))) {
            if (Take("</"))
                return TakeName() == element.name && Take(">");
            XpmlElement child;
            if (!ReadElement(child, depth + 1))
                return false;
            // Inner blocks were decoded into the child's text while it was read, so nested ones
            // unfold from the inside out. An encode without "in" stays a child for the caller to
            // handle.
            if (child.name != "encode" || child["in"].empty())
                element.children.push_back(std::move(child));
            else if (!AppendDecoded(element.text, child.text, child["in"], expansionLeft, budget))
                return false;
        }
        return false;
    }

    std::string_view rest;
    XpmlBudget& budget;
    size_t expansionLeft = 0;
};

}  // namespace

// The view points into this element's map, so it is good only while the element lives and its
// attributes stay unchanged.
std::string_view XpmlElement::operator[](std::string_view attribute) const {
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? std::string_view() : found->second;
}

std::optional<std::vector<XpmlElement>> ParseXpml(std::string_view command, XpmlBudget& budget) {
    return Parser(command, budget).Requests();
}

std::optional<std::string> EncodeXpml(std::string bytes, std::string_view list, size_t most) {
    const auto codings = Codings(list);
    if (!codings)
        return std::nullopt;
    // Runs from the innermost coding out: "base64;lz77" compresses first and then makes base64 of
    // the result, which AppendDecoded undoes in list order.
    for (const std::string_view coding : *codings | std::views::reverse) {
        const bool lz77 = coding == "lz77";
        if (!lz77 && coding != "base64")
            return std::nullopt;
        // Base64 gives four characters for each three bytes begun: 10 bytes make (10 + 2) / 3 * 4
        // = 16.
        const size_t bound = lz77 ? LZ77::EncodedBound(bytes.size()) : (bytes.size() + 2) / 3 * 4;
        if (bound > most)
            return std::nullopt;
        bytes = lz77 ? AsText(LZ77::Encode(AsBytes(bytes))) : Base64::Encode(AsBytes(bytes));
    }
    return bytes;
}
