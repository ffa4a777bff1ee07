#pragma once

#include "printticket/values/print_ticket_range.h"

namespace Corvane::PrintTicketLib {

// A length that is held in an internal unit and shown and typed in a display unit. The current value, the default and
// the bounds are in the internal unit; the step is in the display unit.
class CONFIGBASE_API PrintTicketMeasurement : public PrintTicketRange_Base<double> {
public:
    using Unit = Types::MeasurementType;

    static constexpr size_t ParameterCount = 10;

    // Takes the unit names from the resource module, so that must be loaded first.
    PrintTicketMeasurement();

    void SetCurrentValue(double value);
    void SetMinimumValue(double value);
    void SetMaximumValue(double value);
    void SetCurrentValueWithType(double value, Unit unit);
    void SetMinimumValueWithType(double value, Unit unit);
    void SetMaximumValueWithType(double value, Unit unit);
    void SetDefaultValueWithType(double value, Unit unit);
    void SetDisplayValue(double value);
    // Reads what a user types: "0.5in", "12,5 mm", or a bare number in the display unit.
    void SetValueFromText(const XmlString& text);

    double GetDisplayValue() const { return ConvertValue(currentValue, internalUnit, displayUnit); }
    double GetDisplayMinimum() const { return ConvertValue(minimumValue, internalUnit, displayUnit); }
    double GetDisplayMaximum() const { return ConvertValue(maximumValue, internalUnit, displayUnit); }
    double GetCurrentValueAs(Unit unit) const;
    int GetCurrentValueAsInt(Unit unit = Unit::None) const { return RoundToInt(GetCurrentValueAs(unit)); }
    XmlString GetDisplayText() const { return displayText; }
    XmlString GetUnitString() const { return unitText; }
    XmlString GetDecimalSymbol() const { return decimalSymbol; }
    XmlString GetThousandsSeparator() const { return thousandsSeparator; }
    // On the client side, the exact value as "2540000 hmc"; on the driver side, the display text.
    XmlString GetDriverTextValue() const;

    void SetDisplayMeasurementType(Unit unit);
    void SetInternalMeasurementType(Unit unit);
    Unit GetDisplayMeasurementType() const { return displayUnit; }
    Unit GetInternalMeasurementType() const { return internalUnit; }
    void SetCustomSuffix(const XmlString& suffix);
    void SetResolution(int dotsPerInch) { resolution = dotsPerInch; }
    int GetResolution() const { return resolution; }
    void SetOverrideLocaleUnits(bool keepUnit) { overrideLocaleUnits = keepUnit; }
    bool GetOverrideLocaleUnits() const { return overrideLocaleUnits; }

    // The ";"-joined text from which a client rebuilds the measurement.
    XmlString CreateControlParameterString() const;
    void SetControlParametersFromString(const XmlString& text);
    // The settings only; the range has a bag of its own.
    PropertyBag Serialize() const;
    void Deserialize(const PropertyBag& bag);

    double ConvertToMicrons(double value, Unit unit) const;
    double ConvertFromMicrons(double microns, Unit unit) const;
    double ConvertValue(double value, Unit from, Unit to) const;
    long long ConvertToHiMicron(double value, Unit unit) const;
    double ConvertFromHiMicron(long long hiMicrons, Unit unit) const;

    static XmlString GetLocaleDecimalSymbol();
    static XmlString GetLocaleThousandsSeparator();
    static bool GetLocaleUseLeadingZero();
    static Unit GetLocaleDefaultUnits();

protected:
    void InitializeMeasurementStrings();
    int MicronsToDots(double microns) const;
    double DotsToMicrons(int dots) const;
    static int RoundToInt(double value);
    XmlString GetUnitString(Unit unit) const;
    Unit GetMeasurementType(XmlString text) const;
    void ParseTextValue(const XmlString& text, double& number, Unit& unit) const;
    void ComposeTextValue();
    void CalculateStepValue();

    int resolution = 0;
    bool showDecimals = false;
    bool leadingZero = true;
    bool overrideLocaleUnits = false;
    bool overrideStep = false;
    bool isDriverSide = true;
    XmlString unitText;
    XmlString decimalSymbol;
    XmlString thousandsSeparator;
    XmlString displayText;
    Unit displayUnit = Unit::Millimeters;
    Unit internalUnit = Unit::Microns;

private:
    struct UnitRecord {
        Unit unit;
        XmlString name;
        XmlString abbreviation;
        XmlString lowerCaseName;
    };

    double ToInternalUnit(double value, Unit unit) const;

    std::vector<UnitRecord> units;
};

}  // namespace Corvane::PrintTicketLib
