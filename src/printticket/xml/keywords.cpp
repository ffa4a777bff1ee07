#include "printticket/xml/keywords.h"

#include <algorithm>
#include <span>

namespace Corvane::PrintTicketLib {
namespace {

using namespace Types;

// In each table the position of a word is the value it stands for.
using Table = std::span<const std::wstring_view>;

constexpr std::wstring_view kElementTypes[] = {
    L"None",  L"Any",    L"Custom",         L"PrintCapabilities", L"PrintTicket",  L"Feature",      L"Property",
    L"Value", L"Option", L"ScoredProperty", L"ParameterDef",      L"ParameterRef", L"ParameterInit"};
constexpr std::wstring_view kInvalidElementTypes[] = {L"None [Invalid]", L"Any [Invalid]", L"Custom [Invalid]"};
constexpr std::wstring_view kConstraints[] = {L"None", L"PrintTicketSettings", L"AdminSettings", L"DeviceSettings"};
constexpr std::wstring_view kMandatoryTypes[] = {L"Unconditional", L"Conditional", L"Optional"};
constexpr std::wstring_view kDataTypes[] = {L"", L"string", L"integer", L"QName", L"decimal"};
constexpr std::wstring_view kUnits[] = {L"Unknown", L"copies",  L"degrees",    L"microns", L"percent", L"point",
                                        L"sRGB",    L"numeric", L"characters", L"base64",  L"pages"};
constexpr std::wstring_view kControlTypes[] = {L"None",    L"DropList",       L"PickMany", L"DecimalRange", L"IntRange",
                                               L"TextBox", L"MeasurementBox", L"Radio",    L"CheckBox"};
constexpr std::wstring_view kDisplayHints[] = {L"None",     L"DropList", L"ComboBox", L"RadioGroup", L"PushButton",
                                               L"CheckBox", L"TextBox",  L"Slider",   L"UpDown",     L"MeasurementBox"};
constexpr std::wstring_view kCommonValueSuffixes[] = {L"", L"mms", L"pct", L"ntv"};
constexpr std::wstring_view kCommonValueTypes[] = {L"none", L"mmpersec", L"percent", L"native"};
constexpr std::wstring_view kCommands[] = {
    L"", L"RefreshStockList", L"SetPrinterConfig", L"QueryMetadata", L"SetPropertyValue", L"SetLocale"};
constexpr std::wstring_view kUnknown = L"Unknown";
constexpr size_t kSuffixLength = 3;

struct GroupKeyword {
    PropertyGroup group;
    const wchar_t* keyword;
};

constexpr GroupKeyword kGroups[] = {{PropertyGroup::PageSetup, L"PageSetup"},
                                    {PropertyGroup::PrinterConfiguration, L"PrinterConfiguration"},
                                    {PropertyGroup::PrintPreferences, L"PrintPreferences"}};

template <typename Enum>
std::wstring_view Write(Table table, Enum value, std::wstring_view otherwise) {
    const auto index = static_cast<size_t>(value);
    return index < table.size() ? table[index] : otherwise;
}

template <typename Enum>
Enum Read(Table table, const XmlString& text, Enum otherwise = {}) {
    const auto found = std::ranges::find(table, text.View());
    return found == table.end() ? otherwise : static_cast<Enum>(found - table.begin());
}

template <typename Enum>
Enum ReadAnyCase(Table table, const XmlString& text) {
    const auto found = std::ranges::find_if(
        table, [&](std::wstring_view word) { return word.size() == text.GetLength() && text.IsEqualTo_NoCase(word); });
    return static_cast<Enum>(found == table.end() ? 0 : found - table.begin());
}

}  // namespace

std::wstring_view ElementKeyword(ElementType type) {
    return Write(kInvalidElementTypes, type, Write(kElementTypes, type, kInvalidElementTypes[0]));
}

XmlString ElementTypeToString(ElementType type) {
    return ElementKeyword(type);
}

ElementType ElementTypeFromString(const XmlString& text) {
    return ReadAnyCase<ElementType>(kElementTypes, text);
}

XmlString ConstraintTypeToString(ConstraintType type) {
    return Write(kConstraints, type, kConstraints[0]);
}

XmlString MandatoryTypeToString(MandatoryType type) {
    return Write(kMandatoryTypes, type, kUnknown);
}

MandatoryType MandatoryTypeFromString(const XmlString& text) {
    return Read(kMandatoryTypes, text, MandatoryType::Optional);
}

XmlString ValueDataTypeToString(ValueDataType type) {
    return Write(kDataTypes, type, L"");
}

ValueDataType ValueDataTypeFromString(const XmlString& text) {
    return ReadAnyCase<ValueDataType>(kDataTypes, text);
}

XmlString UnitTypeToString(UnitType type) {
    return Write(kUnits, type, kUnknown);
}

UnitType UnitTypeFromString(const XmlString& text) {
    return text.IsEqualTo_NoCase(L"points") ? UnitType::Points : ReadAnyCase<UnitType>(kUnits, text);
}

XmlString PropertyGroupToString(PropertyGroup groups) {
    XmlString text;
    for (const auto& [group, keyword] : kGroups) {
        if (HasGroup(groups, group))
            text.AddDelimitedItem(keyword, L",");
    }
    return text;
}

PropertyGroup PropertyGroupFromString(const XmlString& text) {
    PropertyGroup groups{};
    for (const XmlString& piece : text.Explode(L",")) {
        for (const auto& [group, keyword] : kGroups) {
            if (piece == keyword)
                groups = groups | group;
        }
    }
    return groups == PropertyGroup{} ? PropertyGroup::None : groups;
}

XmlString ControlTypeToString(ControlType type) {
    return Write(kControlTypes, type, kUnknown);
}

XmlString ControlDisplayHintToString(ControlDisplayHint hint) {
    return Write(kDisplayHints, hint, kUnknown);
}

ControlDisplayHint ControlDisplayHintFromString(const XmlString& text) {
    return ReadAnyCase<ControlDisplayHint>(kDisplayHints, text);
}

XmlString PrintTicketCommandToString(PrintTicketCommand command) {
    return command == PrintTicketCommand::ReloadStockList ? L"ReloadStockList" : Write(kCommands, command, L"");
}

PrintTicketCommand PrintTicketCommandFromString(const XmlString& text) {
    return Read<PrintTicketCommand>(kCommands, text);
}

const std::map<CommonValueType, XmlString>& GetCommonValueNameMap() {
    static const std::map<CommonValueType, XmlString> names = {{CommonValueType::MmPerSec, L"Ptxcn_PrintSpeed"},
                                                               {CommonValueType::Percent, L"Ptxcn_PrintDarkness"}};
    return names;
}

CommonValueType CommonValueTypeFromName(const XmlString& name) {
    for (const auto& [type, known] : GetCommonValueNameMap()) {
        if (name == known)
            return type;
    }
    return CommonValueType::None;
}

CommonValueType NormalizeCommonValueType(CommonValueType type) {
    return GetCommonValueNameMap().contains(type) ? type : CommonValueType::None;
}

XmlString CommonValueTypeToSuffix(CommonValueType type) {
    return Write(kCommonValueSuffixes, type, L"");
}

CommonValueType CommonValueTypeFromSuffix(const XmlString& suffix) {
    return ReadAnyCase<CommonValueType>(kCommonValueSuffixes, suffix);
}

CommonValueType CommonValueTypeFromOptionName(XmlString& text) {
    if (text.GetLength() < kSuffixLength)
        return CommonValueType::None;
    const size_t suffixStart = text.GetLength() - kSuffixLength;
    const CommonValueType type = CommonValueTypeFromSuffix(text.GetSubstring(suffixStart));
    if (type != CommonValueType::None)
        text = text.View().substr(0, suffixStart > 0 ? suffixStart - 1 : 0);
    return type;
}

CommonValueType CommonValueTypeFromString(const XmlString& text) {
    return Read<CommonValueType>(kCommonValueTypes, text);
}

}  // namespace Corvane::PrintTicketLib
