#pragma once

#include "core/base/byte_reader.h"
#include "core/base/geometry.h"
#include "core/base/handles.h"

// The small picture of how a label comes out: its outline, a sample image, and an arrow for the direction of feed.
class LabelSample {
public:
    struct Page {
        OSize paper;
        int quarterTurns;
        bool mirrored;
        bool negative;
    };

    // Takes the image from a monochrome bitmap file. With any other bytes, the picture has no image.
    void Load(ByteSpan bitmapFile);
    UniqueBitmap Draw(const Page& page, const OSize& size) const;

private:
    void DrawImage(HDC dc, const Page& page, const OSize& size, bool sideways) const;

    UniqueBitmap image;
    OSize imageSize;
};
