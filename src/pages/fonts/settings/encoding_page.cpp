#include "pages/fonts/settings/encoding_page.h"

#include "core/printer/printer_model.h"
#include "fonts/code_page_table.h"
#include "fonts/device_fonts.h"
#include "frame/common_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/settings/encoding_names.h"
#include "pages/fonts/settings/font_settings_ids.h"
#include "ui/character_grid.h"
#include "ui/locale.h"

namespace {

constexpr wchar_t kOrder[] = L"Settings:Fonts/Encoding";
constexpr wchar_t kSelectLogic[] = L"Settings:Fonts/Code Page Select Logic";
constexpr wchar_t kColumnWidths[] = L"UserSettings:Font Encoding/Column Widths";
constexpr char kRowKey[] = "EncodingProperties";

class ppEncodingProperties : public prtpage {
    void Init() override;
    const char* HelpTopic() override { return "/base/Encoding.html"; }

    void ShowTable(const EncodingTable& table);
    void ArrangeControls(bool hasTable, bool hasDescription);
    int Bottom(int id) const { return WindowUtility::GetBoundsIn(GetItem(id), GetDialog()).bottom; }
    // Makes the dialog and `grown` taller, and moves the buttons and `moved` down.
    void Grow(int dy, std::initializer_list<int> grown, std::initializer_list<int> moved = {});

    UCharacterGrid grid;
};

void ppEncodingProperties::Init() {
    prtpage::Init();
    grid.Bind(this, IDC_ENCODING_GRID);
    const OStringArray& row = *UserData<OStringArray>(kRowKey);
    SetDlgItemTextW(GetDialog(), IDC_ENCODING_KEY, row[0]);
    SetDlgItemTextW(GetDialog(), IDC_ENCODING_NAME, row[1]);

    const auto info = DeviceEncodingInfo::Ask(ui->GetPrinterName(), row[0]);
    if (!info)
        return;
    SetDlgItemTextW(GetDialog(), IDC_ENCODING_DESCRIPTION, info->description);
    if (!info->table.IsEmpty())
        ShowTable(info->table);
    ArrangeControls(!info->table.IsEmpty(), !info->description.IsEmpty() && info->description[0] != L'~');
}

void ppEncodingProperties::ShowTable(const EncodingTable& table) {
    constexpr unsigned short kReplacementCharacter = 0xFFFD;
    int last = kEncodingTableSize - 1;
    while (last >= kFirstNonAscii && (table[last] == 0 || table[last] == kReplacementCharacter))
        --last;
    LOGFONTW font = GridFont(L"Arial Unicode MS");
    font.lfPitchAndFamily = FF_SWISS;
    grid.SetFont(font);
    grid.SetCharacterTable(table);
    grid.SetColumns(16);
    grid.SetStartCharacter(kFirstPrintable);
    grid.SetEndCharacter(last);
    grid.ReadOnly(true);
}

void ppEncodingProperties::ArrangeControls(bool hasTable, bool hasDescription) {
    WM_Show({IDC_ENCODING_TABLE_GROUP, IDC_ENCODING_GRID}, hasTable);
    if (hasTable)
        Grow(grid.MinimumSizeRequired().cx - grid.GetBounds().Height(), {IDC_ENCODING_TABLE_GROUP, IDC_ENCODING_GRID});
    else
        Grow(Bottom(IDC_ENCODING_GROUP) - Bottom(IDC_ENCODING_TABLE_GROUP), {});
    if (hasDescription)
        return;
    WM_Show({IDC_ENCODING_DESCRIPTION, IDC_ENCODING_DESCRIPTION_LABEL}, false);
    Grow(Bottom(IDC_ENCODING_NAME) - Bottom(IDC_ENCODING_DESCRIPTION), {IDC_ENCODING_GROUP},
         {IDC_ENCODING_TABLE_GROUP, IDC_ENCODING_GRID});
}

void ppEncodingProperties::Grow(int dy, std::initializer_list<int> grown, std::initializer_list<int> moved) {
    for (const int id : grown)
        WindowUtility::MoveWindowRelative(GetItem(id), 0, 0, 0, dy);
    for (const auto& ids : {moved, {IDOK, IDHELP}}) {
        for (const int id : ids)
            WindowUtility::MoveWindowRelative(GetItem(id), 0, dy, 0, 0);
    }
    WindowUtility::MoveWindowRelative(GetDialog(), 0, 0, 0, dy);
}

}  // namespace

