#pragma once

#include <optional>

#include "family/emulator/emulated_printer.h"

class PrinterModel;

struct EscapeCall {
    const EmulatedPrinter& printer;
    const PrinterModel& model;
    ByteSpan input;
};

// Nothing refuses the escape (result 0), and no bytes say that it is done (result 1). Otherwise the result is the
// answer's size, and the answer is copied when the caller gave room for it; a caller that gave too little gets 0.
using EscapeAnswer = std::optional<ByteVector>;
using EscapeHandler = EscapeAnswer (*)(const EscapeCall&);

// Null for an escape that isn't the family's.
EscapeHandler FindEscapeHandler(int escape);
