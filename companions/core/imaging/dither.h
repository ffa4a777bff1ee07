#pragma once

#include "core/imaging/color_settings.h"
#include "core/imaging/image.h"
#include "core/printer/dither_settings.h"

// Turns a picture, in place, into the dots that a printer can make.
class CORE_API ImageProcessor_Dither {
public:
    static void GetAlgebraicSequence(int index, int& a, int& b, int& c);

    // Pixels are blue, green, red, and stay the caller's. Each row is followed by `rowPadding` bytes.
    void SetBitmap(uint8_t* pixels, int width, int height, int rowPadding);
    void SetBitmap(RgbImage& image) { SetBitmap(image.pixels.data(), image.width, image.height, 0); }
    void SetDither(const DitherSettings& value) { settings = value; }
    // Any ColorSettings::Mode but kMonochrome uses the palette.
    void SetColorMode(int mode) { monochrome = mode == ColorSettings::kMonochrome; }
    void SetPalette(const Palette& value) { palette = value; }

    // Only adjusts the tones, and turns them gray in monochrome.
    void Adjust() const;
    // Adjusts the tones and dithers. What the printer would dither itself is only adjusted.
    void DitherSmooth() const;

    struct Raster {
        uint8_t* Row(int y) const { return pixels + y * stride; }

        uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        size_t stride = 0;
    };

private:
    Raster raster;
    DitherSettings settings;
    Palette palette;
    bool monochrome = true;
};
