/*
 * Holds the pieces that the font dialogs share: filling lists of locations, styles, widths and
 * code pages, moving text between fields and data, drawing a font sample and composing a text of
 * details. The helpers for fields work as a pair: EnteredText and EnteredIndex read what a
 * notification brought, and ShowText writes a value back without disturbing a field in use. Most
 * functions keep no state; DetailLines gathers its lines in a text until Show puts them into an
 * edit control.
 */
#include "pages/fonts/font_dialog_parts.h"

#include "core/base/math_utility.h"
#include "core/fonts/char_sets.h"
#include "core/fonts/font_download.h"
#include "core/fonts/optional_font.h"
#include "fonts/code_page_table.h"
#include "frame/common_ids.h"
#include "ui/gdi.h"
#include "ui/list_view.h"
#include "ui/menu.h"

#include <cmath>
#include <set>

namespace {

constexpr unsigned kCodePages[] = {874,  932, 936, 949,  950, 1250, 852, 1251, 855,  866, 1252, 850,
                                   1253, 737, 869, 1254, 857, 1255, 862, 1256, 1257, 775, 1258};

// Each fill covers part of the one before. What remains is one pixel of shadow at the left and
// top, one of dark shadow at the right and bottom, and white inside.
void DrawSunkenPaper(HDC dc, const RECT& rect) {
    FillSolid(dc, rect, UColor::kSystemColor + COLOR_BTNSHADOW);
    FillSolid(dc, {rect.left + 1, rect.top + 1, rect.right, rect.bottom}, UColor::kSystemColor + COLOR_3DDKSHADOW);
    FillSolid(dc, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, RGB(255, 255, 255));
}

// Changes the font's width to a percentage of its natural one. The natural width is known only
// once the font is selected into a device context, so it is measured there first.
void Stretch(HDC dc, LOGFONTW& font, double widthPercent) {
    const UFont natural(font);
    const ScopedSelect selected(dc, natural);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The measured height is set along with the width. It is positive, which GDI takes as the
    // height of the whole cell, matching tmHeight.
    font.lfHeight = metrics.tmHeight;
    // An average width of 7 at 150% gives 10.5 and so 11. The lower limit is 1, because a width of
    // 0 would make GDI use the natural width again.
    font.lfWidth = std::max(std::lround(metrics.tmAveCharWidth * widthPercent / 100), 1L);
}

}  // namespace

void ClearHighlight(UComboBox& combo) {
    // In a focused field this would move the user's caret.
    if (!combo.GetEditControl().IsFocus())
        combo.GetEditControl().SetSel(0, 0);
}

void OfferLocations(UComboBox_Data<long>& list, const FontDownloadParameters& parameters, long selected) {
    ListEntries<long> locations;
    for (const long id : parameters.LocationIDs)
        locations.push_back({parameters.GetLocationName(id), id});
    Offer(list, locations, selected);
    list.Enable(parameters.HasLocations());
}

void TrackContextMenu(const UDialog& dialog, UMenu& menu) {
    const DWORD position = GetMessagePos();
    // LOWORD and HIWORD are unsigned, but screen coordinates can be negative on a second monitor.
    // The cast turns 65436 back into -100.
    menu.TrackPopup(TPM_RIGHTBUTTON, static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)),
                    dialog.GetDialog());
}

void LoadColumnWidths(UListView& list, const ORegistry& registry, const OString& path, OTypedArray<int> widths) {
    // The size of the array passed in sets how many bytes are requested, for instance 12 for three
    // columns.
    registry.GetBinary(path, widths.GetData(), widths.GetSize() * sizeof(int));
    list.SetColumnWidths(widths);
}

void SaveColumnWidths(const UListView& list, const ORegistry& registry, const OString& path) {
    OTypedArray<int> widths;
    list.GetColumnWidths(widths);
    registry.SetBinary(path, widths.GetData(), widths.GetSize() * sizeof(int));
}

