#pragma once

// What the font dialogs have in common.

#include "core/fonts/char_sets.h"
#include "fonts/font_enumerator.h"
#include "frame/prtpage.h"
#include "frame/prtui.h"
#include "pages/fonts/font_ids.h"
#include "ui/combo_box.h"
#include "ui/edit.h"

#include <algorithm>
#include <vector>

class UListView;
struct FontDownloadParameters;
struct OptionalFontInfo;

// Lends an object to a modal dialog. True when that ended with OK.
template <class Page>
bool EditInDialog(prtpage& parent, const char* dialog, const char* key, void* object) {
    const UserDataLoan loan(*parent.GetUI(), key, object);
    return parent.DialogModal(dialog, PageProc<Page>) == IDOK;
}

// The character set of a Windows code page or, failing that, of an MS-DOS one; `fallback` for any other.
inline uint8_t CharSetOfCodePage(unsigned codePage, uint8_t fallback = LocaleUtility::kUnknownCharSet) {
    const uint8_t windows = LocaleUtility::CodePageToCharSet(codePage);
    if (windows != LocaleUtility::kUnknownCharSet)
        return windows;
    const uint8_t oem = LocaleUtility::OEMCodePageToCharSet(codePage);
    return oem != LocaleUtility::kUnknownCharSet ? oem : fallback;
}

// Selecting an entry highlights the text of a combo box, even one that the user isn't in.
void ClearHighlight(UComboBox& combo);

template <class T>
struct ListEntry {
    OString text;
    T value;
};
template <class T>
using ListEntries = std::vector<ListEntry<T>>;

// Makes these the list's entries and selects one. A list that has them already isn't refilled, as it may be open.
template <class T>
void Offer(UComboBox_Data<T>& list, const ListEntries<T>& entries, std::type_identity_t<T> selected) {
    int index = 0;
    const auto isListed = [&](const ListEntry<T>& entry) {
        return list.GetText(index) == entry.text && list.GetItemData(index++) == entry.value;
    };
    if (list.GetCount() != std::ssize(entries) || !std::ranges::all_of(entries, isListed)) {
        list.ResetContent();
        for (const ListEntry<T>& entry : entries)
            list.AddString(entry.text, entry.value);
    }
    list.SetCurSelData(selected);
    ClearHighlight(list);
}

void OfferLocations(UComboBox_Data<long>& list, const FontDownloadParameters& parameters, long selected);
// Opens a menu where the user has right-clicked.
void TrackContextMenu(const UDialog& dialog, UMenu& menu);
void LoadColumnWidths(UListView& list, const ORegistry& registry, const OString& path, OTypedArray<int> widths);
void SaveColumnWidths(const UListView& list, const ORegistry& registry, const OString& path);

// These leave a field alone while the user is typing in it, unless `force` is set.
void ShowText(UEdit& edit, const OString& text, bool force);
void ShowText(UComboBox& combo, const OString& text, bool force);
// What a CBN_SELCHANGE or CBN_EDITCHANGE says the combo box now holds; nothing for another notification.
std::optional<OString> EnteredText(const UComboBox& combo, WORD code);
// The same, as the index of an entry; -1 for text that names none.
int EnteredIndex(const UComboBox& combo, WORD code);

// "Regular", "Italic", "Bold Italic".
OString StyleName(const UDialog& dialog, FontStyle style);
// "Arial", "Arial Bold".
OString FontName(const UDialog& dialog, const OString& face, FontStyle style);
// Lists the styles of a typeface, and selects and returns the one nearest to `wanted`.
FontStyle OfferStyles(const UDialog& dialog, UComboBox_Data<unsigned long>& list, const FontEnumerations& fonts,
                      FontStyle wanted);
void OfferWidths(UComboBox& list);

constexpr int kSampleDecipoints = 240;
// Draws a sample text in an owner-drawn item. The font's height and width are set here.
bool DrawFontSample(const DRAWITEMSTRUCT& item, LOGFONTW font, int decipoints = kSampleDecipoints,
                    double widthPercent = 100);
// A nine-point font for a character grid.
LOGFONTW GridFont(const OString& face, FontStyle style = {}, BYTE charSet = ANSI_CHARSET);

// The code pages that Windows has, as "Western (ANSI 1252)": all of them, or those of one character set.
ListEntries<unsigned> CodePageEntries(prtpage& page);
ListEntries<unsigned> CodePageEntries(prtpage& page, BYTE charSet);

// Lines of a label and a value, for a read-only rich edit.
class DetailLines {
public:
    explicit DetailLines(const UDialog& dialog) : dialog(dialog) {}

    static void Show(UEdit& edit, const OString& text);

    // The label gets a colon when it has none.
    void Add(int labelId, const OString& value);
    void AddUnlessEmpty(int labelId, const OString& value);
    void AddCharacterSet(const OptionalFontInfo& font);
    void AddStorage(const OptionalFontInfo& font, const FontDownloadParameters& parameters);
    OString Text() const { return OString(text).TrimRight(); }

private:
    const UDialog& dialog;
    OString text;
};
