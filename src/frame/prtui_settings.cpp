// The stored settings that the UI object holds for its pages.

#include "comm/policy/network_policy.h"
#include "core/encoders/mifare_security.h"
#include "core/encoders/rfid_settings.h"
#include "core/fonts/alias_font.h"
#include "core/fonts/custom_char_set.h"
#include "core/fonts/data_font.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "core/media/preset.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"
#include "frame/prtui_ids.h"

namespace {

constexpr const char* kInitialDevModePath = "DATA:Initial DevMode";
constexpr int kCurrentSettingsWeight = 20;
constexpr int kDefaultSettingsWeight = 10;

// What a user knows a stored value by: its own name after the group that holds it, as "Status: Send Timeout", and never
// where it is stored. A key's "//" is a slash of its name; ":: " names a value apart from its key.
OString SettingName(const OString& path) {
    const std::wstring_view text = path.View().substr(path.View().find(L':') + 1);
    std::vector<std::wstring> names(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == L"//") {
            names.back() += L'/';
            ++i;
        } else if (text[i] == L'/' || text.substr(i, 3) == L":: ") {
            i += text[i] == L'/' ? 0 : 2;
            names.emplace_back();
        } else {
            names.back() += text[i];
        }
    }
    std::erase_if(names, [](const std::wstring& name) { return name.empty(); });
    if (names.empty())
        return path;
    return names.size() == 1 ? OString(names.back()) : OString(names[names.size() - 2] + L": " + names.back());
}

template <class Settings>
Settings& LoadOnce(std::unique_ptr<Settings>& settings, PrinterRegistry& registry) {
    if (!settings) {
        settings = std::make_unique<Settings>();
        settings->Load(registry);
    }
    return *settings;
}

}  // namespace

PresetList& prtui::GetPresets() {
    if (!presetsLoaded)
        LoadPresets();
    return *presets;
}

void prtui::SetPresets(const PresetList& list) {
    *presets = list;
    presetsLoaded = true;
}

void prtui::LoadPresets() {
    presetsLoaded = true;
    presets->Load(model);
}

void prtui::SavePresets() {
    if (!presetsLoaded)
        return;
    DecideRights(true);
    Told(
        presets->Save(model),
        [this] {
            presets->KeepOwnChanges();
            SavePresets();
        },
        [this] {
            const bool standard = presets->GetCurrentSettings() != nullptr;
            LoadPresets();
            if (standard)
                AddStandardPresets();
        });
}

void prtui::AddStandardPresets() {
    const auto add = [&](int nameId, int descriptionId, int weight) {
        auto* preset = new Preset(GetPrtConfigDependencies());
        preset->SetName(GetString(nameId));
        preset->SetDescription(GetString(descriptionId));
        preset->SetWeight(weight);
        GetPresets().AddTail_ReplaceName(preset);
        return preset;
    };
    Preset* current = add(IDS_PRESET_CURRENT, IDS_PRESET_CURRENT_DESCRIPTION, kCurrentSettingsWeight);
    current->SetDevMode(workingDevMode);
    current->SetCurrentSettings(true);
    Preset* defaults = add(IDS_PRESET_DEFAULT, IDS_PRESET_DEFAULT_DESCRIPTION, kDefaultSettingsWeight);
    defaults->SetToDefaultDevMode(model);
    defaults->SetDefaultSettings(true);
    presets->Sort();
}

StockList& prtui::GetStocks() {
    if (!stockLists[activeStockList].loaded)
        LoadStocks();
    return stockLists[activeStockList].list;
}

void prtui::SetStocks(const StockList& list) {
    StockSlot& slot = stockLists[activeStockList];
    slot.loaded = true;
    slot.list = list;
}

void prtui::LoadStocks() {
    StockSlot& slot = stockLists[activeStockList];
    slot.loaded = true;
    slot.list.Initialize(model, activeStockList);
    slot.list.Load();
    slot.storedCrc = slot.list.GetCRC32();
}

void prtui::SaveStocks() {
    StockSlot& slot = stockLists[activeStockList];
    if (!slot.loaded)
        return;
    DecideRights(true);
    const StockList::typeStock type = activeStockList;
    const auto inList = [this, type](void (prtui::*use)()) {
        const StockList::typeStock active = std::exchange(activeStockList, type);
        (this->*use)();
        activeStockList = active;
    };
    Told(
        slot.list.Save(),
        [this, &slot, inList] {
            slot.list.KeepOwnChanges();
            inList(&prtui::SaveStocks);
        },
        [inList] { inList(&prtui::LoadStocks); });
    slot.storedCrc = slot.list.GetCRC32();
}

bool prtui::HasUnsavedStocks() {
    const StockSlot& slot = stockLists[activeStockList];
    return slot.loaded && slot.list.GetCRC32() != slot.storedCrc;
}

RFIDSettings& prtui::GetRFIDSettings() {
    return LoadOnce(rfidSettings, GetRegistry());
}

RFIDSettingsPJM& prtui::GetRFIDSettingsPJM() {
    return LoadOnce(rfidSettingsPJM, GetRegistry());
}

RFIDSettingsISO15693& prtui::GetRFIDSettingsISO15693() {
    return LoadOnce(rfidSettingsISO15693, GetRegistry());
}

RFIDSettingsISO14443& prtui::GetRFIDSettingsISO14443() {
    return LoadOnce(rfidSettingsISO14443, GetRegistry());
}

