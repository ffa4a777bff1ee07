/*
 * Measures text from the PFM metrics that a printer model supplies for its device fonts. A scaler
 * groups the parsed fonts by code page, picks the size nearest to the requested height, adds up
 * the character widths at that size and converts the sum from dots to a length. The index of the
 * chosen size applies to every code page, so the groups must run parallel. The cache builds
 * scalers under a lock and hands them out as shared pointers, so measuring itself needs no lock.
 */
#include "fonts/metrics/text_metrics.h"

#include "core/base/math_utility.h"
#include "core/printer/printer_model.h"

#include <algorithm>
#include <unordered_map>

using MathUtility::MulDivS;

namespace {

constexpr long kHundredths = 100;
constexpr wchar_t kLastAscii = 0x7F;

long Limited(unsigned long value) {
    return MathUtility::FitRangeS(value, 0, LONG_MAX);
}

// Chinese and Japanese, Korean, and the compatibility ideographs.
bool IsFullWidth(wchar_t character) {
    constexpr std::pair<wchar_t, wchar_t> kRanges[] = {{0x3000, 0x9FFF}, {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}};
    return std::ranges::any_of(kRanges,
                               [&](auto range) { return character >= range.first && character <= range.second; });
}

std::optional<uint8_t> FirstByteIn(unsigned codePage, wchar_t character) {
    if (character <= kLastAscii)
        return static_cast<uint8_t>(character);
    char bytes[2] = {};
    BOOL replaced = FALSE;
    // Best-fit mapping is off and a replaced character counts as absent, so that the caller goes
    // on to a code page that really has it instead of measuring a lookalike.
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &character, 1, bytes, sizeof bytes, nullptr, &replaced) <
            1 ||
        replaced)
        return std::nullopt;
    // For a double-byte character this is the lead byte, for which GetWidth gives the maximum
    // width unless the font's table lists that byte.
    return static_cast<uint8_t>(bytes[0]);
}

}  // namespace

TextMetricsScaler::TextMetricsScaler(const PrinterModel& model, const OStringArray& fontNames, bool adjust,
                                     unsigned long resolution, unsigned long keep)
    : requestedResolution(resolution),
      effectiveResolution(resolution ? Limited(resolution) : model.GetYResolution() * kHundredths),
      keep(keep != 0) {
    for (const OString& name : fontNames) {
        OBuffer<unsigned char> block;
        if (!model.GetPFM(name, block))
            continue;
        if (const auto font = FontMetricsData::Parse(block.Bytes(), model.GetYResolution(), adjust))
            groups[font->GetCodePage()].push_back(*font);
    }
    // SelectSize finds an index in the first group that is then used in all of them, so a shorter
    // group would be read past its end.
    if (std::ranges::any_of(groups, [&](const auto& group) { return group.second.size() != FirstGroup().size(); }))
        groups.clear();
    // Sorting gives an index the same rank by height in each code page. Fonts of equal height keep
    // the order in which they were named.
    for (auto& [codePage, fonts] : groups)
        std::ranges::stable_sort(fonts, std::greater(), &FontMetricsData::GetDesignCellHeight);
}

// A later font that fits exactly wins even over a first one that does.
TextMetricsScaler::Choice TextMetricsScaler::SelectSize(long height) const {
    const std::vector<FontMetricsData>& fonts = FirstGroup();
    Choice best{0, fonts.front().GetClosestSize(height)};
    for (size_t index = 1; index < fonts.size(); ++index) {
        const Choice candidate{index, fonts[index].GetClosestSize(height)};
        if (candidate.size.characterHeight == height)
            return candidate;
        // On a tie the earlier font stays, which is the one with the taller design cell.
        if (std::abs(candidate.size.characterHeight - height) < std::abs(best.size.characterHeight - height))
            best = candidate;
    }
    return best;
}

long TextMetricsScaler::Scale(const FontMetricsData& font, long width, const Choice& choice) const {
    // The first group's tallest font decides about magnification for all of them. A scalable font
    // ignores the flag.
    return font.ScaleWidth(width, choice.size, !FirstGroup().front().IsScalable());
}

