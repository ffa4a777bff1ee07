// Drives one property control through real Print Schema documents.
#pragma once

#include "controls/base/control_factory.h"
#include "frame/prtui.h"
#include "printticket/xml/xml_document_tools.h"
#include "printticket/xml/xml_writer.h"
#include "support/sample_printer.h"

#include <gmock/gmock.h>

#include <string>

inline std::string Text(const XmlString& text) {
    return text.IsEmpty() ? "" : text.GetAsStdString();
}

// A subtree in one line: "name=value" for an element that holds a Value, "name{children}" for any other.
inline std::string Outline(const XmlNode& element) {
    const std::string name = Text(element.GetAttributeValue(L"name"));
    // The first child alone decides the form. An element without children comes out as "name{}",
    // as in "Orientation{Portrait{}}".
    if (const XmlNode* first = element.GetFirstChildNode(); first && first->Is(Types::ElementType::Value))
        return name + "=" + Text(first->GetContent());
    std::string children;
    for (const XmlNode* child : element.GetChildNodes())
        children += (children.empty() ? "" : " ") + Outline(*child);
    return name + "{" + children + "}";
}

// Writes one control into a fresh default document of the chosen kind and returns it, so results
// do not depend on earlier exports.
inline XmlDocument Export(PrintPropertyControl& control, bool capabilities) {
    using Tools = Corvane::PrintTicketLib::XmlDocumentTools;
    XmlDocument document =
        capabilities ? Tools::CreateDefaultPrintCapabilitiesDocument() : Tools::CreateDefaultPrintTicketDocument();
    XmlWriter writer(document);
    control.ExportXml(writer, &document, capabilities);
    // A control must close each element that it opens, or whatever is written next would land
    // inside it. The check does not stop the test, so the document is still returned.
    EXPECT_EQ(document.GetWorkingNode(), document.GetRootNode()) << "an element was left open";
    return document;
}

// Empty when the control writes nothing.
inline std::string ExportOutline(PrintPropertyControl& control, bool capabilities) {
    // The outline covers the first element under the root; a further one written by the same
    // control would not appear in it.
    const XmlDocument document = Export(control, capabilities);
    return document.IsEmpty() ? "" : Outline(*document.GetRootNode()->GetFirstChildNode());
}

inline std::string TicketOf(PrintPropertyControl& control) {
    return ExportOutline(control, false);
}

inline std::string CapabilitiesOf(PrintPropertyControl& control) {
    return ExportOutline(control, true);
}

// The texts are pasted in as they stand, so they must already be valid XML, and the name must not
// contain an apostrophe.
inline std::string Valued(const std::string& kind, const std::string& name, const std::string& value) {
    return "<psf:" + kind + " name='" + name + "'><psf:Value>" + value + "</psf:Value></psf:" + kind + ">";
}

inline std::string Scored(const std::string& name, const std::string& value) {
    return Valued("ScoredProperty", name, value);
}

// True when the import found a conflict.
inline bool Import(PrintPropertyControl& control, const std::string& element) {
    const XmlDocument ticket(XmlString("<psf:PrintTicket>" + element + "</psf:PrintTicket>"));
    // Clears what an earlier import left behind, so that the result speaks for this import alone.
    control.ClearConfigurationError();
    control.ImportXml(ticket.GetRootNode()->GetFirstChildNode());
    // Just a resolved conflict counts; any other status gives false.
    return control.GetConfigurationError() == Types::ValidationStatus::ConflictResolved;
}

// Names the feature after the control itself, so callers give the option and, in content, the
// scored properties that belong inside it.
inline bool ImportOption(PrintPropertyControl& control, const std::string& option, const std::string& content = "") {
    return Import(control, "<psf:Feature name='" + Text(control.GetName()) + "'><psf:Option name='" + option + "'>" +
                               content + "</psf:Option></psf:Feature>");
}

// For controls that hold a plain value instead of options, such as CopiesAllDocuments.
inline bool ImportValue(PrintPropertyControl& control, const std::string& value) {
    return Import(control, Valued("ParameterInit", Text(control.GetName()), value));
}

// A control as a driver's UI module would declare it.
template <class Base>
class Declared : public Base {
public:
    explicit Declared(PrintPropertyControlConfig declaration) : declaration(std::move(declaration)) {}
    // Replaces the whole configuration, so fields that the test left alone arrive with the
    // defaults of PrintPropertyControlConfig.
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override { configuration = declaration; }

private:
    PrintPropertyControlConfig declaration;
};

// Aliases go into one string separated by commas, as in "Strip,Dispense".
inline PrintPropertyControlConfig Named(const char* name, const char* commonName = "", const char* aliases = "") {
    PrintPropertyControlConfig declaration;
    declaration.name = name;
    declaration.commonName = commonName;
    declaration.aliases = aliases;
    return declaration;
}

// The standard controls of a sample printer, and no others.
class BareUi : public prtui {
public:
    // Runs in the constructor, so virtual calls made from init reach the overrides of this class
    // but not those of a class derived from it.
    explicit BareUi(const SamplePrinter& printer) { init(printer.Handle(), nullptr, kNoSheet, kAutomation); }

    PrintPropertyControlFactory& Factory() const { return *GetControlFactory(); }
    template <class Control = PrintPropertyControl>
    Control& Get(const char* name) const {
        // The factory must hold the name, because the result is dereferenced at once. A control of
        // another class throws std::bad_cast.
        return dynamic_cast<Control&>(*Factory().GetProperty(name));
    }
    template <class Base>
    Base& Declare(const PrintPropertyControlConfig& declaration) {
        // The creator refers to the caller's declaration, so it has to run before this returns;
        // the new control then keeps its own copy. A registration that yields another class throws
        // std::bad_cast.
        return dynamic_cast<Base&>(*Factory().RegisterControl([&] { return new Declared<Base>(declaration); }));
    }

protected:
    void CreatePrtConfigDependencies() override { configDependencies = std::make_unique<PrtConfigDependencies>(); }
};
