/*
 * Lets the user choose a font to download to the printer, as a TrueType or a bitmap font, and
 * writes the choice into a DownloadedFont. The lists form a chain: the type decides the typefaces,
 * the typeface the styles, the style the code pages, and the code page the encoding table of a
 * bitmap font. A change enters this chain at its own link and runs it to the end, so the later
 * lists match the earlier ones. Changes that affect the font's stored name or ID also go through
 * UpdateIdentity. Positions outside the chosen subset are cleared in the encoding table only by
 * Apply.
 */
#include "core/fonts/char_sets.h"
#include "core/fonts/true_type_parser.h"
#include "fonts/code_page_table.h"
#include "fonts/true_type_downloader.h"
#include "frame/common_ids.h"
#include "pages/fonts/download/download_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_dialogs.h"
#include "pages/fonts/font_numbers.h"
#include "ui/button.h"

#include <cmath>

namespace {

constexpr char kFontKey[] = "DownloadedFont";
constexpr wchar_t kLastType[] = L"UserSettings:Downloaded Font Type";
constexpr wchar_t kLastLocation[] = L"UserSettings:Downloaded Font Location";

// Data of the single entry offered for TrueType fonts. FillCodePages returns before copying it to
// codePage, so the bitmap choice survives a switch to TrueType and back.
constexpr unsigned kUnicode = 1208;
// In the list of code pages: the name of a subset.
constexpr unsigned kSubsetEntry = 0;
// A double, so that dividing a scale factor by it keeps the fraction.
constexpr double kFullScale = UTDownloadedFontInfo::kFullScale;

// In the order of ScriptCodePages.
constexpr int kScriptNames[] = {IDS_SCRIPT_ARMENIAN, IDS_SCRIPT_SYRIAC,   IDS_SCRIPT_THAANA,   IDS_SCRIPT_DEVANAGARI,
                                IDS_SCRIPT_BENGALI,  IDS_SCRIPT_GURMUKHI, IDS_SCRIPT_GUJARATI, IDS_SCRIPT_ORIYA,
                                IDS_SCRIPT_TAMIL,    IDS_SCRIPT_TELUGU,   IDS_SCRIPT_KANNADA,  IDS_SCRIPT_MALAYALAM,
                                IDS_SCRIPT_SINHALA,  IDS_SCRIPT_LAO,      IDS_SCRIPT_GEORGIAN, IDS_SCRIPT_KHMER};
// BitmapCodePages walks both arrays with one index, so a script added to one of them needs its
// counterpart at the same place in the other.
static_assert(std::size(kScriptNames) == std::size(ScriptCodePages));

// Returns the character sets that the typeface list has to leave out. For bitmap fonts the list is
// fixed and the model is not asked; for TrueType fonts it follows from what the model supports.
FontEnumerator::CharSets UnusableCharSets(const PrinterModel& model, int type) {
    if (type == kBitmapFont)
        return {CHINESEBIG5_CHARSET, GB2312_CHARSET,     HANGUL_CHARSET, JOHAB_CHARSET,
                ARABIC_CHARSET,      VIETNAMESE_CHARSET, OEM_CHARSET};
    FontEnumerator::CharSets unusable;
    if (!model.SupportsUnicodeEncoding()) {
        // These two are out whatever GetSupportedCharSets says, because the loop below tests
        // neither of them.
        unusable = {DEFAULT_CHARSET, ARABIC_CHARSET};
        const FontEnumerator::CharSets supported = model.GetSupportedCharSets();
        for (const BYTE charSet :
             {ANSI_CHARSET, BALTIC_CHARSET, CHINESEBIG5_CHARSET, EASTEUROPE_CHARSET, GB2312_CHARSET, GREEK_CHARSET,
              HANGUL_CHARSET, MAC_CHARSET, RUSSIAN_CHARSET, SHIFTJIS_CHARSET, TURKISH_CHARSET, VIETNAMESE_CHARSET,
              JOHAB_CHARSET, HEBREW_CHARSET, THAI_CHARSET}) {
            if (!supported.Contains(charSet))
                unusable.Add(charSet);
        }
    }
    // Symbol fonts have a capability of their own and are decided apart from the Unicode question.
    if (!model.CanDownloadTTSymbolFont())
        unusable.Add(SYMBOL_CHARSET);
    return unusable;
}

// Sets to 0 the table entries whose character the font does not contain. Position kFirstPrintable
// itself is not tested and keeps its entry.
void UnmapMissingCharacters(EncodingTable& table, const LOGFONTW& font) {
    constexpr wchar_t kSymbolArea = 0xF000;
    TrueTypeParser parser;
    parser.SetFont(font);
    for (int position = kFirstPrintable + 1; position < kEncodingTableSize; ++position) {
        // Symbol fonts keep their glyphs at 0xF000 plus the byte, so an entry of 0x41 is looked up
        // as 0xF041. Only the lookup uses that value; the table keeps 0x41.
        if (!parser.CharacterExists(font.lfCharSet == SYMBOL_CHARSET ? kSymbolArea | LOBYTE(table[position])
                                                                     : table[position]))
            table[position] = 0;
    }
}

class ppDownloadFont : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Fonts_Download.html"; }

