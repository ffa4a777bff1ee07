#pragma once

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

// The requests of a command, which ";" separates. One that is malformed keeps its place as an element without a name.
// None at all for a command of more than 4096 requests or 16384 elements, malformed ones included.
std::vector<XpmlElement> ParseXpml(std::string_view command);

// The most codings that one <encode out='...'> may apply.
inline constexpr size_t kMostOutputCodings = 4;

// Applies codings such as "base64;lz77", which are listed from the outermost in. Nothing for one that isn't known, for
// more than kMostOutputCodings, or when a coding could give more than `most` bytes: that is known before it runs.
std::optional<std::string> EncodeXpml(std::string bytes, std::string_view codings, size_t most);
