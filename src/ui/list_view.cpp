#include "ui/list_view.h"

#include <numeric>

namespace {

constexpr int kCellCapacity = 256;
constexpr int kPixelsPerTitleCharacter = 10;
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

LVITEMW Cell(int row, int column, UINT mask, const wchar_t* text = nullptr) {
    LVITEMW item{};
    item.mask = mask;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text);
    return item;
}

}  // namespace

int UListView::FindString(const UStringResource& text) const {
    LVFINDINFOW search{};
    search.flags = LVFI_STRING;
    search.psz = Resolve(text);
    return IsBound() ? SendInt(LVM_FINDITEMW, -1, &search) : -1;
}

int UListView::InsertString(int row, const UStringResource& text) {
    const OString& whole = text.Load(GetDialog());
    OStringArray cells;
    if (whole.IsEmpty() || whole.View().front() == L'\t')
        cells.Add(whole);
    else
        cells.Split(whole, L"\t");
    const LVITEMW first = Cell(row, 0, LVIF_TEXT, cells[0]);
    const int inserted = InsertItem(&first);
    for (int column = 1; inserted >= 0 && column < cells.GetSize(); ++column)
        ReplaceString(inserted, cells[column], column);
    return inserted;
}

void UListView::ReplaceString(int row, const UStringResource& text, int column) {
    const LVITEMW cell = Cell(row, column, LVIF_TEXT, Resolve(text));
    Send(LVM_SETITEMTEXTW, row, &cell);
}

OString UListView::GetText(int row, int column) const {
    wchar_t text[kCellCapacity] = {};
    LVITEMW cell = Cell(row, column, LVIF_TEXT, text);
    cell.cchTextMax = kCellCapacity;
    Send(LVM_GETITEMTEXTW, row, &cell);
    return text;
}

void UListView::GetItemStrings(int row, OStringArray& cells) const {
    cells.RemoveAll();
    for (int column = 0, count = GetColumnCount(); column < count; ++column)
        cells.Add(GetText(row, column));
}

int UListView::GetCurSel() const {
    return GetSelCount() == 1 ? SendInt(LVM_GETNEXTITEM, -1, LVNI_SELECTED) : -1;
}

void UListView::SetCurSel(int row) {
    SelItemRange(false, 0, GetCount() - 1);
    if (row >= 0)
        SetSel(row, true);
}

void UListView::SelItemRange(bool select, int first, int last) {
    for (int row = first; row <= last; ++row)
        SetSel(row, select);
}

bool UListView::GetItemRect(int row, ORect& rect, int code) const {
    rect.left = code;
    return Send(LVM_GETITEMRECT, row, static_cast<RECT*>(&rect)) != 0;
}

void UListView::SetItemState(int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    Send(LVM_SETITEMSTATE, row, &item);
}

bool UListView::GetCheckState(int row) const {
    return GetItemState(row, LVIS_STATEIMAGEMASK) != kUnchecked;
}

void UListView::SetCheckState(int row, bool checked) {
    SetItemState(row, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

LVITEMW UListView::ReadItem(int row, UINT mask) const {
    LVITEMW item = Cell(row, 0, mask);
    item.stateMask = ~0u;
    GetItem(&item);
    return item;
}

void UListView::WriteData(int row, LPARAM data) {
    LVITEMW item = Cell(row, 0, LVIF_PARAM);
    item.lParam = data;
    SetItem(&item);
}

int UListView::GetImage(int row) const {
    return ReadItem(row, LVIF_IMAGE).iImage;
}

bool UListView::SetImage(int row, int image) {
    LVITEMW item = Cell(row, 0, LVIF_IMAGE);
    item.iImage = image;
    return SetItem(&item);
}

int UListView::HitTest(const POINT& point, UINT* flags) const {
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = SendInt(LVM_HITTEST, 0, &hit);
    if (flags)
        *flags = hit.flags;
    return row;
}

void UListView::SetTopIndex(int row) {
    ORect top;
    ORect wanted;
    if (GetItemRect(GetTopIndex(), top) && GetItemRect(row, wanted))
        Send(LVM_SCROLL, 0, wanted.top - top.top);
}

HIMAGELIST UListView::SetImageList(const UImageList* images, int which) {
    ModifyStyle(0, LVS_SHAREIMAGELISTS);  // Or the list view would destroy the images too.
    return reinterpret_cast<HIMAGELIST>(Send(LVM_SETIMAGELIST, which, images ? images->GetSafeHandle() : nullptr));
}

UImageList* UListView::CreateDragImage(int row, OPoint& origin) {
    const auto images = reinterpret_cast<HIMAGELIST>(Send(LVM_CREATEDRAGIMAGE, row, static_cast<POINT*>(&origin)));
    return images ? new UImageList(images) : nullptr;
}

int UListView::GetColumnCount() const {
    return Header_GetItemCount(GetHeader());
}

int UListView::AddColumn(const UStringResource& title, int width, int format, int index) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = format;
    column.pszText = const_cast<wchar_t*>(Resolve(title));
    column.cx = width >= 0 ? width : lstrlenW(column.pszText) * kPixelsPerTitleCharacter;
    return SendInt(LVM_INSERTCOLUMNW, index >= 0 ? index : GetColumnCount(), &column);
}

void UListView::DeleteAllColumns() {
    for (int column = GetColumnCount() - 1; column >= 0; --column)
        DeleteColumn(column);
}

void UListView::GetColumnWidths(OTypedArray<int>& widths) const {
    widths.RemoveAll();
    for (int column = 0, count = GetColumnCount(); column < count; ++column)
        widths.Add(SendInt(LVM_GETCOLUMNWIDTH, column));
}

void UListView::SetColumnWidths(const OTypedArray<int>& widths) {
    for (int column = 0; column < widths.GetSize(); ++column)
        Send(LVM_SETCOLUMNWIDTH, column, static_cast<short>(widths[column]));
}

void UListView::FitColumns(std::initializer_list<int> shares) {
    const int room = GetBounds().Width() - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE);
    const int total = std::accumulate(shares.begin(), shares.end(), 0);
    OTypedArray<int> widths;
    for (const int share : shares)
        widths.Add(total > 0 ? room * share / total : 0);
    SetColumnWidths(widths);
}

void UListView::SetColumnImage(int column, int sortArrow) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!Header_GetItem(GetHeader(), column, &item))
        return;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (sortArrow == kArrowUp)
        item.fmt |= HDF_SORTUP;
    else if (sortArrow == kArrowDown)
        item.fmt |= HDF_SORTDOWN;
    SendMessageW(GetHeader(), HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
}
