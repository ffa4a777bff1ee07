#include "ui/gdi.h"

UColor::UColor(DWORD encoded) : color(encoded) {
    constexpr DWORD kEncodingMask = 0xFF000000;
    if ((encoded & kEncodingMask) == kSystemColor)
        color = GetSysColor(LOWORD(encoded));
    else if (encoded == kHotFace)
        color = Blend(GetSysColor(COLOR_BTNFACE), 3, GetSysColor(COLOR_HIGHLIGHT), 1);
    else if (encoded == kPaleFace)
        color = Blend(GetSysColor(COLOR_BTNFACE), 1, GetSysColor(COLOR_BTNHIGHLIGHT), 4);
}

COLORREF UColor::Blend(COLORREF first, int firstParts, COLORREF second, int secondParts) {
    const auto mix = [&](int a, int b) { return (a * firstParts + b * secondParts) / (firstParts + secondParts); };
    return RGB(mix(GetRValue(first), GetRValue(second)), mix(GetGValue(first), GetGValue(second)),
               mix(GetBValue(first), GetBValue(second)));
}

MemoryCanvas::MemoryCanvas(HDC compatibleWith, int width, int height)
    : bitmap(CreateCompatibleBitmap(compatibleWith, width, height)), dc(CreateCompatibleDC(compatibleWith)) {
    if (IsValid())
        SelectObject(dc.get(), bitmap.get());
}

HBITMAP MemoryCanvas::Finish() {
    dc.reset();
    return bitmap.get();
}

void FillSolid(HDC dc, const RECT& rect, DWORD color) {
    FillRect(dc, &rect, UBrush(color));
}
