#pragma once

#include "core/base/containers.h"
#include "ui/control.h"
#include "ui/gdi.h"

#include <optional>
#include <vector>

// What the grid sends its dialog with WM_NOTIFY.
struct CharacterGridNotification {
    static constexpr unsigned short kNoCharacter = 0xFFFF;

    NMHDR header;
    unsigned short character;
    long state;
    UINT keyFlags;
    POINT point;
    // Both -1 when the point is on no cell.
    int row;
    int column;
};

// A table of characters, drawn on an owner-drawn item, whose cells can be selected with the mouse. A position is an
// index into the table; the first cell shows the position that is the start character.
class CONFIGBASE_API UCharacterGrid : public UControl {
public:
    enum SelectionMode { kSelectRange = 1, kSelectToggle = 2, kSelectNothing = 3 };
    enum NotificationMask {
        kNotifyLeftDown = 0x01,
        kNotifyLeftUp = 0x02,
        kNotifyRightAndDraw = 0x04,
        kNotifyMove = 0x10
    };
    enum NotificationCode : UINT { kLeftDown = 0x1402, kLeftUp, kRightDown, kRightUp, kMouseMove, kDraw };

    UCharacterGrid();

    // Also clears the selection.
    void SetCharacterTable(const OTypedArray<unsigned short>& table);
    void GetCharacterTable(OTypedArray<unsigned short>& table) const;
    int GetStartCharacter() const { return start; }
    void SetStartCharacter(int position) { start = position; }
    int GetEndCharacter() const { return end; }
    void SetEndCharacter(int position) { end = position; }
    void SetColumns(int count) { columns = count; }
    bool HeadersShown() const { return headers; }
    void ShowHeaders(bool show) { headers = show; }
    void ReadOnly(bool locked) { readOnly = locked; }
    void SetSelectionMode(int mode) { selectionMode = mode; }
    void SetNotification(unsigned long mask) { notifications = mask; }

    void SetFont(const LOGFONTW& font);
    void SetGridFont(const LOGFONTW& font) { gridFont.Create(font); }
    void SetHeaderFont(const LOGFONTW& font) { headerFont.Create(font); }
    void SetTextColor(UColor color) { textColor = color; }
    void SetSelectedTextColor(UColor color) { selectedTextColor = color; }
    void SetBackGroundColor(UColor color) { background = color; }
    void SetSelectedBackGroundColor(UColor color) { selectedBackground = color; }
    void SetHeaderTextColor(UColor color) { headerTextColor = color; }
    void SetHeaderBackGroundColor(UColor color) { headerBackground = color; }

    // Outside the table the getters give -1 and the setters do nothing. Changes show at the next paint.
    int GetPosition(int row, int column) const;
    int GetPosition(const OPoint& point) const;
    int GetElement(int row, int column) const;
    void SetElement(int row, int column, unsigned short character) { SetElement(GetPosition(row, column), character); }
    void SetElement(int position, unsigned short character);

    // Without a flag these toggle the cell.
    void Select(int position) { Select(position, !IsSelected(position)); }
    void Select(int row, int column) { Select(GetPosition(row, column)); }
    void Select(int position, bool select);
    void Select(int row, int column, bool select) { Select(GetPosition(row, column), select); }
    bool IsSelected(int position) const { return IsValid(position) && cells[position].selected; }
    int GetNumberOfCellsSelected() const;
    // Adds the listed positions to the selection.
    void SetState(const OTypedArray<long>& positions);
    // One entry, 0 or 1, for every position.
    void GetState(OTypedArray<long>& states) const;

    // Where a cell was last drawn, in client coordinates.
    ORect GetCellRect(int row, int column) const;
    // The height is in cx and the width in cy.
    OSize MinimumSizeRequired() const;

    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    bool OnMouseMove(UINT flags, const OPoint& point) override;
    bool OnLButtonDown(UINT flags, const OPoint& point) override;
    bool OnLButtonUp(UINT flags, const OPoint& point) override;
    bool OnRButtonDown(UINT flags, const OPoint& point) override;
    bool OnRButtonUp(UINT flags, const OPoint& point) override;

private:
    struct Cell {
        unsigned short character = 0;
        bool selected = false;
        bool dirty = true;
    };
    struct Place {
        int row;
        int column;
    };

    bool IsValid(int position) const { return position >= 0 && position < std::ssize(cells); }
    bool CanSelect() const { return !readOnly && selectionMode != kSelectNothing; }
    int RowsNeeded() const;
    std::optional<Place> HitTest(const POINT& point) const;
    void ExtendSelection();
    void SendNotification(NotificationMask enabledBy, NotificationCode code, UINT flags, const POINT& point);
    ORect GetHeaderCellRect(const ORect& area, int row, int column) const;
    void DrawHeaders(HDC dc, const ORect& area) const;
    void DrawGrid(HDC dc);
    void DrawCell(HDC dc, const Cell& cell, const ORect& rect) const;

    std::vector<Cell> cells;
    bool headers = true;
    bool readOnly = false;
    int selectionMode = kSelectRange;
    unsigned long notifications = 0;
    int start = 32;
    int end = 255;
    int columns = 16;
    int rows = 16;
    ORect gridRect;
    int current = 0;
    int anchor = 0;
    UFont gridFont;
    UFont headerFont;
    UColor background = RGB(255, 255, 255);
    UColor textColor = RGB(0, 0, 0);
    UColor selectedBackground = RGB(0, 0, 0);
    UColor selectedTextColor = RGB(255, 255, 255);
    UColor headerBackground = RGB(112, 112, 112);
    UColor headerTextColor = RGB(255, 255, 255);
};
