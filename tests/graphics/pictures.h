#pragma once

#include "core/imaging/image.h"
#include "support/dialog_driver.h"
#include "support/window_tools.h"
#include "ui/gdi.h"

// The bytes of a BMP file. `colors` is its color table or its masks; a negative height stores the top row first.
inline ByteVector MakeBitmapFile(int width, int height, WORD depth, const std::vector<DWORD>& colors,
                                 const ByteVector& rows) {
    const bool indexed = depth <= 8;
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + colors.size() * sizeof(DWORD);
    const DWORD compression = !indexed && !colors.empty() ? BI_BITFIELDS : BI_RGB;
    const DWORD tableSize = indexed ? colors.size() : 0;
    return ByteWriter()
        .Write(BITMAPFILEHEADER{0x4D42, static_cast<DWORD>(offset + rows.size()), 0, 0, offset})
        .Write(BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, depth, compression, 0, 0, 0, tableSize, 0})
        .Bytes(colors.data(), colors.size() * sizeof(DWORD))
        .Bytes(rows)
        .Take();
}

inline std::vector<COLORREF> ColorsOf(const RgbImage& image) {
    std::vector<COLORREF> colors;
    for (size_t i = 0; i < image.pixels.size(); i += RgbImage::kPixelSize)
        colors.push_back(RGB(image.pixels[i + 2], image.pixels[i + 1], image.pixels[i]));
    return colors;
}

// What a control paints, on a background that no test uses.
struct Painted {
    static constexpr COLORREF kBackground = RGB(1, 2, 3);

    explicit Painted(HWND control) : size(ClientRectOf(control).Size()) {
        FillSolid(WindowDC(control).get(), ClientRectOf(control), kBackground);
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowDC screen(control);
        const MemoryCanvas copy(screen.get(), size.cx, size.cy);
        BitBlt(copy, 0, 0, size.cx, size.cy, screen.get(), 0, 0, SRCCOPY);
        for (int i = 0; i < size.cx * size.cy; ++i)
            colors.push_back(GetPixel(copy, i % size.cx, i / size.cx));
    }

    COLORREF At(int percentAcross, int percentDown) const {
        return colors.at(size.cy * percentDown / 100 * size.cx + size.cx * percentAcross / 100);
    }
    // The share of the pixels that differ.
    double DistanceTo(const Painted& other) const {
        size_t different = 0;
        for (size_t i = 0; i < colors.size(); ++i)
            different += colors[i] != other.colors.at(i);
        return static_cast<double>(different) / colors.size();
    }

    OSize size;
    std::vector<COLORREF> colors;
};
