/*
 * Saves a window's client area as a PNG file in the folder that CORVANE_SCREENS names. Capture
 * repaints the window and copies its pixels from the top row down; EncodePng packs them with zlib
 * and wraps them in the three chunks that a plain picture needs.
 */
#include "core/base/crc32.h"
#include "core/base/ofile.h"
#include "support/layout_check.h"
#include "support/window_tools.h"
#include "ui/gdi.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// PNG stores numbers with the highest byte first: 258 becomes 0, 0, 1, 2.
void AppendBigEndian(std::string& bytes, unsigned long value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(value >> shift);
}

// The length counts the data without the four letters of the type, while the checksum covers both.
void AppendChunk(std::string& png, const std::string& typeAndData) {
    constexpr size_t kTypeLength = 4;
    AppendBigEndian(png, typeAndData.size() - kTypeLength);
    png += typeAndData;
    AppendBigEndian(png, CRC32(typeAndData.data(), typeAndData.size()));
}

std::string EncodePng(const std::vector<RGBQUAD>& pixels, const SIZE& size) {
    std::string rows;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Each row begins with a byte for its filter, so a picture of 3 by 2 pixels gives 2 * (1 +
        // 9) = 20 bytes.
        if (i % size.cx == 0)
            rows += '\0';  // no filter
        rows += {char(pixels[i].rgbRed), char(pixels[i].rgbGreen), char(pixels[i].rgbBlue)};
    }
    uLongf packedSize = compressBound(rows.size());
    std::string packed(packedSize, '\0');
    // compress2 replaces the worst-case size in packedSize with the real one, to which the data is
    // cut below.
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              rows.size(), Z_BEST_SPEED);

    std::string header = "IHDR";
    AppendBigEndian(header, size.cx);
    AppendBigEndian(header, size.cy);
    header += {8, 2, 0, 0, 0};  // 8 bits each of red, green and blue, not interlaced
    std::string png = "\x89PNG\r\n\x1A\n";
    AppendChunk(png, header);
    AppendChunk(png, "IDAT" + packed.substr(0, packedSize));
    AppendChunk(png, "IEND");
    return png;
}

// The client area only: without a window manager nobody draws the frame.
std::vector<RGBQUAD> Capture(HWND window, const SIZE& size) {
    // RDW_UPDATENOW has the windows painted before the call returns, so the copy doesn't catch
    // them half drawn.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const HDC source = GetDCEx(window, nullptr, DCX_CACHE);
    const ScopeExit release([&] { ReleaseDC(window, source); });
    MemoryCanvas copy(source, size.cx, size.cy);
    BitBlt(copy, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    // The negative height asks for the top row first, as PNG needs it. At 32 bits a pixel the rows
    // have no padding, so they fill the vector without gaps.
    BITMAPINFO topDown{{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
    std::vector<RGBQUAD> pixels(size.cx * size.cy);
    GetDIBits(source, copy.Finish(), 0, size.cy, pixels.data(), &topDown, DIB_RGB_COLORS);
    return pixels;
}

}  // namespace

void SavePicture(HWND window, const OString& name) {
    const OString folder = _wgetenv(L"CORVANE_SCREENS");
    const OSize size = ClientRectOf(window).Size();
    ASSERT_TRUE(!folder.IsEmpty() && size.cx > 0 && size.cy > 0) << "No picture of " << name.ToUTF8();
    const std::string png = EncodePng(Capture(window, size), size);
    EXPECT_TRUE(OFile::WriteAll(folder + "\\" + name + ".png", AsBytes(png.data(), png.size())));
}
