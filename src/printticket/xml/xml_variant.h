/*
 * Carries a value as text together with a type tag and a decimal count, and converts only when a
 * number is asked for. The small setters change one part and leave the others, while Clear and
 * SetStringValue replace all three together.
 */
#pragma once

#include "printticket/xml/types.h"
#include "printticket/xml/xml_string.h"

namespace Corvane::PrintTicketLib {

// The content of a Value element: a text, its type, and the decimals it is written with.
class XmlVariant {
public:
    static constexpr int kDefaultPrecision = 2;

    XmlVariant() = default;
    XmlVariant(XmlString value, Types::ValueDataType dataType, int precision = kDefaultPrecision)
        : value(std::move(value)), dataType(dataType), precision(precision) {}

    void Clear() { *this = XmlVariant(); }
    void SetValue(const XmlString& text) { value = text; }
    // Precision becomes 0 here, not the default 2, and a later SetDataType to Decimal would keep
    // that 0.
    void SetStringValue(const XmlString& text) { *this = XmlVariant(text, Types::ValueDataType::String, 0); }
    void SetDataType(Types::ValueDataType type) { dataType = type; }
    void SetPrecision(int decimals) { precision = decimals; }

    XmlString GetStringValue() const { return value; }
    double GetDoubleValue() const { return value.GetAsDouble(); }
    Types::ValueDataType GetDataType() const { return dataType; }
    int GetPrecision() const { return precision; }

private:
    XmlString value;
    Types::ValueDataType dataType = Types::ValueDataType::None;
    int precision = kDefaultPrecision;
};

}  // namespace Corvane::PrintTicketLib
