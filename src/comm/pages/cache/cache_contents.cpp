#include "comm/pages/cache/cache_contents.h"

#include "comm/pages/cache/cache_ids.h"
#include "core/printer/prtstream.h"
#include "frame/cache_parameters.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"

namespace {

constexpr const char* kColumnWidths = "UserSettings:Cache Contents/Column Widths";
constexpr WORD kPollTimer = 1;
constexpr WORD kPollInterval = 1000;
constexpr int kMenuButtons[] = {IDC_CACHE_OBJECT_MENU, IDC_CACHE_VIEW_MENU, IDC_CACHE_SORT_MENU};

constexpr struct {
    int title;
    int width;
    int alignment;
    int sortCommand;
} kColumns[] = {
    {IDS_CACHE_NUMBER, 80, LVCFMT_LEFT, IDM_CACHE_BY_NUMBER},   {IDS_SIZE, 60, LVCFMT_RIGHT, IDM_CACHE_BY_SIZE},
    {IDS_CACHE_AGE, 40, LVCFMT_RIGHT, IDM_CACHE_BY_AGE},        {IDS_CACHE_USES, 40, LVCFMT_RIGHT, IDM_CACHE_BY_USES},
    {IDS_CACHE_STORED_AS, 120, LVCFMT_LEFT, IDM_CACHE_BY_NAME},
};

// The printer needn't have ended it.
OString NameOf(const UTCacheItemInfo& item) {
    return std::string_view(item.name, strnlen(item.name, sizeof item.name));
}

int Sign(std::strong_ordering order) {
    return order < 0 ? -1 : order > 0;
}

// The header's length can't cover a block beyond 64 KB, so there all of it counts.
unsigned long ChangeCrc(ByteSpan block, const UTCacheHeader& header) {
    return CRC32(block.data(),
                 block.size() > UINT16_MAX ? block.size() : std::min<size_t>(header.length, block.size()));
}

}  // namespace

OString FormatKilobytes(uint64_t bytes, const OString& decimal, bool leadingZero) {
    constexpr uint64_t kKilo = 1024, kFirstWhole = 100;
    const uint64_t whole = (bytes + kKilo / 2) / kKilo;
    if (bytes == 0 || whole >= kFirstWhole)
        return OString::FromNumber(whole) + " K";
    OString tenths = OString::FromNumber((10 * bytes + kKilo / 2) / kKilo).PadLeft(leadingZero ? 2 : 1, L'0');
    return tenths.Insert(tenths.GetLength() - 1, decimal) + " K";
}

OString ppManageCache::Kilobytes(uint64_t bytes) const {
    return FormatKilobytes(bytes, GetLocale()->GetDecimal(), GetLocale()->GetLeadingZero());
}

void ppManageCache::Init() {
    prtpage::Init();
    LoadPopupMenu(menu, "*:CACHE/MENU");
    LoadPopupMenu(contextMenu, "*:CACHE/CONTEXT");
    for (int i = 0; i < std::ssize(menuButtons); ++i) {
        menuButtons[i].Bind(this, kMenuButtons[i]);
        menuButtons[i].BindMenu(menu.GetSubMenu(i));
    }
    AddAccelerator(FVIRTKEY, VK_DELETE, IDM_CACHE_DELETE);
    details.Bind(this, IDC_CACHE_DETAILS);
    list.Bind(this, IDC_CACHE_LIST);
    list.MakeFullSelect();

    OTypedArray<int> widths;
    for (const auto& column : kColumns) {
        list.AddColumn(column.title, column.width, column.alignment);
        widths.Add(column.width);
    }
    registry.GetBinary(kColumnWidths, widths.GetData(), widths.GetSize() * sizeof(int));
    list.SetColumnWidths(widths);
    showFormats = GetModel()->CanCacheFormats();
}

void ppManageCache::Apply() {
    OTypedArray<int> widths;
    list.GetColumnWidths(widths);
    {
        // The window's own layout: the last window to close keeps its own, and no save is asked about it.
        const ValueBaseline::Scope layout(nullptr);
        registry.SetBinary(kColumnWidths, widths.GetData(), widths.GetSize() * sizeof(int));
    }
    prtpage::Apply();
}

bool ppManageCache::SetActive() {
    ParseCacheInformation(true);
    SetTimer(kPollTimer, kPollInterval);
    return true;
}

bool ppManageCache::KillActive() {
    KillTimer(kPollTimer);
    return true;
}

void ppManageCache::Timer(WORD) {
    ParseCacheInformation(false);
    if (listStale)
        WM_Refresh(false);
}

