/*
 * Lets the user choose a color mode and, outside the process modes, which heads are used and in
 * what color. The choices live in settings: Command changes them and asks for a refresh, and
 * Refresh shows each row from them again. Init first adapts the dialog to the model by exchanging
 * label texts and control ids, so the later code can address a head by its id wherever its row
 * sits.
 */
#include "pages/setup/graphics/color_setup.h"

#include "frame/common_ids.h"
#include "pages/setup/color_samples/spot_color_presets.h"
#include "pages/setup/graphics/graphics_ids.h"
#include "pages/setup/graphics/used_heads.h"
#include "ui/common_dialogs.h"

namespace {

// Marks the custom entry in the color lists. RGB() leaves the top byte 0, so none of its values
// can equal CLR_INVALID.
constexpr COLORREF kOtherColor = CLR_INVALID;
// These models count their heads from the other end.
constexpr char kReversedHeadsPrefix[] = "RVX";

struct HeadRow {
    int used;
    int color;
    int swatch;
};

// The index is the head, counted from 0. ReverseRows leaves this table alone and exchanges the ids
// of the windows instead.
constexpr HeadRow kRows[ColorSettings::kMaxHeads] = {
    {IDC_COLOR_SETUP_USED_1, IDC_COLOR_SETUP_COLOR_1, IDC_COLOR_SETUP_SWATCH_1},
    {IDC_COLOR_SETUP_USED_2, IDC_COLOR_SETUP_COLOR_2, IDC_COLOR_SETUP_SWATCH_2},
    {IDC_COLOR_SETUP_USED_3, IDC_COLOR_SETUP_COLOR_3, IDC_COLOR_SETUP_SWATCH_3},
    {IDC_COLOR_SETUP_USED_4, IDC_COLOR_SETUP_COLOR_4, IDC_COLOR_SETUP_SWATCH_4},
};

// The label beside the last head, and the number of heads for which it shows.
constexpr std::pair<int, int> kLastHeadLabels[] = {
    {IDC_COLOR_SETUP_LAST_OF_2, 2}, {IDC_COLOR_SETUP_LAST_OF_3, 3}, {IDC_COLOR_SETUP_LAST_OF_4, 4}};

// Each mode is offered when the model states the colour support that it needs.
struct ModeChoice {
    int textId;
    int mode;
    int support;
};
constexpr ModeChoice kModes[] = {{IDS_COLOR_MODE_CMYK, ColorSettings::kCmyk, PrinterModel::kProcessCmyk},
                                 {IDS_COLOR_MODE_KCMY, ColorSettings::kKcmy, PrinterModel::kProcessKcmy},
                                 {IDS_COLOR_MODE_SPOT, ColorSettings::kSpot, PrinterModel::kTwoSpotColors}};

}  // namespace

void ppColorSetup::Init() {
    prtpage::Init();
    settings.Initialize(GetModel());
    if (OString(GetModel()->GetPrefix()).EqualsNoCase(kReversedHeadsPrefix)) {
        // The labels go first, because SwapLocationLabels finds the first one through the id of
        // swatch 1, which ReverseRows gives to another window.
        SwapLocationLabels();
        ReverseRows();
    }
    if (GetModel()->ReverseHeadLocationLabelText())
        SwapLocationLabels();

    // Bound only now, so that the ids are looked up after ReverseRows may have exchanged them.
    modeList.Bind(this, IDC_COLOR_SETUP_MODE);
    for (int head = 0; head < ColorSettings::kMaxHeads; ++head)
        colorLists[head].Bind(this, kRows[head].color);
}

// The first head's label has no id, and is found by its place after the swatch.
void ppColorSetup::SwapLocationLabels() {
    // This takes the next sibling in the dialog's control order, so a control inserted between the
    // swatch and its label would get the text instead.
    const HWND firstLabel = GetWindow(GetItem(IDC_COLOR_SETUP_SWATCH_1), GW_HWNDNEXT);
    const OString firstText = WindowUtility::GetText(firstLabel);
    // The first label's old text has been read by now, as this overwrites it. The label for four
    // heads supplies the new text.
    SetWindowTextW(firstLabel, WindowUtility::GetText(GetItem(IDC_COLOR_SETUP_LAST_OF_4)));
    for (const auto& [id, heads] : kLastHeadLabels)
        WM_SetText(id, firstText);
}

