#pragma once

// The records that a font download sends to the printer, and those through which a model module steers it.

#include "core/base/containers.h"
#include "core/base/ostring.h"
#include "core/base/ostring_array.h"

#include <cstddef>
#include <cstdint>

struct UTDownloadedFontInfo {
    enum Command : uint16_t {
        kBeginOutline = 1,
        kBeginBitmaps = 2,
        kRemove = 3,
        kClose = 4,
        kEndOutline = 5,
        kEndBitmaps = 6
    };
    static constexpr uint32_t kFullScale = 0x10000;

    uint16_t command = 0;
    uint16_t rotation = 0;
    wchar_t fullName[64] = {};
    uint16_t cellHeight = 0;
    uint16_t characterHeight = 0;
    uint16_t averageWidth = 0;
    uint16_t maximumWidth = 0;
    uint16_t ascent = 0;
    uint16_t descent = 0;
    uint16_t internalLeading = 0;
    uint16_t characterCount = 0;
    uint32_t memoryUsed = 0;
    uint16_t type = 0;
    uint16_t status = 0;
    uint32_t location = 0;
    uint16_t pointSize = 120;  // tenths of a point
    uint16_t weight = 400;
    uint32_t scaleFactor = kFullScale;
    uint8_t italic = 0;
    uint8_t charSet = 0;
    uint16_t selectedMaximumWidth = 0;
    char fileID[48] = {};
    char fileName[32] = {};
    char filePath[96] = {};
};
static_assert(sizeof(UTDownloadedFontInfo) == 348 && offsetof(UTDownloadedFontInfo, memoryUsed) == 148);

// The header of one glyph. Its `bitsSize` bytes of pixels follow it in memory.
struct UTDownloadBitmapChar {
    uint16_t code = 0;
    uint16_t advance = 0;
    uint16_t cellHeight = 0;
    uint16_t ascent = 0;
    uint16_t rotation = 0;
    uint16_t bitsSize = 0;
    uint16_t rows = 0;
    uint16_t bytesPerRow = 0;
};
static_assert(sizeof(UTDownloadBitmapChar) == 16);

// How a printer stores fonts of one type.
struct FontDownloadParameters {
    int Type = 0;
    bool UseFileID = false;
    bool FileIDFromFontName = false;
    bool UseFileName = false;
    // A user-defined font needs a file name or an ID, not both.
    bool EitherSuffices = false;
    int MaxFileNameLength = 0;
    long DefaultLocation = 0;
    OTypedArray<long> LocationIDs = {};
    OStringArray LocationNames = {};

    bool HasLocations() const { return !LocationIDs.IsEmpty(); }
    // Empty for a location that isn't offered.
    OString GetLocationName(long location) const {
        const int index = LocationIDs.Find(location);
        return LocationNames.IsValidIndex(index) ? LocationNames[index] : OString();
    }
};

// A font's place in the printer, for the model module to accept, correct or refuse with a message.
struct FontDownloadValidateParameters {
    int Type = 0;
    long Location = 0;
    OString FileID = {};
    OString FileName = {};
    OString FilePath = {};
    OString Message = {};
    OString Caption = {};
};

// The arguments of prtui::OnFontDownloadEvent. Only the first two events can be vetoed.
enum FontEvent : int { kFontStarting = 1, kFontSending, kFontCancelled, kFontDone, kFontFailed, kFontSendVetoed };
enum FontOperation : int { kFontDownload = 1, kFontDelete = 2 };