void ShowText(UEdit& edit, const OString& text, bool force) {
    // Equal text is not set again, since that would move the caret and raise new change
    // notifications.
    if ((force || !edit.IsFocus()) && edit.GetText() != text)
        edit.SetText(text);
}

void ShowText(UComboBox& combo, const OString& text, bool force) {
    if (!force && combo.GetEditControl().IsFocus())
        return;
    // A text that is in the list becomes the selected entry; any other, such as a size of 10.5,
    // goes into the edit field.
    combo.SetCurSelString(text);
    if (combo.GetCurSel() < 0)
        combo.SetText(text);
    ClearHighlight(combo);
}

std::optional<OString> EnteredText(const UComboBox& combo, WORD code) {
    // At CBN_SELCHANGE the edit field still holds the old text, so the new one is read from the
    // list. Other codes than these two give no value, which differs from an emptied field.
    if (code == CBN_SELCHANGE)
        return combo.GetCurSelString();
    if (code == CBN_EDITCHANGE)
        return combo.GetText().Trim();
    return std::nullopt;
}

int EnteredIndex(const UComboBox& combo, WORD code) {
    const auto text = EnteredText(combo, code);
    // An emptied field counts as no match and is not searched for.
    return text && !text->IsEmpty() ? combo.FindString(*text) : -1;
}

OString StyleName(const UDialog& dialog, FontStyle style) {
    constexpr int kHeaviest = FW_HEAVY / 100;
    // The names must have consecutive IDs in steps of 100: a weight of 700 takes the eighth, at
    // offset 7. Weights above FW_HEAVY, such as 950, are held at offset 9.
    const OString weight = dialog.GetString(IDS_FONT_WEIGHT + std::clamp(style.weight / 100, 0, kHeaviest));
    if (!style.italic)
        return weight;
    const OString italic = dialog.GetString(IDS_FONT_ITALIC);
    // Normal weight is left out before italic; other weights come first, followed by the word for
    // italic.
    return style.weight == FW_NORMAL ? italic : weight + L' ' + italic;
}

OString FontName(const UDialog& dialog, const OString& face, FontStyle style) {
    return style == FontStyle() ? face : face + L' ' + StyleName(dialog, style);
}

// Fills the list with the styles of the given fonts and returns the one selected, which can differ
// from the wanted one; callers have to store it.
FontStyle OfferStyles(const UDialog& dialog, UComboBox_Data<unsigned long>& list, const FontEnumerations& fonts,
                      FontStyle wanted) {
    // A set, because fonts that differ only in character set repeat the same style.
    std::set<FontStyle> styles;
    for (const FontEnumeration* font : fonts)
        styles.insert(FontStyle::Of(font->logFont));

    // In order of preference. If bold italic is wanted and only normal and normal italic exist,
    // the first two fail and normal italic is chosen. If nothing fits, the first style of the set
    // is taken.
    const FontStyle preferred[] = {wanted, {wanted.weight, false}, {FW_NORMAL, wanted.italic}, {FW_NORMAL, false}};
    const auto match = std::ranges::find_first_of(preferred, styles);
    const FontStyle chosen = match != std::end(preferred) ? *match
                             : styles.empty()             ? FontStyle::Unpack(0)
                                                          : *styles.begin();

    ListEntries<unsigned long> entries;
    for (const FontStyle style : styles)
        entries.push_back({StyleName(dialog, style), style.Pack()});
    Offer(list, entries, chosen.Pack());
    return chosen;
}

void OfferWidths(UComboBox& list) {
    list.ResetContent();
    list.AddStrings({L"200%", L"150%", L"100%", L"90%", L"80%", L"66%", L"50%", L"33%"});
}

