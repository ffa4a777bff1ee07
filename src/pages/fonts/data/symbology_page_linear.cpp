// The options of the linear and postal symbologies.

#include "core/base/math_utility.h"
#include "frame/common_ids.h"
#include "pages/fonts/data/symbology_ids.h"
#include "pages/fonts/data/symbology_page.h"

// Runs for every symbology, ahead of its own refresh method. The box ends up hidden, open to the
// user, or ticked and locked.
void ppBarFontSymbology::RefreshCheckDigit() {
    constexpr int kMsiAlwaysChecks = 0;
    constexpr int kOptional[] = {kCode39FullAscii, kCode39, kInterleaved2Of5, kIndustrial2Of5, kMsi, kTelepen};
    const int symbology = font->get_symbology();
    UCheckBox& box = boxes[IDC_SYMBOLOGY_CHECK_DIGIT];
    if (symbology == kFacingMark) {
        box.SetCheck(false);
        return box.Hide();
    }
    // Bit 0 has this meaning only for MSI, so the symbology has to be tested before the bit.
    if (std::ranges::count(kOptional, symbology) != 0 && !(symbology == kMsi && Has(kMsiAlwaysChecks)))
        return ShowCheck(IDC_SYMBOLOGY_CHECK_DIGIT);
    // The box is ticked for display only; the font's parameter is not touched.
    box.SetCheck(true);
    box.Disable();
}

void ppBarFontSymbology::RefreshCodabar() {
    const Entries letters = {{L"a", 'a'}, {L"b", 'b'}, {L"c", 'c'}, {L"d", 'd'}};
    ShowList(IDC_CODABAR_START, letters);
    ShowList(IDC_CODABAR_STOP, letters);
}

void ppBarFontSymbology::RefreshCode128() {
    constexpr int kNoManualMode = 1, kFixedSets = 2, kCaseMode = 3;
    constexpr int kManual = 0;
    // The bits for the case mode and the fixed sets count only if manual mode is missing. A
    // printer that has manual mode is offered every set, whatever those bits say.
    const auto unlessManual = [&](int bit) { return Has(kNoManualMode) ? bit : kAlways; };
    Entries sets = Options({{kAlways, IDS_AUTOMATIC, 1},
                            {unlessManual(kCaseMode), IDS_CODE128_CASE_MODE, 2},
                            {unlessManual(kFixedSets), IDS_CODE128_SET_A, 3},
                            {unlessManual(kFixedSets), IDS_CODE128_SET_B, 4},
                            {unlessManual(kFixedSets), IDS_CODE128_SET_C, 5}});
    if (!Has(kNoManualMode))
        sets.push_back({GetString(IDS_MANUAL), kManual});
    // The code set has no numbered parameter, so the value comes from the font's own getter
    // instead of through ShowList.
    Offer(lists[IDC_CODE128_SET], sets, font->Code128_GetCodeSet());
    WM_Enable({IDC_CODE128_SET, IDC_CODE128_SET_LABEL}, sets.size() > 1);

    // Reads the selection back from the list, so the list must be filled first. Manual mode
    // excludes UCC/EAN: the box is then cleared and disabled, but the font keeps its mode.
    const bool allowsUccEan = lists[IDC_CODE128_SET].GetCurSelData() != kManual;
    boxes[IDC_CODE128_UCC_EAN].SetCheck(allowsUccEan && font->Code128_GetUCCEANMode());
    boxes[IDC_CODE128_UCC_EAN].Enable(allowsUccEan);
}

