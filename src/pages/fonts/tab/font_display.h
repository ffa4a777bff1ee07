#pragma once

#include "core/base/ostring.h"
#include "fonts/rfid_tag_tables.h"
#include "core/fonts/font_download.h"

#include <optional>
#include <variant>

class DataFont;
class DetailLines;
class DownloadedFont;
class prtpage;
struct AliasFont;
struct OptionalFontInfo;

struct ResidentFontInfo {
    OString typeface;
    bool isBitmap;
};

// A font that belongs to one of the UI object's managers, or to the Fonts tab.
using ListedFont = std::variant<ResidentFontInfo*, DownloadedFont*, DataFont*, AliasFont*, OptionalFontInfo*>;

// One row of the Fonts tab.
struct FontDisplay {
    // Also the bits of the stored choice of what is listed.
    enum Kind : DWORD {
        kResident = 0x01,
        kDownloaded = 0x02,
        kBarCode = 0x04,
        kRfid = 0x08,
        kSubstitution = 0x10,
        kOptional = 0x20,
        kAlias = 0x40,
        kMagStripe = 0x80,
    };

    static Kind KindOf(ListedFont font);

    // Null for a font of another type.
    template <class Font>
    Font* As() const {
        const auto held = std::get_if<Font*>(&font);
        return held ? *held : nullptr;
    }

    Kind kind;
    ListedFont font;
    OString name;
    OString type;
    OString details;
};

// Words what the Fonts tab says about its fonts. It asks the printer at most once, so make one for each refill.
class FontTexts {
public:
    explicit FontTexts(prtpage& page) : page(page) {}

    FontDisplay MakeRow(ListedFont font);
    OString DescribeFont(const FontDisplay& row);

private:
    OString GetItemName(const FontDisplay& row) const;
    OString GetItemType(FontDisplay::Kind kind) const;
    OString GetItemDetails(const FontDisplay& row);
    OString StripFontPrefix(const OString& name) const;
    OString TagTypeName(const DataFont& font);
    OString Decimal(double value) const;

    void Describe(DetailLines& lines, const ResidentFontInfo& font) const;
    void Describe(DetailLines& lines, const DownloadedFont& font) const;
    void Describe(DetailLines& lines, const DataFont& font);
    void Describe(DetailLines& lines, const AliasFont& font) const;
    void Describe(DetailLines& lines, const OptionalFontInfo& font) const;
    void DescribeEncoding(DetailLines& lines, const DataFont& font) const;
    void DescribeTrack(DetailLines& lines, const DataFont& font) const;

    prtpage& page;
    std::optional<std::vector<RFIDTagName>> tagNames;
};
