#include "pages/setup/presets.h"

#include "pages/setup/page_setup_ids.h"

#include <set>

namespace {

constexpr int kLongestName = 64;
constexpr int kLongestDescription = 4096;

}  // namespace

void ppPresets::Init() {
    prtpage::Init();
    list.Bind(this, IDC_PRESETS_LIST);
    name.Bind(this, IDC_PRESETS_NAME);
    name.LimitText(kLongestName);
    description.Bind(this, IDC_PRESETS_DESCRIPTION);
    description.LimitText(kLongestDescription);

    presets = ui->GetPresets();
    for (const Preset* preset : presets)
        byOriginalName[preset->GetName()] = preset;
    selected = presets.Find(devMode);
    // OK loads the selected preset, so this one must have the latest changes.
    if (!selected && (selected = presets.GetCurrentSettings()))
        selected->SetDevMode(devMode);
}

void ppPresets::Refresh(bool full) {
    if (full || list.RefreshContent()) {
        // Refilled at every keystroke of a rename: drawn once, not once an item.
        list.Send(WM_SETREDRAW, FALSE);
        list.ResetContent();
        for (Preset* preset : presets)
            list.AddString(preset->GetName(), preset);
        list.SetCurSelData(selected);
        list.Send(WM_SETREDRAW, TRUE);
        list.Invalidate();
    }
    if (selectionChanged.Get() || full)
        ShowSelected();
}

void ppPresets::ShowSelected() {
    name.SetText(selected ? selected->GetName() : OString());
    description.SetText(selected ? selected->GetDescription() : OString());
    WM_Enable(IDC_PRESETS_NEW, selected != nullptr);
    WM_Enable({IDC_PRESETS_NAME_LABEL, IDC_PRESETS_NAME, IDC_PRESETS_DESCRIPTION_LABEL, IDC_PRESETS_DESCRIPTION,
               IDC_PRESETS_UPDATE},
              selected && !selected->IsStandard());
    const OTypedArray<Preset*> chosen = SelectedPresets();
    WM_Enable(IDC_PRESETS_DELETE, !chosen.IsEmpty() && std::ranges::none_of(chosen, &Preset::IsStandard));
}

OTypedArray<Preset*> ppPresets::SelectedPresets() const {
    OTypedArray<Preset*> chosen;
    list.GetSelItemsData(chosen);
    return chosen;
}

bool ppPresets::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (id == IDC_PRESETS_NAME && code == EN_UPDATE && selected) {
        Rename();
        return kRefresh;
    }
    if (id == IDC_PRESETS_DESCRIPTION && code == EN_UPDATE && selected) {
        selected->SetDescription(description.GetText());
        return kNoRefresh;
    }
    if (id == IDC_PRESETS_LIST && code == LBN_SELCHANGE)
        selected = list.GetCurSelData();
    else if (id == IDC_PRESETS_NEW && code == BN_CLICKED && selected)
        Copy();
    else if (id == IDC_PRESETS_DELETE && code == BN_CLICKED)
        Delete();
    else if (id == IDC_PRESETS_UPDATE && code == BN_CLICKED && selected)
        Update();
    else
        return kNoRefresh;
    selectionChanged.Set();
    return kRefresh;
}

void ppPresets::Copy() {
    auto* copy = new Preset(*selected);
    copy->SetWeight(0);
    if (selected->IsCurrentSettings())
        copy->SetDevMode(devMode);
    if (selected->IsStandard()) {
        copy->SetName(GetString(IDS_PRESETS_NEW_NAME));
        copy->SetDescription({});
        copy->SetCurrentSettings(false);
        copy->SetDefaultSettings(false);
    }
    presets.AddTail_UniqueName(copy, true);
    presets.Sort();
    selected = copy;
    list.InvalidateContent();
}

void ppPresets::Delete() {
    for (Preset* preset : SelectedPresets()) {
        if (preset->IsStandard())
            continue;
        std::erase_if(byOriginalName, [preset](const auto& entry) { return entry.second == preset; });
        delete preset;
    }
    selected = presets.GetCurrentSettings();
    list.InvalidateContent();
}

// An emptied name keeps its place in the list, since the user is about to type another.
void ppPresets::Rename() {
    const OString typed = name.GetText().Trim();
    if (typed == selected->GetName())
        return;
    selected->SetName(typed);
    if (!typed.IsEmpty())
        presets.Sort();
    list.InvalidateContent();
}

void ppPresets::Update() {
    const OString question = FormatString(IDS_PRESETS_CONFIRM_UPDATE, {selected->GetName()});
    if (Message(question, IDS_PRESETS_UPDATE_TITLE, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        selected->SetDevMode(devMode);
}

// Stored presets are told apart without regard to case, so names that differ only in case would lose one.
Preset* ppPresets::FindDuplicate() const {
    std::set<OString, LessNoCase> seen;
    for (Preset* preset : presets) {
        if (!seen.insert(preset->GetName()).second)
            return preset;
    }
    return nullptr;
}

bool ppPresets::VerifyOkay() {
    for (Preset* preset : presets) {
        if (preset->GetName().IsEmpty())
            preset->SetName(GetString(IDS_PRESETS_NEW_NAME));
    }
    while (Preset* duplicate = FindDuplicate()) {
        const OString proposal = OString(duplicate->GetName()).NextUnique(true);
        const OString question = FormatString(IDS_PRESETS_DUPLICATE, {duplicate->GetName(), proposal});
        if (Message(question, IDS_PRESETS_DUPLICATE_TITLE, MB_YESNO | MB_ICONWARNING) != IDYES) {
            selected = duplicate;
            WM_Refresh(true);
            name.Focus();
            return false;
        }
        duplicate->SetName(proposal);
    }
    return true;
}

void ppPresets::Apply() {
    if (selected) {
        devMode = selected->GetDevMode();
        devMode.SetPresetName(selected->GetName());
    }
    ui->SetPresets(presets);
    RelinkStocks();
    prtpage::Apply();
}

void ppPresets::RelinkStocks() {
    for (Stock* stock : ui->GetStocks()) {
        if (const auto linked = byOriginalName.find(stock->GetPresetName()); linked != byOriginalName.end())
            stock->SetPresetName(linked->second->GetName());
        else if (stock->has_preset() && !presets.FindName(stock->GetPresetName()))
            stock->SetPresetName({});
    }
}