uint16_t TextMetricsScaler::ProportionalWidth(wchar_t character, const Choice& choice) const {
    // Code pages are tried in ascending number, and the first that can encode the character
    // decides its width, even if others have it too.
    for (const auto& [codePage, fonts] : groups) {
        const FontMetricsData& font = fonts[choice.index];
        if (const auto byte = FirstByteIn(codePage, character))
            return static_cast<uint16_t>(Scale(font, font.GetWidth(*byte), choice));
    }
    return 0;
}

uint32_t TextMetricsScaler::SumWidths(std::wstring_view text, const Choice& choice) const {
    const FontMetricsData& first = FirstGroup()[choice.index];
    const auto averageWidth = static_cast<uint16_t>(Scale(first, first.GetAverageWidth(), choice));
    long fullWidth = 0;
    // Full-width characters get the widest maximum of all the code pages, whichever of them holds
    // the character.
    for (const auto& [codePage, fonts] : groups)
        fullWidth = std::max(fullWidth, Scale(fonts[choice.index], fonts[choice.index].GetMaximumWidth(), choice));

    // Remembers each character's width for this call, so that a repeated one isn't converted and
    // scaled again.
    std::unordered_map<wchar_t, uint16_t> known;
    const auto widthOf = [&](wchar_t character) {
        if (IsFullWidth(character))
            return static_cast<uint16_t>(fullWidth);
        // In a fixed-pitch font, everything but full-width characters takes the average width,
        // without a look at the code pages.
        if (!FirstGroup().front().IsVariablePitch())
            return averageWidth;
        const auto [entry, isNew] = known.try_emplace(character);
        if (isNew)
            entry->second = ProportionalWidth(character, choice);
        // A width of 0 means that no code page has the character or that its width scaled to
        // nothing; the average stands in for both.
        return entry->second != 0 ? entry->second : averageWidth;
    };

    uint32_t sum = 0;
    for (const wchar_t character : text)
        sum += widthOf(character);
    return sum;
}

bool TextMetricsScaler::ComputeTextSize(const wchar_t* text, unsigned long length, unsigned long height,
                                        unsigned long* heightOut, unsigned long* widthOut) const {
    // The test for empty groups must come before any use of FirstGroup, which dereferences the
    // first entry unchecked.
    if (!text || length == 0 || height == 0 || !heightOut || !widthOut || groups.empty())
        return false;

    const Choice choice = SelectSize(Limited(height));
    const long dots = Limited(SumWidths({text, length}, choice));
    // A scalable font's widths are in design pixels and convert by the design resolution. A bitmap
    // font's are in printer dots, and its resolution is in hundredths: 600 dots at 60000 give 600
    // * 254000 / 60000 = 2540, one inch.
    const FontMetricsData& first = FirstGroup().front();
    *heightOut = choice.size.characterHeight;
    *widthOut = first.IsScalable() ? MulDivS(dots, kHundredthsMmPerInch, first.GetDesignResolution())
                                   : MulDivS(dots, kHundredthsMmPerInch * kHundredths, effectiveResolution);
    return true;
}

std::shared_ptr<const TextMetricsScaler> TextMetricsCache::GetScaler(const OString& fontName, bool adjust,
                                                                     unsigned long resolution, unsigned long keep) {
    // Held while the scaler is built too, so that two threads asking for the same name don't build
    // and store it at the same time.
    const OAutoLock guard(lock);
    // The key is the name as passed, before trimming, so "A,B" and "A, B" have separate entries.
    if (const auto entry = scalers.find(fontName); entry != scalers.end() && entry->second->IsReusableFor(resolution))
        return entry->second;

    OStringArray names = OStringArray::FromSplit(fontName, ",");
    if (names.IsEmpty())
        return nullptr;
    for (OString& name : names)
        name.Trim();
    // This may replace a scaler made for another resolution or without `keep`. Callers still
    // measuring with the old one hold their own reference to it.
    return scalers[fontName] = std::make_shared<TextMetricsScaler>(model, names, adjust, resolution, keep);
}

bool TextMetricsCache::ComputeTextSize(const wchar_t* fontName, bool adjust, unsigned long resolution,
                                       unsigned long keep, const wchar_t* text, unsigned long length,
                                       unsigned long height, unsigned long* heightOut, unsigned long* widthOut) {
    const auto scaler = GetScaler(fontName, adjust, resolution, keep);
    return scaler && scaler->ComputeTextSize(text, length, height, heightOut, widthOut);
}
