#pragma once

#include <cstdint>

// The enumerations shared by all print-ticket code. Their numbers are stored and exchanged, so they never change.
namespace Corvane::PrintTicketLib::Types {

enum class ElementType {
    None,
    Any,
    Custom,
    PrintCapabilities,
    PrintTicket,
    Feature,
    Property,
    Value,
    Option,
    ScoredProperty,
    ParameterDef,
    ParameterRef,
    ParameterInit,
};

enum class NameScope { None, Page, Document, Job };

enum class DocumentType { None, PrintTicket, PrintCapabilities, Other };

// An Option that is Unspecified gets no "constrained" attribute at all.
enum class ConstraintType { None, PrintTicketSettings, AdminSettings, DeviceSettings, Unspecified };

enum class MandatoryType { Unconditional, Conditional, Optional };

enum class ValueDataType { None, String, Integer, QName, Decimal };

enum class UnitType { None, Copies, Degrees, Microns, Percent, Points, SRgb, Numeric, Characters, Base64, Pages };

// Flags: the driver dialogs that show a property.
enum class PropertyGroup : uint8_t { None = 1, PageSetup = 2, PrintPreferences = 4, PrinterConfiguration = 8 };

constexpr PropertyGroup operator|(PropertyGroup left, PropertyGroup right) {
    return static_cast<PropertyGroup>(static_cast<uint8_t>(left) | static_cast<uint8_t>(right));
}

constexpr bool HasGroup(PropertyGroup groups, PropertyGroup group) {
    return (static_cast<uint8_t>(groups) & static_cast<uint8_t>(group)) != 0;
}

enum class ControlType { None, DropList, PickMany, DecimalRange, IntRange, TextBox, MeasurementBox, Radio, CheckBox };

enum class ControlDisplayHint {
    None,
    DropList,
    ComboBox,
    RadioGroup,
    PushButton,
    CheckBox,
    TextBox,
    Slider,
    UpDown,
    MeasurementBox,
};

enum class DisplayUiStyle { ShownEnabled, ShownDisabled, HiddenEnabled, HiddenDisabled };

// The unit in which a value that models express differently (speed, darkness) is exchanged.
enum class CommonValueType { None, MmPerSec, Percent, Native };

enum class PrintTicketCommand {
    None,
    ReloadStockList,
    SetPrinterConfiguration,
    QueryMetadata,
    SetPropertyValue,
    SetLocale,
};

enum class PrintTicketCommandDisposition { None, SettingsChanged };

// In order of severity.
enum class ValidationStatus { None, NoConflict, ConflictResolved, FormatError, Failed };

enum class Orientation { None, Portrait, Landscape, ReversePortrait, ReverseLandscape };

enum class MeasurementType {
    None,
    Dots,
    Microns,
    Custom,
    Millimeters,
    Centimeters,
    Inches,
    Mils,
    Micrometers,  // counted like Microns, under names of its own
    TensOfMicrons,
    HiMicrons,  // hundredths of a micron
};

}  // namespace Corvane::PrintTicketLib::Types
