#pragma once

#include "configbase_api.h"
#include "core/base/containers.h"
#include "core/base/handles.h"
#include "core/base/ostring_array.h"
#include "fonts/font_style.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class PrinterDevice;

struct FontEnumeration {
    enum Kind : unsigned long {
        kNotDevice = 0x01,
        kDevice = 0x02,
        kRaster = 0x04,
        kScalable = 0x08,
        kTrueType = 0x10,
        kType1 = 0x20,
        kOpenType = 0x40,
    };

    unsigned long kind;
    LOGFONTW logFont;
    wchar_t fullName[LF_FULLFACESIZE];
    wchar_t style[LF_FACESIZE];
    NEWTEXTMETRICW metrics;
};

// The fonts of one typeface, which stay the enumerator's.
struct FontEnumerations : OPointerArray<FontEnumeration*> {
    // Of all the typeface's fonts together.
    unsigned long kind = 0;
};

// Lists the fonts of a printer, or without a printer name those of the screen. Lists are made on first use and kept
// until Reset, which every change of a filter implies.
class CONFIGBASE_API FontEnumerator {
public:
    using CharSets = OTypedArray<unsigned char>;

    enum KindFilter : unsigned long {
        kDeviceOnly = 0x01,
        kNotDeviceOnly = 0x02,
        kScalableOnly = 0x04,
        kRasterOnly = 0x08,
        kTrueTypeOnly = 0x10,
    };
    enum DirectionFilter : unsigned long { kHorizontal = 0x1, kVertical = 0x2 };

    explicit FontEnumerator(OString printerName = {}, unsigned long kindFilter = 0);
    FontEnumerator(const FontEnumerator&) = delete;
    FontEnumerator& operator=(const FontEnumerator&) = delete;
    ~FontEnumerator();

    void Reset();
    // Keeps the lists: call Reset as well to see the other printer's fonts.
    void SetPrinterName(const OString& name);
    void SetKindFilter(unsigned long mask);
    void SetDirectionFilter(unsigned long mask);
    void SetCharSets(const CharSets& charSets);
    void ResetCharSets() { SetCharSets({DEFAULT_CHARSET}); }
    // Pruning also drops the typefaces that exist for nothing but ANSI and excluded national character sets.
    void SetExcludedCharSets(const CharSets& charSets, bool prune);
    void ClearExcludedCharSets() { SetExcludedCharSets({}, false); }

    bool IsCharSetExcluded(unsigned char charSet) const { return excludedCharSets.Contains(charSet); }
    bool IsKindFilteredOut(unsigned long kind) const;
    static unsigned long GetFontKind(DWORD fontType, const NEWTEXTMETRICW* metrics);

    void EnsureDC();
    HDC GetDC();
    // Null for the screen, and when the printer can't be opened.
    PrinterDevice* GetDevice();
    // The width of a text in a font of the printer or the screen.
    std::optional<long> GetTextWidth(const LOGFONTW& font, std::wstring_view text);

    // In the order of enumeration.
    OStringArray GetTypefaceNames();
    void GetTypefaceNames(OStringArray& names) { names = GetTypefaceNames(); }
    FontEnumerations GetTypefaceFonts(const OString& typeface);
    // Leaves `fonts` as it is for an unknown typeface.
    void GetTypefaceFonts(const OString& typeface, OPointerArray<FontEnumeration*>& fonts);
    // The last of the typeface's fonts in that style, or null.
    const FontEnumeration* FindFont(const OString& typeface, FontStyle style);
    void GetCharSets(CharSets& charSets);

    void EnumerateTypefaces();
    void EnumerateTypeface(const OString& typeface);
    void EnumerateCharSets();

    // No filter applies to these three.
    bool FontExists(const LOGFONTW* font);
    void GetTypefaceCharSets(const OString& typeface, CharSets& charSets);
    unsigned char GetFirstCharSet(const OString& typeface);

private:
    using Visitor = std::function<void(const FontEnumeration&)>;

    void Enumerate(const OString& typeface, unsigned char charSet, const Visitor& visit);
    void EnumerateFiltered(const OString& typeface, const CharSets& charSets, const Visitor& visit);
    FontEnumerations& NoteTypeface(const FontEnumeration& font);
    void PruneNationalTypefaces();

    OString printerName;
    std::unique_ptr<PrinterDevice> device;
    UniqueDC screen;

    unsigned long kindFilter;
    unsigned long directionFilter = kHorizontal | kVertical;
    CharSets wantedCharSets = {DEFAULT_CHARSET};
    CharSets excludedCharSets;
    bool pruneNational = false;

    bool typefacesEnumerated = false;
    OStringArray typefaceNames;
    std::unordered_map<OString, FontEnumerations> typefaces;
    std::vector<std::unique_ptr<FontEnumeration>> records;
    std::optional<CharSets> foundCharSets;
};
