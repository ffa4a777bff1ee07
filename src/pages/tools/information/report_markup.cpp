#include "pages/tools/information/report_markup.h"

namespace {

MarkupToken::Kind KindOfTag(const OString& tag) {
    constexpr std::pair<const char*, MarkupToken::Kind> kTags[] = {{"[b]", MarkupToken::kBoldOn},
                                                                   {"[/b]", MarkupToken::kBoldOff},
                                                                   {"[i]", MarkupToken::kItalicOn},
                                                                   {"[/i]", MarkupToken::kItalicOff}};
    for (const auto& [known, kind] : kTags) {
        if (tag.EqualsNoCase(known))
            return kind;
    }
    return MarkupToken::kUnknownTag;
}

MarkupToken TokenAt(const OString& line, int position) {
    if (line[position] == L'\t')
        return {MarkupToken::kTab, "\t", position};
    if (const int close = line[position] == L'[' ? line.Find(L']', position) : -1; close >= 0) {
        const OString tag = line.Mid(position, close - position + 1);
        return {KindOfTag(tag), tag, position};
    }
    const int next = line.FindOneOf("[\t", position + 1);
    return {MarkupToken::kText, next >= 0 ? line.Mid(position, next - position) : line.Mid(position), position};
}

}  // namespace

std::vector<MarkupToken> TokenizeMarkup(const OString& line) {
    std::vector<MarkupToken> tokens;
    for (int position = 0; position < line.GetLength(); position += tokens.back().text.GetLength())
        tokens.push_back(TokenAt(line, position));
    return tokens;
}
