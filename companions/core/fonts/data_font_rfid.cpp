#include "core/fonts/data_font_rfid.h"

#include "core/base/ostring_array.h"

void DataFont_RFID::SetTagType(long type, const PrinterModel* model) {
    if (type == tagType)
        return;
    tagType = type;
    format = kNoFormat;
    inputEncoding = kText;
    segment = 0;
    ClearFormatScheme();
    ValidateRFIDData(model);
}

bool DataFont_RFID::UpdateFormatMask(const UTRFIDTagFormats& formats) {
    const auto found = std::ranges::find(formats, format, &RFIDTagFormat::id);
    if (found == formats.end() || found->scheme.IsEmpty())
        return true;
    formatScheme = found->scheme;
    return false;
}

void DataFont_RFID::ResetStartingBlock(const PrinterModel* model) {
    startingBlock = model->GetRFIDTag(tagType).firstBlock;
}

void DataFont_RFID::ValidateRFIDData(const PrinterModel* model) {
    const RFIDCapabilities tags = model->GetRFIDCapabilities();
    if (!tags.empty() && ZuzUrivoUtility::GetRFIDTagIndex(tags, tagType) < 0)
        tagType = tags.front().type;

    const RFIDTagData tag = model->GetRFIDTag(tagType);
    if ((segment & tag.segments) == 0)
        segment = tag.segments & -tag.segments;
    startingBlock = std::max(startingBlock, tag.firstBlock);
    if (tag.highestBlock > 0)
        startingBlock = std::min(startingBlock, tag.highestBlock);
    SetMultiline(false);
}

OString DataFont_RFID::Fault() const {
    if (OString why = DataFont::Fault(); !why.IsEmpty())
        return why;
    if (OString why = WhyNotWithin("InputEncoding", inputEncoding, kText, kFormatted); !why.IsEmpty())
        return why;
    // A font writes one tag type and one of its segments, each a flag; 0 is one not chosen yet.
    const auto one = [](long flags) { return flags >= 0 && (flags & (flags - 1)) == 0; };
    if (!one(tagType))
        return OString("its TagType ") << tagType << " is not one tag type";
    if (!one(segment) || (segment & ~kAllSegments) != 0)
        return OString("its Segment ") << segment << " is not one segment of a tag";
    if (startingBlock < 0)
        return OString("its StartingBlock ") << startingBlock << " is below 0";
    if (format != kNoFormat && format < kCustomFormat)
        return OString("its Format ") << format << " is below 0";
    // The bit widths of a scheme's fields, which only the tag types laid out by a scheme have.
    if (formatScheme.IsEmpty())
        return {};
    if ((tagType & kTagsWithScheme) == 0)
        return OString("its FormatScheme is given for the TagType ") << tagType << ", which has none";
    constexpr int kLongestWidth = 4;  // digits
    for (OString width : OStringArray::FromSplit(formatScheme, ",")) {
        width.Trim();
        if (width.IsEmpty() || width.View().find_first_not_of(L"0123456789") != std::wstring_view::npos ||
            width.GetLength() > kLongestWidth || width.ToLong() == 0)
            return "its FormatScheme \"" + formatScheme + "\" is not a list of bit widths above 0";
    }
    return {};
}

void DataFont_RFID::Exchange(KdsFields& fields) {
    DataFont::Exchange(fields);
    fields.Field(L"TagType", tagType);
    fields.Field(L"Format", format);
    fields.Field(L"InputEncoding", inputEncoding);
    fields.Field(L"FormatScheme", formatScheme);
    fields.Field(L"Segment", segment);
    fields.Field(L"StartingBlock", startingBlock);
    fields.Field(L"WriteProtect", writeProtect);
}
