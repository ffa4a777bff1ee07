#pragma once

#include "configbase_api.h"
#include "core/base/geometry.h"
#include "core/base/win32.h"

#include <memory>

// Copies share the list, and the last of them destroys it.
class CONFIGBASE_API UImageList {
public:
    UImageList() = default;
    explicit UImageList(HIMAGELIST images) { Attach(images); }

    // 0 when there is nothing to take, or a list is already held.
    int Attach(HIMAGELIST images);
    HIMAGELIST Detach();
    // Keeps a list that is already held.
    bool Create(int width, int height, UINT flags, int initial, int grow);
    bool DeleteImageList();
    HIMAGELIST GetSafeHandle() const;
    operator HIMAGELIST() const { return GetSafeHandle(); }

    int GetImageCount() const;
    bool GetImageInfo(int image, IMAGEINFO* info) const;
    int Add(HBITMAP image, HBITMAP mask);
    int Add(HBITMAP image, COLORREF maskColor);
    int Add(HICON icon) { return Replace(-1, icon); }
    int Replace(int image, HICON icon);
    bool Remove(int image);
    HICON ExtractIcon(int image);
    COLORREF GetBkColor() const;
    COLORREF SetBkColor(COLORREF color);
    bool SetOverlayImage(int image, int overlay);

    bool Draw(HDC dc, int image, int x, int y, UINT style);
    bool DrawEx(HDC dc, int image, int x, int y, int dx, int dy, COLORREF background, COLORREF foreground, UINT style);
    bool DrawIndirect(HDC dc, int image, const OPoint& position, const OSize& size, const OPoint& origin, UINT style,
                      DWORD rasterOperation, COLORREF background, COLORREF foreground);

    bool BeginDrag(int image, const OPoint& hotspot);
    bool SetDragCursorImage(int image, const OPoint& hotspot);
    static void EndDrag();
    static bool DragMove(const OPoint& point);
    static bool DragShowNolock(bool show);
    static bool DragEnter(HWND window, const OPoint& point);
    static bool DragLeave(HWND window);

private:
    struct Owner;
    std::shared_ptr<Owner> owner;
};
