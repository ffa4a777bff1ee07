#include "comm/monitor/query.h"

#include "core/base/regex.h"

namespace CommunicationLayer {

namespace {

// Through a copy, since `data` may lie in the array itself.
void Assign(OTypedArray<char>& array, const void* data, int length) {
    OTypedArray<char> bytes;
    bytes.SetSize(data ? std::max(length, 0) : 0);
    std::copy_n(static_cast<const char*>(data), bytes.GetSize(), bytes.begin());
    array = std::move(bytes);
}

}  // namespace

void QueryCommand::SetString(const char* text) {
    SetBinary(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

void QueryCommand::SetBinary(const void* data, int length) {
    Assign(*this, data, length);
}

void QueryResponse::SetResponse(const void* data, int length) {
    Assign(*this, data, length);
}

int QueryResponse::Count(char character) const {
    return static_cast<int>(std::ranges::count(Text(), character));
}

int QueryResponse::Count(const char* text) const {
    int count = 0;
    for (size_t at = Text().find(text); at != std::string_view::npos; at = Text().find(text, at + 1))
        ++count;
    return count;
}

std::string_view QueryResponse::Field(int offset, int length) const {
    return IsValidIndex(offset) && length > 0 ? Text().substr(offset, length) : std::string_view();
}

bool QueryResponse::IsNumericField(int offset, int length) const {
    return length < 1 ||
           std::ranges::count_if(Field(offset, length), [](char c) { return c >= '0' && c <= '9'; }) == length;
}

int QueryResponse::CountRegex(const OString& pattern, int options) const {
    return RegEx::Count(Text(), pattern, options);
}

bool QueryResponse::MatchRegex(const OString& pattern, int options) const {
    return RegEx::Match(Text(), pattern, options);
}

bool QueryResponse::MatchRegex(const OString& pattern, OStringArray& groups, int options) const {
    return RegEx::Match(Text(), pattern, groups, options);
}

int QueryResponse::SplitRegex(const OString& pattern, OStringArray& parts, int options) const {
    return RegEx::Split(Text(), pattern, parts, options);
}

}  // namespace CommunicationLayer