void ppManageCache::ParseCacheInformation(bool force) {
    prtstream* stream = ui->GetPrinterStream();
    OBuffer<unsigned char> block;
    if (!stream || !stream->GetCacheInformation(block))
        return;
    const OAutoLock guard(lock);
    ByteReader reader(block.Bytes());
    const auto stated = reader.Read<UTCacheHeader>();
    const unsigned long crc = ChangeCrc(block.Bytes(), stated);
    if (!reader.Ok() || (std::exchange(informationCrc, crc) == crc && !force))
        return;
    header = stated;
    items.resize(std::min<size_t>(header.itemCount, reader.Remaining() / sizeof(UTCacheItemInfo)));
    for (UTCacheItemInfo& item : items)
        item = reader.Read<UTCacheItemInfo>();
    listStale = true;
}

int ppManageCache::CompareItems(const UTCacheItemInfo& left, const UTCacheItemInfo& right, SortKey key) const {
    int order = 0;
    if (key == kBySize)
        order = Sign(right.size <=> left.size);
    else if (key == kByAge)
        order = Sign(left.age <=> right.age);
    else if (key == kByUses)
        order = Sign(right.uses <=> left.uses);
    else if (key == kByName)
        order = _strnicmp(left.name, right.name, sizeof left.name);
    if (order == 0)
        order = Sign(std::pair(left.kind, left.number) <=> std::pair(right.kind, right.number));
    return reversed ? -order : order;
}

void ppManageCache::SortItems() {
    const OAutoLock guard(lock);
    std::ranges::stable_sort(
        items, [&](const auto& left, const auto& right) { return CompareItems(left, right, sortKey) < 0; });
}

void ppManageCache::SortBy(int key) {
    reversed = key == sortKey && !reversed;
    sortKey = static_cast<SortKey>(key);
    listStale = true;
}

void ppManageCache::Refresh(bool full) {
    if (std::exchange(listStale, false) || full) {
        SortItems();
        FillCacheList();
    }
    UpdateMenu(menu);
    UpdateDetails();
    DisableIfRestricted();
}

OString ppManageCache::KindName(const UTCacheItemInfo& item) const {
    if (item.kind == UTCacheItemInfo::kGraphic)
        return GetString(IDS_CACHE_GRAPHIC);
    return item.kind == UTCacheItemInfo::kFormat ? GetString(IDS_CACHE_FORMAT) : OString();
}

void ppManageCache::FillCacheList() {
    const OAutoLock guard(lock);
    list.Send(WM_SETREDRAW, FALSE);
    list.ResetContent();
    int selectedRow = -1;
    for (const UTCacheItemInfo& item : items) {
        if ((item.kind == UTCacheItemInfo::kGraphic && !showGraphics) ||
            (item.kind == UTCacheItemInfo::kFormat && !showFormats))
            continue;
        OString text = KindName(item);
        text << ' ' << item.number << (item.locked ? " *" : "") << '\t' << Kilobytes(item.size) << '\t' << item.age
             << '\t' << item.uses << '\t' << NameOf(item);
        const int row = list.AddString(text, item.id);
        if (item.id == selectedId)
            selectedRow = row;
    }
    list.Send(WM_SETREDRAW, TRUE);
    list.Invalidate();
    // Nothing may be done to an item that is no longer listed.
    if (selectedRow < 0) {
        selectedId.reset();
        return;
    }
    list.SetSel(selectedRow, true);
    list.EnsureVisible(selectedRow);
}

const UTCacheItemInfo* ppManageCache::SelectedItem() const {
    const auto found = std::ranges::find_if(items, [&](const UTCacheItemInfo& item) { return item.id == selectedId; });
    return found == items.end() ? nullptr : &*found;
}

void ppManageCache::UpdateMenu(UMenu& target) const {
    const OAutoLock guard(lock);
    const UTCacheItemInfo* item = SelectedItem();
    target.EnableItem(IDM_CACHE_PRINT, item && GetModel()->CanPrintSampleCache());
    target.EnableItem(IDM_CACHE_DELETE, item && !item->locked);
    target.EnableItem(IDM_CACHE_LOCK, item && GetModel()->CanLockCache());
    target.CheckItem(IDM_CACHE_LOCK, item && item->locked);
    target.EnableItem(IDM_CACHE_SHOW_FORMATS, GetModel()->CanCacheFormats());
    target.CheckItem(IDM_CACHE_SHOW_FORMATS, showFormats);
    target.CheckItem(IDM_CACHE_SHOW_GRAPHICS, showGraphics);
    for (int key = 0; key < std::ssize(kColumns); ++key)
        target.CheckItem(kColumns[key].sortCommand, key == sortKey);
}

