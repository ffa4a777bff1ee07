/*
 * Offers the variants of the dithering method in use and writes the chosen one straight into the
 * dithering settings. FillPatterns does two jobs at once: it fills the list and returns the
 * address of the field whose values the items carry. Refresh keeps that address in `setting`, and
 * Command stores the selection through it.
 */
#include "pages/setup/graphics/dithering_setup.h"

#include "core/imaging/dither.h"
#include "pages/setup/graphics/graphics_ids.h"

void ppDitherSetup::Init() {
    prtpage::Init();
    patternList.Bind(this, IDC_DITHERING_PATTERN);
}

void ppDitherSetup::Refresh(bool full) {
    if (!full || !config)
        return;
    // The pointer leads into config, so it holds only as long as that config does; a full refresh
    // takes it anew.
    setting = FillPatterns(config->dither);
    if (setting)
        patternList.SetCurSelData(static_cast<short>(*setting));
}

std::uint16_t* ppDitherSetup::FillPatterns(DitherSettings& dither) {
    using enum DitherSettings::OrderedPattern;
    using enum DitherSettings::HalftonePattern;
    patternList.ResetContent();
    // In each case the items' values have to belong to the field returned, since Command stores
    // them there as they are.
    switch (dither.method) {
    case DitherSettings::kOrdered:
        AddCells({{2, kOrdered2x2}, {4, kOrdered4x4}, {8, kOrdered8x8}});
        return &dither.orderedPattern;
    case DitherSettings::kHalftone:
        AddCells({{4, kHalftone4x4}, {6, kHalftone6x6}, {8, kHalftone8x8}});
        return &dither.halftonePattern;
    case DitherSettings::kAlgebraic:
        AddSequences();
        return &dither.algebraicSequence;
    case DitherSettings::kErrorDiffusion:
        AddFilters();
        return &dither.diffusionFilter;
    // No dithering and the device's own leave the list empty, and Command then stores nothing.
    default:
        return nullptr;
    }
}

void ppDitherSetup::AddCells(std::initializer_list<std::pair<int, short>> sidesAndValues) {
    for (const auto& [side, value] : sidesAndValues)
        patternList.AddString(OString::Format(L"%d x %d ", side, side) + GetString(IDS_DITHERING_CELL), value);
}

void ppDitherSetup::AddSequences() {
    // The bound is the last index, not a count, and the index itself is the stored value.
    for (short index = 0; index <= DitherSettings::kMaxAlgebraicSequence; ++index) {
        int a, b, c;
        ImageProcessor_Dither::GetAlgebraicSequence(index, a, b, c);
        patternList.AddString(OString::Format(L"A = %d, B = %d, C = %d", a, b, c), index);
    }
}

// These are people's names, and the same in every language.
void ppDitherSetup::AddFilters() {
    patternList.AddString("Burkes", DitherSettings::kBurkes);
    patternList.AddString("Floyd-Steinberg", DitherSettings::kFloydSteinberg);
    patternList.AddString("Jarvis", DitherSettings::kJarvis);
    patternList.AddString("Sierra", DitherSettings::kSierra);
    patternList.AddString("Stucki", DitherSettings::kStucki);
}

bool ppDitherSetup::Command(WORD id, WORD code, long) {
    if (id != IDC_DITHERING_PATTERN || code != CBN_SELCHANGE)
        return kNoRefresh;
    if (setting)
        *setting = patternList.GetCurSelData();
    return kRefresh;
}
