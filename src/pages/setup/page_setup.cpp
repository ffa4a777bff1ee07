#include "pages/setup/page_setup.h"

#include "core/base/data_set.h"
#include "core/base/resource_file.h"
#include "frame/prop_sheet.h"
#include "pages/setup/page_setup_ids.h"

void ppPageSetup::Init() {
    prtpage::Init();
    stockList.Bind(this, IDC_SETUP_STOCKS);
    presetList.Bind(this, IDC_SETUP_PRESETS);
    orientation.Bind(this, {IDC_SETUP_PORTRAIT, IDC_SETUP_LANDSCAPE, IDC_SETUP_PORTRAIT_180, IDC_SETUP_LANDSCAPE_180});
    mirror.Bind(this, IDC_SETUP_MIRROR);
    negative.Bind(this, IDC_SETUP_NEGATIVE);

    if (is_default_dm())
        WindowUtility::SetSharedWindow(SharedWindowName(), GetParent(GetDialog()));
    ui->AddStandardPresets();
    sample.Load(GetModel()->GetResource().Lock("LabelSample.bmp"));
    WM_Enable(IDC_SETUP_ADVANCED, config && GetModel()->SupportsAdvancedPageSetup());
}

void ppPageSetup::Destroy() {
    if (is_default_dm())
        WindowUtility::ClearSharedWindow(SharedWindowName());
}

// Another page may have changed the settings, so that they are no longer those of the preset shown.
bool ppPageSetup::SetActive() {
    presetList.InvalidateSelection();
    return true;
}

void ppPageSetup::Refresh(bool full) {
    if (!config)
        return;
    config->Validate(GetModel());
    if (std::exchange(firstRefresh, false))
        ShowSplash();
    if (full || stockList.RefreshContent())
        FillStocks();
    EnableStockButtons();
    if (full) {
        ShowNotices();
        ShowPageSettings();
        FillPresets();
    }
    if (redrawSample.Get() || full)
        DrawLabelSample();
    SelectPreset();
}

void ppPageSetup::ShowSplash() {
    const HWND sheet = GetParent(GetDialog());
    if (const HWND tabs = ui->ShowSplash() ? PropSheet_GetTabControl(sheet) : nullptr)
        PostMessageW(sheet, PSM_SETCURSEL, TabCtrl_GetItemCount(tabs) - 1, 0);
}

void ppPageSetup::ShowNotices() {
    const ODataSet& oem = GetModel()->GetOEMDataset();
    const OString copyright = oem.GetString("Copyright");
    WM_SetText(IDC_SETUP_COPYRIGHT, copyright);
    WM_Show(IDC_SETUP_COPYRIGHT, !copyright.IsEmpty());
    ReplaceSpecialStrings(GetItem(IDC_SETUP_TRADEMARK));
    ReplaceSpecialStrings(GetItem(IDC_SETUP_COPYRIGHT));

    const OStringArray lines = OStringArray::FromSplit(WindowUtility::GetText(GetItem(IDC_SETUP_TRADEMARK)), "\n");
    if (GetModel()->ShouldReplaceQuillmarkTrademark() && lines.GetSize() == 2)
        WM_SetText(IDC_SETUP_TRADEMARK, lines[0] + "\n" + oem.GetString("WebAddress"));
}

void ppPageSetup::ShowPageSettings() {
    const PrinterModel& model = *GetModel();
    orientation.EnableButton(DevMode::kLandscape, model.GetIsLandscapeCapable());
    orientation.EnableButton(DevMode::kPortrait180, model.GetIsPortrait180Capable());
    orientation.EnableButton(DevMode::kLandscape180, model.GetIsLandscape180Capable());
    orientation.SetCurSel(devMode.GetOrientation());
    mirror.Enable(model.CanMirror());
    mirror.SetCheck(devMode.GetMirror());
    negative.Enable(model.CanNegative());
    negative.SetCheck(devMode.GetNegative());
    WM_Show(IDC_SETUP_DUPLEX, model.DuplexSupport());
    WM_Enable(IDC_SETUP_EDIT_PRESETS, !IsRestricted());
}

void ppPageSetup::DrawLabelSample() {
    const LabelSample::Page page{{devMode.GetPaperWidth(), devMode.GetPaperLength()},
                                 devMode.GetOrientation() + GetModel()->GetOrientationAdjustment(),
                                 devMode.GetMirror(),
                                 devMode.GetNegative()};
    UniqueBitmap picture = sample.Draw(page, WM_GetBounds(IDC_SETUP_SAMPLE).Size());
    if (BMM_SetBitmapHandle(IDC_SETUP_SAMPLE, picture.get(), true))
        picture.release();
}

