#include "pages/tools/administration_page.h"

#include "core/base/crc32.h"
#include "core/base/data_set.h"
#include "frame/common_ids.h"
#include "pages/tools/administration_ids.h"
#include "ui/common_dialogs.h"

namespace {

constexpr const char* kFilterPath = "UserSettings:Administration/Settings Filter";

std::vector<UChoice<int>> OfferedGroups(const PrinterModel& model, bool hasFontsPage) {
    const auto offersFonts = [&](bool supported, const char* feature) {
        return hasFontsPage && supported && model.GetOEMDataset().GetBool(feature, true);
    };
    std::vector<UChoice<int>> groups;
    const auto add = [&](bool offered, int textId, int group) {
        if (offered)
            groups.push_back({textId, group});
    };
    const bool encodes = model.HasRFID() || model.HasMagStripe();
    add(true, IDS_ADMIN_DRIVER_SETTINGS, kSettingsDriver);
    add(model.SupportsStocksImportExport(), IDS_ADMIN_STOCKS, kSettingsStocks);
    add(true, IDS_ADMIN_PRESETS, kSettingsPresets);
    add(encodes || model.HasBarCodes(), encodes ? IDS_ADMIN_DATA_FONTS : IDS_ADMIN_BAR_CODE_FONTS, kSettingsDataFonts);
    add(offersFonts(model.CanDownloadFont(), "Feature.Fonts.Downloaded"), IDS_ADMIN_DOWNLOADED_FONTS,
        kSettingsDownloadedFonts);
    add(offersFonts(model.HasDeviceFonts(), "Feature.Fonts.Substitution"), IDS_ADMIN_SUBSTITUTIONS,
        kSettingsFontSubstitutions);
    add(true, IDS_ADMIN_DOCUMENT_SETTINGS, kSettingsDevMode);
    add(true, IDS_NETWORK, kSettingsNetwork);
    add(offersFonts(model.SupportsCustomFonts(), "Feature.Fonts.UserDefined"), IDS_ADMIN_USER_DEFINED_FONTS,
        kSettingsOptionalFonts);
    return groups;
}

void AddUp(KDSettingsResult& total, const KDSettingsResult& one) {
    total.stocks += one.stocks;
    total.presets += one.presets;
    total.dataFonts += one.dataFonts;
    total.aliasFonts += one.aliasFonts;
    total.fontSubstitutions += one.fontSubstitutions;
    total.downloadedFonts += one.downloadedFonts;
    total.optionalFonts += one.optionalFonts;
    total.driverSettings |= one.driverSettings;
    total.devMode |= one.devMode;
    total.networkSettings |= one.networkSettings;
}

// False when the user cancels, or leaves a pattern in place of a name.
bool ChooseSettingsFile(UChooseFile& chooser, UChooseFile::Mode mode) {
    chooser.SetType(IDS_ADMIN_FILE_TYPE);
    chooser.AddFilter(IDS_ADMIN_SETTINGS_FILES, "*.kds");
    if (mode == UChooseFile::kOpen)
        chooser.AddFilter(IDS_ADMIN_SINGLE_GROUP_FILES, "*.kfm;*.kbf;*.kpr;*.kdm");
    return chooser.Choose(mode) && !chooser.GetFileName().StartsWith("*");
}

}  // namespace

void ppAdministration::Init() {
    prtpage::Init();
    groupList.Bind(this, IDC_ADMIN_GROUPS);
    exportButton.Bind(this, IDC_ADMIN_EXPORT);
    importButton.Bind(this, IDC_ADMIN_IMPORT);
    resetButton.Bind(this, IDC_ADMIN_RESET);
    groupList.MakeCheckBoxes();
    groupList.AddColumn("");
    groupList.FitColumns({1});

    RememberLists();
    offeredGroups = OfferedGroups(*GetModel(), ui->HasFontsPage());
    for (const UChoice<int>& group : offeredGroups)
        offered |= group.value;
    filter = registry.GetLong(kFilterPath, kSettingsAll) & offered;
}

