#include "ui/image_list.h"

#include <utility>

// The loader binds this library's imports under its own manifest, so these calls reach version 6 of the controls.

struct UImageList::Owner {
    HIMAGELIST images = nullptr;

    ~Owner() {
        if (images)
            ImageList_Destroy(images);
    }
};

int UImageList::Attach(HIMAGELIST images) {
    if (!images || GetSafeHandle())
        return 0;
    owner = std::make_shared<Owner>();
    owner->images = images;
    return 1;
}

HIMAGELIST UImageList::Detach() {
    return owner ? std::exchange(owner->images, nullptr) : nullptr;
}

bool UImageList::Create(int width, int height, UINT flags, int initial, int grow) {
    return GetSafeHandle() || Attach(ImageList_Create(width, height, flags, initial, grow));
}

bool UImageList::DeleteImageList() {
    const bool held = GetSafeHandle() != nullptr;
    owner.reset();
    return held;
}

HIMAGELIST UImageList::GetSafeHandle() const {
    return owner ? owner->images : nullptr;
}

int UImageList::GetImageCount() const {
    return ImageList_GetImageCount(*this);
}

bool UImageList::GetImageInfo(int image, IMAGEINFO* info) const {
    return ImageList_GetImageInfo(*this, image, info);
}

int UImageList::Add(HBITMAP image, HBITMAP mask) {
    return ImageList_Add(*this, image, mask);
}

int UImageList::Add(HBITMAP image, COLORREF maskColor) {
    return ImageList_AddMasked(*this, image, maskColor);
}

int UImageList::Replace(int image, HICON icon) {
    return ImageList_ReplaceIcon(*this, image, icon);
}

bool UImageList::Remove(int image) {
    return ImageList_Remove(*this, image);
}

HICON UImageList::ExtractIcon(int image) {
    return ImageList_GetIcon(*this, image, ILD_NORMAL);
}

COLORREF UImageList::GetBkColor() const {
    return ImageList_GetBkColor(*this);
}

COLORREF UImageList::SetBkColor(COLORREF color) {
    return ImageList_SetBkColor(*this, color);
}

bool UImageList::SetOverlayImage(int image, int overlay) {
    return ImageList_SetOverlayImage(*this, image, overlay);
}

bool UImageList::Draw(HDC dc, int image, int x, int y, UINT style) {
    return ImageList_Draw(*this, image, dc, x, y, style);
}

bool UImageList::DrawEx(HDC dc, int image, int x, int y, int dx, int dy, COLORREF background, COLORREF foreground,
                        UINT style) {
    return ImageList_DrawEx(*this, image, dc, x, y, dx, dy, background, foreground, style);
}

bool UImageList::DrawIndirect(HDC dc, int image, const OPoint& position, const OSize& size, const OPoint& origin,
                              UINT style, DWORD rasterOperation, COLORREF background, COLORREF foreground) {
    IMAGELISTDRAWPARAMS draw{};
    draw.cbSize = sizeof(draw);
    draw.himl = *this;
    draw.i = image;
    draw.hdcDst = dc;
    draw.x = position.x;
    draw.y = position.y;
    draw.cx = size.cx;
    draw.cy = size.cy;
    draw.xBitmap = origin.x;
    draw.yBitmap = origin.y;
    draw.rgbBk = background;
    draw.rgbFg = foreground;
    draw.fStyle = style;
    draw.dwRop = rasterOperation;
    return ImageList_DrawIndirect(&draw);
}

bool UImageList::BeginDrag(int image, const OPoint& hotspot) {
    return ImageList_BeginDrag(*this, image, hotspot.x, hotspot.y);
}

bool UImageList::SetDragCursorImage(int image, const OPoint& hotspot) {
    return ImageList_SetDragCursorImage(*this, image, hotspot.x, hotspot.y);
}

void UImageList::EndDrag() {
    ImageList_EndDrag();
}

bool UImageList::DragMove(const OPoint& point) {
    return ImageList_DragMove(point.x, point.y);
}

bool UImageList::DragShowNolock(bool show) {
    return ImageList_DragShowNolock(show);
}

bool UImageList::DragEnter(HWND window, const OPoint& point) {
    return ImageList_DragEnter(window, point.x, point.y);
}

bool UImageList::DragLeave(HWND window) {
    return ImageList_DragLeave(window);
}