void ppFontEncoding::Init() {
    prtpage::Init();
    list.Bind(this, IDC_ENCODING_LIST);
    selectLogic.Bind(this, {{IDC_ENCODING_FIRST, 0}, {IDC_ENCODING_CURRENT, 1}});
    contextMenu.Attach(GetLocale()->GetMenu("*:FONTS/ENCODING/CONTEXT"));

    list.AddColumn(GetString(IDS_FONT_CODE_PAGE_LABEL).TrimRight(L":"));
    list.AddColumn(IDS_DESCRIPTION);
    list.MakeFullSelect();
    LoadColumnWidths(list, registry, kColumnWidths, {80, 200});
    LoadEncodingOrder();
    selectLogic.SetCurSelData(registry.GetInt(kSelectLogic, 0));
}

void ppFontEncoding::LoadEncodingOrder() {
    const OStringArray offered = GetModel()->GetEncodings();
    if (!registry.GetMultiString(kOrder, storedOrder) || storedOrder.IsEmpty())
        storedOrder = offered;
    OStringArray keys = storedOrder;
    OStringUtility::Intersect(keys, offered, false);
    OStringUtility::AppendNoDuplicate(keys, offered, false);
    FillList(keys);
}

void ppFontEncoding::SaveEncodingOrder() {
    OStringArray keys;
    list.GetStrings(keys);
    // A change that the registry refuses, for a user without the rights, is still the user's next time.
    bool stored = true;
    if (defaultsRestored && keys == GetModel()->GetEncodings())
        stored = registry.Delete(kOrder);
    else if (keys != storedOrder)
        stored = registry.SetMultiString(kOrder, keys);
    if (!stored)
        return;
    storedOrder = keys;
    defaultsRestored = false;
}

void ppFontEncoding::FillList(const OStringArray& keys) {
    list.ResetContent();
    for (const OString& key : keys)
        list.AddString(key + L'\t' + GetEncodingDisplayName(key, *GetLocale(), *GetModel()));
}

void ppFontEncoding::MoveItem(int from, int to) {
    if (from < 0 || to < 0 || to >= list.GetCount())
        return;
    OStringArray cells;
    list.GetItemStrings(from, cells);
    list.DeleteString(from);
    list.InsertString(to, cells.Join(L"\t"));
}

void ppFontEncoding::RestoreDefaults() {
    FillList(GetModel()->GetEncodings());
    selectLogic.SetCurSelData(0);
    defaultsRestored = true;
}

void ppFontEncoding::UpdateContextMenu(UMenu& menu) const {
    const int row = list.GetCurSel();
    menu.EnableItem(IDM_ENCODING_PROPERTIES, row >= 0);
    for (const int id : {IDM_ENCODING_TOP, IDM_ENCODING_UP})
        menu.EnableItem(id, row > 0);
    for (const int id : {IDM_ENCODING_DOWN, IDM_ENCODING_BOTTOM})
        menu.EnableItem(id, row >= 0 && row < list.GetCount() - 1);
}

void ppFontEncoding::ShowProperties() {
    if (list.GetCurSel() < 0)
        return;
    OStringArray row;
    list.GetItemStrings(list.GetCurSel(), row);
    EditInDialog<ppEncodingProperties>(*this, "*:FONTS/ENCODING/PROPERTIES", kRowKey, &row);
}

bool ppFontEncoding::Command(WORD id, WORD, long) {
    const int row = list.GetCurSel();
    if (id == IDM_ENCODING_PROPERTIES)
        ShowProperties();
    else if (id == IDM_ENCODING_TOP)
        MoveItem(row, 0);
    else if (id == IDM_ENCODING_UP)
        MoveItem(row, row - 1);
    else if (id == IDM_ENCODING_DOWN)
        MoveItem(row, row + 1);
    else if (id == IDM_ENCODING_BOTTOM)
        MoveItem(row, list.GetCount() - 1);
    else if (id == IDC_ENCODING_DEFAULTS)
        RestoreDefaults();
    return kNoRefresh;
}

bool ppFontEncoding::Notify(WORD id, UINT code, NMHDR*) {
    UMenu* menu = contextMenu.GetSubMenu(0);
    if (id == IDC_ENCODING_LIST && code == static_cast<UINT>(NM_DBLCLK)) {
        ShowProperties();
    } else if (id == IDC_ENCODING_LIST && code == static_cast<UINT>(NM_RCLICK) && menu) {
        UpdateContextMenu(*menu);
        TrackContextMenu(*this, *menu);
    }
    return kNoRefresh;
}

void ppFontEncoding::Apply() {
    SaveEncodingOrder();
    SaveColumnWidths(list, registry, kColumnWidths);
    registry.SetInt(kSelectLogic, selectLogic.GetCurSelData());
    prtpage::Apply();
}
