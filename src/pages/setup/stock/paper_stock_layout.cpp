// One template serves labels, sheets, direct marking and line media; this fits it to the stock.

#include "pages/setup/stock/paper_stock.h"
#include "pages/setup/stock/stock_ids.h"

namespace {

// These groups are shown, moved and enabled as a whole, so a caption stays with its edit. At
// namespace scope the arrays behind the lists last as long as the program.
const std::initializer_list<int> kLinerControls = {IDC_STOCK_LINER_GROUP, IDC_STOCK_LEFT_LABEL, IDC_STOCK_LEFT,
                                                   IDC_STOCK_RIGHT_LABEL, IDC_STOCK_RIGHT};
const std::initializer_list<int> kBandControls = {IDC_STOCK_MARGINS_GROUP, IDC_STOCK_TOP_LABEL, IDC_STOCK_TOP,
                                                  IDC_STOCK_BOTTOM_LABEL, IDC_STOCK_BOTTOM};
const std::initializer_list<int> kSheetSideControls = {IDC_STOCK_SHEET_LEFT_LABEL, IDC_STOCK_SHEET_LEFT,
                                                       IDC_STOCK_SHEET_RIGHT_LABEL, IDC_STOCK_SHEET_RIGHT};
const std::initializer_list<int> kPresetControls = {IDC_STOCK_PRESET_GROUP, IDC_STOCK_LINK_PRESET, IDC_STOCK_PRESETS};

}  // namespace

void ppPaperStock::ArrangeControls() {
    WM_Show(kLinerControls, layout == kLabelLayout);
    WM_Show(kBandControls, layout != kDirectMarkingLayout);
    WM_Show(kSheetSideControls, layout == kSheetLayout);
    if (layout == kSheetLayout) {
        WM_SetText(IDC_STOCK_SIZE_GROUP, GetString(IDS_STOCK_SHEET_SIZE));
        // Sheets have no liner, so what follows closes up over its group. With the liner group at
        // 100 and the margins at 160 the shift is -60, and MoveDown moves the controls up. It is
        // measured before anything has moved.
        const int shift = WM_GetBounds(IDC_STOCK_LINER_GROUP).top - WM_GetBounds(IDC_STOCK_MARGINS_GROUP).top;
        for (const auto& controls : {kBandControls, kSheetSideControls, kPresetControls})
            MoveDown(controls, shift);
    } else if (layout == kDirectMarkingLayout) {
        WM_SetText(IDC_STOCK_SIZE_GROUP, GetString(IDS_STOCK_MARKING_SIZE));
    } else {
        // The margins group loses the rows of the sheet sides. If the top edit starts at 180 and
        // the sheet's left caption at 205, the shift is -25: the group gets 25 pixels shorter and
        // the presets rise by as much.
        const int shift = WM_GetBounds(IDC_STOCK_TOP).top - WM_GetBounds(IDC_STOCK_SHEET_LEFT_LABEL).top;
        WindowUtility::MoveWindowRelative(GetItem(IDC_STOCK_MARGINS_GROUP), 0, 0, 0, shift);
        MoveDown(kPresetControls, shift);
    }
    // This comes last, as it hides liner controls that the label layout has just shown.
    if (GetModel()->IsLineMedia())
        ArrangeLineMediaControls();
}

// Line media has no kind, so the size takes that row.
void ppPaperStock::ArrangeLineMediaControls() {
    // Keeps each control's left and right and takes the top and bottom of the row, so the columns
    // stay where they were.
    const auto putInRowOf = [this](int model, std::initializer_list<int> ids) {
        const ORect row = WM_GetBounds(model);
        for (const int id : ids)
            WM_SetBounds(id, ORect(WM_GetBounds(id).left, row.top, WM_GetBounds(id).right, row.bottom));
    };
    putInRowOf(IDC_STOCK_KIND_LABEL, {IDC_STOCK_WIDTH_LABEL, IDC_STOCK_HEIGHT_LABEL});
    putInRowOf(IDC_STOCK_KIND, {IDC_STOCK_WIDTH, IDC_STOCK_HEIGHT});
    WM_Show({IDC_STOCK_SIZE_GROUP, IDC_STOCK_KIND_LABEL, IDC_STOCK_KIND}, false);
    WM_Show(kLinerControls, false);
}

void ppPaperStock::MoveDown(std::initializer_list<int> ids, int pixels) {
    for (const int id : ids)
        WindowUtility::MoveWindowRelative(GetItem(id), 0, pixels, 0, 0);
}

bool ppPaperStock::MayEdit() const {
    return MayChangeStocks() || stock->is_user() || GetModel()->SupportsAdjustableStockWidth();
}

void ppPaperStock::EnableControls() {
    const bool lineMedia = GetModel()->IsLineMedia();
    const bool mayResize = MayEdit() && stock->can_resize();
    name.Enable(MayEdit() && stock->can_rename());
    WM_Enable({IDC_STOCK_KIND_LABEL, IDC_STOCK_KIND}, layout == kLabelLayout && mayResize);
    // Line media may have its width changed even where the stock can't be resized, but a cartridge
    // roll fixes the width in every case.
    WM_Enable({IDC_STOCK_WIDTH_LABEL, IDC_STOCK_WIDTH},
              MayEdit() && (stock->can_resize() || lineMedia) && !GetModel()->IsCartridgeRollMedia());
    WM_Enable({IDC_STOCK_HEIGHT_LABEL, IDC_STOCK_HEIGHT}, mayResize && (!lineMedia || stock->is_user()));
    WM_Enable(kLinerControls, mayResize && !lineMedia);
    WM_Enable(kBandControls, mayResize);
    WM_Enable(kSheetSideControls, mayResize);
    WM_Enable(kPresetControls, MayEdit());
    // The list is among the preset controls enabled just above, so it must be narrowed to the
    // link's state afterwards.
    presetList.Enable(MayEdit() && linkPreset.GetCheck());
}

void ppPaperStock::UpdateStockTypeCaptions() {
    if (layout != kLabelLayout)
        return;
    const bool variable = stock->IsStockContinuousVariableLength();
    const bool continuous = variable || (stock->IsStockContinuousFixedLength() && !GetModel()->IsLineMedia());
    const int continuousSize = variable ? IDS_STOCK_LARGEST_SIZE : IDS_STOCK_FIXED_SIZE;
    const OString caption = GetString(continuous ? continuousSize : IDS_STOCK_LABEL_SIZE);
    if (caption != WindowUtility::GetText(GetItem(IDC_STOCK_SIZE_GROUP)))
        WM_SetText(IDC_STOCK_SIZE_GROUP, caption);
    WM_SetText(IDC_STOCK_HEIGHT_LABEL, GetString(continuous ? IDS_STOCK_LENGTH : IDS_STOCK_HEIGHT));
    // Overrides ArrangeControls, which shows the bands for every label: only a variable length has
    // them.
    WM_Show(kBandControls, variable);
}
