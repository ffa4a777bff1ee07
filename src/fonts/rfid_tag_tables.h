#pragma once

// What the printer's driver says about the RFID tag types and formats it knows. A malformed answer counts as none.

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/encoders/rfid_tags.h"

#include <vector>

struct RFIDTagName {
    long type;
    OString name;
};

CONFIGBASE_API std::vector<RFIDTagName> ParseRFIDTagTypes(ByteSpan answer);
CONFIGBASE_API UTRFIDTagFormats ParseRFIDTagFormats(ByteSpan answer);