    bool IsBitmap() const { return font->GetType() == kBitmapFont; }
    // Each type has its own parameters, both read once by RestoreLastChoices, so the answer
    // changes as soon as the font's type does.
    const FontDownloadParameters& Parameters() const { return IsBitmap() ? bitmapParameters : trueTypeParameters; }
    FontStyle GetStyle() const { return {font->GetWeight(), font->IsItalic()}; }
    void SetStyle(FontStyle chosen);
    LOGFONTW LogFont(BYTE charSet) const { return MakeLogFont(font->GetFaceName(), GetStyle(), charSet); }
    // Gives the character set under which the current face and style were enumerated, or the
    // fallback if the enumerator does not find them.
    BYTE CharSetOfStyle(BYTE fallback);

    void RestoreLastChoices();
    void FillTypefaces();
    void FillLocations();
    void FillStyles();
    void FillCodePages();
    ListEntries<unsigned> BitmapCodePages();
    void RebuildEncodingTable();
    void UpdateIdentity();
    bool ChangeIdentity(WORD id, WORD code);
    void EditSubset();
    bool ConfirmLargeFile();

    DownloadedFont* font = nullptr;
    FontDownloadParameters trueTypeParameters{.Type = kScalableFont};
    FontDownloadParameters bitmapParameters{.Type = kBitmapFont};
    FontEnumerator enumerator;
    // The code page last used for a bitmap font, at first the system's ANSI one. It is kept while
    // TrueType is selected.
    unsigned codePage = GetACP();
    // The positions that Apply keeps in a bitmap font's table. RebuildEncodingTable resets it, and
    // EditSubset replaces it.
    CharacterSelection subset = PrintablePositions();

    URadioButton_Data<int> type;
    UComboBox typeface;
    UComboBox_Data<unsigned long> style;
    UComboBox pointSize;
    UComboBox scale;
    UComboBox_Data<unsigned> codePages;
    UComboBox_Data<long> location;
};

// The order matters: RestoreLastChoices sets the type and location that FillTypefaces works from,
// and UpdateIdentity comes last because it needs the face, style and location already settled.
void ppDownloadFont::Init() {
    prtpage::Init();
    font = UserData<DownloadedFont>(kFontKey);
    type.Bind(this, {{IDC_DOWNLOAD_TRUE_TYPE, kScalableFont}, {IDC_DOWNLOAD_BITMAP, kBitmapFont}});
    typeface.Bind(this, IDC_DOWNLOAD_TYPEFACE);
    style.Bind(this, IDC_DOWNLOAD_STYLE);
    pointSize.Bind(this, IDC_DOWNLOAD_SIZE);
    scale.Bind(this, IDC_DOWNLOAD_SCALE);
    codePages.Bind(this, IDC_DOWNLOAD_CODE_PAGE);
    location.Bind(this, IDC_DOWNLOAD_LOCATION);

    pointSize.GetEditControl().FilterAllowed(L"0123456789.");
    pointSize.AddStrings({L"8", L"9", L"10", L"12", L"14", L"18", L"24", L"36", L"48", L"72"});
    scale.GetEditControl().FilterAllowed(L"0123456789.%");
    OfferWidths(scale);
    RestoreLastChoices();
    FillTypefaces();
    UpdateIdentity();
}

// Sets the type and location from the registry, as far as the model allows them.
void ppDownloadFont::RestoreLastChoices() {
    const bool trueTypeAllowed = GetModel()->CanDownloadTTFont(), bitmapAllowed = GetModel()->CanDownloadBitmapFont();
    if (trueTypeAllowed)
        ui->FontDownload_GetParameters(trueTypeParameters);
    if (bitmapAllowed)
        ui->FontDownload_GetParameters(bitmapParameters);
    WM_Enable(IDC_DOWNLOAD_TRUE_TYPE, trueTypeAllowed);
    WM_Enable(IDC_DOWNLOAD_BITMAP, bitmapAllowed);

    const bool wasBitmap = registry.GetDWORD(kLastType, kScalableFont) == kBitmapFont;
    // Bitmap needs the model's support and either the last choice or the lack of TrueType support.
    // If TrueType was used last but only bitmaps are allowed, the result is bitmap; if neither is
    // allowed, it is TrueType.
    font->SetType(bitmapAllowed && (wasBitmap || !trueTypeAllowed) ? kBitmapFont : kScalableFont);
    type.SetCurSelData(font->GetType());
    // Parameters() depends on the type, so the type has to be set before the default location is
    // read. A remembered location that this model does not offer is replaced later, in
    // FillLocations.
    font->SetLocation(registry.GetLong(kLastLocation, Parameters().DefaultLocation));
}

