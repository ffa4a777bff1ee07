/*
 * Sends an installed Windows font to a printer, either as its complete font file or as one bitmap
 * per character. Both ways select the font into a memory device context kept between downloads,
 * copy its measurements into the DownloadedFont, and then send commands and data through the owner
 * inside a print job. The measurements have to come first, because each command carries a copy of
 * the font's information. The font is released again on every way out.
 */
#include "fonts/true_type_downloader.h"

#include "core/base/byte_reader.h"
#include "core/base/math_utility.h"
#include "core/fonts/true_type_parser.h"
#include "core/printer/prtstream.h"
#include "fonts/font_enumerator.h"
#include "frame/prtui.h"

#include <algorithm>

namespace {

using Info = UTDownloadedFontInfo;

constexpr unsigned long kChunkSize = 16384;
constexpr int kLargestGlyph = 0xF000;
constexpr int kTenthsOfPointPerInch = 720;

int BytesFor(int bits) {
    return (bits + 7) / 8;
}

FontStyle StyleOf(const DownloadedFont& font) {
    return {font.GetWeight(), font.IsItalic()};
}

// A monochrome bitmap that glyphs are drawn into, one after the other.
class GlyphCanvas {
public:
    // Scanlines of a device-dependent bitmap are padded to 16 bits, so a width of 17 needs 4
    // bytes. The initializers rely on the order of the members: `bitmap` must exist before it is
    // selected, and `pixels` needs the stride.
    GlyphCanvas(HDC context, int width, int height)
        : context(context),
          height(height),
          stride((width + 15) / 16 * 2),
          bitmap(CreateBitmap(width, height, 1, 1, nullptr)),
          selected(context, bitmap.get()),
          pixels(stride * height) {}

    bool IsUsable() const { return static_cast<bool>(bitmap); }

    // Fills in the header's sizes and gives it with its bits. The bytes last until the next glyph.
    ByteSpan RenderGlyph(wchar_t character, UTDownloadBitmapChar header) {
        // Clears the padding columns as well, since the width is the stride in bits. White sets
        // the bits to 1, and text in the context's default black then clears them.
        PatBlt(context, 0, 0, stride * 8, height, WHITENESS);
        TextOutW(context, 0, 0, &character, 1);
        GetBitmapBits(bitmap.get(), static_cast<LONG>(pixels.size()), pixels.data());

        // Turning a glyph by 90 degrees clockwise swaps its sides: each column becomes a row, read
        // from the bottom up. In a cell 40 high, the pixel at x 3, y 0 lands in row 3, column 39.
        const bool rotated = header.rotation != 0;
        const int rowLength = rotated ? height : header.advance;
        header.rows = rotated ? header.advance : height;
        header.bytesPerRow = BytesFor(rowLength);
        header.bitsSize = header.rows * header.bytesPerRow;
        // The packet starts out as zeros, meaning no ink, so the loop below only has to set the
        // inked bits. Its rows are padded to whole bytes, unlike the canvas rows, which are padded
        // to 16 bits.
        packet.assign(sizeof header + header.bitsSize, 0);
        std::memcpy(packet.data(), &header, sizeof header);
        for (int row = 0; row < header.rows; ++row) {
            uint8_t* bits = &packet[sizeof header + row * header.bytesPerRow];
            for (int i = 0; i < rowLength; ++i) {
                // The leftmost pixel is the highest bit: pixel 10 is bit 0x20 of byte 1.
                if (rotated ? HasInk(row, height - 1 - i) : HasInk(i, row))
                    bits[i / 8] |= 0x80 >> i % 8;
            }
        }
        return packet;
    }

private:
    // Ink is a 0 bit here, the reverse of the packet. The shift binds more tightly than the `&`.
    bool HasInk(int x, int y) const { return (pixels[y * stride + x / 8] & 0x80 >> x % 8) == 0; }

    HDC context;
    int height;
    int stride;
    // Declared before `selected`, so that it is destroyed after it and is no longer in the context
    // when it is deleted.
    UniqueBitmap bitmap;
    ScopedSelect selected;
    ByteVector pixels;
    ByteVector packet;
};

// Runs `send` inside a job, which is ended whatever happens.
template <class Send>
bool InJob(prtstream* stream, const OString& name, Send send) {
    // The cast makes an error code that is negative as a long count as a failure, like 0.
    if (!stream || static_cast<long>(stream->StartJob(name)) <= 0)
        return false;
    // Covers an exception from `send`. On the normal way it is dismissed, so that the job is ended
    // once and the result of EndJob can be checked.
    ScopeExit abandon([&] { stream->EndJob(); });
    const bool sent = send();
    abandon.Dismiss();
    // EndJob stands first, because the job must be ended even when sending failed.
    return stream->EndJob() && sent;
}

}  // namespace

unsigned long TrueTypeDownloader::Download(DownloadedFont& font) {
    switch (font.GetType()) {
    case kScalableFont:
        return DownloadTrueTypeOutline(font);
    case kBitmapFont:
        return DownloadTrueTypeFont(font);
    default:
        return kNotSent;
    }
}

