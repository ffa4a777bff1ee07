#include "printticket/values/property_xml_writer.h"

#include "controls/base/property_control.h"

namespace Corvane::PrintTicketLib {

void PropertyXmlWriter::ExportProperty(PrintPropertyControl* control) {
    if (!control || !document)
        return;
    XmlWriter writer(document);
    control->ExportXml(writer, document, document->GetDocumentType() == Types::DocumentType::PrintCapabilities);
    control->SetFoundByAlias(XmlString());
}

void PropertyXmlWriter::OutputDisplayName(XmlWriter& writer, PrintPropertyControl* control) {
    writer.AddDisplayName(control->GetDisplayName().IsEmpty() ? control->GetName() : control->GetDisplayName());
}

void PropertyXmlWriter::OutputDisplayVisibility(XmlWriter& writer, PrintPropertyControl* control) {
    AddCustomProperty(writer, L"DisplayUI", control->GetIsVisible() ? L"Show" : L"Hide", XmlString());
    AddCustomProperty(writer, L"DisplayHint", control->GetIsEnabled() ? L"Enabled" : L"Disabled");
}

void PropertyXmlWriter::OutputGroupName(XmlWriter& writer, PrintPropertyControl* control) {
    AddCustomProperty(writer, L"DisplayGroup", control->GetDisplayGroup());
}

void PropertyXmlWriter::OutputDescription(XmlWriter& writer, PrintPropertyControl* control) {
    if (!control->GetDisplayDescription().IsEmpty())
        AddCustomProperty(writer, L"DisplayDescription", control->GetDisplayDescription());
}

void PropertyXmlWriter::OutputControlType(XmlWriter& writer, PrintPropertyControl* control) {
    AddCustomProperty(writer, L"ControlType", ControlTypeToString(control->GetControlType()));
}

void PropertyXmlWriter::OutputControlDisplayHint(XmlWriter& writer, PrintPropertyControl* control) {
    AddCustomProperty(writer, L"ControlDisplayHint", ControlDisplayHintToString(control->GetControlDisplayHint()));
}

void PropertyXmlWriter::OutputPropertyGroup(XmlWriter& writer, PrintPropertyControl* control) {
    AddCustomProperty(writer, L"PropertyGroup", PropertyGroupToString(control->GetPropertyGroup()));
}

void PropertyXmlWriter::OutputControlCommonName(XmlWriter& writer, PrintPropertyControl* control) {
    if (control->HasCommonName())
        AddCustomProperty(writer, L"CommonName", control->GetCommonName());
}

void PropertyXmlWriter::AddCustomProperty(XmlWriter& writer, const XmlString& name, const XmlString& value,
                                          const XmlString& prefix) {
    writer.AddProperty(name);
    writer.SetNameAttributeNamespace(prefix);
    writer.AddValue(value);
    writer.CloseProperty();
}

}  // namespace Corvane::PrintTicketLib
