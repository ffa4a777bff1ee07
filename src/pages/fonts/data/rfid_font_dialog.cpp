#include "core/fonts/data_font_rfid.h"
#include "core/printer/prtstream.h"
#include "fonts/device_fonts.h"
#include "fonts/rfid_tag_tables.h"
#include "pages/fonts/data/data_font_page.h"
#include "pages/fonts/font_dialogs.h"

namespace {

// The first entries of the format list stand for no format, with one of the input encodings.
constexpr int kPlainText = -1;
constexpr int kPlainHexadecimal = -2;

class ppRFIDFontEdit : public DataFontPage<DataFont_RFID> {
public:
    ppRFIDFontEdit() : DataFontPage(IDC_RFID_FONT_NAME, IDC_RFID_FONT_CODE_PAGE, IDS_RFID_FONT_DEFAULT_NAME) {}

private:
    using Font = DataFont_RFID;

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    const char* HelpTopic() override { return "/base/RFID_Font_Edit.html"; }
    int ProposedNameId() const override {
        return GetModel()->IsCardPrinter() ? IDS_RFID_FONT_CARD_DEFAULT_NAME : IDS_RFID_FONT_DEFAULT_NAME;
    }

    void FillTagTypes();
    void RefreshFormats(const UTRFIDTagFormats& formats);
    void RefreshScheme(const UTRFIDTagFormats& formats, bool full);
    void RefreshSegments();
    void RefreshStartingBlock(bool full);
    void ChooseFormat(int choice);