unsigned long TrueTypeDownloader::DownloadTrueTypeOutline(DownloadedFont& font) {
    LOGFONTW logFont = MakeLogFont(font.GetFaceName(), StyleOf(font), DEFAULT_CHARSET);
    // The first value only serves for the lookup; the font is then created with a character set
    // that it has.
    logFont.lfCharSet = TrueTypeParser::GetFirstValidCharacterSet(logFont);
    if (!SelectFont(logFont))
        return kNotSent;
    const ScopeExit release([&] { ReleaseFont(); });
    MeasureFont(font);

    // Table 0 with no buffer asks for the size of the whole font file. GDI_ERROR comes back for a
    // font whose data can't be had, such as a raster font.
    const DWORD size = GetFontData(context.get(), 0, 0, nullptr, 0);
    if (size == 0 || size == GDI_ERROR)
        return kNotSent;
    // Has to be set before the job, as the commands carry it to the owner.
    font.GetInfo().memoryUsed = size;
    const bool sent = InJob(owner->GetPrinterStream(), font.GetFullName(), [&] {
        // The chain stops at the first step that fails, so no later command follows an incomplete
        // file.
        return SendCommand(font, Info::kBeginOutline) && SendFile(size) && SendCommand(font, Info::kEndOutline) &&
               SendCommand(font, Info::kClose);
    });
    return sent ? kSent : kNotSent;
}

unsigned long TrueTypeDownloader::DownloadTrueTypeFont(DownloadedFont& font) {
    // Checked first because SelectBitmapFont takes the resolution from this stream.
    if (!owner->GetPrinterStream())
        return kNotSent;
    const ScopeExit release([&] { ReleaseFont(); });
    SelectBitmapFont(font);
    if (font.GetEncodingTable().IsEmpty())
        return kNoCharacters;

    const std::vector<Glyph> glyphs = MeasureGlyphs(font.GetEncodingTable());
    const int widest = glyphs.empty() ? 0 : std::ranges::max(glyphs, {}, &Glyph::width).width;
    const int height = font.GetInfo().cellHeight;
    font.GetInfo().characterCount = static_cast<uint16_t>(glyphs.size());
    // The count and widest character are stored before CheckBitmapFont, which receives the font
    // with them filled in.
    font.SetSelectedCharsMaxWidth(widest);
    // The upright and the rotated bitmap are both tested, as padding makes them differ: 609 by 800
    // pixels take 77 * 800 = 61600 bytes upright, over the limit of 61440, but 100 * 609 = 60900
    // rotated. The 1LL keeps the products from overflowing an int.
    if (std::max(1LL * BytesFor(widest) * height, 1LL * BytesFor(height) * widest) > kLargestGlyph)
        return kGlyphTooLarge;
    if (const unsigned long refusal = owner->GetModel()->CheckBitmapFont(font))
        return refusal;
    if (!InJob(owner->GetPrinterStream(), font.GetFullName(), [&] { return SendBitmaps(font, glyphs, widest); }))
        return kNotSent;

    // After a successful download the font's table lists just the characters that were sent,
    // without those that had no width. A failure leaves the table as it was.
    EncodingTable sent;
    sent.SetSize(kEncodingTableSize);
    for (const Glyph& glyph : glyphs)
        sent[glyph.code] = glyph.character;
    font.SetEncodingTable(sent);
    return kSent;
}

bool TrueTypeDownloader::SelectFont(const LOGFONTW& logFont) {
    if (!context) {
        context.reset(CreateCompatibleDC(nullptr));
        // One logical unit is one pixel in this mode, so the measurements can be used directly as
        // bitmap sizes.
        SetMapMode(context.get(), MM_TEXT);
    }
    // Puts the context's own font back first, so that `previousFont` below is that one and not an
    // earlier download's.
    ReleaseFont();
    currentFont.reset(CreateFontIndirectW(&logFont));
    if (currentFont)
        previousFont = SelectObject(context.get(), currentFont.get());
    return static_cast<bool>(currentFont);
}

void TrueTypeDownloader::ReleaseFont() {
    // A font must not be deleted while it is selected. Clearing `previousFont` lets this run
    // again, or before any font was selected, without touching the context.
    if (previousFont)
        SelectObject(context.get(), std::exchange(previousFont, nullptr));
    currentFont.reset();
}

void TrueTypeDownloader::MeasureFont(DownloadedFont& font) const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(context.get(), &metrics);
    Info& info = font.GetInfo();
    info.cellHeight = metrics.tmHeight;
    // The height without internal leading, which is what a negative lfHeight asks for; cellHeight
    // includes it.
    info.characterHeight = metrics.tmHeight - metrics.tmInternalLeading;
    info.averageWidth = metrics.tmAveCharWidth;
    info.maximumWidth = metrics.tmMaxCharWidth;
    info.ascent = metrics.tmAscent;
    info.descent = metrics.tmDescent;
    info.internalLeading = metrics.tmInternalLeading;
    FindFullName(font);
}

