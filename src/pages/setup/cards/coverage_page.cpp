/*
 * Lets the user choose where a panel goes on one side of a card, and draws a preview of it. Init
 * copies the side's settings into the page, Command changes these copies, and Apply writes them
 * back and saves them. Each accepted change leads to Refresh, which validates a custom region,
 * updates the controls and has the picture redrawn. The preview scales either a fixed area or the
 * custom region into the picture. Lengths are held in paper units and turned into printer dots
 * only for drawing.
 */
#include "pages/setup/cards/coverage_page.h"

#include "core/base/crc32.h"
#include "core/base/math_utility.h"
#include "ui/gdi.h"

using enum CardCoverageSettings::Area;
using MathUtility::MulDivS;

namespace {

// The fixed areas, as they lie on a card of the first size.
constexpr SIZE kDrawnCard{856, 520};
// The stripe runs over the full width of the card, so its right edge follows kDrawnCard.
constexpr RECT kStripeArea{0, 42, kDrawnCard.cx, 170};
constexpr RECT kChipArea{98, 185, 215, 267};

// Scales an area of a card into the picture of that card.
ORect PlaceInPicture(const RECT& area, const SIZE& card, const ORect& picture) {
    // The added 1 makes the card's far edge land just past the picture's, and min pulls it back.
    // With a picture from 0 to 427, the stripe's right edge is 856 * 428 / 856 = 428, which
    // becomes 427. No offset is added, so the picture has to start at 0.
    const auto x = [&](long at) { return std::min(MulDivS(at, picture.Width() + 1, card.cx), picture.right); };
    const auto y = [&](long at) { return std::min(MulDivS(at, picture.Height() + 1, card.cy), picture.bottom); };
    // Taking the larger value keeps the box from turning inside out when a region of no width ends
    // one dot before it starts.
    return {x(area.left), y(area.top), x(std::max(area.left, area.right)), y(std::max(area.top, area.bottom))};
}

void DrawBox(HDC dc, const RECT& box, int stockBrush, int stockPen = BLACK_PEN) {
    const ScopedSelect brush(dc, GetStockObject(stockBrush)), pen(dc, GetStockObject(stockPen));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

int BrushFor(bool covered) {
    return covered ? BLACK_BRUSH : WHITE_BRUSH;
}

}  // namespace

void ppCardCoverageSetup::Init() {
    prtpage::Init();
    areaList.Bind(this, IDC_COVERAGE_AREA);
    invertedBox.Bind(this, IDC_COVERAGE_INVERTED);
    for (Length* length : Lengths())
        length->edit.Bind(this, length->editId);
    cardSize = {devMode.GetPaperWidth(), devMode.GetPaperLength()};
    inhibitorModel = GetModel()->SupportsInhibitorPanel();
    if (inhibitorModel)
        WM_SetText(IDC_COVERAGE_AREA_LABEL, GetString(IDS_COVERAGE_INHIBITOR_LABEL));

    // A sheet makes each page when its tab is first chosen, so the current tab is this page's.
    settings = ui->GetCardCoverageSettings(GetSelectedTabIndex() == 0 ? kCardFront : kCardBack);
    area = settings->GetCoverageArea();
    left.value = settings->GetCustomRegionLeft();
    top.value = settings->GetCustomRegionTop();
    width.value = settings->GetCustomRegionWidth();
    height.value = settings->GetCustomRegionHeight();
    inverted = settings->IsCustomRegionInverted();
}

void ppCardCoverageSetup::Refresh(bool full) {
    if (!config)
        return;
    if (full)
        FillAreas();
    // Comes before the picture is invalidated, so that the drawing uses the lengths as they stand
    // after validation.
    ShowRegion();
    InvalidateRect(GetItem(IDC_COVERAGE_PICTURE), nullptr, TRUE);
}

void ppCardCoverageSetup::FillAreas() {
    areaList.Fill({{IDS_COVERAGE_NOWHERE, kNowhere},
                   {IDS_COVERAGE_EVERYWHERE, kEverywhere},
                   {IDS_COVERAGE_MAGNETIC_STRIPE, kMagneticStripe},
                   {IDS_COVERAGE_CHIP, kChip},
                   {IDS_COVERAGE_CUSTOM, kCustom}});
    // An inhibitor model has no choice of covering the whole card, so the entry is taken out
    // again.
    if (inhibitorModel)
        areaList.DeleteData(kEverywhere);
    areaList.SetCurSelData(area);
}

void ppCardCoverageSetup::ShowRegion() {
    const bool custom = area == kCustom;
    if (custom) {
        CardCoverageSettings::ValidateCustomRegionMM10(cardSize, GetModel()->GetXResolution(),
                                                       GetModel()->GetYResolution(), left.value, top.value, width.value,
                                                       height.value);
    }
    // Outside the custom area the edits are blank, but the values stay in the Length objects and
    // return when the user goes back to it. The edit with the focus is left alone, since rewriting
    // it would disturb the typing.
    for (Length* length : Lengths()) {
        WM_Enable({length->labelId, length->editId}, custom);
        if (!custom)
            length->edit.SetText("");
        else if (!length->edit.IsFocus())
            length->edit.SetMM10(length->value);
    }
    invertedBox.Enable(custom);
    invertedBox.SetCheck(custom && inverted);
}

bool ppCardCoverageSetup::Command(WORD id, WORD code, long) {
    // Setting an edit's text makes it send EN_UPDATE. Without this test, the blanking done by
    // ShowRegion would be read back over the stored lengths.
    if (IsRefreshing())
        return kNoRefresh;
    for (Length* length : Lengths()) {
        if (id == length->editId && code == EN_UPDATE)
            length->value = length->edit.GetMM10();
        // Losing the focus also asks for a refresh, because only then can ShowRegion put the
        // validated value into the edit that was being typed in.
        if (id == length->editId)
            return code == EN_UPDATE || code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    }
    if (id == IDC_COVERAGE_AREA && code == CBN_SELCHANGE)
        area = areaList.GetCurSelData();
    else if (id == IDC_COVERAGE_INVERTED && code == BN_CLICKED)
        inverted = invertedBox.GetCheck();
    else
        return kNoRefresh;
    return kRefresh;
}

// Black is where the panel goes.
bool ppCardCoverageSetup::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_COVERAGE_PICTURE || item.itemAction != ODA_DRAWENTIRE)
        return false;
    const ORect picture = item.rcItem;
    if (area == kCustom) {
        DrawBox(item.hDC, picture, BrushFor(inverted));
        // An inverted region is white on black, so its outline is white too and leaves no black
        // line within the gap.
        DrawBox(item.hDC, CustomRegionIn(picture), BrushFor(!inverted), inverted ? WHITE_PEN : BLACK_PEN);
        // The region may touch the picture's edge and paint over the frame. The hollow brush
        // redraws the frame and leaves the inside as it is.
        DrawBox(item.hDC, picture, HOLLOW_BRUSH);
    } else if (area == kMagneticStripe || area == kChip) {
        // An inhibitor protects the area by covering it, and an overlay by leaving it out.
        const ORect spared = PlaceInPicture(area == kChip ? kChipArea : kStripeArea, kDrawnCard, picture);
        DrawBox(item.hDC, picture, BrushFor(!inhibitorModel));
        DrawBox(item.hDC, spared, BrushFor(inhibitorModel));
    } else {
        DrawBox(item.hDC, picture, BrushFor(area == kEverywhere));
    }
    return true;
}

