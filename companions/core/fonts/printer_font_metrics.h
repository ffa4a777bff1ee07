#pragma once

#include <cstddef>
#include <cstdint>

// A device font's metrics block: the Windows PFM layout without its version, size and copyright. The header comes
// first, then the widths of a variable-pitch font, then the extension.

#pragma pack(push, 1)

struct PfmHeader {
    static constexpr uint16_t kScalable = 0x1;
    static constexpr uint8_t kVariablePitch = 0x1;

    uint16_t dfType = 0;
    int16_t dfPoints = 0;
    int16_t dfVertRes = 0;
    int16_t dfHorizRes = 0;
    int16_t dfAscent = 0;
    int16_t dfInternalLeading = 0;
    int16_t dfExternalLeading = 0;
    uint8_t dfItalic = 0, dfUnderline = 0, dfStrikeOut = 0;
    int16_t dfWeight = 0;
    uint8_t dfCharSet = 0;
    int16_t dfPixWidth = 0;
    int16_t dfPixHeight = 0;
    uint8_t dfPitchAndFamily = 0;
    int16_t dfAvgWidth = 0;
    int16_t dfMaxWidth = 0;
    uint8_t dfFirstChar = 0, dfLastChar = 0;
    uint8_t unused[21] = {};
};
static_assert(sizeof(PfmHeader) == 52 && offsetof(PfmHeader, dfCharSet) == 19 &&
              offsetof(PfmHeader, dfFirstChar) == 29);

struct PfmExtension {
    uint16_t dfSizeFields = 30;
    uint32_t unusedOffsets[5] = {};
    // From the start of the block; 0 for none.
    uint32_t dfDriverInfo = 0;
    uint32_t dfReserved = 0;
};
static_assert(sizeof(PfmExtension) == 30 && offsetof(PfmExtension, dfDriverInfo) == 22);

struct PfmDriverInfo {
    static constexpr uint16_t kLargestMagnification = 0x0F;
    static constexpr uint16_t kHalfSteps = 0xF0;

    uint8_t unused[28] = {};
    uint16_t wPrivateData = 0;
};

#pragma pack(pop)
