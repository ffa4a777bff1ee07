#include "ui/drag_drop_list_view.h"

#include "ui/gdi.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollMilliseconds = 400;
constexpr COLORREF kMaskColor = RGB(0, 255, 0);
constexpr COLORREF kMarkColor = RGB(224, 0, 0);
constexpr UINT kStatesThatMove = LVIS_STATEIMAGEMASK | LVIS_DROPHILITED | LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

bool UDragDropListView::OnParentNotify(const NMHDR* header, LRESULT*) {
    if (header->code != LVN_BEGINDRAG)
        return false;
    OnBeginDrag();
    return true;
}

void UDragDropListView::OnBeginDrag() {
    GetSelItems(draggedRows);
    // Until the mouse moves on, the row is aimed at its own place, not at that of the last drag.
    dropTarget = draggedRows.IsEmpty() ? -1 : draggedRows[0];
    OTypedArray<int> widths;
    GetColumnWidths(widths);
    columnsWidth = std::accumulate(widths.begin(), widths.end(), 0);

    OPoint onScreen;
    GetCursorPos(&onScreen);
    OPoint cursor = onScreen;
    ScreenToClient(GetHwnd(), &cursor);
    const int single = GetCurSel();
    const ORect row = RowBounds(single);
    dragImage = CreateDragImageEx();
    SetSel(single, false);
    if (!dragImage)
        return;
    dragImage->BeginDrag(0, OPoint(cursor.x - row.left, cursor.y - row.top));
    UImageList::DragEnter(GetDesktopWindow(), onScreen);
    SetCapture(GetHwnd());
}

std::shared_ptr<UImageList> UDragDropListView::CreateDragImageEx() {
    ORect bounds;
    for (const int row : draggedRows) {
        const ORect rowBounds = RowBounds(row);
        bounds.UnionRect(bounds, rowBounds);
    }
    MemoryCanvas canvas(WindowDC(GetHwnd()).get(), bounds.Width(), bounds.Height());
    if (!canvas.IsValid())
        return nullptr;
    FillSolid(canvas, {0, 0, bounds.Width(), bounds.Height()}, kMaskColor);
    for (const int row : draggedRows) {
        OPoint origin;
        const std::unique_ptr<UImageList> image(CreateDragImage(row, origin));
        IMAGEINFO info{};
        if (!image || !image->GetImageInfo(0, &info))
            continue;
        const ORect rect = RowBounds(row);
        image->DrawIndirect(canvas, 0, OPoint(rect.left - bounds.left, rect.top - bounds.top),
                            OSize(info.rcImage.right - info.rcImage.left, rect.Height()), OPoint(), ILD_MASK, SRCCOPY,
                            CLR_DEFAULT, CLR_DEFAULT);
    }
    auto images = std::make_shared<UImageList>();
    if (!images->Create(bounds.Width(), bounds.Height(), ILC_MASK | ILC_COLOR32, 0, 1))
        return nullptr;
    images->Add(canvas.Finish(), kMaskColor);
    return images;
}

ORect UDragDropListView::RowBounds(int row) const {
    ORect bounds;
    return GetItemRect(row, bounds) ? bounds : ORect();
}

ORect UDragDropListView::RowArea() const {
    ORect area;
    GetClientRect(GetHwnd(), &area);
    area.top += ORect(WindowUtility::GetBoundsIn(GetHeader(), GetHwnd())).Height();
    return area;
}

bool UDragDropListView::OnMouseMove(UINT, const OPoint& point) {
    if (!dragImage) {
        SetScrollTimer(EScrollDirection::None);
        return false;
    }
    OPoint onScreen = point;
    ClientToScreen(GetHwnd(), &onScreen);
    UImageList::DragMove(onScreen);
    UImageList::DragShowNolock(false);
    const ORect area = RowArea();
    AimAt(point, area);
    if (point.y < area.top)
        SetScrollTimer(EScrollDirection::Up);
    else
        SetScrollTimer(point.y > area.bottom ? EScrollDirection::Down : EScrollDirection::None);
    UImageList::DragShowNolock(true);
    return true;
}