void ppDownloadFont::Refresh(bool full) {
    // The size is held in tenths of a point, so 105 is shown as 10.5. Unless full is set, ShowText
    // leaves a field alone while the user types in it.
    ShowText(pointSize, FontNumbers::FormatDecimal(font->GetPointSize() / 10.0), full);
    ShowText(scale, FontUtility::ScaleFactorToPercentage(font->GetScaleFactor() / kFullScale), full);
    InvalidateRect(GetItem(IDC_DOWNLOAD_SAMPLE), nullptr, FALSE);
}

void ppDownloadFont::SetStyle(FontStyle chosen) {
    font->SetWeight(chosen.weight);
    font->SetItalic(chosen.italic);
}

BYTE ppDownloadFont::CharSetOfStyle(BYTE fallback) {
    const FontEnumeration* found = enumerator.FindFont(font->GetFaceName(), GetStyle());
    return found ? found->logFont.lfCharSet : fallback;
}

// Refills the typeface list for the current type and then everything that depends on it. The
// filters must be set before the names are fetched, and the face must be settled before FillStyles
// looks up its fonts.
void ppDownloadFont::FillTypefaces() {
    enumerator.SetKindFilter(IsBitmap() ? FontEnumerator::kScalableOnly : FontEnumerator::kTrueTypeOnly);
    enumerator.SetExcludedCharSets(UnusableCharSets(*GetModel(), font->GetType()), true);
    typeface.ResetContent();
    typeface.AddStrings(enumerator.GetTypefaceNames());
    if (font->GetFaceName().IsEmpty() || typeface.FindString(font->GetFaceName()) < 0)
        font->SetFaceName(L"Arial");
    typeface.SetCurSelString(font->GetFaceName());

    WM_Show({IDC_DOWNLOAD_SIZE, IDC_DOWNLOAD_SIZE_LABEL, IDC_DOWNLOAD_SCALE, IDC_DOWNLOAD_SCALE_LABEL}, IsBitmap());
    // A TrueType font has just the one Unicode entry, so there is nothing to choose and no subset
    // to edit.
    WM_Enable({IDC_DOWNLOAD_CODE_PAGE, IDC_DOWNLOAD_CODE_PAGE_LABEL, IDC_DOWNLOAD_SUBSET}, IsBitmap());
    FillStyles();
    FillLocations();
}

// The two types can offer different locations, so the current one is kept only if the present type
// lists it.
void ppDownloadFont::FillLocations() {
    if (!Parameters().LocationIDs.Contains(font->GetLocation()))
        font->SetLocation(Parameters().DefaultLocation);
    OfferLocations(location, Parameters(), font->GetLocation());
    WM_Enable(IDC_DOWNLOAD_LOCATION_LABEL, Parameters().HasLocations());
}

void ppDownloadFont::FillStyles() {
    // OfferStyles may settle on another style than the wanted one. Storing its answer keeps the
    // font and the list in step before the code pages are collected for that style.
    SetStyle(OfferStyles(*this, style, enumerator.GetTypefaceFonts(font->GetFaceName()), GetStyle()));
    FillCodePages();
}

void ppDownloadFont::FillCodePages() {
    if (!IsBitmap())
        return Offer(codePages, {{L"Unicode", kUnicode}}, kUnicode);
    Offer(codePages, BitmapCodePages(), codePage);
    // The new face may lack the previous code page. Then the system's ANSI code page is tried, and
    // if that is not listed either, std::max turns the negative index into 0, the first entry.
    if (codePages.GetCurSel() < 0)
        codePages.SetCurSel(std::max(codePages.FindData(GetACP()), 0));
    codePage = codePages.GetCurSelData();
    RebuildEncodingTable();
}

