// The small Print Schema subtrees that many controls write. Each goes under the writer's working node.
// A name without a prefix is printed as a public Print Schema keyword.
#pragma once

#include "controls/base/ticket_types.h"
#include "printticket/xml/xml_node.h"
#include "printticket/xml/xml_writer.h"

namespace schema {

inline void Qualify(XmlNode* element, const XmlString& prefix) {
    if (element && !prefix.IsEmpty())
        element->SetAttributeValueNamespace(L"name", prefix);
}

template <class Value>
void WriteProperty(XmlWriter& writer, const XmlString& name, const Value& value, const XmlString& prefix = {}) {
    Qualify(writer.AddProperty(name), prefix);
    writer.AddValue(value);
    writer.CloseProperty();
}

template <class Value>
void WriteScoredProperty(XmlWriter& writer, const XmlString& name, const Value& value, const XmlString& prefix = {}) {
    Qualify(writer.AddScoredProperty(name), prefix);
    writer.AddValue(value);
    writer.CloseScoredProperty();
}

// The caller closes the option.
inline void OpenOption(XmlWriter& writer, const XmlString& name, const XmlString& prefix = {},
                       Types::ConstraintType constraint = Types::ConstraintType::Unspecified) {
    Qualify(writer.AddOption(name, constraint), prefix);
}

// What Print Capabilities say about an option of a driver's own feature.
template <class Value>
void DescribeOption(XmlWriter& writer, const XmlString& label, const Value& value, const XmlString& prefix) {
    writer.AddDisplayName(label);
    WriteProperty(writer, L"OptValue", value, prefix);
}

// The properties that follow the display metadata in the ParameterDef of a text.
inline void DescribeTextParameter(XmlWriter& writer, const XmlString& defaultText, int minLength, int maxLength) {
    writer.AddProperty_ValueDataType(Types::ValueDataType::String);
    writer.AddProperty_DefaultValue(defaultText);
    writer.AddProperty_MinLength(minLength);
    writer.AddProperty_MaxLength(maxLength);
    writer.AddProperty_UnitType(Types::UnitType::Characters);
    writer.AddProperty_Mandatory(Types::MandatoryType::Optional);
}

}  // namespace schema
