#include "core/base/measurement.h"
#include "frame/locale_ids.h"
#include "frame/prtlocale.h"

#include <cstdlib>
#include <cwctype>

using MathUtility::MulDivS;

namespace {

constexpr long kLongestLength = 1000 * Measurement::kMicronsPerInch;
constexpr long kThousandths = 1000;

long MicronsPerUnit(int units) {
    if (units == kUnitsMillimetres)
        return Measurement::kMicronsPerMM;
    return units == kUnitsCentimetres ? Measurement::kMicronsPerCM : Measurement::kMicronsPerInch;
}

int UnitsOfLetter(wchar_t letter, int otherwise) {
    switch (std::towlower(letter)) {
    case L'c':
        return kUnitsCentimetres;
    case L'i':
        return kUnitsInches;
    case L'm':
        return kUnitsMillimetres;
    default:
        return otherwise;
    }
}

bool IsDigit(wchar_t character) {
    return character >= L'0' && character <= L'9';
}

}  // namespace

// `scaled` is the number times ten to the power of `decimals`.
OString prtlocale::FormatFixed(long long scaled, int decimals, bool leadingZero, int unitId) const {
    const OString digits = OString::FromNumber(std::llabs(scaled)).PadLeft(decimals + leadingZero, L'0');
    return OString(scaled < 0 ? "-" : "") + digits.Left(digits.GetLength() - decimals) + GetDecimal() +
           digits.Right(decimals) + " " + const_cast<prtlocale*>(this)->GetString(unitId);
}

OString prtlocale::microns_to_string(long microns) const {
    const long perUnit = MicronsPerUnit(GetUnits());
    if (is_mm())
        return FormatFixed(MulDivS(microns, 10, perUnit), 1, GetLeadingZero(), IDS_UNIT_MILLIMETRES);
    return FormatFixed(MulDivS(microns, 100, perUnit), 2, GetLeadingZero(),
                       is_cm() ? IDS_UNIT_CENTIMETRES : IDS_UNIT_INCHES);
}

long prtlocale::string_to_microns(const OString& text) const {
    const wchar_t* next = text.c_str();
    long sign = 1;
    for (; *next == L' ' || *next == L'+' || *next == L'-'; ++next)
        sign = *next == L'-' ? -sign : sign;

    const long limit = kLongestLength / MicronsPerUnit(GetUnits());
    long whole = 0;
    for (; IsDigit(*next); ++next) {
        whole = whole * 10 + (*next - L'0');
        if (whole > limit)
            return sign * kLongestLength;
    }
    long thousandths = whole * kThousandths;
    if (*next && (*next == L'.' || *next == GetDecimal()[0])) {
        for (long weight = kThousandths / 10; IsDigit(*++next); weight /= 10)
            thousandths += weight * (*next - L'0');
    }
    while (*next == L' ')
        ++next;
    return sign * MulDivS(thousandths, MicronsPerUnit(UnitsOfLetter(*next, GetUnits())), kThousandths);
}

OString prtlocale::xdimension_to_string(int dots, int dpi) const {
    constexpr long kTenthMilsPerInch = 10000;
    if (!is_metric())
        return FormatFixed(MulDivS(dots, kTenthMilsPerInch, dpi), 1, GetLeadingZero(), IDS_UNIT_MILS);
    const long microns = MulDivS(dots, Measurement::kMicronsPerInch, dpi);
    return FormatFixed(microns / 10, 2, GetLeadingZero(), IDS_UNIT_MILLIMETRES);
}

OString prtlocale::dpi_to_string(int dpi) const {
    if (!is_metric())
        return OString::FromNumber(dpi) + " " + const_cast<prtlocale*>(this)->GetString(IDS_UNIT_DOTS_PER_INCH);
    const long long dotsPerCentimetre = (dpi * 100LL + 50) / 254;
    return FormatFixed(dotsPerCentimetre, 1, true, IDS_UNIT_DOTS_PER_MILLIMETRE);
}

OString prtlocale::dpi_to_string(int xDpi, int yDpi) const {
    return dpi_to_string(xDpi) + " x " + dpi_to_string(yDpi);
}
