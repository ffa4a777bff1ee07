#pragma once

#include "ui/list_view.h"

#include <memory>

// A list view whose rows can be put in order by dragging. Of several dragged rows only the first moves.
class CONFIGBASE_API UDragDropListView : public UListView {
public:
    // The WM_NOTIFY code that tells the dialog of a drop.
    static constexpr UINT kRowDropped = 9001;

    bool OnParentNotify(const NMHDR* header, LRESULT* result) override;

protected:
    bool OnMouseMove(UINT flags, const OPoint& point) override;
    bool OnLButtonUp(UINT flags, const OPoint& point) override;
    bool OnTimer(UINT_PTR id) override;

private:
    enum class EScrollDirection { None, Up, Down };

    void OnBeginDrag();
    std::shared_ptr<UImageList> CreateDragImageEx();
    ORect RowBounds(int row) const;
    ORect RowArea() const;
    void AimAt(const OPoint& point, const ORect& area);
    void SetInsertMark(int row, bool below);
    void SetScrollTimer(EScrollDirection direction);
    void DropItem();

    std::shared_ptr<UImageList> dragImage;
    OTypedArray<int> draggedRows;
    int dropTarget = -1;
    RECT insertMark{};
    int columnsWidth = 0;
    EScrollDirection scrolling = EScrollDirection::None;
};
