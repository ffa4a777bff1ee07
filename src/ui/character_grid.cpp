#include "ui/character_grid.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr std::wstring_view kColumnLabels = L"0123456789ABCDEF";
constexpr std::wstring_view kRowLabels = L"23456789ABCDEF";
constexpr int kTextInset = 3;
constexpr int kCellPadding = 5;
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Span {
    int from;
    int to;
};

// One of `count` equal slices of an extent, stretched so that together they fill it.
Span Slice(int origin, int extent, int count, int index, int limit) {
    const int size = count > 0 ? extent / count : 0;
    if (size < 1)
        return {0, -1};
    const int to = MulDiv(size * (index + 1) + origin, extent, size * count);
    return {MulDiv(size * index + origin, extent, size * count), to > limit ? limit - 1 : to};
}

int DivideRoundingUp(int count, int divisor) {
    return divisor > 0 && count > 0 ? (count + divisor - 1) / divisor : 0;
}

void Draw3DRect(HDC dc, const RECT& rect, COLORREF light, COLORREF face, COLORREF dark) {
    FillSolid(dc, rect, light);
    FillSolid(dc, {rect.left + 1, rect.top + 1, rect.right, rect.bottom}, dark);
    FillSolid(dc, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, face);
}

void DrawLabel(HDC dc, const RECT& rect, std::wstring_view text, HFONT font, COLORREF color) {
    const SavedDC saved(dc);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOutW(dc, rect.left + (rect.right - rect.left) / 2, rect.top + kTextInset, text.data(),
             static_cast<int>(text.size()));
}

std::wstring HeaderLabel(int row, int column) {
    if (column > 0 && column <= std::ssize(kColumnLabels))
        return {kColumnLabels[column - 1]};
    if (row > 0 && row <= std::ssize(kRowLabels))
        return {kRowLabels[row - 1], L'0'};
    return {};
}

}  // namespace

UCharacterGrid::UCharacterGrid() {
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(WindowDC().get(), OBJ_FONT), sizeof(font), &font);
    SetFont(font);
}

void UCharacterGrid::SetFont(const LOGFONTW& font) {
    SetGridFont(font);
    SetHeaderFont(font);
}

void UCharacterGrid::SetCharacterTable(const OTypedArray<unsigned short>& table) {
    cells.clear();
    for (const unsigned short character : table)
        cells.push_back({character});
    Invalidate(false);
}

void UCharacterGrid::GetCharacterTable(OTypedArray<unsigned short>& table) const {
    table.RemoveAll();
    for (const Cell& cell : cells)
        table.Add(cell.character);
}

int UCharacterGrid::GetPosition(int row, int column) const {
    const int position = row * columns + start + column;
    return IsValid(position) ? position : -1;
}

int UCharacterGrid::GetPosition(const OPoint& point) const {
    const std::optional<Place> place = HitTest(point);
    return place ? GetPosition(place->row, place->column) : -1;
}

int UCharacterGrid::GetElement(int row, int column) const {
    const int position = GetPosition(row, column);
    return IsValid(position) ? cells[position].character : -1;
}

void UCharacterGrid::SetElement(int position, unsigned short character) {
    if (!IsValid(position))
        return;
    cells[position].character = character;
    cells[position].dirty = true;
}

void UCharacterGrid::Select(int position, bool select) {
    if (!IsValid(position) || cells[position].selected == select)
        return;
    cells[position].selected = select;
    cells[position].dirty = true;
}

int UCharacterGrid::GetNumberOfCellsSelected() const {
    return static_cast<int>(std::ranges::count_if(cells, &Cell::selected));
}

void UCharacterGrid::SetState(const OTypedArray<long>& positions) {
    for (const long position : positions)
        Select(position, true);
}

void UCharacterGrid::GetState(OTypedArray<long>& states) const {
    states.RemoveAll();
    for (const Cell& cell : cells)
        states.Add(cell.selected);
}

int UCharacterGrid::RowsNeeded() const {
    return DivideRoundingUp(end - start + 1, columns);
}

OSize UCharacterGrid::MinimumSizeRequired() const {
    const WindowDC window(GetHwnd());
    const HDC dc = window.get();
    const SavedDC saved(dc);
    SelectObject(dc, gridFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int down = RowsNeeded() + headers;
    const int across = DivideRoundingUp(end - start, down) + headers;
    return OSize(down * (metrics.tmHeight + metrics.tmExternalLeading + kCellPadding),
                 across * (metrics.tmMaxCharWidth + metrics.tmOverhang + kCellPadding));
}

ORect UCharacterGrid::GetCellRect(int row, int column) const {
    const Span x = Slice(gridRect.left, gridRect.Width(), columns, column, gridRect.right);
    const Span y = Slice(gridRect.top, gridRect.Height(), rows, row, gridRect.bottom);
    return ORect(x.from, y.from, x.to, y.to);
}

ORect UCharacterGrid::GetHeaderCellRect(const ORect& area, int row, int column) const {
    const Span x = Slice(0, area.Width(), columns + 1, column, area.right);
    const Span y = Slice(0, area.Height(), rows + 1, row, area.bottom);
    return ORect(x.from, y.from, x.to, y.to);
}

std::optional<UCharacterGrid::Place> UCharacterGrid::HitTest(const POINT& point) const {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const ORect cell = GetCellRect(row, column);
            if (point.x >= cell.left && point.x <= cell.right && point.y >= cell.top && point.y <= cell.bottom)
                return Place{row, column};
        }
    }
    return std::nullopt;
}