void ppColorSetup::ReverseRows() {
    // Head 1 trades ids with head 4, and head 2 with head 3. Going through all the rows would
    // exchange them back.
    for (int head = 0; head < ColorSettings::kMaxHeads / 2; ++head) {
        for (const auto part : {&HeadRow::used, &HeadRow::color, &HeadRow::swatch}) {
            const int upperId = kRows[head].*part, lowerId = kRows[ColorSettings::kMaxHeads - 1 - head].*part;
            // Both windows are looked up before either id changes, since for a moment the two
            // share one.
            const HWND upper = GetItem(upperId), lower = GetItem(lowerId);
            SetWindowLongPtrW(upper, GWLP_ID, lowerId);
            SetWindowLongPtrW(lower, GWLP_ID, upperId);
        }
    }
}

void ppColorSetup::Refresh(bool full) {
    if (!config)
        return;
    // The lists must be filled before ShowHead selects an entry in them.
    if (full)
        FillLists();
    for (int head = 0; head < ColorSettings::kMaxHeads; ++head)
        ShowHead(head);
    for (const auto& [id, heads] : kLastHeadLabels)
        WM_Show(id, heads == settings.GetHeads());
}

void ppColorSetup::FillLists() {
    modeList.ResetContent();
    for (const auto& [textId, mode, support] : kModes) {
        if (GetModel()->ColorSupport(support))
            modeList.AddString(textId, mode);
    }
    // Selects by the mode stored with the entry, not by position, since a mode that the model
    // lacks shifts the ones after it.
    modeList.SetCurSelData(settings.GetMode());

    for (auto& list : colorLists) {
        list.ResetContent();
        for (const auto& [color, textId] : SpotColorPresets::GetAll())
            list.AddString(textId, color);
        list.AddString(IDS_CUSTOM, kOtherColor);
    }
}

void ppColorSetup::ShowHead(int head) {
    const HeadRow& row = kRows[head];
    const bool editable = !settings.IsProcessMode();
    const bool used = settings.GetColorUsed(head);
    BM_SetCheck(row.used, used);
    // In a process mode the row still shows whether the head is used, but none of it can be
    // changed.
    WM_Enable(row.used, editable && head < settings.GetHeads());
    WM_Enable({row.color, row.swatch}, editable && used);
    WM_Show(row.swatch, used);
    if (!used) {
        colorLists[head].ClearSel();
        return;
    }
    const COLORREF color = settings.GetColorPlane(head);
    // A color that isn't among the presets selects the custom entry, and the swatch then shows
    // what it really is.
    colorLists[head].SetCurSelData(colorLists[head].FindData(color) >= 0 ? color : kOtherColor);
    BMM_SetColor(row.swatch, color);
}

bool ppColorSetup::Command(WORD id, WORD code, long) {
    if (id == IDC_COLOR_SETUP_MODE && code == CBN_SELCHANGE) {
        settings.SetMode(modeList.GetCurSelData());
        return kRefresh;
    }
    for (int head = 0; head < ColorSettings::kMaxHeads; ++head) {
        // Stops at the first row that claims the command.
        if (ChangeHead(head, id, code))
            return kRefresh;
    }
    return kNoRefresh;
}

// False for a command that isn't from the head's row.
bool ppColorSetup::ChangeHead(int head, WORD id, WORD code) {
    const HeadRow& row = kRows[head];
    // A preset is stored directly. The custom entry has no color of its own to store, so picking
    // it opens the chooser, just as a click on the swatch does.
    const bool colorPicked = id == row.color && code == CBN_SELCHANGE;
    if (id == row.used && code == BN_CLICKED)
        settings.SetColorUsed(head, BM_GetCheck(id));
    else if (colorPicked && colorLists[head].GetCurSelData() != kOtherColor)
        settings.SetColorPlane(head, colorLists[head].GetCurSelData());
    else if (colorPicked || (id == row.swatch && code == BN_CLICKED))
        ChooseColor(head);
    else
        return false;
    return true;
}

void ppColorSetup::ChooseColor(int head) {
    // If the user cancels, settings stay as they were. ChangeHead still returns true, and the
    // refresh puts the list back from the custom entry to the stored color.
    if (UChooseColor chooser(this); chooser.Choose())
        settings.SetColorPlane(head, chooser.GetColor());
}

bool ppColorSetup::VerifyOkay() {
    // Refuse is called only when no head is used, and its result is then the answer.
    return CountUsedHeads(settings) > 0 ||
           Refuse(IDC_COLOR_SETUP_USED_1, IDS_COLOR_SETUP_NO_HEAD, IDS_COLOR_SETUP_NO_HEAD_CAPTION, MB_ICONERROR);
}
