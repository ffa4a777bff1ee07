#include "fonts/code_page_table.h"

#include "core/base/win32.h"

#include <algorithm>

namespace {

unsigned short UpperCharacter(unsigned codePage, int code) {
    const auto script = std::ranges::find(ScriptCodePages, codePage, &ScriptCodePage::codePage);
    if (script != std::end(ScriptCodePages)) {
        const int character = script->first + code - kFirstNonAscii;
        return character <= script->last ? character : 0;
    }
    if (codePage == kSymbolCodePage)
        return code;
    const char byte = static_cast<char>(code);
    wchar_t character = 0;
    return IsValidCodePage(codePage) && MultiByteToWideChar(codePage, MB_USEGLYPHCHARS, &byte, 1, &character, 1) == 1
               ? character
               : 0;
}

}  // namespace

void BuildCodePageEncodingTable(unsigned codePage, EncodingTable& table) {
    table.SetSize(kEncodingTableSize);
    for (int code = 0; code < kEncodingTableSize; ++code)
        table[code] = code < kFirstPrintable ? 0 : code < kFirstNonAscii ? code : UpperCharacter(codePage, code);
}
