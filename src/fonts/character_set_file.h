#pragma once

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/fonts/font_utility.h"

#include <bitset>
#include <optional>

// One bit for each position of an encoding table.
using CharacterSelection = std::bitset<kEncodingTableSize>;

// Every position but those of the control characters.
CONFIGBASE_API CharacterSelection PrintablePositions();

// The contents of a .kcs file.
struct CONFIGBASE_API CharacterSetFile {
    uint16_t sourceCodePage = 0;
    EncodingTable table;
    // Only the subset of a downloaded font has one.
    std::optional<CharacterSelection> selection = {};

    // Nothing for bytes of another kind, or that end too early.
    static std::optional<CharacterSetFile> Parse(ByteSpan bytes);
    ByteVector ToBytes() const;
};
