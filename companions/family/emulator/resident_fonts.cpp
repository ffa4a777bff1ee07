/*
 * Answers font enumeration and text measuring from the printer model's own list of resident fonts.
 * The list is built again from the model's facts and its font settings on each request, so a
 * changed setting takes effect without anything to invalidate. Enumeration reports the matching
 * resident fonts first and then lets Windows report its own. Measuring looks the face up in the
 * same list, and hands a face that isn't there to the base class.
 */
#include "family/emulator/resident_fonts.h"

#include "family/emulator/emulated_device.h"
#include "fonts/font_style.h"

#include <algorithm>

namespace {

// As the font settings have the driver offer them.
std::vector<ResidentFont> OfferedFonts(const PrinterModel& model) {
    constexpr int kCondensedPercent = 75;
    const PrinterRegistry& settings = model.GetRegistry();
    std::vector<ResidentFont> fonts;
    for (const OString& name : model.List("ResidentFonts")) {
        const std::string fact = "Metrics/" + name.Narrow() + '.';
        ResidentFont font{name, model.Flag(fact + "Scalable"), model.Number(fact + "CellHeight"),
                          model.Number(fact + "InternalLeading"), model.Number(fact + "AverageWidth")};
        if (!settings.GetBool(font.scalable ? L"Settings:Fonts/Scalable:: Enabled" : L"Settings:Fonts/Bitmap:: Enabled",
                              true))
            continue;
        fonts.push_back(font);
        // Reuses the local copy after the normal width has been stored, so a scalable font can
        // yield two entries that differ in name and widthPercent. An average width of 20 then
        // counts as 20 in the first and 15 in the second.
        if (font.scalable && settings.GetBool(L"Settings:Fonts/Scalable:: Enumerate Condensed & Expanded", true)) {
            font.name << L" Condensed";
            font.widthPercent = kCondensedPercent;
            fonts.push_back(font);
        }
    }
    return fonts;
}

OString FaceOf(const LOGFONTW& font) {
    // A face name may fill all LF_FACESIZE characters without a closing NUL, so the length is
    // bounded.
    return OString(font.lfFaceName, static_cast<int>(wcsnlen(font.lfFaceName, LF_FACESIZE)));
}

int Report(const ResidentFont& font, FONTENUMPROCW callback, LPARAM parameter) {
    ENUMLOGFONTEXW names{};
    names.elfLogFont = MakeLogFont(font.name, {}, ANSI_CHARSET, font.cellHeight);
    names.elfLogFont.lfPitchAndFamily = font.scalable ? VARIABLE_PITCH | FF_SWISS : FIXED_PITCH | FF_MODERN;
    // The structure starts zeroed and the copy stops one character short, which leaves the closing
    // NUL that copy() doesn't write.
    font.name.View().copy(names.elfFullName, LF_FULLFACESIZE - 1);
    NEWTEXTMETRICEXW metrics{};
    metrics.ntmTm.tmHeight = font.cellHeight;
    metrics.ntmTm.tmInternalLeading = font.internalLeading;
    metrics.ntmTm.tmAveCharWidth = MulDiv(font.averageWidth, font.widthPercent, 100);
    metrics.ntmTm.tmWeight = FW_NORMAL;
    // The callback gets pointers to the leading parts of the larger structures, as
    // EnumFontFamiliesExW would pass them. Its result goes back to the caller, because zero means
    // stop.
    return callback(&names.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&metrics),
                    DEVICE_FONTTYPE | (font.scalable ? 0 : RASTER_FONTTYPE), parameter);
}

}  // namespace

std::optional<ResidentFont> FindResidentFont(const PrinterModel& model, const LOGFONTW& logFont) {
    for (const ResidentFont& font : OfferedFonts(model)) {
        if (font.name.EqualsNoCase(FaceOf(logFont)))
            return font;
    }
    return std::nullopt;
}

// The spooler's driver only stands in for ours, so its own fonts aren't this printer's.
int EmulatedDevice::EnumerateFonts(const LOGFONTW& pattern, FONTENUMPROCW callback, LPARAM parameter) {
    const OString face = FaceOf(pattern);
    for (const ResidentFont& font : OfferedFonts(*model)) {
        const bool wanted = (face.IsEmpty() || font.name.EqualsNoCase(face)) &&
                            (pattern.lfCharSet == DEFAULT_CHARSET || pattern.lfCharSet == ANSI_CHARSET);
        if (wanted && Report(font, callback, parameter) == 0)
            return 0;
    }
    // EnumFontFamiliesExW takes a pointer to a non-const LOGFONTW, so it gets a copy. This is
    // reached unless a callback returned zero.
    LOGFONTW windowsFonts = pattern;
    return EnumFontFamiliesExW(WindowDC().get(), &windowsFonts, callback, parameter, 0);
}

bool EmulatedDevice::GetTextExtent(const LOGFONTW& logFont, std::wstring_view text, SIZE& extent) {
    const auto font = FindResidentFont(*model, logFont);
    if (!font)
        return PrinterDevice::GetTextExtent(logFont, text, extent);
    // A negative lfHeight asks for a character height, which leaves out the internal leading; a
    // positive one asks for the whole cell. With a cell of 30, a leading of 6 and lfHeight -48,
    // the scale is 48/24, so four characters of average width 15 measure 120 by 60. Zero keeps the
    // design size.
    const long designHeight = logFont.lfHeight < 0 ? font->cellHeight - font->internalLeading : font->cellHeight;
    const long height = logFont.lfHeight == 0 ? designHeight : std::abs(logFont.lfHeight);
    const long designWidth = MulDiv(font->averageWidth * static_cast<int>(text.size()), font->widthPercent, 100);
    extent = {MulDiv(designWidth, height, designHeight), MulDiv(font->cellHeight, height, designHeight)};
    return true;
}