// In the printer's dots. The card is fed lengthwise, so the picture's x is the printer's y.
ORect ppCardCoverageSetup::CustomRegionIn(const ORect& picture) const {
    // Left and width go with the Y resolution, top and height with the X resolution. At 300 dots
    // per inch, a width of kPaperUnitsPerInch gives 300 dots; less 1, a region starting at 0 ends
    // at dot 299.
    const auto along = [&](long length) { return MulDivS(length, GetModel()->GetYResolution(), kPaperUnitsPerInch); };
    const auto across = [&](long length) { return MulDivS(length, GetModel()->GetXResolution(), kPaperUnitsPerInch); };
    const ORect dots(OPoint(along(left.value), across(top.value)),
                     OSize(along(width.value) - 1, across(height.value) - 1));
    return PlaceInPicture(dots, OSize(along(cardSize.cy), across(cardSize.cx)), picture);
}

void ppCardCoverageSetup::Apply() {
    // The custom lengths are stored whichever area is chosen, so they are kept for a later return
    // to the custom area.
    settings->SetCoverageArea(area);
    settings->SetCustomRegionLeft(left.value);
    settings->SetCustomRegionTop(top.value);
    settings->SetCustomRegionWidth(width.value);
    settings->SetCustomRegionHeight(height.value);
    settings->InvertCustomRegion(inverted);
    settings->Save(GetModel(), cardSize);
    prtpage::Apply();
}

unsigned long ppCardCoverageSetup::GetCurrentCRC32() const {
    // Covers the same six values that Apply stores; a setting added there belongs here as well.
    return CRC32Of(area, left.value, top.value, width.value, height.value, inverted);
}