bool UCharacterGrid::OnDrawItem(const DRAWITEMSTRUCT& item) {
    SendNotification(kNotifyRightAndDraw, kDraw, 0, {-1, -1});
    if (item.itemAction != ODA_DRAWENTIRE)
        return false;
    rows = RowsNeeded();
    for (Cell& cell : cells)
        cell.dirty = true;
    gridRect = item.rcItem;
    if (headers && rows > 0) {
        DrawHeaders(item.hDC, gridRect);
        const ORect corner = GetHeaderCellRect(gridRect, 0, 0);
        gridRect.left += corner.Width();
        gridRect.top += corner.Height();
    }
    DrawGrid(item.hDC);
    return true;
}

void UCharacterGrid::DrawHeaders(HDC dc, const ORect& area) const {
    const COLORREF light = UColor::Blend(headerBackground, 1, GetSysColor(COLOR_BTNFACE), 1);
    const auto draw = [&](int row, int column) {
        const ORect rect = GetHeaderCellRect(area, row, column);
        Draw3DRect(dc, rect, light, headerBackground, kBlack);
        DrawLabel(dc, rect, HeaderLabel(row, column), headerFont, headerTextColor);
    };
    for (int column = 0; column <= columns; ++column)
        draw(0, column);
    for (int row = 1; row <= rows; ++row)
        draw(row, 0);
}

void UCharacterGrid::DrawGrid(HDC dc) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int position = GetPosition(row, column);
            if (IsValid(position) && std::exchange(cells[position].dirty, false))
                DrawCell(dc, cells[position], GetCellRect(row, column));
        }
    }
}

void UCharacterGrid::DrawCell(HDC dc, const Cell& cell, const ORect& rect) const {
    const COLORREF face = cell.selected ? selectedBackground : background;
    Draw3DRect(dc, rect, face, face, UColor::Blend(GetSysColor(COLOR_BTNFACE), 3, kBlack, 1));
    if (const wchar_t character = cell.character)
        DrawLabel(dc, rect, {&character, 1}, gridFont, cell.selected ? selectedTextColor : textColor);
}

void UCharacterGrid::ExtendSelection() {
    const auto [low, high] = std::minmax(anchor, current);
    const bool anchorSelected = IsSelected(anchor);
    for (int position = 0; position < std::ssize(cells); ++position) {
        const bool inside = position >= low && position <= high;
        if (selectionMode == kSelectRange)
            Select(position, inside);
        else if (inside)
            Select(position, anchorSelected);
    }
}

bool UCharacterGrid::OnLButtonDown(UINT flags, const OPoint& point) {
    SendNotification(kNotifyLeftDown, kLeftDown, flags, point);
    if (!CanSelect() || (current = GetPosition(point)) < 0)
        return true;
    SetCapture(GetHwnd());
    if (!(flags & (MK_CONTROL | MK_SHIFT)))
        anchor = current;
    const bool toggles = (flags & MK_CONTROL) || (!(flags & MK_SHIFT) && selectionMode != kSelectRange);
    if (toggles)
        Select(current);
    else
        ExtendSelection();
    DrawGrid(WindowDC(GetHwnd()).get());
    return true;
}

bool UCharacterGrid::OnMouseMove(UINT flags, const OPoint& point) {
    SendNotification(kNotifyMove, kMouseMove, flags, point);
    if (!CanSelect() || !(flags & MK_LBUTTON) || GetCapture() != GetHwnd())
        return true;
    const int previous = std::exchange(current, GetPosition(point));
    if (current < 0 || current == previous)
        return true;
    if (flags & MK_CONTROL)
        Select(current);
    else
        ExtendSelection();
    DrawGrid(WindowDC(GetHwnd()).get());
    return true;
}

bool UCharacterGrid::OnLButtonUp(UINT flags, const OPoint& point) {
    SendNotification(kNotifyLeftUp, kLeftUp, flags, point);
    if (CanSelect())
        ReleaseCapture();
    return true;
}

bool UCharacterGrid::OnRButtonDown(UINT flags, const OPoint& point) {
    SendNotification(kNotifyRightAndDraw, kRightDown, flags, point);
    return true;
}

bool UCharacterGrid::OnRButtonUp(UINT flags, const OPoint& point) {
    SendNotification(kNotifyRightAndDraw, kRightUp, flags, point);
    return true;
}

void UCharacterGrid::SendNotification(NotificationMask enabledBy, NotificationCode code, UINT flags,
                                      const POINT& point) {
    if (!(notifications & enabledBy))
        return;
    CharacterGridNotification notice{{GetHwnd(), static_cast<UINT_PTR>(GetID()), code}, 0, 0, flags, point, -1, -1};
    if (point.x >= 0 && point.y >= 0) {
        notice.character = CharacterGridNotification::kNoCharacter;
        if (const std::optional<Place> place = HitTest(point)) {
            notice.row = place->row;
            notice.column = place->column;
            notice.character = static_cast<unsigned short>(GetElement(place->row, place->column));
            notice.state = IsSelected(GetPosition(place->row, place->column));
        }
    }
    SendMessageW(GetDialogWindow(), WM_NOTIFY, GetID(), reinterpret_cast<LPARAM>(&notice));
}