bool ppPageSetup::Command(WORD id, WORD code, long) {
    if (id == IDC_SETUP_STOCKS && code == CBN_SELCHANGE)
        ChooseStock();
    else if (id == IDC_SETUP_PRESETS && code == CBN_SELCHANGE)
        ChoosePreset();
    else if (code != BN_CLICKED || !Click(id))
        return kNoRefresh;
    redrawSample.Set();
    return kRefresh;
}

bool ppPageSetup::Click(WORD id) {
    switch (id) {
    case IDC_SETUP_NEGATIVE:
        devMode.SetNegative(negative.GetCheck());
        return true;
    case IDC_SETUP_MIRROR:
        devMode.SetMirror(mirror.GetCheck());
        return true;
    case IDC_SETUP_PORTRAIT:
    case IDC_SETUP_LANDSCAPE:
    case IDC_SETUP_PORTRAIT_180:
    case IDC_SETUP_LANDSCAPE_180:
        devMode.SetOrientation(orientation.GetCurSel());
        return true;
    case IDC_SETUP_NEW_STOCK:
        NewStock();
        return true;
    case IDC_SETUP_EDIT_STOCK:
        EditStock();
        return true;
    case IDC_SETUP_DELETE_STOCK:
        DeleteStock();
        return true;
    case IDC_SETUP_ADVANCED:
        ShowAdvancedOptions();
        return true;
    case IDC_SETUP_EDIT_PRESETS:
    case IDC_SETUP_DUPLEX:
        if (DialogModal(id == IDC_SETUP_DUPLEX ? "*:PAGE_SETUP/^DUPLEX" : "*:PAGE_SETUP/^PRESETS") == IDOK)
            RefreshPages();
        return true;
    default:
        return false;
    }
}

void ppPageSetup::ShowAdvancedOptions() {
    prtPropSheet sheet(ui, GetString(IDS_SETUP_ADVANCED_OPTIONS), prtPropSheet::kNoContextHelp);
    if (!GetModel()->SupportsDeviceDithering())
        sheet.AddPage("*:ADVANCED/PRINTING_POSITION");
    sheet.AddPage("*:ADVANCED/USER_COMMANDS");
    sheet.AddPage("*:ADVANCED/DRIVER_OPTIONS");
    sheet.AddPage("*:ADVANCED/PASSTHROUGH");
    // Stocks added or changed on this page and not yet applied would be lost to a reload, so they are kept instead.
    const bool unsaved = ui->HasUnsavedStocks();
    if (sheet.Display(GetDialog()) == IDOK && !unsaved)
        ui->LoadStocks();
    // Also after Cancel, which may follow Apply.
    stockList.InvalidateContent();
}

void ppPageSetup::FillPresets() {
    presetList.ResetContent();
    for (const Preset* preset : ui->GetPresets())
        presetList.AddString(preset->GetName());
    presetList.InvalidateSelection();
}

// The list shows a stored preset only while the settings are exactly that preset's.
void ppPageSetup::SelectPreset() {
    const PresetList& presets = ui->GetPresets();
    const Preset* preset = presets.FindName(presetChosen ? shownPreset : presetList.GetCurSelString());
    const bool stillFits =
        preset && !presetList.RefreshSelection() && !preset->IsCurrentSettings() && preset->GetDevMode() == devMode;
    if (stillFits)
        return;
    if (!preset || !presetChosen)
        preset = presets.Find(devMode);
    if (!preset)
        preset = presets.GetCurrentSettings();
    shownPreset = preset ? preset->GetName() : OString();
    presetList.SetCurSelString(shownPreset);
}

void ppPageSetup::ChoosePreset() {
    const PresetList& presets = ui->GetPresets();
    // Settings that no preset has stay within reach under the current-settings preset.
    if (Preset* left = presets.FindName(shownPreset); left && left->IsCurrentSettings()) {
        devMode.SetPresetName(left->GetName());
        left->SetDevMode(devMode);
    }
    shownPreset = presetList.GetCurSelString();
    const Preset* chosen = presets.FindName(shownPreset);
    if (!chosen)
        return;
    devMode = chosen->GetDevMode();
    devMode.SetPresetName(chosen->GetName());
    const ScopedValue keepChoice(presetChosen, true);
    RefreshPages();
}

unsigned long ppPageSetup::GetCurrentCRC32() const {
    return ui->GetPresets().GetCRC32(ui->GetStocks().GetCRC32(prtpage::GetCurrentCRC32()));
}

void ppPageSetup::Apply() {
    const StockList::typeStock active = ui->GetActiveStockList();
    for (const StockList::typeStock type : listsShown) {
        ui->SetActiveStockList(type);
        ui->SaveStocks();
    }
    ui->SetActiveStockList(active);
    ui->SavePresets();
    // Keeping the other writer's changes reads the lists anew.
    if (!ui->GetSaveConflicts().empty()) {
        SettleSaveConflicts();
        stockList.InvalidateContent();
        FillPresets();
    }
    prtpage::Apply();
}