// Collects the code pages that the current face and style can serve: first those of its enumerated
// character sets, then the scripts whose sample character the font contains.
ListEntries<unsigned> ppDownloadFont::BitmapCodePages() {
    const FontEnumerations fonts = enumerator.GetTypefaceFonts(font->GetFaceName());
    ListEntries<unsigned> entries;
    // The first font is read below, so an empty list has to leave here.
    if (fonts.IsEmpty())
        return entries;
    FontEnumerator::CharSets listed;
    for (const FontEnumeration* found : fonts) {
        // A face is enumerated once for each character set and style, so other styles are skipped
        // and each character set is taken only once.
        if (FontStyle::Of(found->logFont) != GetStyle() || listed.Contains(found->logFont.lfCharSet))
            continue;
        listed.Add(found->logFont.lfCharSet);
        std::ranges::copy(CodePageEntries(*this, found->logFont.lfCharSet), std::back_inserter(entries));
    }

    constexpr unsigned kFirstOwnCodePage = 64000;
    TrueTypeParser parser;
    parser.SetFont(LogFont(fonts[0]->logFont.lfCharSet));
    for (size_t i = 0; i < std::size(ScriptCodePages); ++i) {
        const ScriptCodePage& script = ScriptCodePages[i];
        // The number alone decides the label: 57002 would be marked ISCII, 64000 and above custom.
        const OString origin = script.codePage < kFirstOwnCodePage ? L"ISCII" : GetString(IDS_CUSTOM);
        if (parser.CharacterExists(script.sample))
            entries.push_back({GetString(kScriptNames[i]) + L" (" + origin + L')', script.codePage});
    }
    return entries;
}

// Builds the table for codePage from scratch, which discards a subset edited before. The code page
// must already be selected in the list, because the character set's name is read from there.
void ppDownloadFont::RebuildEncodingTable() {
    subset = PrintablePositions();
    font->SetCharSet(CharSetOfCodePage(codePage, CharSetOfStyle(LocaleUtility::kUnknownCharSet)));
    font->SetCharSetName(codePages.GetCurSelString());
    EncodingTable table;
    BuildCodePageEncodingTable(codePage, table);
    // The kind is a set of bits. Only TrueType files can be searched for characters, and the
    // search uses the character set stored a few lines above.
    if (enumerator.GetTypefaceFonts(font->GetFaceName()).kind & FontEnumeration::kTrueType)
        UnmapMissingCharacters(table, LogFont(font->GetCharSet()));
    font->SetEncodingTable(table);
}

// Has storage assigned to the font. When no ID is free the user is told and the dialog ends as
// cancelled, since the font could not be stored.
void ppDownloadFont::UpdateIdentity() {
    try {
        TrueTypeDownloader(ui).AssignStorage(ui->GetDownloadedFontManager(), *font);
    } catch (const NoAvailableIDException&) {
        Message(IDS_DOWNLOAD_NO_FREE_ID, IDS_FONT_STORAGE_REFUSED, MB_ICONERROR);
        EndDialog(GetDialog(), IDCANCEL);
    }
}

// Takes a change of something that the font's file is named after.
bool ppDownloadFont::ChangeIdentity(WORD id, WORD code) {
    // In tenths of a point, and double because std::clamp needs all its arguments to have one
    // type.
    constexpr double kSmallest = DownloadedFont::kSmallestPointSize, kLargest = DownloadedFont::kLargestPointSize;
    if ((id == IDC_DOWNLOAD_TRUE_TYPE || id == IDC_DOWNLOAD_BITMAP) && code == BN_CLICKED) {
        font->SetType(type.GetCurSelData());
        FillTypefaces();
    } else if (id == IDC_DOWNLOAD_TYPEFACE && EnteredIndex(typeface, code) >= 0) {
        // The name comes from the list entry that was found, not from the typed text, so the font
        // gets the list's spelling.
        font->SetFaceName(typeface.GetText(EnteredIndex(typeface, code)));
        FillStyles();
    } else if (id == IDC_DOWNLOAD_STYLE && EnteredIndex(style, code) >= 0) {
        SetStyle(FontStyle::Unpack(style.GetItemData(EnteredIndex(style, code))));
    } else if (id == IDC_DOWNLOAD_SIZE && EnteredText(pointSize, code)) {
        // An entry of 10.5 becomes 105. A size out of range is moved to the nearest limit, not
        // refused.
        font->SetPointSize(std::lround(std::clamp(EnteredText(pointSize, code)->ToDouble() * 10, kSmallest, kLargest)));
    } else if (id == IDC_DOWNLOAD_LOCATION && code == CBN_SELCHANGE) {
        font->SetLocation(location.GetCurSelData());
    } else {
        return false;
    }
    return true;
}

