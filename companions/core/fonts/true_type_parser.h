#pragma once

#include "core/base/handles.h"
#include "core/core_api.h"

#include <cstdint>

// Answers questions about an installed font.
class CORE_API TrueTypeParser {
public:
    void SetFont(const LOGFONTW& logFont);
    // False for a character that Windows would draw as a box or take from another font.
    bool CharacterExists(wchar_t character) const;
    // The size of the font's file; 0 when it has none.
    unsigned long GetFileSize() const;

    // ANSI when the face has that, otherwise the first character set that it has.
    static uint8_t GetFirstValidCharacterSet(const LOGFONTW& logFont);

private:
    UniqueFont font;
    UniqueDC context{CreateCompatibleDC(nullptr)};
};