void ppManageCache::UpdateDetails() {
    details.Clear();
    if (const UTCacheItemInfo* item = SelectedItem()) {
        DescribeItem(*item);
    } else {
        details.Add(IDS_CACHE_USED, Kilobytes(header.usedBytes));
        details.Add(IDS_CACHE_FREE, Kilobytes(header.freeBytes));
        details.Add(IDS_CACHE_ITEM_COUNT, OString::FromNumber(items.size()));
    }
    details.Display();
}

void ppManageCache::DescribeItem(const UTCacheItemInfo& item) {
    if (const OString kind = KindName(item); !kind.IsEmpty())
        details.Add(IDS_TYPE, kind);
    details.Add(IDS_CACHE_NUMBER, OString::FromNumber(item.number));
    CacheParameters parameters;
    ui->GetCacheParameters(parameters);
    const int location = parameters.cacheLocationIds.Find(ui->GetRealCacheLocationID(item.location));
    if (parameters.cacheLocationNames.IsValidIndex(location))
        details.Add(IDS_CACHE_STORED_AS, parameters.cacheLocationNames[location]);
    details.Add(IDS_SIZE, Kilobytes(item.size));
    details.Add(IDS_CACHE_LOCKED, GetString(item.locked ? IDS_FLAG_SET : IDS_FLAG_CLEAR));
    details.Add(IDS_CACHE_AGE, OString::FromNumber(static_cast<int16_t>(item.age)));
    details.Add(IDS_CACHE_USES, OString::FromNumber(item.uses));
    details.Add(IDS_CACHE_IDENTIFIER, FormatHex(&item.id, -int{sizeof item.id}));
}

// One of the two kinds always shows, and formats only where the model has them.
void ppManageCache::ToggleKind(bool& kind, bool& otherKind) {
    kind = !kind;
    otherKind |= !kind;
    if (!GetModel()->CanCacheFormats()) {
        showFormats = false;
        showGraphics = true;
    }
    listStale = true;
}

void ppManageCache::ActOnSelection(WORD command) {
    const OAutoLock guard(lock);
    const UTCacheItemInfo* item = SelectedItem();
    if (!item || IsRestricted() || (command == IDM_CACHE_DELETE && item->locked))
        return;
    UTCacheItemAction action{item->id, item->locked ? UTCacheItemAction::kUnlock : UTCacheItemAction::kLock};
    if (command == IDM_CACHE_LOCK) {
        ui->GetPrinterStream()->CacheItemAction(&action);
    } else {
        const bool print = command == IDM_CACHE_PRINT;
        action.action = print ? UTCacheItemAction::kPrint : UTCacheItemAction::kDelete;
        ui->SendJob(print ? "Print Object" : "Delete Object",
                    [&](prtstream& stream) { stream.CacheItemAction(&action); });
    }
    ParseCacheInformation(false);
}

bool ppManageCache::Command(WORD id, WORD, long) {
    const auto* column =
        std::ranges::find_if(kColumns, [&](const auto& candidate) { return candidate.sortCommand == id; });
    if (column != std::end(kColumns)) {
        SortBy(static_cast<int>(column - kColumns));
    } else if (id == IDM_CACHE_SHOW_FORMATS) {
        ToggleKind(showFormats, showGraphics);
    } else if (id == IDM_CACHE_SHOW_GRAPHICS) {
        ToggleKind(showGraphics, showFormats);
    } else if (id == IDM_CACHE_LOCK || id == IDM_CACHE_PRINT || id == IDM_CACHE_DELETE) {
        ActOnSelection(id);
    } else if (id == IDM_CACHE_CLEAR) {
        PrinterAction(kActionClearPrinterCache);
        ParseCacheInformation(false);
    } else {
        return kNoRefresh;
    }
    return kRefresh;
}

bool ppManageCache::Notify(WORD id, UINT code, NMHDR* notification) {
    if (id != IDC_CACHE_LIST || IsRefreshing())
        return kNoRefresh;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(notification);
    if (code == LVN_ITEMCHANGED && (change->uChanged & LVIF_STATE)) {
        selectedId = list.GetCurSel() >= 0 ? std::optional<uint32_t>(list.GetCurSelData()) : std::nullopt;
        return kRefresh;
    }
    if (code == LVN_COLUMNCLICK) {
        SortBy(change->iSubItem);
        return kRefresh;
    }
    if (code == NM_RCLICK)
        ShowContextMenu();
    return kNoRefresh;
}

void ppManageCache::ShowContextMenu() {
    const OPoint at(static_cast<LPARAM>(GetMessagePos()));
    if (UMenu* popup = contextMenu.GetSubMenu(SelectedItem() ? 1 : 0)) {
        UpdateMenu(*popup);
        popup->TrackPopup(TPM_RIGHTBUTTON, at.x, at.y, GetDialog());
    }
}
