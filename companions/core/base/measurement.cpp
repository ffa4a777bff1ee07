#include "core/base/measurement.h"

#include <algorithm>
#include <cmath>

#include "core/base/win32.h"

namespace {

constexpr int kMaxDecimals = 4;

// 0 for a unit that isn't known.
long MicronsPerUnit(OString unit) {
    switch (unit.MakeLower()[0]) {
    case L'i':
    case L'"':
        return Measurement::kMicronsPerInch;
    case L'c':
        return Measurement::kMicronsPerCM;
    case L'm':
        return Measurement::kMicronsPerMM;
    default:
        return 0;
    }
}

// Only the two separators that SetText reads back are shown.
wchar_t DecimalSeparator() {
    wchar_t separator[4] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, std::size(separator));
    return separator[0] == L',' ? L',' : L'.';
}

}  // namespace

OString Measurement::Text(const OString& format) const {
    OString pattern, unit;
    ParseTextMeasurement(format, pattern, unit);
    const int decimals = MathUtility::FitRangeS(pattern.Mid(pattern.Find(L'.') + 1).ToLong(), 0, kMaxDecimals);
    const long perUnit = MicronsPerUnit(unit) ? MicronsPerUnit(unit) : kMicronsPerMM;
    const long long scaled = std::llround(microns * std::pow(10.0, decimals) / perUnit);

    OString text = OString::FromNumber(std::llabs(scaled)).PadLeft(decimals + 1, L'0');
    if (decimals > 0)
        text.Insert(text.GetLength() - decimals, OString() << DecimalSeparator());
    if (scaled < 0)
        text.Insert(0, "-");
    return unit.IsEmpty() ? text : text + " " + unit;
}

bool Measurement::SetText(const OString& text, bool requireUnit) {
    OString number, unit;
    ParseTextMeasurement(text, number, unit);
    const long perUnit = unit.IsEmpty() && !requireUnit ? kMicronsPerMM : MicronsPerUnit(unit);
    if (perUnit == 0 || number.FindOneOf("0123456789") < 0)
        return false;
    number.Replace(",", ".");
    microns = static_cast<long>(std::clamp<double>(std::round(number.ToDouble() * perUnit), LONG_MIN, LONG_MAX));
    return true;
}

void Measurement::ParseTextMeasurement(const OString& text, OString& number, OString& unit) {
    const OString trimmed = OString(text).Trim();
    const size_t signLength = trimmed[0] == L'-' || trimmed[0] == L'+' ? 1 : 0;
    const size_t end = std::min(trimmed.View().find_first_not_of(L"0123456789.,", signLength), trimmed.View().size());
    number = trimmed.Left(static_cast<int>(end));
    unit = trimmed.Mid(static_cast<int>(end)).Trim();
}
