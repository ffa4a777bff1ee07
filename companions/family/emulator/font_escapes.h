#pragma once

#include "family/emulator/escapes.h"

// The family's own escape. It takes a font's download record, and succeeds when the printer holds that font.
constexpr int kEscapeHoldsFont = 15015;

EscapeAnswer TakeFontHeader(const EscapeCall& call);
EscapeAnswer HoldsFont(const EscapeCall& call);
EscapeAnswer DescribeFont(const EscapeCall& call);
EscapeAnswer DescribeEncoding(const EscapeCall& call);
EscapeAnswer ListTagTypes(const EscapeCall& call);
EscapeAnswer ListTagFormats(const EscapeCall& call);
