/*
 * Gathers the fonts from the UI object's managers into sorted rows, shows them in the list and
 * describes the selection below it. Event handlers mostly just change the state and set listDirty;
 * the next Refresh rebuilds the rows and the list together, as each list item carries an index
 * into rows. Refresh does nothing until SetActive has run, which also marks the list as dirty.
 * Apply saves the fonts along with the user's choice of view, sorting and column widths.
 */
#include "pages/fonts/tab/fonts_page.h"

#include "core/fonts/alias_font.h"
#include "core/fonts/custom_char_set.h"
#include "core/fonts/data_font.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "fonts/device_fonts.h"
#include "frame/common_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/tab/fonts_tab_ids.h"
#include "ui/locale.h"

namespace {

// The view type is stored as bits of FontDisplay::Kind and the sort column as a number of
// SortColumn. Renumbering either would change the meaning of settings already saved.
constexpr wchar_t kViewType[] = L"UserSettings:Fonts/View Type";
constexpr wchar_t kColumnWidths[] = L"UserSettings:Fonts/Column Widths";
constexpr wchar_t kSortColumn[] = L"UserSettings:Fonts/Sort Column";
constexpr wchar_t kSortReverse[] = L"UserSettings:Fonts/Sort Reverse";

}  // namespace

void ppFonts::Init() {
    prtpage::Init();
    AddAccelerator(FVIRTKEY, VK_DELETE, IDM_FONTS_DELETE);
    list.Bind(this, IDC_FONTS_LIST);
    description.Bind(this, IDC_FONTS_DESCRIPTION);

    tabMenu.Attach(GetLocale()->GetMenu("*:FONTS/MENU"));
    contextMenu.Attach(GetLocale()->GetMenu("*:FONTS/CONTEXT"));
    // Items are removed before the buttons below take their submenus.
    RemoveUnusableItems(tabMenu);
    RemoveUnusableItems(contextMenu);
    // Each button opens the submenu at its own position: 0 for New, 1 for Show, 2 for Manage. The
    // menu resource has to keep that order.
    for (int index = 0; const int id : {IDC_FONTS_NEW, IDC_FONTS_SHOW, IDC_FONTS_MANAGE}) {
        buttons[index].Bind(this, id);
        buttons[index].BindMenu(tabMenu.GetSubMenu(index));
        ++index;
    }

    // Optional fonts count as editable when the model leaves something to set: a file ID, a file
    // name or a location. Without support for such fonts the flag stays false.
    if (GetModel()->SupportsCustomFonts() || GetModel()->SupportsOptionalFonts()) {
        FontDownloadParameters parameters;
        ui->OptionalFont_GetParameters(parameters);
        optionalFontsEditable = parameters.UseFileID || parameters.UseFileName || parameters.HasLocations();
    }
    FillTab();
    LoadPreferences();
}

// Another page may have made the sheet larger than this one's template.
void ppFonts::FillTab() {
    constexpr int kMargin = 6;
    // The page gets its final size first, since the room left over is measured from it.
    ResizeToFillTab();
    RECT client{};
    GetClientRect(GetDialog(), &client);
    const ORect used = GetCombinedControlBounds();
    // The room to the right of and below the controls, less the margin. In a client area 500 wide
    // with controls up to 400, dx is 500 - 6 - 400 = 94. The list takes the room both ways, while
    // the description and its frame move down and only grow wider.
    const int dx = client.right - kMargin - used.right, dy = client.bottom - kMargin - used.bottom;
    list.TranslateBounds(0, 0, dx, dy);
    description.TranslateBounds(0, dy, dx, 0);
    WindowUtility::MoveWindowRelative(GetItem(IDC_FONTS_FRAME), 0, dy, dx, 0);

    list.MakeFullSelect();
    for (const int title : {IDS_FONTS_COLUMN_NAME, IDS_FONTS_COLUMN_TYPE, IDS_DETAILS})
        list.AddColumn(title);
    // The columns must exist before they get widths. The two outer ones share the extra room: a dx
    // of 94 gives 187, 80 and 177.
    LoadColumnWidths(list, registry, kColumnWidths, {dx / 2 + 140, 80, dx / 2 + 130});
}

