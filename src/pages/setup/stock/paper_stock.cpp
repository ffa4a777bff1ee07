/*
 * Lets the user edit a lent stock in place through its name, kind, preset and six lengths, with a
 * preview that is drawn from the same stock. Init picks the layout and binds the controls, Refresh
 * copies the stock into them, and Command carries changes back. A length goes through the stock
 * rules while it is typed and again when its field is left. The preset link is the exception: its
 * controls hold the choice until Apply stores it.
 */
#include "pages/setup/stock/paper_stock.h"

#include "core/media/preset.h"
#include "pages/setup/page_setup_ids.h"
#include "pages/setup/stock/stock_ids.h"
#include "pages/setup/stock/stock_preview.h"

namespace {

// A DEVMODE's form name holds no more.
constexpr int kLongestName = CCHFORMNAME - 1;
constexpr int kIconSize = 16;
constexpr char kReservedName[] = "USER";

}  // namespace

void ppPaperStock::Init() {
    StockDialog::Init();
    // The layout comes first because BindLengths and ArrangeControls both choose controls by it.
    if (stock->isSheetType())
        layout = kSheetLayout;
    else if (GetModel()->IsDirectMarking())
        layout = kDirectMarkingLayout;

    name.Bind(this, IDC_STOCK_NAME);
    name.LimitText(kLongestName);
    kind.Bind(this, IDC_STOCK_KIND);
    linkPreset.Bind(this, IDC_STOCK_LINK_PRESET);
    presetList.Bind(this, IDC_STOCK_PRESETS);
    BindLengths();

    if (const bool* isNew = UserData<bool>(kIsNewData); isNew && *isNew)
        SetWindowTextW(GetDialog(), GetString(IDS_NEW_STOCK));
    // The button only borrows the handle it is sent, so the member must keep the icon alive as
    // long as the dialog shows it.
    advancedIcon.reset(GetLocale()->GetIcon(IDI_STOCK_ADVANCED, kIconSize, kIconSize));
    Forward(IDC_STOCK_ADVANCED, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(advancedIcon.get()));
    ArrangeControls();
}

void ppPaperStock::BindLengths() {
    const bool sheet = layout == kSheetLayout;
    // Sheets have side margin edits of their own; the same two entries of lengths serve either
    // pair.
    const int ids[] = {IDC_STOCK_WIDTH,
                       IDC_STOCK_HEIGHT,
                       sheet ? IDC_STOCK_SHEET_LEFT : IDC_STOCK_LEFT,
                       sheet ? IDC_STOCK_SHEET_RIGHT : IDC_STOCK_RIGHT,
                       IDC_STOCK_TOP,
                       IDC_STOCK_BOTTOM};
    for (size_t i = 0; i < lengths.size(); ++i)
        lengths[i].edit.Bind(this, ids[i]);
}

const char* ppPaperStock::HelpTopic() {
    return GetModel()->IsLineMedia() ? "/base/PageSetup_Edit_Line.html" : "/base/PageSetup_Edit.html";
}

void ppPaperStock::Refresh(bool full) {
    if (full) {
        name.SetText(stock->GetName());
        if (!GetModel()->IsLineMedia())
            FillKinds();
        // EnableControls reads the link's check mark, which FillPresets sets, so it must run after
        // it.
        FillPresets();
        EnableControls();
    }
    ShowLengths(full);
    UpdateStockTypeCaptions();
}

void ppPaperStock::FillKinds() {
    if (layout == kSheetLayout)
        kind.Fill({{GetModel()->IsCardPrinter() ? IDS_STOCK_CARD : IDS_STOCK_SHEET, Stock::kSheet}});
    else if (layout == kDirectMarkingLayout)
        kind.Fill({{IDS_STOCK_DIRECT_MARKING, Stock::kContinuousFixedLength}});
    else
        FillLabelKinds();
    kind.SetCurSelData(layout == kSheetLayout ? Stock::kSheet : stock->GetLabelStockType());
}

// A kind that the printer lacks becomes the nearest one that it has.
void ppPaperStock::FillLabelKinds() {
    // The type is corrected while the list is filled, so FillKinds must select only afterwards. A
    // fixed-length stock on a model without fixed lengths turns into die-cut here.
    const PrinterModel& model = *GetModel();
    kind.ResetContent();
    if (!model.IsCartridgeRollMedia() || stock->IsStockDieCutLabels())
        kind.AddString(IDS_STOCK_DIE_CUT, Stock::kDieCut);
    if (model.SupportsFixedPageLength())
        kind.AddString(IDS_STOCK_FIXED_LENGTH, Stock::kContinuousFixedLength);
    else if (stock->IsStockContinuousFixedLength())
        stock->SetLabelStockType(Stock::kDieCut);
    if (model.SupportsVariablePageLength())
        kind.AddString(IDS_STOCK_VARIABLE_LENGTH, Stock::kContinuousVariableLength);
    else if (stock->IsStockContinuousVariableLength() && model.SupportsFixedPageLength())
        stock->SetLabelStockType(Stock::kContinuousFixedLength);
}

void ppPaperStock::FillPresets() {
    presetList.ResetContent();
    for (const Preset* preset : ui->GetPresets()) {
        if (!preset->IsStandard() && !stock->is_user())
            presetList.AddString(preset->GetName());
    }
    // Where is_user() holds, nothing was added: the group is hidden, the link is unchecked, and
    // Apply will then store a blank preset name.
    const bool any = presetList.GetCount() > 0;
    WM_Show({IDC_STOCK_PRESET_GROUP, IDC_STOCK_LINK_PRESET, IDC_STOCK_PRESETS}, any);
    linkPreset.SetCheck(any && stock->has_preset());
    if (linkPreset.GetCheck())
        presetList.SetCurSelString(stock->GetPresetName());
}

