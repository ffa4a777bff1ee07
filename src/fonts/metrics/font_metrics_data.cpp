/*
 * Turns the PFM block of a printer font into metrics and answers questions about sizes and widths.
 * Parsing refuses a block whose heights or resolution would make a divisor zero or negative, so
 * the other methods can divide by them unchecked. A scalable font derives a size from its design
 * height, while a bitmap font picks one from a list built during parsing. Callers get a size first
 * and then scale design widths to it.
 */
#include "fonts/metrics/font_metrics_data.h"

#include "core/base/math_utility.h"
#include "core/base/win32.h"
#include "core/fonts/char_sets.h"

#include <algorithm>

using MathUtility::MulDivS;

namespace {

constexpr long kUnmagnified = 256;

long DesignCharacterHeight(const PfmHeader& header) {
    return MulDivS(header.dfPixHeight - header.dfInternalLeading, kHundredthsMmPerInch, header.dfVertRes);
}

}  // namespace

std::optional<FontMetricsData> FontMetricsData::Parse(ByteSpan block, long printerResolution, bool adjust) {
    ByteReader reader(block);
    FontMetricsData font;
    const PfmHeader& header = font.header = reader.Read<PfmHeader>();
    if (font.IsVariablePitch()) {
        // The int counter can pass a dfLastChar of 255, where a byte would wrap round and never
        // end the loop.
        for (int byte = header.dfFirstChar; byte <= header.dfLastChar; ++byte)
            font.widths.push_back(reader.U16());
        // The width table has one entry beyond dfLastChar, which must be passed to reach the
        // extension.
        if (header.dfFirstChar <= header.dfLastChar + 1)
            reader.Skip(sizeof(uint16_t));
    }
    const uint32_t driverInfo = reader.Read<PfmExtension>().dfDriverInfo;
    // Without driver information the value is 0, which leaves a bitmap font with its base size but
    // no list of magnifications.
    const uint16_t privateData =
        driverInfo && !font.IsScalable() ? reader.Seek(driverInfo).Read<PfmDriverInfo>().wPrivateData : 0;
    // The order matters: dfVertRes is tested before DesignCharacterHeight divides by it.
    if (!reader.Ok() || printerResolution <= 0 || header.dfVertRes <= 0 || header.dfPixHeight <= 0 ||
        DesignCharacterHeight(header) <= 0)
        return std::nullopt;

    font.codePage = LocaleUtility::CharSetToCodePage(header.dfCharSet);
    font.targetResolution = adjust ? printerResolution : header.dfVertRes;
    if (font.IsScalable())
        return font;
    font.BuildSizes(privateData, printerResolution);
    // Rounding can bring a tiny size down to 0, and ScaleWidth divides by both of these heights.
    if (font.baseSize.characterHeight <= 0 || font.baseSize.cellHeight <= 0)
        return std::nullopt;
    return font;
}

void FontMetricsData::BuildSizes(uint16_t privateData, long printerResolution) {
    // Take 30 design pixels at 300 dpi on a 600 dpi printer. Adjusted, they become 60 dots and
    // stay 254 hundredths of a millimetre high; unadjusted, they print as 30 dots and shrink to
    // 127.
    const auto toDots = [&](float pixels) { return targetResolution * pixels / header.dfVertRes; };
    const float cell = toDots(header.dfPixHeight);
    const float character =
        toDots(header.dfPixHeight - header.dfInternalLeading) * kHundredthsMmPerInch / printerResolution;
    const auto magnified = [&](float factor) {
        return Size{static_cast<long>(factor * character + 0.5f), static_cast<long>(factor * cell + 0.5f)};
    };

    baseSize = magnified(1);
    const float step = privateData & PfmDriverInfo::kHalfSteps ? 0.5f : 1.0f;
    // A largest magnification of 2 with half steps gives 1, 1.5 and 2, already in the ascending
    // order that GetClosestSize searches; 0 gives no sizes.
    for (float factor = 1; factor <= (privateData & PfmDriverInfo::kLargestMagnification); factor += step)
        sizes.push_back(magnified(factor));
}

FontMetricsData::Size FontMetricsData::GetClosestSize(long characterHeight) const {
    if (IsScalable())
        return {characterHeight, MulDivS(characterHeight, header.dfPixHeight, DesignCharacterHeight(header))};
    if (sizes.empty())
        return {characterHeight, 0};

    const auto upper = std::ranges::lower_bound(sizes, characterHeight, {}, &Size::characterHeight);
    if (upper == sizes.begin())
        return *upper;
    const Size& lower = upper[-1];
    // A height midway between two sizes goes to the larger: with 254 and 508, 381 gives 508 but
    // 380 gives 254.
    if (upper == sizes.end() || upper->characterHeight - characterHeight > characterHeight - lower.characterHeight)
        return lower;
    return *upper;
}

long FontMetricsData::GetWidth(uint8_t byte) const {
    // A byte below dfFirstChar wraps to a huge index and so fails the test, as does any byte of a
    // fixed-pitch font, which has no widths.
    if (const size_t index = byte - header.dfFirstChar; index < widths.size())
        return widths[index];
    return IsDBCSLeadByteEx(codePage, byte) ? header.dfMaxWidth : header.dfAvgWidth;
}

long FontMetricsData::ScaleWidth(long width, const Size& size, bool magnify) const {
    if (IsScalable())
        return size.cellHeight != 0 ? MulDivS(width, size.cellHeight, header.dfPixHeight) : width;

    width = MulDivS(width, targetResolution, header.dfVertRes);
    if (!magnify)
        return width;
    // The factor is in 256ths: a cell of 90 dots over a base of 60 gives 384, which turns a width
    // of 20 into 30. A size without a cell height comes from a font without magnifications, and
    // there the character heights are compared instead.
    const long magnification = size.cellHeight != 0
                                   ? MulDivS(size.cellHeight, kUnmagnified, baseSize.cellHeight)
                                   : MulDivS(size.characterHeight, kUnmagnified, baseSize.characterHeight);
    return MulDivS(width, magnification, kUnmagnified);
}