void ppAdministration::RememberLists() {
    stocks = ui->GetStocks();
    stockType = ui->GetActiveStockList();
    presets = ui->GetPresets();
    dataFonts = ui->GetDataFontManager();
}

void ppAdministration::Refresh(bool full) {
    if (full) {
        groupList.Fill(offeredGroups);
        CheckGroups(filter);
    }
    exportButton.Enable(filter != 0);
    importButton.Enable(filter != 0 && !IsRestricted());
    resetButton.Enable(filter != 0 && !IsRestricted());
}

void ppAdministration::CheckGroups(int mask) {
    for (int row = 0; row < groupList.GetCount(); ++row)
        groupList.SetCheckState(row, mask & groupList.GetItemData(row));
}

int ppAdministration::CheckedGroups() const {
    int mask = 0;
    for (int row = 0; row < groupList.GetCount(); ++row)
        mask |= groupList.GetCheckState(row) ? groupList.GetItemData(row) : 0;
    return mask;
}

bool ppAdministration::Notify(WORD id, UINT code, NMHDR* header) {
    if (id != IDC_ADMIN_GROUPS || IsRefreshing())
        return kNoRefresh;
    if (code == LVN_ITEMCHANGED && reinterpret_cast<const NMLISTVIEW*>(header)->uChanged == LVIF_STATE) {
        filter = CheckedGroups();
        return kRefresh;
    }
    if (code == static_cast<UINT>(NM_RCLICK))
        ShowContextMenu();
    return kNoRefresh;
}

void ppAdministration::ShowContextMenu() {
    UMenu* menu = LoadPopupMenu(contextMenu, "*:DRIVER/ADMINISTRATION/CONTEXT");
    if (!menu)
        return;
    menu->EnableItem(IDM_ADMIN_CHECK_ALL, filter != offered);
    menu->EnableItem(IDM_ADMIN_UNCHECK_ALL, filter != 0);
    const OPoint at(GetMessagePos());
    menu->TrackPopup(TPM_RIGHTBUTTON, at.x, at.y, GetDialog());
}

bool ppAdministration::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED)
        return kNoRefresh;
    switch (id) {
    case IDC_ADMIN_EXPORT:
        Export();
        return kRefresh;
    case IDC_ADMIN_IMPORT:
        Import();
        return kRefresh;
    case IDC_ADMIN_RESET:
        Reset();
        return kRefresh;
    case IDM_ADMIN_CHECK_ALL:
    case IDM_ADMIN_UNCHECK_ALL:
        CheckGroups(id == IDM_ADMIN_CHECK_ALL ? kSettingsAll : 0);
        return kNoRefresh;
    default:
        return kNoRefresh;
    }
}

void ppAdministration::Export() {
    UChooseFile chooser(this);
    if (!ChooseSettingsFile(chooser, UChooseFile::kSave))
        return;
    const auto exported = ui->ExportSettingsFile(chooser.GetFilePath(), filter);
    if (exported && exported->tooLarge)
        Message(IDS_ADMIN_EXPORT_TOO_LARGE, IDS_ADMIN_EXPORT_CAPTION, MB_ICONERROR);
    else if (exported)
        ShowSummary(exported->result, exported->securitySettings, IDS_ADMIN_EXPORT_CAPTION);
    else
        Message(FormatString(IDS_ADMIN_EXPORT_FAILED, {chooser.GetFilePath()}), IDS_ADMIN_EXPORT_CAPTION, MB_ICONERROR);
}

