#include "fonts/device_fonts.h"

#include "core/fonts/alias_font.h"
#include "core/fonts/font_download.h"
#include "core/printer/printer_device.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

std::set<BYTE> CharSetsOf(const FontEnumerations& fonts) {
    std::set<BYTE> charSets;
    for (const FontEnumeration* font : fonts)
        charSets.insert(font->logFont.lfCharSet);
    return charSets;
}

BYTE PitchAndFamilyOf(const FontEnumerations& fonts) {
    return fonts.IsEmpty() ? 0 : fonts[0]->logFont.lfPitchAndFamily;
}

unsigned long KindPenalty(const DeviceFontProperties& font) {
    if (!font.IsPrinterFont())
        return font.kind == DeviceFontProperties::kAlias ? 100'000 : 1'000'000;
    return (font.isBitmap ? 50 : 0) + (font.isStretched ? 10 : 0);
}

unsigned long LookPenalty(const FontEnumerations& candidate, const FontEnumerations& wanted) {
    unsigned long penalty = PitchAndFamilyOf(candidate) == PitchAndFamilyOf(wanted) ? 0 : 100;
    const std::set<BYTE> offered = CharSetsOf(candidate);
    for (const BYTE charSet : CharSetsOf(wanted)) {
        if (!offered.contains(charSet))
            penalty += charSet == ANSI_CHARSET ? 500 : 1000;
    }
    return penalty;
}

// A bitmap font is measured at its largest size, a scalable one at a size that makes rounding negligible.
long MeasuringHeight(const FontEnumerations& fonts) {
    constexpr long kScalableHeight = 512;
    if (fonts.IsEmpty() || !(fonts[0]->kind & FontEnumeration::kRaster))
        return kScalableHeight;
    long height = 0;
    for (const FontEnumeration* font : fonts)
        height = std::max(height, font->metrics.tmHeight - font->metrics.tmInternalLeading);
    return height;
}

}  // namespace

std::optional<DeviceFontProperties> DeviceFontProperties::Parse(ByteSpan answer) {
    constexpr size_t kKindOffset = 4, kScalesOffset = 12;
    ByteReader reader(answer);
    DeviceFontProperties font;
    font.kind = reader.Seek(kKindOffset).U16();
    font.isBitmap = reader.U8() & 1;
    const uint16_t horizontal = reader.Seek(kScalesOffset).U16();
    const uint16_t vertical = reader.U16();
    const uint32_t scale = reader.U32();
    font.isStretched = font.isBitmap ? horizontal != vertical : scale != UTDownloadedFontInfo::kFullScale;
    return reader.Ok() ? std::optional(font) : std::nullopt;
}

std::optional<DeviceFontProperties> DeviceFontProperties::Ask(FontEnumerator& printerFonts, const OString& typeface) {
    const FontEnumerations fonts = printerFonts.GetTypefaceFonts(typeface);
    if (fonts.IsEmpty())
        return std::nullopt;
    return Parse(AskEscape(printerFonts.GetDevice(), kEscapeFontProperties,
                           AsBytes(&fonts[0]->logFont, sizeof(LOGFONTW)), SizeQuery::kBare));
}

std::optional<DeviceEncodingInfo> DeviceEncodingInfo::Parse(ByteSpan answer) {
    ByteReader reader(answer);
    const size_t descriptionOffset = reader.Skip(sizeof(uint16_t)).U16();
    const size_t tableOffset = reader.U16();
    DeviceEncodingInfo info;
    if (descriptionOffset != 0)
        info.description = reader.Seek(descriptionOffset).CString();
    reader.Seek(tableOffset);
    while (tableOffset != 0 && info.table.GetSize() < kEncodingTableSize)
        info.table.Add(reader.U16());
    return reader.Ok() ? std::optional(info) : std::nullopt;
}

std::optional<DeviceEncodingInfo> DeviceEncodingInfo::Ask(const OString& printerName, const OString& key) {
    return Parse(AskEscape(PrinterDevice::Open(printerName).get(), kEscapeEncodingInfo,
                           ByteWriter().CString(key.Narrow()).Data()));
}

OString FindBestPrinterFont(FontEnumerator& printerFonts, const FontEnumerations& windowsFont) {
    OString best;
    unsigned long lowest = ULONG_MAX;
    for (const OString& name : printerFonts.GetTypefaceNames()) {
        const FontEnumerations fonts = printerFonts.GetTypefaceFonts(name);
        if (fonts.IsEmpty())
            continue;
        const auto properties = DeviceFontProperties::Ask(printerFonts, name);
        const unsigned long penalty = LookPenalty(fonts, windowsFont) + (properties ? KindPenalty(*properties) : 0);
        if (penalty < lowest) {
            lowest = penalty;
            best = name;
        }
    }
    return best;
}

void CalculateAliasFontScale(const OString& printerName, AliasFont& font) {
    FontEnumerator fonts(printerName);
    const long height = MeasuringHeight(fonts.GetTypefaceFonts(font.TargetName));
    std::wstring sample(L'~' - L' ' + 1, L' ');
    std::iota(sample.begin(), sample.end(), L' ');
    const auto widthIn = [&](const OString& face) {
        const LOGFONTW logFont = MakeLogFont(face, {font.Weight, font.Italic}, fonts.GetFirstCharSet(face), -height);
        return fonts.GetTextWidth(logFont, sample).value_or(0);
    };
    const long source = widthIn(font.SourceName), target = widthIn(font.TargetName);
    font.ScaleX = source > 0 && target > 0 ? static_cast<float>(source) / target : 1;
    font.ScaleY = 1;
}
