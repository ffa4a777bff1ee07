#pragma once

#include "core/base/containers.h"
#include "core/base/ostring.h"

// Printer data written as text. With "\" as the escape character, "\<ESC>" is a named control character, "\#1B" a
// byte in hexadecimal, and "\" before any other character is that character.
namespace ControlCharacters {

// "NUL" to "US", and "DEL"; empty for any other code.
CORE_API OString ToName(int code);
// Replaces `bytes` by the 8-bit form of the text. A sequence that means nothing stays as it is written, and an escape
// character of 0 leaves all of the text so.
CORE_API void InterpretFunctionCharacters(const OString& text, OTypedArray<char>& bytes, wchar_t escape);

}  // namespace ControlCharacters
