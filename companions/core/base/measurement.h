#pragma once

#include <compare>

#include "core/base/math_utility.h"
#include "core/base/ostring.h"

// A length, held in microns. Coarser units are rounded to the nearest.
class CORE_API Measurement {
public:
    static constexpr long kMicronsPerInch = 25400;
    static constexpr long kMicronsPerCM = 10000;
    static constexpr long kMicronsPerMM = 1000;
    static constexpr long kMicronsPerMM10 = 100;

    constexpr Measurement() = default;
    constexpr explicit Measurement(long microns) : microns(microns) {}

    long Microns() const { return microns; }
    long MM() const { return MathUtility::MulDivS(microns, 1, kMicronsPerMM); }
    long MM10() const { return MathUtility::MulDivS(microns, 1, kMicronsPerMM10); }
    void SetMicrons(long value) { microns = value; }
    void SetMM(long value) { microns = MathUtility::MulDivS(value, kMicronsPerMM, 1); }
    void SetMM10(long value) { microns = MathUtility::MulDivS(value, kMicronsPerMM10, 1); }

    // The format gives the decimals and the unit ("in", "cm" or "mm"): "0.2 in" shows 101600 as "4.00 in", with the
    // user's decimal separator.
    OString Text(const OString& format) const;
    // Reads a number with "." or "," and a unit that begins with i, c or m, or is an inch mark. A bare number is in
    // millimetres, unless `requireUnit` refuses it. Other text gives false and changes nothing.
    bool SetText(const OString& text, bool requireUnit = false);
    // Splits text into its leading number and the rest, both trimmed.
    static void ParseTextMeasurement(const OString& text, OString& number, OString& unit);

    auto operator<=>(const Measurement&) const = default;

private:
    long microns = 0;
};
