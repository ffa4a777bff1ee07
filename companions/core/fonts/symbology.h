/*
 * Numbers the bar code symbologies and describes what a printer model can do with them.
 * UTCapabilitiesData combines bit masks for lines, boxes and general features with a table of
 * UTSymbologyData, indexed by symbology number. GetSymbologyData looks up a record in that table
 * and also accepts numbers outside it.
 */
#pragma once

#include "core/core_api.h"

#include <array>
#include <cstdint>
#include <vector>

// Stored in settings files, so the numbers never change.
enum Symbology : int {
    kCode39FullAscii = 0,
    kCode39 = 1,
    kCode93 = 2,
    kCode128 = 3,
    kCodabar = 4,
    kInterleaved2Of5 = 5,
    kMsi = 6,
    kUpcA = 7,
    kUpcE = 8,
    kEan13 = 9,
    kEan8 = 10,
    kSupplement2 = 11,
    kSupplement5 = 12,
    kPostnet = 13,
    kCodeOne = 14,
    kPdf417 = 15,
    kDataMatrix = 16,
    kMaxiCode = 17,
    kQrCode = 18,
    kCode11 = 19,
    kPlanet = 20,
    kJapanPost = 21,
    kRoyalMail = 22,
    kFacingMark = 23,
    kTelepen = 24,
    kCode16K = 25,
    kCode49 = 26,
    kCodablock = 27,
    kMicroPdf417 = 28,
    kAztec = 29,
    kDataBar = 31,
    kDataBarComposite = 32,
    kAustraliaPost = 33,
    kIntelligentMail = 36,
    kMicroQrCode = 37,
    kKoreaPost = 38,
    kIndustrial2Of5 = 39,
    kHanXin = 46,
    // One more than the entry before it, so 47. The highest number has to stay last, or the table
    // of symbologies becomes too short. Unassigned numbers such as 30 still take up a slot.
    kSymbologyCount
};

// What a model can do with one symbology. The meaning of the flags depends on the symbology.
struct UTSymbologyData {
    uint16_t support = 0;
    uint32_t flags = 0;
    // Han Xin alone: the range of symbol versions, where 0 stands for "automatic".
    int lowestVersion = 0;
    int highestVersion = 0;

    // Takes the position of a bit, 0 to 31, and not a mask: Has(3) tests 0x08.
    bool Has(int bit) const { return (flags >> bit & 1) != 0; }
};

struct UTCapabilitiesData {
    // Any support at all includes black.
    enum LineFlag : uint16_t {
        kBlackLines = 0x01,
        kColorLines = 0x02,
        kBlackDiagonals = 0x04,
        kWhiteLines = 0x10,
        kWhiteDiagonals = 0x20,
        kInvertingLines = 0x40,
        kInvertingDiagonals = 0x80,
    };
    // These masks don't match the line flags: 0x10 means rounded boxes here, but white lines
    // there.
    enum BoxFlag : uint16_t {
        kBlackBoxes = 0x01,
        kColorBoxes = 0x02,
        kEllipses = 0x08,
        kRoundedBoxes = 0x10,
        kCircles = 0x20,
        kWhiteBoxes = 0x40,
        kInvertingBoxes = 0x80,
    };
    enum Feature : uint16_t {
        kSerialization = 0x01,
        kStoredGraphics = 0x02,
        kStoredFormats = 0x04,
        kGraphicsInFormats = 0x08,
        kGraphicsInJobs = 0x10,
        kClock = 0x20,
        kVariableFields = 0x40,
        kReverseText = 0x100,
    };

    uint16_t lineSupport = 0;
    uint16_t boxSupport = 0;
    uint16_t features = 0;
    std::array<UTSymbologyData, kSymbologyCount> symbologies = {};
};

namespace ZuzUrivoUtility {

// Returns a copy of the record. For -1 or 47 it is a record of zeros, instead of a read outside
// the array.
inline UTSymbologyData GetSymbologyData(const UTCapabilitiesData& capabilities, int symbology) {
    return symbology >= 0 && symbology < kSymbologyCount ? capabilities.symbologies[symbology] : UTSymbologyData();
}

}  // namespace ZuzUrivoUtility

namespace SymbologyInfo {
CORE_API std::vector<int> HanXinCode_GetSupportedSymbolVersions(const UTSymbologyData& data);
}
