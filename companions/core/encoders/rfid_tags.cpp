/*
 * Answers which RFID tag types a printer model supports and what it can do with each. PrinterModel
 * builds the list from its description on each call, and the utility functions search that list. A
 * lookup goes from type to index to data, and a type that isn't found passes through as -1 and
 * ends as empty data.
 */
#include "core/encoders/rfid_tags.h"

#include "core/printer/printer_model.h"

#include <algorithm>

// Types 0x4 and 0x100 together give the mask 0x104; an empty list gives 0.
long ZuzUrivoUtility::GetRFIDTagTypes(const RFIDCapabilities& capabilities) {
    long types = 0;
    for (const RFIDTagData& tag : capabilities)
        types |= tag.type;
    return types;
}

// Compares the whole value, so a mask of several types doesn't find its members.
int ZuzUrivoUtility::GetRFIDTagIndex(const RFIDCapabilities& capabilities, long type) {
    const auto found = std::ranges::find(capabilities, type, &RFIDTagData::type);
    return found == capabilities.end() ? -1 : static_cast<int>(found - capabilities.begin());
}

RFIDTagData ZuzUrivoUtility::GetRFIDTagData(const RFIDCapabilities& capabilities, int index) {
    return index >= 0 && index < std::ssize(capabilities) ? capabilities[index] : RFIDTagData();
}

// Each tag type is a section of the model's description.
RFIDCapabilities PrinterModel::GetRFIDCapabilities() const {
    RFIDCapabilities tags;
    for (const OString& section : List("RFIDTags")) {
        // The section's name is the prefix of its facts: a section "A" has its type under
        // "A.Type".
        const std::string fact = section.Narrow() + '.';
        tags.push_back({.type = Number(fact + "Type"),
                        .segments = static_cast<int>(Number(fact + "Segments")),
                        .firstBlock = static_cast<int>(Number(fact + "FirstBlock")),
                        .highestBlock = static_cast<int>(Number(fact + "HighestBlock")),
                        .hasStartBlock = Flag(fact + "StartBlock"),
                        .hasWriteProtect = Flag(fact + "WriteProtect")});
    }
    return tags;
}

RFIDTagData PrinterModel::GetRFIDTag(long type) const {
    const RFIDCapabilities tags = GetRFIDCapabilities();
    return ZuzUrivoUtility::GetRFIDTagData(tags, ZuzUrivoUtility::GetRFIDTagIndex(tags, type));
}
