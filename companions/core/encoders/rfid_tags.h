#pragma once

#include "core/base/byte_reader.h"
#include "core/base/ostring.h"
#include "core/core_api.h"

#include <vector>

// Tag types are flags, so that a set of them is a mask.
enum RFIDTagType : long {
    kTagIso15693 = 0x4,
    kTagMifare = 0x100,
    kTagEpcClass0 = 0x400,
    kTagEpcClass1 = 0x800,
    kTagEpcGen2 = 0x1000,
    kTagPjm = 0x8000,
    kTagIso14443 = 0x100000,
    kTagFeliCa = 0x200000,
    // The types whose data is laid out by a format scheme.
    kTagsWithScheme = 0x400 | 0x800 | 0x1000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x400000 | 0x800000,
};

enum RFIDSegment : int {
    kSegmentId = 0x1,
    kSegmentData = 0x2,
    kSegmentEpc = 0x4,
    kSegmentAccessPassword = 0x8,
    kSegmentKillPassword = 0x10,
    kSegmentReserved = 0x100,
    kSegmentTid = 0x200,
    kSegmentUser = 0x400,
    kSegmentProtocolControl = 0x800,
    kSegmentAll = 0x1000,
    kSegmentAfi = 0x2000,
    kSegmentDsfid = 0x4000,
    kSegmentsWithoutBlocks = kSegmentAccessPassword | kSegmentKillPassword | kSegmentAfi | kSegmentDsfid,
    kAllSegments = kSegmentId | kSegmentData | kSegmentEpc | kSegmentAccessPassword | kSegmentKillPassword |
                   kSegmentReserved | kSegmentTid | kSegmentUser | kSegmentProtocolControl | kSegmentAll | kSegmentAfi |
                   kSegmentDsfid,
};

// What a model can do with one tag type.
struct RFIDTagData {
    long type = 0;
    int segments = 0;
    int firstBlock = 0;
    // 0 when the model doesn't say.
    int highestBlock = 0;
    bool hasStartBlock = false;
    bool hasWriteProtect = false;
};
using RFIDCapabilities = std::vector<RFIDTagData>;

namespace ZuzUrivoUtility {

CORE_API long GetRFIDTagTypes(const RFIDCapabilities& capabilities);
// -1 for a type that the model lacks, whose data is all zero.
CORE_API int GetRFIDTagIndex(const RFIDCapabilities& capabilities, long type);
CORE_API RFIDTagData GetRFIDTagData(const RFIDCapabilities& capabilities, int index);

}  // namespace ZuzUrivoUtility

// One format of the printer's answer about a tag type's formats.
struct RFIDTagFormat {
    int id;
    OString name;
    OString scheme;
};
using UTRFIDTagFormats = std::vector<RFIDTagFormat>;
