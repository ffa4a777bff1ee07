#include "frame/bitmap_control.h"

#include "core/base/exception.h"
#include "core/base/geometry.h"
#include "frame/module/module.h"
#include "ui/gdi.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"prtbitmap";
constexpr int kDeepestPalette = 8;

std::mutex registrationLock;
int registrations = 0;

// At most one of the three is set.
struct Picture {
    const BITMAPINFO* dib = nullptr;
    UniqueBitmap bitmap;
    std::optional<COLORREF> color;
    bool transparent = false;
};

std::span<const RGBQUAD> ColorTable(const BITMAPINFO& dib) {
    const BITMAPINFOHEADER& header = dib.bmiHeader;
    const size_t implied = header.biBitCount <= kDeepestPalette ? size_t{1} << header.biBitCount : 0;
    return {reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&dib) + header.biSize),
            header.biClrUsed != 0 ? header.biClrUsed : implied};
}

// The DIB's own palette, realized in a device context for the life of this object.
class RealizedPalette {
public:
    RealizedPalette(HDC dc, const BITMAPINFO* dib) : palette(dib ? Create(ColorTable(*dib)) : nullptr), saved(dc) {
        if (palette && SelectPalette(dc, palette.get(), TRUE))
            changed = RealizePalette(dc) > 0;
    }

    bool changed = false;

private:
    static HPALETTE Create(std::span<const RGBQUAD> colors) {
        constexpr WORD kVersion = 0x300;
        if (colors.empty())
            return nullptr;
        // The header of a LOGPALETTE is as large as one entry.
        std::vector<PALETTEENTRY> record(1);
        for (const RGBQUAD& color : colors)
            record.push_back({color.rgbRed, color.rgbGreen, color.rgbBlue, 0});
        auto* header = reinterpret_cast<LOGPALETTE*>(record.data());
        header->palVersion = kVersion;
        header->palNumEntries = static_cast<WORD>(colors.size());
        return CreatePalette(header);
    }

    UniqueGdi<HPALETTE> palette;
    SavedDC saved;
};

OSize SizeOf(const Picture& picture) {
    if (picture.dib)
        return {picture.dib->bmiHeader.biWidth, std::abs(picture.dib->bmiHeader.biHeight)};
    BITMAP info{};
    GetObjectW(picture.bitmap.get(), sizeof(info), &info);
    return {info.bmWidth, info.bmHeight};
}

void DrawOpaque(HDC dc, const Picture& picture, const POINT& at, const SIZE& size) {
    if (picture.dib) {
        const std::span<const RGBQUAD> colors = ColorTable(*picture.dib);
        SetDIBitsToDevice(dc, at.x, at.y, size.cx, size.cy, 0, 0, 0, size.cy, colors.data() + colors.size(),
                          picture.dib, DIB_RGB_COLORS);
        return;
    }
    const UniqueDC source(CreateCompatibleDC(dc));
    const ScopedSelect selected(source.get(), picture.bitmap.get());
    BitBlt(dc, at.x, at.y, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
}

void DrawImage(HDC dc, const Picture& picture, const ORect& client) {
    const OSize size = SizeOf(picture);
    const POINT at{(client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2};
    const RealizedPalette palette(dc, picture.dib);
    if (!picture.transparent) {
        DrawOpaque(dc, picture, at, size);
    } else if (const MemoryCanvas copy(dc, size.cx, size.cy); copy.IsValid()) {
        DrawOpaque(copy, picture, {}, size);
        TransparentBlt(dc, at.x, at.y, size.cx, size.cy, copy, 0, 0, size.cx, size.cy, GetPixel(copy, 0, 0));
    }
}

void Paint(HWND window, const Picture& picture) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const ScopeExit end([&] { EndPaint(window, &paint); });
    if (picture.transparent) {
        RECT behind = paint.rcPaint;
        MapWindowPoints(window, GetParent(window), reinterpret_cast<POINT*>(&behind), 2);
        RedrawWindow(GetParent(window), &behind, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
    }
    ORect client;
    GetClientRect(window, &client);
    if (picture.color)
        FillSolid(dc, paint.rcPaint, *picture.color);
    else if (picture.dib || picture.bitmap)
        DrawImage(dc, picture, client);
}

void SetPicture(HWND window, Picture& picture, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto bitmap = message == BitmapControl::kSetBitmap ? reinterpret_cast<HBITMAP>(lParam) : nullptr;
    if (bitmap != picture.bitmap.get())
        picture.bitmap.reset(bitmap);
    picture.dib = message == BitmapControl::kSetDib ? reinterpret_cast<const BITMAPINFO*>(lParam) : nullptr;
    picture.color.reset();
    if (message == BitmapControl::kSetColor)
        picture.color = static_cast<COLORREF>(lParam);
    picture.transparent = !picture.color && wParam != 0;
    InvalidateRect(window, nullptr, FALSE);
}

void ReportClick(HWND window, WORD code) {
    PostMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), 0);
}

LRESULT HandleMessage(HWND window, Picture& picture, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BitmapControl::kSetDib:
    case BitmapControl::kSetColor:
    case BitmapControl::kSetBitmap:
        SetPicture(window, picture, message, wParam, lParam);
        return 1;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT:
        Paint(window, picture);
        break;
    case WM_LBUTTONDOWN:
        ReportClick(window, BN_CLICKED);
        break;
    case WM_LBUTTONDBLCLK:
        ReportClick(window, BitmapControl::kDoubleClicked);
        break;
    case WM_RBUTTONDOWN:
        ReportClick(window, BitmapControl::kRightClicked);
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != window && RealizedPalette(WindowDC(window).get(), picture.dib).changed)
            InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_DESTROY:
        SetWindowLongPtrW(window, 0, 0);
        delete &picture;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ExceptionBoundary("prtbitmap", [&] {
        if (message == WM_CREATE)
            SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new Picture));
        auto* picture = reinterpret_cast<Picture*>(GetWindowLongPtrW(window, 0));
        return picture ? HandleMessage(window, *picture, message, wParam, lParam)
                       : DefWindowProcW(window, message, wParam, lParam);
    });
}

}  // namespace

void BitmapControl::Register() {
    const std::lock_guard lock(registrationLock);
    if (registrations++ > 0)
        return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.cbWndExtra = sizeof(Picture*);
    windowClass.hInstance = GetModuleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
}

void BitmapControl::Unregister() {
    const std::lock_guard lock(registrationLock);
    if (--registrations == 0)
        UnregisterClassW(kClassName, GetModuleInstance());
}