    UComboBox_Data<long> tagType;
    UComboBox_Data<int> format;
    UComboBox_Data<int> segment;
    UEdit scheme;
    UEdit startingBlock;
    UCheckBox writeProtect;
};

void ppRFIDFontEdit::Init() {
    DataFontPage::Init();
    tagType.Bind(this, IDC_RFID_FONT_TAG_TYPE);
    format.Bind(this, IDC_RFID_FONT_FORMAT);
    segment.Bind(this, IDC_RFID_FONT_SEGMENT);
    scheme.Bind(this, IDC_RFID_FONT_SCHEME);
    startingBlock.Bind(this, IDC_RFID_FONT_BLOCK);
    writeProtect.Bind(this, IDC_RFID_FONT_PROTECT);

    multiline.Disable();
    FillTagTypes();
    if (GetModel()->IsCardPrinter()) {
        SetWindowTextW(GetDialog(), GetString(IDS_RFID_FONT_CARD_CAPTION));
        SetDlgItemTextW(GetDialog(), IDC_RFID_FONT_GROUP, GetString(IDS_RFID_FONT_CARD_GROUP));
    }
}

void ppRFIDFontEdit::FillTagTypes() {
    const long supported = ZuzUrivoUtility::GetRFIDTagTypes(GetModel()->GetRFIDCapabilities());
    const std::vector<RFIDTagName> known = ParseRFIDTagTypes(AskEscape(ui->GetPrinterStream(), kEscapeRfidTagTypes));
    for (const RFIDTagName& tag : known) {
        if (tag.type & supported)
            tagType.AddString(tag.name, tag.type);
    }
    tagType.Enable(!known.empty());
}

void ppRFIDFontEdit::Refresh(bool full) {
    font.ValidateRFIDData(GetModel());
    RefreshCommon(full);
    tagType.SetCurSelData(font.GetTagType());

    const bool canProtect = GetModel()->RFIDWriteProtectEnabled(font.GetTagType());
    font.SetWriteProtect(canProtect && font.GetWriteProtect());
    writeProtect.SetCheck(font.GetWriteProtect());
    writeProtect.Enable(canProtect);

    const ByteVector question = ByteWriter().I32(font.GetTagType()).Take();
    const UTRFIDTagFormats formats =
        ParseRFIDTagFormats(AskEscape(ui->GetPrinterStream(), kEscapeRfidTagFormats, question));
    RefreshFormats(formats);
    RefreshScheme(formats, full);
    RefreshSegments();
    RefreshStartingBlock(full);
    DisableIfRestricted();
}

void ppRFIDFontEdit::RefreshFormats(const UTRFIDTagFormats& formats) {
    format.Enable(!formats.empty());
    if (formats.empty())
        return Offer(format, {{GetString(IDS_RFID_FONT_NO_FORMATS), Font::kNoFormat}}, Font::kNoFormat);

    ListEntries<int> entries = {{GetString(IDS_INPUT_TEXT), kPlainText},
                                {GetString(IDS_INPUT_HEXADECIMAL), kPlainHexadecimal}};
    for (const RFIDTagFormat& offered : formats)
        entries.push_back({offered.name, offered.id});
    entries.push_back({GetString(IDS_CUSTOM), Font::kCustomFormat});
    const int plain = font.GetInputEncoding() == Font::kText ? kPlainText : kPlainHexadecimal;
    Offer(format, entries, font.GetFormat() == Font::kNoFormat ? plain : font.GetFormat());
}

void ppRFIDFontEdit::RefreshScheme(const UTRFIDTagFormats& formats, bool full) {
    const bool tagHasScheme = (font.GetTagType() & kTagsWithScheme) != 0;
    if (!tagHasScheme)
        font.ClearFormatScheme();
    const bool shown = tagHasScheme && !formats.empty() && font.GetFormat() != Font::kNoFormat;
    WM_Show({IDC_RFID_FONT_SCHEME, IDC_RFID_FONT_SCHEME_LABEL}, shown);
    scheme.Enable(shown);
    if (!shown)
        return;
    scheme.SetReadOnly(!font.UpdateFormatMask(formats));
    ShowText(scheme, font.GetFormatScheme(), full);
}

void ppRFIDFontEdit::RefreshSegments() {
    const std::pair<UStringResource, RFIDSegment> segments[] = {
        {IDS_SEGMENT_ID, kSegmentId},
        {IDS_SEGMENT_DATA, kSegmentData},
        {IDS_SEGMENT_EPC, kSegmentEpc},
        {IDS_SEGMENT_ACCESS_PASSWORD, kSegmentAccessPassword},
        {IDS_SEGMENT_KILL_PASSWORD, kSegmentKillPassword},
        {IDS_SEGMENT_RESERVED, kSegmentReserved},
        {IDS_SEGMENT_TID, kSegmentTid},
        {IDS_SEGMENT_USER, kSegmentUser},
        {IDS_SEGMENT_PROTOCOL_CONTROL, kSegmentProtocolControl},
        {IDS_SEGMENT_ALL, kSegmentAll},
        {L"AFI", kSegmentAfi},
        {L"DSFID", kSegmentDsfid},
    };
    const int offered = GetModel()->GetRFIDTagSegments(font.GetTagType());
    ListEntries<int> entries;
    for (const auto& [text, flag] : segments) {
        if (offered & flag)
            entries.push_back({text.Load(this), flag});
    }
    Offer(segment, entries, font.GetSegment());
    WM_Enable({IDC_RFID_FONT_SEGMENT, IDC_RFID_FONT_SEGMENT_LABEL}, entries.size() > 1);
}

void ppRFIDFontEdit::RefreshStartingBlock(bool full) {
    const bool used =
        !(font.GetSegment() & kSegmentsWithoutBlocks) && GetModel()->RFIDStartBlockEnabled(font.GetTagType());
    WM_Enable({IDC_RFID_FONT_BLOCK, IDC_RFID_FONT_BLOCK_LABEL}, used);
    ShowText(startingBlock, used ? OString::FromNumber(font.GetStartingBlock()) : OString(), full);
}

void ppRFIDFontEdit::ChooseFormat(int choice) {
    font.SetFormat(choice < 0 ? Font::kNoFormat : choice);
    font.SetInputEncoding(choice == kPlainText ? Font::kText : choice < 0 ? Font::kHexadecimal : Font::kFormatted);
    if (choice < 0)
        font.ClearFormatScheme();
}

bool ppRFIDFontEdit::Command(WORD id, WORD code, long window) {
    const bool typed = code == EN_UPDATE && !IsRefreshing();
    switch (id) {
    case IDC_RFID_FONT_TAG_TYPE:
        if (code == CBN_SELCHANGE) {
            font.SetTagType(tagType.GetCurSelData(), GetModel());
            font.ResetStartingBlock(GetModel());
        }
        return code == CBN_SELCHANGE ? kRefresh : kNoRefresh;
    case IDC_RFID_FONT_FORMAT:
        if (code == CBN_SELCHANGE)
            ChooseFormat(format.GetCurSelData());
        return code == CBN_SELCHANGE ? kRefresh : kNoRefresh;
    case IDC_RFID_FONT_SEGMENT:
        if (code == CBN_SELCHANGE)
            font.SetSegment(segment.GetCurSelData());
        return code == CBN_SELCHANGE ? kRefresh : kNoRefresh;
    case IDC_RFID_FONT_SCHEME:
        if (typed)
            font.SetFormatScheme(scheme.GetText());
        return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    case IDC_RFID_FONT_BLOCK:
        if (typed && startingBlock.IsEnabled())
            font.SetStartingBlock(startingBlock.GetInt());
        return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    case IDC_RFID_FONT_PROTECT:
        font.SetWriteProtect(writeProtect.GetCheck());
        return kNoRefresh;
    default:
        return DataFontPage::Command(id, code, window);
    }
}

}  // namespace

bool EditRFIDFont(prtpage& parent, DataFont& font) {
    return EditInDialog<ppRFIDFontEdit>(parent, "*:FONTS/^RFID", kDataFontKey, &font);
}
