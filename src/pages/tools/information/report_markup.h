#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"

#include <vector>

// A piece of a report's line. A tag runs from "[" to the next "]" of the line, and is known in any case of letters.
struct MarkupToken {
    enum Kind { kText, kTab, kBoldOn, kBoldOff, kItalicOn, kItalicOff, kUnknownTag };

    Kind kind;
    // As it stands in the line, and where.
    OString text;
    int position;
};

CONFIGBASE_API std::vector<MarkupToken> TokenizeMarkup(const OString& line);
