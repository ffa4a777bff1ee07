#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One element of XPML. Its texts are bytes, with entities and <encode in='...'> children already decoded.
struct XpmlElement {
    std::string name;
    std::map<std::string, std::string, std::less<>> attributes;
    std::string text;
    std::vector<XpmlElement> children;

    // Empty when the attribute is missing.
    std::string_view operator[](std::string_view attribute) const;
};

// What the compressed blocks of one command may expand to.
inline constexpr size_t kMostCommandExpansion = size_t{128} << 20;

// What the requests of one command may take in all, malformed ones and those in the blocks of its jobs included, so
// that its handling is bounded however it is made up.
struct XpmlBudget {
    size_t requests = 4096;
    size_t elements = 4 * 4096;
    // And their attributes, each of which costs far more held than sent.
    size_t attributes = 4 * 4 * 4096;
    // What their compressed blocks may expand to, since all of a command's requests are held until it is answered.
    size_t expansion = kMostCommandExpansion;
    // Asked, where it is given, for each block's stated size before the block is expanded: false refuses the block,
    // when what all the commands being answered may expand to together is taken. Its owner gives the bytes back.
    std::function<bool(size_t bytes)> draw;
};

// The requests of a command, which ";" separates, taken from the budget. One that is malformed keeps its place as an
// element without a name. None at all when they would take more requests, elements or attributes than are left.
std::optional<std::vector<XpmlElement>> ParseXpml(std::string_view command, XpmlBudget& budget);

// The most codings that one <encode in='...'> or <encode out='...'> may apply.
inline constexpr size_t kMostCodings = 4;

// Applies codings such as "base64;lz77", which are listed from the outermost in. Nothing for one that isn't known, for
// more than kMostCodings, or when a coding could give more than `most` bytes: that is known before it runs.
std::optional<std::string> EncodeXpml(std::string bytes, std::string_view codings, size_t most);