void ppBarFontSymbology::RefreshDataBar() {
    constexpr int kSegmentsBit = 16, kExpandedStacked = 6, kMostSegments = 20;
    // The first seven types have the number of their bit; from bit 8 on the type is the bit plus
    // 8, so bit 8 is type 16 and bit 13 is type 21. Four of the names are borrowed from the
    // symbology strings.
    ShowList(IDC_DATABAR_TYPE, Options({{0, IDS_DATABAR_OMNIDIRECTIONAL, 0},
                                        {1, IDS_DATABAR_TRUNCATED, 1},
                                        {2, IDS_DATABAR_STACKED, 2},
                                        {3, IDS_DATABAR_STACKED_OMNIDIRECTIONAL, 3},
                                        {4, IDS_DATABAR_LIMITED, 4},
                                        {5, IDS_DATABAR_EXPANDED, 5},
                                        {6, IDS_DATABAR_EXPANDED_STACKED, kExpandedStacked},
                                        {8, IDS_SYMBOLOGY + kEan8, 16},
                                        {9, IDS_SYMBOLOGY + kEan13, 17},
                                        {10, IDS_SYMBOLOGY + kUpcA, 18},
                                        {11, IDS_SYMBOLOGY + kUpcE, 19},
                                        {12, IDS_COMPOSITE_128_AB, 20},
                                        {13, IDS_COMPOSITE_128_C, 21}}));
    if (Has(kSegmentsBit)) {
        // The composite symbology starts at 4 segments. A stored 0 becomes 2 for kDataBar and 4
        // for the composite, and 30 becomes 20 for both. The list then counts in steps of 2.
        const int fewest = font->get_symbology() == kDataBar ? 2 : 4;
        SetValue(IDC_DATABAR_SEGMENTS, std::clamp(Value(IDC_DATABAR_SEGMENTS), fewest, kMostSegments));
        ShowList(IDC_DATABAR_SEGMENTS, Numbers(fewest, kMostSegments, {}, 2));
    }
    // The segments matter for the expanded stacked type alone, so changing the type has to lead to
    // a refresh.
    WM_Enable({IDC_DATABAR_SEGMENTS, IDC_DATABAR_SEGMENTS_LABEL},
              Has(kSegmentsBit) && Value(IDC_DATABAR_TYPE) == kExpandedStacked);
}

void ppBarFontSymbology::RefreshJapanPost() {
    Offer(lists[IDC_JAPAN_POST_FORMAT],
          Options({{kAlways, IDS_JAPAN_POST_ADDRESS, 0}, {kAlways, IDS_JAPAN_POST_BARS, 1}}), font->GetPostalOption());
}

void ppBarFontSymbology::RefreshUpc() {
    constexpr uint32_t kSupplementsAnySymbology = 0x1F;
    constexpr int kAdjustableGap = 2;
    // The supplements are symbologies of their own in the printer's data, so the capabilities of
    // the current symbology do not describe them.
    const UTCapabilitiesData all = GetModel()->GetUTM();
    // Any of the five lowest flags is enough for the supplement to be offered.
    const bool two = all.symbologies[kSupplement2].flags & kSupplementsAnySymbology;
    const bool five = all.symbologies[kSupplement5].flags & kSupplementsAnySymbology;
    // Automatic makes sense only if there are two lengths to choose between. It cannot be 0, which
    // already means none. A printer with just the 2-digit supplement gets the entries none and 2.
    Entries supplements = Automatic({{GetString(IDS_NONE), 0}}, two && five, DataFont_BarCode::kAutomatic);
    if (two)
        supplements.push_back({GetString(IDS_SUPPLEMENT_2), 2});
    if (five)
        supplements.push_back({GetString(IDS_SUPPLEMENT_5), 5});
    Offer(lists[IDC_UPC_SUPPLEMENT], supplements, font->GetSupplement());
    WM_Enable({IDC_UPC_SUPPLEMENT, IDC_UPC_SUPPLEMENT_LABEL}, supplements.size() > 1);

    WM_Enable({IDC_UPC_GAP, IDC_UPC_GAP_LABEL}, Has(kAdjustableGap));
    // Command ignores updates of this field during a refresh, so showing the gap does not store it
    // again.
    if (Has(kAdjustableGap))
        EM_SetDots(IDC_UPC_GAP, font->GetSupplementGapDots());
}
