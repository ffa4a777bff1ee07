#pragma once

#include <string>
#include <string_view>

namespace Corvane::PrintTicketLib {

// Malformed input becomes U+FFFD in both directions.
std::wstring DecodeUtf8(std::string_view utf8);
// Decodes into a buffer that the caller reuses.
void AssignUtf8(std::wstring& wide, std::string_view utf8);
void AppendUtf8(std::string& utf8, std::wstring_view wide);

}  // namespace Corvane::PrintTicketLib
