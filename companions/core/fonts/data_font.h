#pragma once

#include "core/fonts/font_list.h"

#include <array>

// The widths that a data font's page offers, in percent more than usual.
inline constexpr std::array<int, 7> kDataFontRatios = {-99, -25, -20, -10, 0, 10, 20};

// A pseudo-font: text set in it is not drawn but turned into a bar code or handed to an encoder.
class CORE_API DataFont : public KdsRecord {
public:
    enum Kind { kLinearBarCode = 1, kTwoDimensionalBarCode = 2, kRfid = 3, kMagStripe = 5 };
    static constexpr int kMaxNameLength = 20;

    virtual Kind GetKind() const = 0;
    virtual std::unique_ptr<DataFont> Clone() const = 0;
    const OString& GetItemName() const { return name; }

    const OString& GetFontName() const { return name; }
    void SetFontName(const OString& text) { name = text; }
    bool IsMultiline() const { return multiline; }
    void SetMultiline(bool on) { multiline = on; }
    unsigned GetEncoding() const { return codePage; }
    void SetEncoding(unsigned page) { codePage = page; }
    bool IsUnicode() const { return codePage == CP_UTF7 || codePage == CP_UTF8; }
    uint8_t GetFontCharSet() const { return charSet; }
    void SetFontCharSet(uint8_t set) { charSet = set; }
    // The character set that goes with the code page, as the font pages set it: the default one for a code page that
    // has none, such as UTF-8.
    uint8_t CharSetOfEncoding() const;
    // By how many percent applications take the text to be wider than usual: one of kDataFontRatios.
    int GetFontRatio() const { return ratio; }
    void SetFontRatio(int percent) { ratio = static_cast<int16_t>(percent); }

    // Why a field means nothing that the font pages let it mean; empty when none. Each kind adds its own fields.
    OString Fault() const override;

protected:
    void Exchange(KdsFields& fields) override;
    // "its Track 4 is outside 1 to 3"; empty when the value lies inside.
    static OString WhyNotWithin(const OString& key, long value, long lowest, long highest);

private:
    OString name;
    bool multiline = false;
    unsigned codePage = 1252;
    uint8_t charSet = ANSI_CHARSET;
    int16_t ratio = 0;
};

class CORE_API DataFontManager : public FontList<DataFont> {
public:
    DataFont* AddTail(std::unique_ptr<DataFont> font) { return Add(std::move(font)); }

    void Load(const PrinterModel* model);
    // What another writer changed meanwhile that this list changed too is kept and told.
    KdsConflicts Save(const PrinterModel* model) const;
    int ExportBarFont(OFile& file, const PrinterModel* model) const;
    int ExportRFID(OFile& file, const PrinterModel* model) const;
    int ExportMagStripe(OFile& file, const PrinterModel* model) const;
    int ImportBarFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
    int ImportRFID(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
    int ImportMagStripe(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
    // A file of bar-code fonts alone: a line "KBF1", then their sections.
    int ImportKBF1(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr) {
        return ImportBarFont(file, model, refusals);
    }
};