// An edit that is right already is left alone, which keeps the selection of the one that is getting the focus.
void ppPaperStock::ShowLengths(bool all) {
    const StockLengths stored = LengthsOf(*stock);
    for (auto& [field, edit] : lengths) {
        if (all || field == fieldLeft || edit.GetMicrons() != stored.*field)
            edit.SetMicrons(stored.*field);
    }
    // No entry of lengths has a null field, so the next refresh goes by values alone.
    fieldLeft = nullptr;
}

bool ppPaperStock::Command(WORD id, WORD code, long) {
    // Filling an edit raises EN_UPDATE just as typing does, and without this check a refresh would
    // write the displayed text back into the stock.
    if (IsRefreshing())
        return kNoRefresh;
    for (LengthEdit& length : lengths) {
        if (length.edit.GetID() == id)
            return LengthCommand(length, code);
    }
    if (id == IDC_STOCK_NAME && code == EN_UPDATE)
        stock->SetName(name.GetText());
    else if (id == IDC_STOCK_LINK_PRESET && code == BN_CLICKED)
        ToggleLink();
    else if (id == IDC_STOCK_ADVANCED && code == BN_CLICKED)
        DialogModal("*:PAGE_SETUP/^EDIT_LABEL/^ADVANCED");
    if (id != IDC_STOCK_KIND || code != CBN_SELCHANGE)
        return kNoRefresh;
    ChooseKind();
    return kRefresh;
}

bool ppPaperStock::LengthCommand(LengthEdit& length, WORD code) {
    if (code == EN_UPDATE) {
        // The other edits still show what they did before the typing began, so a half-typed number costs them nothing.
        StockLengths shown;
        for (const auto& [field, edit] : lengths)
            shown.*field = edit.GetMicrons();
        SetLengths(*stock, Rules().Fit(shown, length.field));
    } else if (code == EN_KILLFOCUS) {
        // Settling starts from the stored lengths, not the shown ones, because typing may already
        // have adjusted other fields whose edits are not yet updated.
        SetLengths(*stock, Rules().Settle(LengthsOf(*stock), length.field));
        fieldLeft = length.field;
    } else if (code != EN_SETFOCUS) {
        return kNoRefresh;
    }
    // Gaining or losing the focus changes which dimension the preview marks, so those codes
    // repaint as well as typing.
    RedrawPreview();
    return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
}

// Only die-cut labels have liner beside them.
void ppPaperStock::ChooseKind() {
    const int before = stock->GetLabelStockType();
    const int chosen = kind.GetCurSelData();
    stock->SetLabelStockType(chosen);
    RedrawPreview();
    // Choosing the same kind again keeps the margins as they are.
    if (chosen == before || chosen == Stock::kSheet)
        return;
    stock->SetTopMargin(0);
    stock->SetBottomMargin(0);
    // From die-cut to fixed length the sides become 0, and back again they take the model's
    // default; between fixed and variable length they stay.
    if (chosen == Stock::kDieCut || before == Stock::kDieCut) {
        const long liner = chosen == Stock::kDieCut ? GetModel()->GetDefaultSideMargin().Microns() : 0;
        stock->SetLeftMargin(liner);
        stock->SetRightMargin(liner);
    }
}

void ppPaperStock::ToggleLink() {
    presetList.Enable(linkPreset.GetCheck());
    // A preset name that is not in the list gives a negative index, which becomes 0, so linking
    // picks the first preset.
    if (!linkPreset.GetCheck())
        presetList.ClearSel();
    else if (presetList.GetCurSel() < 0)
        presetList.SetCurSel(std::max(presetList.FindString(stock->GetPresetName()), 0));
}

void ppPaperStock::RedrawPreview() {
    // No erasing is asked for, since Draw fills the whole area itself and erasing first would
    // flicker.
    if (const HWND preview = GetItem(IDC_STOCK_PREVIEW))
        InvalidateRect(preview, nullptr, FALSE);
}

bool ppPaperStock::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_STOCK_PREVIEW || item.itemAction != ODA_DRAWENTIRE || !stock)
        return false;
    const auto focused = std::ranges::find_if(lengths, [](const LengthEdit& length) { return length.edit.IsFocus(); });
    const ScopedSelect font(item.hDC, name.GetFont());
    StockPreview(*stock, layout, GetModel()->GetPaperWidthMax().Microns(), item.rcItem)
        .Draw(item.hDC, focused != lengths.end() ? focused->field : nullptr);
    return true;
}

bool ppPaperStock::VerifyOkay() {
    const OString typed = stock->GetName();
    // A name that can't be changed is accepted whatever it is, since the user could not correct
    // it.
    if (!stock->can_rename() || !(typed.IsEmpty() || typed.EqualsNoCase(kReservedName)))
        return true;
    Message(FormatString(typed.IsEmpty() ? IDS_STOCK_EMPTY_NAME : IDS_STOCK_RESERVED_NAME, {typed}),
            IDS_STOCK_BAD_NAME_TITLE);
    name.SetText(IDS_NEW_STOCK);
    name.Focus();
    name.SelectAll();
    return false;
}

void ppPaperStock::Apply() {
    // Enter closes the dialog without leaving the field.
    for (LengthEdit& length : lengths) {
        if (length.edit.IsFocus())
            LengthCommand(length, EN_KILLFOCUS);
    }
    stock->SetPresetName(linkPreset.GetCheck() ? presetList.GetCurSelString() : OString());
}