void ppAdministration::Import() {
    UChooseFile chooser(this);
    chooser.AllowSeveral();
    if (!ChooseSettingsFile(chooser, UChooseFile::kOpen))
        return;
    OStringArray paths;
    chooser.GetFileNames(paths);
    KDSettingsResult total;
    KdsRefusals refused;
    bool security = false;
    for (const OString& path : paths) {
        SettingsImport imported = ui->ImportSettings(path, filter);
        AddUp(total, imported.result);
        security |= imported.securitySettings;
        refused.insert(refused.end(), imported.refused.begin(), imported.refused.end());
    }
    ShowSummary(total, security, IDS_ADMIN_IMPORT_CAPTION, refused);

    // The network page shows the security settings too, and would write back what it showed before.
    const bool network = total.networkSettings || security;
    if (const int changed = (total.driverSettings ? kSettingsDriver : 0) | (network ? kSettingsNetwork : 0)) {
        RefreshPages();
        UpdatePages(changed);
    }
}

void ppAdministration::Reset() {
    if (Message(IDS_ADMIN_RESET_QUESTION, IDS_ADMIN_RESET_CAPTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    ui->Settings_Reset(filter);
    UpdatePages(filter);
}

void ppAdministration::ShowSummary(const KDSettingsResult& result, bool security, int captionId,
                                   const KdsRefusals& refused) {
    OStringArray lines;
    const auto count = [&](int labelId, int number) { lines.Add((GetString(labelId) + ": ") << number << "\r\n"); };
    const auto flag = [&](int labelId, bool done) {
        lines.Add(GetString(labelId) + ": " + GetString(done ? IDS_FLAG_SET : IDS_FLAG_CLEAR) + "\r\n");
    };
    const PrinterModel& model = *GetModel();
    flag(IDS_ADMIN_DRIVER_SETTINGS, result.driverSettings);
    flag(IDS_NETWORK, result.networkSettings);
    flag(IDS_ADMIN_SECURITY_SETTINGS, security);
    flag(IDS_ADMIN_DOCUMENT_SETTINGS, result.devMode);
    count(IDS_ADMIN_STOCKS, result.stocks);
    count(IDS_ADMIN_PRESETS, result.presets);
    if (model.HasRFID() || model.HasBarCodes())
        count(model.HasRFID() ? IDS_ADMIN_DATA_FONTS : IDS_ADMIN_BAR_CODE_FONTS, result.dataFonts);
    if (model.HasDeviceFonts())
        count(IDS_ADMIN_SUBSTITUTIONS, result.fontSubstitutions);
    if (model.CanDownloadFont() || model.CanDownloadTTSymbolFont())
        count(IDS_ADMIN_DOWNLOADED_FONTS, result.downloadedFonts);
    if (model.SupportsOptionalFonts())
        count(IDS_ADMIN_USER_DEFINED_FONTS, result.optionalFonts);
    std::ranges::sort(lines);
    // What an import refused follows, in the file's order.
    if (!refused.empty())
        lines.Add("\r\n" + GetString(IDS_ADMIN_REFUSED) + "\r\n");
    for (const KdsRefusal& refusal : refused)
        lines.Add(refusal.section + ": " + refusal.reason + "\r\n");
    Message(lines.Join({}), captionId, MB_OK | (refused.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void ppAdministration::Apply() {
    ui->GetPresets().Sort();
    ui->Settings_Save();
    SettleSaveConflicts();
    // As stored, with what the saves know of the stored lists.
    RememberLists();
    registry.SetLong(kFilterPath, filter);
    prtpage::Apply();
}

void ppAdministration::Cancel() {
    // An export or an import may have made the other stock list the active one.
    ui->SetActiveStockList(stockType);
    ui->SetStocks(stocks);
    ui->SetPresets(presets);
    ui->GetDataFontManager() = dataFonts;
}

unsigned long ppAdministration::GetCurrentCRC32() const {
    const unsigned long lists =
        ui->GetDataFontManager().GetCRC32(ui->GetPresets().GetCRC32(ui->GetStocks().GetCRC32()));
    return CRC32_Calculator(lists).Add(filter).GetValue();
}