void ppFonts::LoadPreferences() {
    // This is 0xFE, so with nothing stored all kinds but the resident fonts are listed.
    constexpr DWORD kAllButResident = 0xFF & ~FontDisplay::kResident;
    viewType = registry.GetDWORD(kViewType, kAllButResident);
    // Takes out the bit of a kind that this model cannot have, even if it was stored: 0xFE becomes
    // 0xFC.
    if (!GetModel()->CanDownloadFont() && !HasFeature(L"Downloaded"))
        viewType &= ~FontDisplay::kDownloaded;
    sortColumn = registry.GetDWORD(kSortColumn, kByName);
    sortReverse = registry.GetBool(kSortReverse);
}

bool ppFonts::SetActive() {
    // The rows are taken as stale whenever the tab comes to the front. The rebuild itself waits
    // for Refresh.
    active = listDirty = true;
    return true;
}

bool ppFonts::KillActive() {
    active = false;
    return true;
}

void ppFonts::Refresh(bool full) {
    // The rows may point to fonts that are gone while another page is showing, so they are not
    // touched.
    if (!active)
        return;
    // The exchange stands first so that a full refresh clears the flag too. The other way round,
    // it would stay set and cause a second rebuild.
    if (std::exchange(listDirty, false) || full) {
        RebuildRows();
        FillList();
    }
    // One selected font is described in full. Otherwise a count is shown: 3 selected, or all 40
    // listed when none is selected. The texts object exists by now, because the first refresh
    // after SetActive always rebuilds.
    if (list.GetSelCount() == 1) {
        DetailLines::Show(description, texts->DescribeFont(rows[list.GetCurSelData()]));
    } else {
        DetailLines count(*this);
        const bool any = list.GetSelCount() > 0;
        count.Add(any ? IDS_FONTS_SELECTED_LABEL : IDS_FONTS_LISTED_LABEL,
                  OString::FromNumber(any ? list.GetSelCount() : list.GetCount()));
        DetailLines::Show(description, count.Text());
    }
    UpdateMenu(tabMenu);
}

void ppFonts::LoadResidentFonts() {
    FontEnumerator printerFonts(ui->GetPrinterName(), FontEnumerator::kDeviceOnly);
    for (const OString& typeface : printerFonts.GetTypefaceNames()) {
        const auto properties = DeviceFontProperties::Ask(printerFonts, typeface);
        // Typefaces that give no properties, or that are of another kind, are left out.
        if (properties && properties->kind == DeviceFontProperties::kResident)
            residentFonts.push_back({typeface, properties->isBitmap});
    }
}

void ppFonts::RebuildRows() {
    // The rows go first, since some of them point into residentFonts. A new FontTexts lets the
    // printer's tag names be asked for again.
    rows.clear();
    residentFonts.clear();
    texts.emplace(*this);
    if (viewType & FontDisplay::kResident)
        LoadResidentFonts();

    // The kind is tested before any text is made, so hidden RFID fonts do not cause a question to
    // the printer.
    const auto add = [&](ListedFont font) {
        if (viewType & FontDisplay::KindOf(font))
            rows.push_back(texts->MakeRow(font));
    };
    // The addresses are taken only once residentFonts is complete, because a later push_back could
    // move its elements.
    for (ResidentFontInfo& font : residentFonts)
        add(&font);
    std::ranges::for_each(ui->GetDownloadedFontManager().All(), add);
    std::ranges::for_each(ui->GetAliasFontManager().All(), add);
    std::ranges::for_each(ui->GetDataFontManager().All(), add);
    std::ranges::for_each(ui->GetOptionalFontManager().All(), add);
    std::ranges::stable_sort(rows, [&](const FontDisplay& a, const FontDisplay& b) {
        const int order = CompareRows(a, b, sortColumn);
        // Reversing turns the comparison round and not the finished list, so rows that compare
        // equal keep the order in which they were added.
        return sortReverse ? order > 0 : order < 0;
    });
}

int ppFonts::CompareRows(const FontDisplay& a, const FontDisplay& b, DWORD column) const {
    // A column that is neither type nor details leaves the order at 0 and so sorts by name. Two
    // rows of the same type are also told apart by name, and equal names by type.
    int order = column == kByType      ? a.type.CompareNoCase(b.type)
                : column == kByDetails ? a.details.CompareNoCase(b.details)
                                       : 0;
    if (order == 0)
        order = a.name.CompareNoCase(b.name);
    return order != 0 ? order : a.type.CompareNoCase(b.type);
}

