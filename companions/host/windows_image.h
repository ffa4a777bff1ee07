#pragma once

#include "core/base/byte_reader.h"

#include <optional>

// The headers of a Windows program or DLL, as far as the host judges a module by them.
struct WindowsImage {
    uint16_t machine = 0;
    bool isDll = false;
    // Every section's bytes lie within the file: the loader refuses a module cut short, which a data file's mapping
    // may not notice until a text is read.
    bool whole = false;
};

// Nothing for bytes that are no Windows image.
std::optional<WindowsImage> ReadWindowsImage(ByteSpan bytes);