RFIDSettingsFeliCa& prtui::GetRFIDSettingsFeliCa() {
    return LoadOnce(rfidSettingsFeliCa, GetRegistry());
}

MifareSecurity& prtui::GetMifareSecurity() {
    return LoadOnce(mifareSecurity, GetRegistry());
}

bool prtui::LoadDefaultDevMode() {
    const auto stored = printerless ? std::nullopt : GetRegistry().GetBinary(kInitialDevModePath);
    if (stored && stored->size() == workingBytes.size() &&
        DevMode::IsValid(GetPrtConfigDependencies(), AsDevMode(*stored))) {
        std::ranges::copy(*stored, workingBytes.begin());
        defaultDevModeBytes = *stored;
        return true;
    }
    // Nothing stored means the model's defaults.
    GetWorkingSettings().Reset(model);
    defaultDevModeBytes = workingBytes;
    return false;
}

void prtui::SaveDefaultDevMode() {
    const ByteSpan working = DevModeBytes(workingDevMode);
    if (defaultDevModeBytes && std::ranges::equal(*defaultDevModeBytes, working))
        return;
    if (GetRegistry().SetBinary(kInitialDevModePath, working))
        defaultDevModeBytes.emplace(working.begin(), working.end());
}

void prtui::Settings_Load() {
    if (!model)
        return;
    networkPolicy->CreateShadow();
    LoadPresets();
    LoadStocks();
    downloadedFonts->Load(model);
    dataFonts->Load(model);
    aliasFonts->Load(model);
}

void prtui::Settings_Save() {
    if (!model)
        return;
    KeepModelCurrent();
    DecideRights(true);
    SavePresets();
    SaveStocks();
    SaveDownloadedFonts();
    SaveFontList(*dataFonts);
    SaveFontList(*aliasFonts);
    SaveFontList(*optionalFonts);
    SaveDefaultDevMode();
    if (!shadowDisabled)
        networkPolicy->CommitShadow();
}

void prtui::SaveFonts() {
    SaveFontList(*dataFonts);
    SaveFontList(*aliasFonts);
    SaveFontList(*optionalFonts);
    SaveFontList(*customCharSets);
}

void prtui::SaveDownloadedFonts() {
    SaveFontList(*downloadedFonts);
}

template <class Fonts>
void prtui::SaveFontList(Fonts& fonts) {
    DecideRights(true);
    Told(
        fonts.Save(model),
        [this, &fonts] {
            fonts.KeepOwnChanges();
            SaveFontList(fonts);
        },
        [this, &fonts] { fonts.Load(model); });
}

void prtui::ResetShownValues() {
    WatchValues(shownValues);
}

void prtui::WatchValues(ValueBaseline& values, std::function<OString(const OString& path)> labelOf) {
    values.Reset(printerName);
    const ValueBaseline* const owner = &values == &shownValues ? nullptr : &values;
    values.SetTold([this, &values, owner, labelOf](const OString& path, const std::wstring& name) {
        OString label = labelOf ? labelOf(path) : OString();
        if (label.IsEmpty())
            label = path.EqualsNoCase(kInitialDevModePath) ? GetString(IDS_SAVE_CONFLICT_DEFAULT_DEVMODE)
                                                           : SettingName(path);
        OString item = GetString(IDS_SAVE_CONFLICT_SETTING);
        item.Replace("%1", label);
        Told(
            {KdsConflict{.item = item, .theirs = {}, .mine = {}}}, [&values, name] { values.KeepOwn(name); },
            [&values, name] { values.TakeTheirs(name); }, owner);
    });
}

void prtui::ForgetValues(const ValueBaseline& values) {
    for (const ConflictingList& list : conflictingLists) {
        if (list.values == &values)
            for (const KdsConflict& conflict : list.conflicts)
                log->LogWarningEvent("kept " + conflict.item +
                                     " as another program changed it; this window's change was not stored");
    }
    std::erase_if(conflictingLists, [&](const ConflictingList& list) { return list.values == &values; });
}

void prtui::PageOpened() {
    if (openPages++ > 0 || !model)
        return;
    shownValues.Renew();
    const ValueBaseline::Scope shown(&shownValues);
    // No page holds the controls yet: they may take the ranges of facts that an administrator restated.
    const bool restated = !model->AreRestatedFactsCurrent();
    model->FlushDataCache();
    if (restated)
        DeclareControls(configurationType);
}

void prtui::Told(KdsConflicts found, std::function<void()> keepOwn, std::function<void()> takeTheirs,
                 const ValueBaseline* values) {
    if (!found.empty())
        conflictingLists.push_back({std::move(found), std::move(keepOwn), std::move(takeTheirs), values});
}

KdsConflicts prtui::GetSaveConflicts() const {
    KdsConflicts all;
    for (const ConflictingList& list : conflictingLists)
        all.insert(all.end(), list.conflicts.begin(), list.conflicts.end());
    return all;
}

void prtui::SaveUnasked(const std::function<void()>& save, const OString& whose) {
    const size_t earlier = GetSaveConflicts().size();
    save();
    const KdsConflicts conflicts = GetSaveConflicts();
    for (size_t i = earlier; i < conflicts.size(); ++i)
        log->LogWarningEvent("kept " + conflicts[i].item + " as another program changed it; " + whose +
                             " was not stored");
}

void prtui::SettleSaveConflicts(bool keepOwn) {
    // Saving again may find new conflicts, which are told anew.
    for (ConflictingList& list : std::exchange(conflictingLists, {}))
        (keepOwn ? list.keepOwn : list.takeTheirs)();
}
