#include "core/fonts/data_font_rfid.h"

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
    const OString why = DataFont::Fault();
    return why.IsEmpty() ? WhyNotWithin("InputEncoding", inputEncoding, kText, kFormatted) : why;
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
