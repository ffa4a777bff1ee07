#include "fonts/font_enumerator.h"

#include "core/printer/printer_device.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kNationalCharSets[] = {SHIFTJIS_CHARSET,    HANGUL_CHARSET, JOHAB_CHARSET,     GB2312_CHARSET,
                                               CHINESEBIG5_CHARSET, GREEK_CHARSET,  HEBREW_CHARSET,    ARABIC_CHARSET,
                                               RUSSIAN_CHARSET,     THAI_CHARSET,   EASTEUROPE_CHARSET};

void AddOnce(FontEnumerator::CharSets& charSets, unsigned char charSet) {
    if (!charSets.Contains(charSet))
        charSets.Add(charSet);
}

int CALLBACK Collect(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType, LPARAM parameter) noexcept {
    const auto& names = *reinterpret_cast<const ENUMLOGFONTEXW*>(logFont);
    FontEnumeration font{};
    font.kind = FontEnumerator::GetFontKind(fontType, reinterpret_cast<const NEWTEXTMETRICW*>(metrics));
    font.logFont = *logFont;
    std::ranges::copy(names.elfFullName, font.fullName);
    std::ranges::copy(names.elfStyle, font.style);
    std::memcpy(&font.metrics, metrics, fontType & DEVICE_FONTTYPE ? sizeof(TEXTMETRICW) : sizeof(NEWTEXTMETRICW));
    try {
        reinterpret_cast<std::vector<FontEnumeration>*>(parameter)->push_back(font);
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

}  // namespace

FontEnumerator::FontEnumerator(OString printerName, unsigned long kindFilter)
    : printerName(std::move(printerName)), kindFilter(kindFilter) {}

FontEnumerator::~FontEnumerator() = default;

void FontEnumerator::Reset() {
    device.reset();
    screen.reset();
    typefacesEnumerated = false;
    typefaceNames.RemoveAll();
    typefaces.clear();
    records.clear();
    foundCharSets.reset();
}

void FontEnumerator::SetPrinterName(const OString& name) {
    if (std::exchange(printerName, name) == name)
        return;
    device.reset();
    screen.reset();
}

void FontEnumerator::SetKindFilter(unsigned long mask) {
    Reset();
    kindFilter = mask;
}

void FontEnumerator::SetDirectionFilter(unsigned long mask) {
    Reset();
    directionFilter = mask;
}

void FontEnumerator::SetCharSets(const CharSets& charSets) {
    Reset();
    wantedCharSets = charSets;
}

void FontEnumerator::SetExcludedCharSets(const CharSets& charSets, bool prune) {
    Reset();
    excludedCharSets = charSets;
    pruneNational = prune;
}

bool FontEnumerator::IsKindFilteredOut(unsigned long kind) const {
    constexpr std::pair<unsigned long, unsigned long> kRequirements[] = {
        {kDeviceOnly, FontEnumeration::kDevice},     {kNotDeviceOnly, FontEnumeration::kNotDevice},
        {kScalableOnly, FontEnumeration::kScalable}, {kRasterOnly, FontEnumeration::kRaster},
        {kTrueTypeOnly, FontEnumeration::kTrueType},
    };
    return std::ranges::any_of(kRequirements,
                               [&](auto row) { return (kindFilter & row.first) && !(kind & row.second); });
}

unsigned long FontEnumerator::GetFontKind(DWORD fontType, const NEWTEXTMETRICW* metrics) {
    unsigned long kind = fontType & RASTER_FONTTYPE ? FontEnumeration::kRaster : FontEnumeration::kScalable;
    if (fontType & TRUETYPE_FONTTYPE)
        kind |= FontEnumeration::kTrueType;
    if (metrics->ntmFlags & NTM_TYPE1)
        kind |= FontEnumeration::kType1;
    if (metrics->ntmFlags & (NTM_PS_OPENTYPE | NTM_TT_OPENTYPE))
        kind |= FontEnumeration::kOpenType;
    const bool ofDevice =
        (fontType & DEVICE_FONTTYPE) && !(kind & (FontEnumeration::kType1 | FontEnumeration::kOpenType));
    return kind | (ofDevice ? FontEnumeration::kDevice : FontEnumeration::kNotDevice);
}

void FontEnumerator::EnsureDC() {
    if (printerName.IsEmpty() && !screen)
        screen.reset(CreateCompatibleDC(nullptr));
    else if (!printerName.IsEmpty() && !device)
        device = PrinterDevice::Open(printerName);
}

HDC FontEnumerator::GetDC() {
    EnsureDC();
    return device ? device->GetDC() : screen.get();
}

PrinterDevice* FontEnumerator::GetDevice() {
    EnsureDC();
    return device.get();
}

std::optional<long> FontEnumerator::GetTextWidth(const LOGFONTW& font, std::wstring_view text) {
    SIZE extent{};
    if (GetDevice())
        return device->GetTextExtent(font, text, extent) ? std::optional(extent.cx) : std::nullopt;
    const UniqueFont created(CreateFontIndirectW(&font));
    if (!screen || !created)
        return std::nullopt;
    const ScopedSelect selected(screen.get(), created.get());
    GetTextExtentPointW(screen.get(), text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

OStringArray FontEnumerator::GetTypefaceNames() {
    if (!typefacesEnumerated)
        EnumerateTypefaces();
    if (pruneNational)
        PruneNationalTypefaces();
    return typefaceNames;
}

FontEnumerations FontEnumerator::GetTypefaceFonts(const OString& typeface) {
    // No face name would stand for all typefaces.
    if (typeface.IsEmpty())
        return {};
    if (const auto known = typefaces.find(typeface); known == typefaces.end() || known->second.IsEmpty())
        EnumerateTypeface(typeface);
    const auto found = typefaces.find(typeface);
    return found == typefaces.end() ? FontEnumerations() : found->second;
}

void FontEnumerator::GetTypefaceFonts(const OString& typeface, OPointerArray<FontEnumeration*>& fonts) {
    if (const FontEnumerations found = GetTypefaceFonts(typeface); found.kind != 0)
        fonts = found;
}

const FontEnumeration* FontEnumerator::FindFont(const OString& typeface, FontStyle style) {
    const FontEnumeration* last = nullptr;
    for (const FontEnumeration* font : GetTypefaceFonts(typeface)) {
        if (FontStyle::Of(font->logFont) == style)
            last = font;
    }
    return last;
}

void FontEnumerator::GetCharSets(CharSets& charSets) {
    if (!foundCharSets)
        EnumerateCharSets();
    charSets = *foundCharSets;
}

void FontEnumerator::EnumerateTypefaces() {
    EnumerateFiltered({}, wantedCharSets, [&](const FontEnumeration& font) { NoteTypeface(font); });
    typefacesEnumerated = true;
}

void FontEnumerator::EnumerateTypeface(const OString& typeface) {
    EnumerateFiltered(typeface, wantedCharSets, [&](const FontEnumeration& font) {
        NoteTypeface(font).Add(records.emplace_back(std::make_unique<FontEnumeration>(font)).get());
    });
}

void FontEnumerator::EnumerateCharSets() {
    CharSets found = foundCharSets.value_or(CharSets());
    EnumerateFiltered({}, {DEFAULT_CHARSET},
                      [&](const FontEnumeration& font) { AddOnce(found, font.logFont.lfCharSet); });
    foundCharSets = std::move(found);
}

bool FontEnumerator::FontExists(const LOGFONTW* wanted) {
    bool found = false;
    Enumerate(wanted->lfFaceName, wanted->lfCharSet, [&](const FontEnumeration& font) {
        found = found || FontStyle::Of(font.logFont) == FontStyle::Of(*wanted);
    });
    return found;
}

void FontEnumerator::GetTypefaceCharSets(const OString& typeface, CharSets& charSets) {
    Enumerate(typeface, DEFAULT_CHARSET,
              [&](const FontEnumeration& font) { AddOnce(charSets, font.logFont.lfCharSet); });
}

unsigned char FontEnumerator::GetFirstCharSet(const OString& typeface) {
    CharSets charSets;
    GetTypefaceCharSets(typeface, charSets);
    return charSets.IsEmpty() ? ANSI_CHARSET : charSets[0];
}

void FontEnumerator::Enumerate(const OString& typeface, unsigned char charSet, const Visitor& visit) {
    LOGFONTW pattern = MakeLogFont(typeface, {FW_DONTCARE}, charSet);
    std::vector<FontEnumeration> fonts;
    const auto parameter = reinterpret_cast<LPARAM>(&fonts);
    if (GetDevice())
        device->EnumerateFonts(pattern, Collect, parameter);
    else if (screen)
        EnumFontFamiliesExW(screen.get(), &pattern, Collect, parameter, 0);
    std::ranges::for_each(fonts, visit);
}

void FontEnumerator::EnumerateFiltered(const OString& typeface, const CharSets& charSets, const Visitor& visit) {
    for (const unsigned char charSet : charSets) {
        Enumerate(typeface, charSet, [&](const FontEnumeration& font) {
            const unsigned long direction = font.fullName[0] == L'@' ? kVertical : kHorizontal;
            if (!IsKindFilteredOut(font.kind) && (directionFilter & direction) &&
                !IsCharSetExcluded(font.logFont.lfCharSet))
                visit(font);
        });
    }
}

FontEnumerations& FontEnumerator::NoteTypeface(const FontEnumeration& font) {
    const auto [entry, isNew] = typefaces.try_emplace(font.logFont.lfFaceName);
    if (isNew)
        typefaceNames.Add(entry->first);
    entry->second.kind |= font.kind;
    return entry->second;
}

void FontEnumerator::PruneNationalTypefaces() {
    const auto ansiOrExcluded = [&](unsigned char charSet) {
        return charSet == ANSI_CHARSET ||
               (IsCharSetExcluded(charSet) && std::ranges::count(kNationalCharSets, charSet));
    };
    for (int i = typefaceNames.GetCount() - 1; i >= 0; --i) {
        CharSets charSets;
        GetTypefaceCharSets(typefaceNames[i], charSets);
        if (charSets.GetCount() >= 2 && charSets.Contains(ANSI_CHARSET) &&
            std::ranges::all_of(charSets, ansiOrExcluded)) {
            typefaces.erase(typefaceNames[i]);
            typefaceNames.RemoveAt(i);
        }
    }
}