void ppFonts::FillList() {
    // Drawing is off while the list is emptied and filled, and has to be turned on again
    // afterwards.
    list.Send(WM_SETREDRAW, FALSE);
    list.ResetContent();
    for (int index = 0; const FontDisplay& row : rows)
        list.AddString(row.name + L'\t' + row.type + L'\t' + row.details, index++);
    list.Send(WM_SETREDRAW, TRUE);

    // The wish is used up whether or not its font is found. Without one, the empty optional equals
    // no row and nothing is selected.
    const auto selected = std::ranges::find(rows, std::exchange(pendingSelection, std::nullopt), &FontDisplay::font);
    if (selected != rows.end()) {
        list.SetCurSel(static_cast<int>(selected - rows.begin()));
        list.EnsureVisible(list.GetCurSel());
    }
}

void ppFonts::SortBy(DWORD column) {
    // A click on the current column turns the direction round, and one on another column starts in
    // ascending order. Clicking name, name, type from an ascending name order gives descending,
    // ascending, ascending.
    sortReverse = std::exchange(sortColumn, column) == column && !sortReverse;
    listDirty = true;
}

std::vector<const FontDisplay*> ppFonts::SelectedRows() const {
    OTypedArray<int> indexes;
    list.GetSelItemsData(indexes);
    std::vector<const FontDisplay*> selected;
    // The pointers lead into rows and hold only until the next rebuild.
    for (const int index : indexes)
        selected.push_back(&rows[index]);
    return selected;
}

bool ppFonts::Notify(WORD id, UINT code, NMHDR* header) {
    // Filling the list sends notifications too. Answering those would ask for another refresh from
    // within the current one.
    if (id != IDC_FONTS_LIST || IsRefreshing())
        return kNoRefresh;
    switch (code) {
    case LVN_ITEMCHANGED:
        return reinterpret_cast<const NMLISTVIEW*>(header)->uChanged == LVIF_STATE ? kRefresh : kNoRefresh;
    case LVN_ITEMACTIVATE:
        return Command(IDM_FONTS_PROPERTIES, 0, 0);
    case LVN_COLUMNCLICK:
        // The list counts its columns from 0 and SortColumn from 1, so column 2 becomes
        // kByDetails.
        SortBy(kByName + reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        return kRefresh;
    case static_cast<UINT>(NM_RCLICK):
        // The context menu has one submenu for an empty selection, 0, and one for selected fonts,
        // 1.
        if (UMenu* menu = contextMenu.GetSubMenu(list.GetSelCount() > 0 ? 1 : 0)) {
            UpdateMenu(*menu);
            TrackContextMenu(*this, *menu);
        }
        return kNoRefresh;
    default:
        return kNoRefresh;
    }
}

void ppFonts::Apply() {
    const PrinterModel* model = GetModel();
    ui->SaveFonts();
    // Keeping the other writer's changes reads the lists anew, which the rows point into.
    if (!ui->GetSaveConflicts().empty()) {
        SettleSaveConflicts();
        RebuildRows();
        FillList();
    }
    if (model->SupportsOptionalFonts()) {
        // A font may name several groups, separated by commas: "A,B" and "C" give the model A, B
        // and C.
        OStringArray groups;
        for (const OptionalFontInfo* font : ui->GetOptionalFontManager().GetPredefinedOptionalFonts())
            groups.Append(OStringArray::FromSplit(font->FontGroup, L","));
        model->SetExpansionFontGroups(groups);
    }

    registry.SetDWORD(kViewType, viewType);
    SaveColumnWidths(list, registry, kColumnWidths);
    registry.SetDWORD(kSortColumn, sortColumn);
    registry.SetBool(kSortReverse, sortReverse);
    model->FlushDataCache();
    prtpage::Apply();
}

unsigned long ppFonts::GetCurrentCRC32() const {
    // Each manager continues from the checksum of the one before, so the order is part of the
    // result. Downloaded fonts are left out, as they do not wait for Apply.
    const unsigned long crc = ui->GetAliasFontManager().GetCRC32(ui->GetDataFontManager().GetCRC32(0));
    return ui->GetCustomCharSetManager().GetCRC32(ui->GetOptionalFontManager().GetCRC32(crc));
}
