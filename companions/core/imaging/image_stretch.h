#pragma once

#include "core/imaging/image.h"

// Scales a bitmap of any depth. Each new pixel is the mean of those that it covers, so thin lines survive shrinking.
class CORE_API ImageStretch {
public:
    // The whole bitmap at the given size, the right way up.
    static RgbImage Upright(const BitmapFile& bitmap, const OSize& size);

    void SetSourceBitmap(const BitmapFile& bitmap) { source = bitmap; }
    // In stored rows. What lies outside the bitmap is cut off.
    void SetSourceRectangle(const ORect& rectangle) { area = rectangle; }
    void SetDestinationSize(const OSize& value) { size = value; }
    // Has the last stored row come out first.
    void Flip() { flipped = !flipped; }

    // Empty when the source or the destination is.
    RgbImage Stretch() const;

private:
    BitmapFile source;
    ORect area;
    OSize size;
    bool flipped = false;
};