void TrueTypeDownloader::FindFullName(DownloadedFont& font) {
    FontEnumerator screen;
    for (const FontEnumeration* found : screen.GetTypefaceFonts(font.GetFaceName())) {
        // The first font with exactly this weight and slant gives the name. Without a match the
        // full name stays unchanged.
        if (FontStyle::Of(found->logFont) == StyleOf(font))
            return font.SetFullName(found->fullName);
    }
}

void TrueTypeDownloader::SelectBitmapFont(DownloadedFont& font) {
    // The point size is in tenths: 120, or 12 points, at 600 dpi gives 120 * 600 / 720 = 100
    // pixels. It is passed on as a negative number, which makes GDI match the character height
    // instead of the cell height.
    const long height = MulDiv(font.GetPointSize(), owner->GetPrinterStream()->GetYResolution(), kTenthsOfPointPerInch);
    LOGFONTW logFont = MakeLogFont(font.GetFaceName(), StyleOf(font), font.GetCharSet(), -height);
    SelectFont(logFont);
    MeasureFont(font);
    if (font.GetScaleFactor() == Info::kFullScale)
        return;
    // Scaling changes the width alone and needs a second pass, because the natural average width
    // is known only after measuring. The measured cell height goes in as a positive number, which
    // asks for that same cell. An average of 40 at half of kFullScale gives a width of 20.
    logFont.lfHeight = font.GetInfo().cellHeight;
    logFont.lfWidth = MathUtility::MulDivS(font.GetInfo().averageWidth, font.GetScaleFactor(), Info::kFullScale);
    SelectFont(logFont);
    // Replaces the first measurements, so that the information describes the font that will be
    // drawn.
    MeasureFont(font);
}

std::vector<TrueTypeDownloader::Glyph> TrueTypeDownloader::MeasureGlyphs(const EncodingTable& table) const {
    std::vector<Glyph> glyphs;
    for (int code = 0; code < std::min(table.GetSize(), kEncodingTableSize); ++code) {
        const wchar_t character = table[code];
        SIZE extent{};
        // Empty positions, failed measurements and characters without width are left out. The rest
        // keep their table position as the code, in ascending order and below kEncodingTableSize.
        if (character != 0 && GetTextExtentPoint32W(context.get(), &character, 1, &extent) && extent.cx > 0)
            glyphs.push_back({code, character, extent.cx});
    }
    return glyphs;
}

bool TrueTypeDownloader::SendCommand(const DownloadedFont& font, Info::Command command, int rotation) const {
    // Works on a copy, so the command and rotation don't remain in the font's own information.
    Info info = font.GetInfo();
    info.command = command;
    info.rotation = rotation;
    return owner->DownloadFont(info);
}

bool TrueTypeDownloader::SendFile(unsigned long size) const {
    ByteVector chunk(kChunkSize);
    for (unsigned long offset = 0; offset < size; offset += kChunkSize) {
        // The last piece is shorter: 40000 bytes go out as 16384, 16384 and 7232.
        const unsigned long length = std::min(kChunkSize, size - offset);
        // Any other length, including GDI_ERROR, ends the download before the piece is sent.
        if (GetFontData(context.get(), 0, offset, chunk.data(), length) != length ||
            !owner->DownloadFontData(chunk.data(), length))
            return false;
    }
    return true;
}

bool TrueTypeDownloader::SendBitmaps(DownloadedFont& font, const std::vector<Glyph>& glyphs, int widest) const {
    Info& info = font.GetInfo();
    // As wide as the widest glyph, so each one fits with its full advance.
    GlyphCanvas canvas(context.get(), widest, info.cellHeight);
    if (glyphs.empty() || !canvas.IsUsable())
        return false;

    uint32_t total = 0;
    for (const uint16_t rotation : {0, 1}) {
        // The model decides which of the two directions it needs. Each one is sent as a complete
        // set with its own begin, end and close.
        if (!owner->GetModel()->DownloadFontRotation(rotation))
            continue;
        const auto send = [&](const Glyph& glyph) {
            const ByteSpan packet = canvas.RenderGlyph(glyph.character, {.code = static_cast<uint16_t>(glyph.code),
                                                                         .advance = static_cast<uint16_t>(glyph.width),
                                                                         .cellHeight = info.cellHeight,
                                                                         .ascent = info.ascent,
                                                                         .rotation = rotation});
            // Counts the bits without their headers, over all the rotations sent.
            total += packet.size() - sizeof(UTDownloadBitmapChar);
            // The packet begins with the header and the bits follow it directly. It has to be sent
            // at once, since the next glyph overwrites the buffer.
            return owner->DownloadBitmapData(*reinterpret_cast<const UTDownloadBitmapChar*>(packet.data()));
        };
        if (!SendCommand(font, Info::kBeginBitmaps, rotation) || !std::ranges::all_of(glyphs, send) ||
            !SendCommand(font, Info::kEndBitmaps, rotation) || !SendCommand(font, Info::kClose, rotation))
            return false;
    }
    info.memoryUsed = total;
    // Also false when the model wanted neither rotation, so that a job without any glyphs doesn't
    // count as sent.
    return total > 0;
}