void UDragDropListView::AimAt(const OPoint& point, const ORect& area) {
    const LONG right = std::min(area.left + columnsWidth, area.right) - 1;
    const POINT probe{std::min(std::max(point.x, area.left), right),
                      std::min(std::max(point.y, area.top), area.bottom)};
    const int count = GetCount();
    dropTarget = count;
    if (const int row = HitTest(probe); row >= 0) {
        const ORect bounds = RowBounds(row);
        dropTarget = probe.y > bounds.top + bounds.Height() / 2 ? row + 1 : row;
    }
    SetInsertMark(std::min(dropTarget, count - 1), dropTarget == count);
}

void UDragDropListView::SetInsertMark(int row, bool below) {
    const WindowDC dc(GetHwnd());
    FillSolid(dc.get(), insertMark, GetSysColor(COLOR_WINDOW));
    if (row >= 0) {
        const ORect bounds = RowBounds(row);
        const LONG y = below ? bounds.bottom : bounds.top;
        insertMark = {0, y - 1, std::min(RowArea().right, bounds.right), y + 1};
        FillSolid(dc.get(), insertMark, kMarkColor);
    }
    UpdateWindow(GetHwnd());
}

void UDragDropListView::SetScrollTimer(EScrollDirection direction) {
    const bool running = scrolling != EScrollDirection::None;
    const bool wanted = direction != EScrollDirection::None;
    if (wanted && !running)
        SetTimer(GetHwnd(), kScrollTimer, kScrollMilliseconds, nullptr);
    else if (running && !wanted)
        KillTimer(GetHwnd(), kScrollTimer);
    scrolling = direction;
}

bool UDragDropListView::OnTimer(UINT_PTR id) {
    if (id != kScrollTimer || !dragImage || scrolling == EScrollDirection::None)
        return false;
    const bool down = scrolling == EScrollDirection::Down;
    dropTarget = down ? std::min(dropTarget + 1, GetCount()) : std::max(dropTarget - 1, 0);
    UImageList::DragShowNolock(false);
    Send(WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP);
    SetInsertMark(std::min(dropTarget, GetCount() - 1), down);
    UImageList::DragShowNolock(true);
    return true;
}

bool UDragDropListView::OnLButtonUp(UINT, const OPoint&) {
    if (!dragImage)
        return false;
    SetScrollTimer(EScrollDirection::None);
    ReleaseCapture();
    UImageList::DragLeave(GetDesktopWindow());
    UImageList::EndDrag();
    SetInsertMark(-1, false);
    dragImage.reset();
    DropItem();
    return true;
}

void UDragDropListView::DropItem() {
    const int count = GetCount();
    if (dropTarget < 0 || dropTarget >= count)
        dropTarget = count;
    const int source = draggedRows.IsEmpty() ? -1 : draggedRows[0];
    if (source < 0 || source >= count)
        return;

    OStringArray cells;
    GetItemStrings(source, cells);
    const OString text = GetText(source, 0);
    LVITEMW item = ReadItem(source, LVIF_IMAGE | LVIF_PARAM | LVIF_STATE);
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = dropTarget;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    const int row = InsertItem(&item);
    if (row < 0)
        return;
    for (int column = 1; column < cells.GetSize(); ++column)
        ReplaceString(row, cells[column], column);
    // Set afterwards, because a list with check boxes inserts every row unchecked.
    SetItemState(row, item.state | LVIS_SELECTED, kStatesThatMove);
    DeleteString(source > row ? source + 1 : source);

    NMHDR dropped{GetHwnd(), static_cast<UINT_PTR>(GetID()), kRowDropped};
    SendMessageW(GetDialogWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&dropped));
}
