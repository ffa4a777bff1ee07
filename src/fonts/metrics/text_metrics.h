#pragma once

// Measures one line of text in a printer's own fonts, without a device context. Heights and widths are in hundredths
// of a millimetre. A resolution is in hundredths of a dot per inch, and 0 stands for the model's.

#include "configbase_api.h"
#include "core/base/locks.h"
#include "core/base/ostring_array.h"
#include "fonts/metrics/font_metrics_data.h"

#include <map>
#include <memory>

class PrinterModel;

// The sizes of one typeface, in one or more code pages. It never changes, so any thread may measure with it.
class CONFIGBASE_API TextMetricsScaler {
public:
    // Unknown fonts are skipped. When the code pages don't have as many sizes each, nothing can be measured.
    TextMetricsScaler(const PrinterModel& model, const OStringArray& fontNames, bool adjust, unsigned long resolution,
                      unsigned long keep);

    bool IsReusableFor(unsigned long resolution) const { return keep && resolution == requestedResolution; }
    // Gives the nearest height that the printer can print, and the text's width at it. Failure leaves both alone.
    bool ComputeTextSize(const wchar_t* text, unsigned long length, unsigned long height, unsigned long* heightOut,
                         unsigned long* widthOut) const;

private:
    struct Choice {
        size_t index = 0;
        FontMetricsData::Size size;
    };

    const std::vector<FontMetricsData>& FirstGroup() const { return groups.begin()->second; }
    Choice SelectSize(long height) const;
    long Scale(const FontMetricsData& font, long width, const Choice& choice) const;
    // 0 for a character that no code page has.
    uint16_t ProportionalWidth(wchar_t character, const Choice& choice) const;
    uint32_t SumWidths(std::wstring_view text, const Choice& choice) const;

    unsigned long requestedResolution;
    long effectiveResolution;
    bool keep;
    // By code page, each with its tallest font first.
    std::map<unsigned, std::vector<FontMetricsData>> groups;
};

class CONFIGBASE_API TextMetricsCache {
public:
    explicit TextMetricsCache(const PrinterModel& model) : model(model) {}

    // `fontName` lists device fonts, separated by commas. A scaler made with `keep` serves later requests of the same
    // name and resolution, whatever their `adjust`.
    std::shared_ptr<const TextMetricsScaler> GetScaler(const OString& fontName, bool adjust, unsigned long resolution,
                                                       unsigned long keep);
    bool ComputeTextSize(const wchar_t* fontName, bool adjust, unsigned long resolution, unsigned long keep,
                         const wchar_t* text, unsigned long length, unsigned long height, unsigned long* heightOut,
                         unsigned long* widthOut);

private:
    const PrinterModel& model;
    std::map<OString, std::shared_ptr<const TextMetricsScaler>> scalers;
    OCriticalSection lock;
};
