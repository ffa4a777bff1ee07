#include "printticket/values/print_ticket_measurement.h"

#include "printticket/values/print_ticket_ids.h"
#include "printticket/values/print_ticket_resource_manager.h"
#include "printticket/xml/user_locale.h"

#include <cmath>
#include <limits>

namespace Corvane::PrintTicketLib {
namespace {

using Unit = Types::MeasurementType;

constexpr double kMicronsPerInch = 25400;
constexpr double kHiMicronsPerMicron = 100;

enum ParameterField {
    kFieldCount,
    kFieldOverrideUnits,
    kFieldOverrideStep,
    kFieldInternalUnit,
    kFieldSuffix,
    kFieldPrecision,
    kFieldStep,
    kFieldMinimum,
    kFieldMaximum,
    kFieldCurrent,
};

double MicronsPerUnit(Unit unit) {
    switch (unit) {
    case Unit::Millimeters:
        return 1000;
    case Unit::Centimeters:
        return 10000;
    case Unit::Inches:
        return kMicronsPerInch;
    case Unit::Mils:
        return kMicronsPerInch / 1000;
    case Unit::TensOfMicrons:
        return 10;
    default:
        return 1;
    }
}

// Cuts towards zero. Typed text can hold any number, so the result saturates.
template <typename Integer>
Integer Truncate(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return value > static_cast<double>(Limits::min()) ? static_cast<Integer>(value) : Limits::min();
}

XmlString LowerCase(XmlString text) {
    text.ToLower();
    return text;
}

}  // namespace

PrintTicketMeasurement::PrintTicketMeasurement()
    : leadingZero(GetLocaleUseLeadingZero()),
      decimalSymbol(GetLocaleDecimalSymbol()),
      thousandsSeparator(GetLocaleThousandsSeparator()),
      displayUnit(GetLocaleDefaultUnits()) {
    InitializeMeasurementStrings();
    unitText = GetUnitString(displayUnit);
}

void PrintTicketMeasurement::InitializeMeasurementStrings() {
    const auto load = &PrintTicketResourceManager::LoadResourceString;
    const auto add = [this](Unit unit, const XmlString& name, const XmlString& abbreviation) {
        units.push_back({unit, name, abbreviation, LowerCase(name)});
    };
    units.clear();
    add(Unit::Microns, load(IDS_PTX_MICRONS), LowerCase(load(IDS_PTX_MICRONS)));
    add(Unit::Micrometers, load(IDS_PTX_MICROMETERS), load(IDS_PTX_MICROMETERS_SHORT));
    add(Unit::Millimeters, load(IDS_PTX_MILLIMETERS), load(IDS_PTX_MILLIMETERS_SHORT));
    add(Unit::Centimeters, load(IDS_PTX_CENTIMETERS), load(IDS_PTX_CENTIMETERS_SHORT));
    add(Unit::Inches, load(IDS_PTX_INCHES), load(IDS_PTX_INCHES_SHORT));
    add(Unit::Mils, load(IDS_PTX_MILS), load(IDS_PTX_MILS));
    add(Unit::Dots, load(IDS_PTX_DOTS), LowerCase(load(IDS_PTX_DOTS)));
    add(Unit::HiMicrons, L"HiMicron", L"hmc");
}

XmlString PrintTicketMeasurement::GetLocaleDecimalSymbol() {
    return QueryUserLocale(LOCALE_SDECIMAL, L".");
}

XmlString PrintTicketMeasurement::GetLocaleThousandsSeparator() {
    return QueryUserLocale(LOCALE_STHOUSAND, L",");
}

bool PrintTicketMeasurement::GetLocaleUseLeadingZero() {
    return QueryUserLocale(LOCALE_ILZERO, L"1") == L"1";
}

Unit PrintTicketMeasurement::GetLocaleDefaultUnits() {
    return QueryUserLocale(LOCALE_IMEASURE, L"0") == L"1" ? Unit::Inches : Unit::Millimeters;
}

int PrintTicketMeasurement::RoundToInt(double value) {
    return Truncate<int>(std::round(value));
}

int PrintTicketMeasurement::MicronsToDots(double microns) const {
    return resolution > 0 ? RoundToInt(microns * resolution / kMicronsPerInch) : 0;
}

double PrintTicketMeasurement::DotsToMicrons(int dots) const {
    return resolution > 0 ? dots * kMicronsPerInch / resolution : 0;
}

double PrintTicketMeasurement::ConvertToMicrons(double value, Unit unit) const {
    if (unit == Unit::Dots)
        return DotsToMicrons(RoundToInt(value));
    return unit == Unit::HiMicrons ? value / kHiMicronsPerMicron : value * MicronsPerUnit(unit);
}

double PrintTicketMeasurement::ConvertFromMicrons(double microns, Unit unit) const {
    if (unit == Unit::Dots)
        return MicronsToDots(microns);
    return unit == Unit::HiMicrons ? microns * kHiMicronsPerMicron : microns / MicronsPerUnit(unit);
}

double PrintTicketMeasurement::ConvertValue(double value, Unit from, Unit to) const {
    return ConvertFromMicrons(ConvertToMicrons(value, from), to);
}

long long PrintTicketMeasurement::ConvertToHiMicron(double value, Unit unit) const {
    return Truncate<long long>(ConvertValue(value, unit, Unit::HiMicrons));
}

double PrintTicketMeasurement::ConvertFromHiMicron(long long hiMicrons, Unit unit) const {
    return ConvertValue(static_cast<double>(hiMicrons), Unit::HiMicrons, unit);
}

double PrintTicketMeasurement::ToInternalUnit(double value, Unit unit) const {
    return unit == Unit::None || unit == internalUnit ? value : ConvertValue(value, unit, internalUnit);
}

double PrintTicketMeasurement::GetCurrentValueAs(Unit unit) const {
    return unit == Unit::None || unit == internalUnit ? currentValue : ConvertValue(currentValue, internalUnit, unit);
}

void PrintTicketMeasurement::SetCurrentValue(double value) {
    PrintTicketRange_Base::SetCurrentValue(value);
    ComposeTextValue();
}

void PrintTicketMeasurement::SetMinimumValue(double value) {
    PrintTicketRange_Base::SetMinimumValue(value);
    ComposeTextValue();
}

void PrintTicketMeasurement::SetMaximumValue(double value) {
    PrintTicketRange_Base::SetMaximumValue(value);
    ComposeTextValue();
}

void PrintTicketMeasurement::SetCurrentValueWithType(double value, Unit unit) {
    SetCurrentValue(ToInternalUnit(value, unit));
}

void PrintTicketMeasurement::SetMinimumValueWithType(double value, Unit unit) {
    SetMinimumValue(ToInternalUnit(value, unit));
}

void PrintTicketMeasurement::SetMaximumValueWithType(double value, Unit unit) {
    SetMaximumValue(ToInternalUnit(value, unit));
}

void PrintTicketMeasurement::SetDefaultValueWithType(double value, Unit unit) {
    SetDefaultValue(ToInternalUnit(value, unit));
}

void PrintTicketMeasurement::SetDisplayValue(double value) {
    SetCurrentValue(ConvertValue(value, displayUnit, internalUnit));
}

void PrintTicketMeasurement::SetValueFromText(const XmlString& text) {
    XmlString trimmed = text;
    trimmed.TrimLeft(L' ');
    trimmed.TrimRight(L' ');
    double number = 0;
    Unit unit = displayUnit;
    ParseTextValue(trimmed, number, unit);
    SetCurrentValue(ConvertValue(number, unit, internalUnit));
}

void PrintTicketMeasurement::ParseTextValue(const XmlString& text, double& number, Unit& unit) const {
    size_t split = text.Find(L" ");
    if (split == XmlString::kNotFound) {
        const size_t lastDigit = text.View().find_last_of(L"0123456789");
        split = lastDigit == XmlString::kNotFound ? text.GetLength() : lastDigit + 1;
    }
    number = text.GetSubstring(0, split).GetAsDouble(true);
    unit = GetMeasurementType(text.GetSubstring(split));
}

Unit PrintTicketMeasurement::GetMeasurementType(XmlString text) const {
    text.ToLower();
    text.RemoveWhitespace();
    if (text.IsEmpty())
        return displayUnit;
    for (const UnitRecord& record : units) {
        if (text == record.abbreviation || text == record.lowerCaseName)
            return record.unit;
    }
    if (text == unitText)
        return Unit::Custom;
    switch (text.GetAt(0)) {
    case L'c':
        return Unit::Centimeters;
    case L'i':
        return Unit::Inches;
    case L'm':
        return Unit::Millimeters;
    default:
        return displayUnit;
    }
}

XmlString PrintTicketMeasurement::GetUnitString(Unit unit) const {
    const auto record = std::ranges::find(units, unit, &UnitRecord::unit);
    return record == units.end() ? XmlString() : record->abbreviation;
}

void PrintTicketMeasurement::ComposeTextValue() {
    displayText = XmlString::CreateLocalizedDouble(GetDisplayValue(), precision, leadingZero, decimalSymbol,
                                                   thousandsSeparator, false, false);
    if (internalUnit != Unit::None)
        displayText << L' ' << unitText;
}

// A tenth of the displayed value's leading decimal place, and never finer than what is shown.
void PrintTicketMeasurement::CalculateStepValue() {
    const double displayed = GetDisplayValue();
    const double finest = -static_cast<double>(precision);
    stepValue = std::pow(10.0, displayed > 0 ? std::max(std::floor(std::log10(displayed)) - 1, finest) : finest);
}

XmlString PrintTicketMeasurement::GetDriverTextValue() const {
    if (isDriverSide)
        return displayText;
    return XmlString(ConvertToHiMicron(currentValue, internalUnit)) + L" " + GetUnitString(Unit::HiMicrons);
}

void PrintTicketMeasurement::SetDisplayMeasurementType(Unit unit) {
    displayUnit = unit;
    if (unit != Unit::Custom)
        unitText = GetUnitString(unit);
    if (!displayText.IsEmpty())
        ComposeTextValue();
}

void PrintTicketMeasurement::SetInternalMeasurementType(Unit unit) {
    if (internalUnit != Unit::None && internalUnit != unit) {
        for (double* value : {&currentValue, &minimumValue, &maximumValue, &defaultValue})
            *value = ConvertValue(*value, internalUnit, unit);
    }
    internalUnit = unit;
}

void PrintTicketMeasurement::SetCustomSuffix(const XmlString& suffix) {
    unitText = suffix;
    SetDisplayMeasurementType(Unit::Custom);
    SetInternalMeasurementType(Unit::Custom);
}

XmlString PrintTicketMeasurement::CreateControlParameterString() const {
    const XmlString fields[ParameterCount] = {
        XmlString(static_cast<int>(ParameterCount)),
        XmlString(overrideLocaleUnits),
        XmlString(overrideStep),
        XmlString(static_cast<int>(internalUnit)),
        displayUnit == Unit::Custom ? unitText : XmlString(),
        XmlString(precision),
        XmlString(ConvertToHiMicron(stepValue, displayUnit)),
        XmlString(ConvertToHiMicron(minimumValue, internalUnit)),
        XmlString(ConvertToHiMicron(maximumValue, internalUnit)),
        XmlString(ConvertToHiMicron(currentValue, internalUnit)),
    };
    XmlString text;
    for (const XmlString& field : fields)
        text.AddDelimitedItem(field, L";");
    return text;
}

void PrintTicketMeasurement::SetControlParametersFromString(const XmlString& text) {
    const std::vector<XmlString> fields = text.Explode(L";", true);
    if (fields.size() < ParameterCount)
        return;

    overrideLocaleUnits = fields[kFieldOverrideUnits].GetAsBool();
    overrideStep = fields[kFieldOverrideStep].GetAsBool();
    internalUnit = Unit::Microns;
    if (overrideLocaleUnits) {
        // The number must be shown in the unit whose name follows it.
        displayUnit = internalUnit = static_cast<Unit>(fields[kFieldInternalUnit].GetAsInt());
        unitText = internalUnit == Unit::Custom ? fields[kFieldSuffix] : GetUnitString(internalUnit);
    }
    precision = fields[kFieldPrecision].GetAsInt();
    stepValue = ConvertFromHiMicron(fields[kFieldStep].GetAsInt64(), displayUnit);
    minimumValue = ConvertFromHiMicron(fields[kFieldMinimum].GetAsInt64(), internalUnit);
    maximumValue = ConvertFromHiMicron(fields[kFieldMaximum].GetAsInt64(), internalUnit);
    currentValue = ConvertFromHiMicron(fields[kFieldCurrent].GetAsInt64(), internalUnit);

    if (!overrideStep)
        CalculateStepValue();
    ComposeTextValue();
    isDriverSide = false;
}

PropertyBag PrintTicketMeasurement::Serialize() const {
    PropertyBag bag;
    bag.Set(L"Resolution", resolution);
    bag.Set(L"DisplayUnits", static_cast<int>(displayUnit));
    bag.Set(L"ShowDecimals", showDecimals);
    bag.Set(L"Decimal", decimalSymbol);
    bag.Set(L"Thousands", thousandsSeparator);
    bag.Set(L"OverrideLoc", overrideLocaleUnits);
    bag.Set(L"WorkUnits", static_cast<int>(internalUnit));
    bag.Set(L"UnitsStr", unitText);
    bag.Set(L"OverrideStep", overrideStep);
    return bag;
}

void PrintTicketMeasurement::Deserialize(const PropertyBag& bag) {
    resolution = bag.GetInt(L"Resolution");
    displayUnit = static_cast<Unit>(bag.GetInt(L"DisplayUnits"));
    showDecimals = bag.GetBool(L"ShowDecimals");
    decimalSymbol = bag.GetString(L"Decimal");
    thousandsSeparator = bag.GetString(L"Thousands");
    overrideLocaleUnits = bag.GetBool(L"OverrideLoc");
    internalUnit = static_cast<Unit>(bag.GetInt(L"WorkUnits"));
    unitText = bag.GetString(L"UnitsStr");
    overrideStep = bag.GetBool(L"OverrideStep");
}

}  // namespace Corvane::PrintTicketLib