bool DrawFontSample(const DRAWITEMSTRUCT& item, LOGFONTW font, int decipoints, double widthPercent) {
    // Changes of focus or selection alone do not alter the sample, so only a request to draw the
    // whole item is served.
    if (!(item.itemAction & ODA_DRAWENTIRE))
        return false;
    DrawSunkenPaper(item.hDC, item.rcItem);
    // At 96 dots per inch, 120 tenths of a point give 120 * 96 / 720 = 16, so the height is -16.
    // The negative sign makes GDI take it as character height without internal leading.
    font.lfHeight = -MathUtility::MulDivS(decipoints, GetDeviceCaps(item.hDC, LOGPIXELSY), 720);
    if (std::abs(widthPercent - 100) > 0.1)
        Stretch(item.hDC, font, widthPercent);

    const UFont sample(font);
    // Declared after the font, so it is destroyed first and takes the font out of the device
    // context before the font is deleted.
    const SavedDC saved(item.hDC);
    SelectObject(item.hDC, sample);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    RECT inside = item.rcItem;
    InflateRect(&inside, -1, -1);
    DrawTextW(item.hDC, L"AaBbYyZz", -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return true;
}

LOGFONTW GridFont(const OString& face, FontStyle style, BYTE charSet) {
    // Nine points: at 96 dots per inch the height is -12.
    return MakeLogFont(face, style, charSet, -MulDiv(9, GetDeviceCaps(WindowDC().get(), LOGPIXELSY), 72));
}

ListEntries<unsigned> CodePageEntries(prtpage& page) {
    ListEntries<unsigned> entries;
    for (const unsigned codePage : kCodePages) {
        const bool isOem = LocaleUtility::OEMCodePageToCharSet(codePage) != LocaleUtility::kUnknownCharSet;
        OString text = page.GetString_CharSet(CharSetOfCodePage(codePage));
        // Code pages not installed on this system are left out.
        if (IsValidCodePage(codePage))
            entries.push_back({text << (isOem ? L" (OEM " : L" (ANSI ") << codePage << L')', codePage});
    }
    return entries;
}

ListEntries<unsigned> CodePageEntries(prtpage& page, BYTE charSet) {
    // The symbol character set matches none of the code pages above, so it gets one entry of its
    // own.
    if (charSet == SYMBOL_CHARSET)
        return {{page.GetString(IDS_CHARSET_SYMBOL) + L" (" + page.GetString(IDS_CUSTOM) + L')', kSymbolCodePage}};
    ListEntries<unsigned> entries = CodePageEntries(page);
    std::erase_if(entries, [&](const auto& entry) { return CharSetOfCodePage(entry.value) != charSet; });
    return entries;
}

// New text may take the paragraph format with it, so that is set each time.
void DetailLines::Show(UEdit& edit, const OString& text) {
    edit.SetText(text);
    // The tab stops go to the selected paragraphs, so all the text is selected first; afterwards
    // the caret returns to the start.
    edit.SelectAll();
    edit.SetTabStops({80});
    edit.SetSel(0, 0);
    edit.SetBackgroundColor(UColor::kPaleFace);
    edit.SetLeftMargin(2);
}

void DetailLines::Add(int labelId, const OString& value) {
    // A label may come with or without its colon; trimming it first leaves exactly one.
    text << dialog.GetString(labelId).TrimRight(L":") << L":\t" << value << L"\r\n";
}

void DetailLines::AddUnlessEmpty(int labelId, const OString& value) {
    if (!value.IsEmpty())
        Add(labelId, value);
}

void DetailLines::AddCharacterSet(const OptionalFontInfo& font) {
    Add(font.IsCustomFont() && !font.IsBitmap() ? IDS_FONT_SCRIPT_LABEL : IDS_FONT_CHARACTER_SET_LABEL,
        font.CharacterSetName);
}

void DetailLines::AddStorage(const OptionalFontInfo& font, const FontDownloadParameters& parameters) {
    if (parameters.UseFileName)
        Add(IDS_FONT_FILE_NAME_LABEL, font.FileName);
    if (parameters.UseFileID)
        Add(IDS_FONT_ID_LABEL, font.FontID);
    // The location appears only if it has a name for these parameters.
    AddUnlessEmpty(IDS_FONT_LOCATION_LABEL, parameters.GetLocationName(font.Location));
}