bool ppDownloadFont::Command(WORD id, WORD code, long) {
    // Comes first because these changes need a new storage assignment; the branches below leave
    // the identity as it is.
    if (ChangeIdentity(id, code)) {
        UpdateIdentity();
    } else if (id == IDC_DOWNLOAD_SCALE && EnteredText(scale, code)) {
        // For example, 66% is stored as 0.66 times kFullScale, rounded.
        font->SetScaleFactor(std::lround(FontNumbers::ParsePercent(*EnteredText(scale, code)) / 100 * kFullScale));
    } else if (id == IDC_DOWNLOAD_CODE_PAGE && code == CBN_SELCHANGE && codePages.GetCurSelData() != kSubsetEntry) {
        codePage = codePages.GetCurSelData();
        FillCodePages();
    } else if (id == IDC_DOWNLOAD_SUBSET && code == BN_CLICKED) {
        EditSubset();
    } else if (id == IDC_DOWNLOAD_STORAGE && code == BN_CLICKED) {
        // UpdateIdentity is not called here, so the ID and name entered in that dialog stand until
        // the next change of identity.
        if (EditFontStorage(*this, *font))
            location.SetCurSelData(font->GetLocation());
    } else {
        // A field is not rewritten while it has the focus, so leaving it needs another refresh to
        // show the stored value, for example a size that was clamped.
        return code == CBN_KILLFOCUS ? kRefresh : kNoRefresh;
    }
    return kRefresh;
}

// Works on copies and takes them over together, so cancelling leaves both the font and the subset
// unchanged.
void ppDownloadFont::EditSubset() {
    DownloadedFont edited = *font;
    CharacterSelection selection = subset;
    if (!EditFontSubset(*this, edited, selection))
        return;
    subset = selection;
    *font = edited;
    // Removes the entry of an earlier subset, so that at most one is listed. A new one is added
    // only if no code page already has that name.
    codePages.DeleteData(kSubsetEntry);
    if (codePages.FindString(font->GetCharSetName()) < 0)
        codePages.AddString(font->GetCharSetName(), kSubsetEntry);
    codePages.SetCurSelString(font->GetCharSetName());
}

bool ppDownloadFont::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_DOWNLOAD_SAMPLE)
        return false;
    const LOGFONTW sample = LogFont(CharSetOfStyle(ANSI_CHARSET));
    // The factor is turned into a percentage: kFullScale gives 100, at which the sample is not
    // stretched.
    return IsBitmap() ? DrawFontSample(item, sample, font->GetPointSize(), font->GetScaleFactor() * 100 / kFullScale)
                      : DrawFontSample(item, sample);
}

// Asks before accepting a costly choice: for TrueType it depends on the file's size, for bitmaps
// on the Japanese code page alone.
bool ppDownloadFont::VerifyOkay() {
    constexpr unsigned kJapanese = 932;
    if (!IsBitmap())
        return ConfirmLargeFile();
    return codePage != kJapanese ||
           Message(IDS_DOWNLOAD_JAPANESE_WARNING, IDS_FONT_WARNING_CAPTION, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool ppDownloadFont::ConfirmLargeFile() {
    constexpr unsigned long kLargestUnasked = 2 * 1024 * 1024;
    TrueTypeParser parser;
    // The file is opened through a character set that the font really has, found by starting from
    // DEFAULT_CHARSET.
    parser.SetFont(LogFont(TrueTypeParser::GetFirstValidCharacterSet(LogFont(DEFAULT_CHARSET))));
    // Exactly 2 MB still passes without a question. The question gives the size in units of 1024
    // bytes, so 5242880 bytes appear as 5120.
    if (parser.GetFileSize() <= kLargestUnasked)
        return true;
    const OString question = FormatString(IDS_DOWNLOAD_LARGE_WARNING,
                                          {font->GetFaceName(), OString::FromNumber(parser.GetFileSize() / 1024)});
    return Message(question, IDS_DOWNLOAD_LARGE_CAPTION, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void ppDownloadFont::Apply() {
    if (IsBitmap()) {
        // Clearing entries loses their characters, so it waits until here; up to this point the
        // subset can be edited again with the full table.
        EncodingTable table = font->GetEncodingTable();
        for (int position = 0; position < table.GetSize(); ++position)
            table[position] = subset.test(position) ? table[position] : 0;
        font->SetEncodingTable(table);
    }
    registry.SetDWORD(kLastType, font->GetType());
    registry.SetLong(kLastLocation, font->GetLocation());
}

}  // namespace

bool EditDownloadedFont(prtpage& parent, DownloadedFont& font) {
    return EditInDialog<ppDownloadFont>(parent, "*:FONTS/^DOWNLOAD", kFontKey, &font);
}
