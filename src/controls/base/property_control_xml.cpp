// A control's way into and out of Print Schema documents.
#include "controls/base/property_control.h"

#include "controls/base/schema_output.h"
#include "printticket/values/property_xml_writer.h"
#include "printticket/xml/xml_reader.h"

using Corvane::PrintTicketLib::PropertyXmlWriter;

void PrintPropertyControl::ImportXml(XmlNode* element) {
    XmlReader reader(element);
    ImportXml_Derived(reader);
}

void PrintPropertyControl::ImportXml(XmlReader& reader) {
    ImportXml_Derived(reader);
}

XmlString PrintPropertyControl::ReadParameterValue(XmlReader& reader) const {
    return reader.GetParameterInitValueTagContent(GetName());
}

void PrintPropertyControl::FinishImport(bool valueFound) {
    ValidateSettings();
    if (!valueFound)
        ReportConflictResolved();
}

void PrintPropertyControl::ExportXml(XmlWriter& writer, XmlDocument* document, bool capabilities) {
    ExportXml_Derived(writer, document, capabilities);
    foundByAlias = XmlString();
}

XmlString PrintPropertyControl::GetXmlExportName() const {
    return foundByAlias.IsEmpty() ? GetName() : foundByAlias;
}

void PrintPropertyControl::SetFoundByAlias(XmlString alias) {
    foundByAlias = std::move(alias);
}

void PrintPropertyControl::ExportXml_StandardProperties(XmlWriter& writer) {
    PropertyXmlWriter::OutputDisplayName(writer, this);
    PropertyXmlWriter::OutputControlType(writer, this);
    PropertyXmlWriter::OutputControlDisplayHint(writer, this);
    PropertyXmlWriter::OutputDisplayVisibility(writer, this);
    PropertyXmlWriter::OutputGroupName(writer, this);
    PropertyXmlWriter::OutputDescription(writer, this);
    PropertyXmlWriter::OutputPropertyGroup(writer, this);
    PropertyXmlWriter::OutputControlCommonName(writer, this);
}

void PrintPropertyControl::OpenFeature(XmlWriter& writer) const {
    schema::Qualify(writer.AddFeature(GetXmlExportName(), GetNameScope()), GetNamespace());
}

void PrintPropertyControl::OpenParameterDef(XmlWriter& writer) {
    schema::Qualify(writer.AddParameterDef(GetXmlExportName(), GetNameScope()), GetNamespace());
    ExportXml_StandardProperties(writer);
}

void PrintPropertyControl::OpenParameterInit(XmlWriter& writer) const {
    schema::Qualify(writer.AddParameterInit(GetName(), GetNameScope()), GetNamespace());
}
