#pragma once

#include "printticket/xml/xml_document.h"
#include "printticket/xml/xml_variant.h"

#include <variant>

namespace Corvane::PrintTicketLib {

// Builds a Print Schema tree as a flat sequence of calls. Each Add makes its element the document's working node, so
// that the next one goes inside it; each Close climbs back out. Names are bare: printing adds prefix and scope word.
class CONFIGBASE_API XmlWriter {
public:
    using NodeTarget = XmlNode::NodeTarget;

    // Where an element goes: under a node, under one relative to the working node (by default that node itself), or
    // under the enclosing element of a name. Without such a parent an Add creates nothing and returns null.
    struct Parent {
        Parent() : place(NodeTarget::Self) {}
        Parent(XmlNode* node) : place(node) {}
        Parent(NodeTarget target) : place(target) {}
        Parent(const XmlString& name) : place(name) {}
        Parent(const wchar_t* name) : place(XmlString(name)) {}

        std::variant<XmlNode*, NodeTarget, XmlString> place;
    };

    XmlWriter() = default;
    explicit XmlWriter(XmlDocument& document) : document(&document) {}
    explicit XmlWriter(XmlDocument* document) : document(document) {}
    // Writes into the node's subtree with a cursor of its own; the tree stays with its owner.
    explicit XmlWriter(XmlNode* node);
    XmlWriter(const XmlWriter&) = default;
    XmlWriter& operator=(const XmlWriter&) = default;
    virtual ~XmlWriter() = default;

    XmlNode* AddFeature(const XmlString& name, Types::NameScope scope, const Parent& parent = {});
    XmlNode* AddProperty(const XmlString& name, Types::NameScope scope = {}, const Parent& parent = {});
    XmlNode* AddScoredProperty(const XmlString& name, Types::NameScope scope = {}, const Parent& parent = {});
    XmlNode* AddParameterDef(const XmlString& name, Types::NameScope scope, const Parent& parent = {});
    XmlNode* AddParameterRef(const XmlString& name, Types::NameScope scope, const Parent& parent = {});
    XmlNode* AddParameterInit(const XmlString& name, Types::NameScope scope, const Parent& parent = {});
    XmlNode* AddOption(const XmlString& name, const Parent& parent = {});
    XmlNode* AddOption(const XmlString& name, Types::ConstraintType constraint, const Parent& parent = {});

    XmlNode* AddValue(int value, const Parent& parent = {});
    XmlNode* AddValue(const XmlString& text, const Parent& parent = {});
    XmlNode* AddValue(double value, int decimals, const Parent& parent = {});
    XmlNode* AddValue(const XmlVariant& value, const Parent& parent = {});  // writes no QName and no untyped value
    XmlNode* AddValue(const XmlString& text, Types::ValueDataType type, const Parent& parent = {});

    // Each returns the new working node: the parent of the element closed. An empty name means any.
    XmlNode* CloseFeature(const XmlString& name = XmlString());
    XmlNode* CloseProperty(const XmlString& name = XmlString());
    XmlNode* CloseOption(const XmlString& name = XmlString());
    XmlNode* CloseScoredProperty(const XmlString& name = XmlString());
    XmlNode* CloseParameterDef(const XmlString& name = XmlString());
    XmlNode* CloseParameterRef(const XmlString& name = XmlString());
    XmlNode* CloseParameterInit(const XmlString& name = XmlString());
    XmlNode* CloseCurrentNode();

    // An untyped move that fails leaves no working node; a typed one stays where it is.
    XmlNode* MoveToPreviousSiblingNode();
    XmlNode* MoveToNextNode();
    XmlNode* MoveToLastNode();
    XmlNode* MoveToLastWorkingNode();  // the element last added, closed or reached by a typed move
    XmlNode* MoveToLastNode(Types::ElementType type);
    XmlNode* MoveToNextNode(Types::ElementType type);

    XmlDocument* GetDocument() const { return document; }
    XmlNode* GetRootNode() const { return document ? document->GetRootNode() : nullptr; }
    XmlNode* GetWorkingNode() const { return document ? document->GetWorkingNode() : nullptr; }
    void SetWorkingNode(XmlNode* node);

    void InsertNode(XmlNode* node, bool copy, NodeTarget target);
    // A cursor inside the deleted element moves to its parent. A null start is the root.
    bool DeleteElement(const XmlNode* start, const XmlString& elementName, const XmlString& name);
    bool DeleteElement(const XmlNode* start, Types::ElementType type, const XmlString& name);

    void SetAttribute(const XmlString& name, const XmlString& value);
    void SetAttribute(const XmlString& name, int value);
    void SetAttribute(const XmlString& name, double value);  // one decimal
    void SetTagHint(const XmlString& name, const XmlString& value) { SetAttribute(name, value); }
    void SetAttributeNamespace(const XmlString& name, const XmlString& prefix, NodeTarget target = NodeTarget::Self);
    void SetNameAttributeNamespace(const XmlString& prefix, NodeTarget target = NodeTarget::Self);
    void SetContentNamespace(const XmlString& prefix, NodeTarget target = NodeTarget::Self);

    // Each of these writes one Property with its Value, and leaves the working node where it was.
    void AddProperty_ValueDataType(Types::ValueDataType type);
    void AddProperty_DefaultValue(int value);
    void AddProperty_DefaultValue(double value, int decimals);
    void AddProperty_DefaultValue(const XmlString& value);
    void AddProperty_DefaultValue(const XmlVariant& value);
    void AddProperty_MinValue(int value) { AddProperty_Helper(L"MinValue", value); }
    void AddProperty_MinValue(double value, int decimals) { AddProperty_Helper(L"MinValue", value, decimals); }
    void AddProperty_MinValue(const XmlVariant& value) { AddNumericProperty(L"MinValue", value); }
    void AddProperty_MaxValue(int value) { AddProperty_Helper(L"MaxValue", value); }
    void AddProperty_MaxValue(double value, int decimals) { AddProperty_Helper(L"MaxValue", value, decimals); }
    void AddProperty_MaxValue(const XmlVariant& value) { AddNumericProperty(L"MaxValue", value); }
    void AddProperty_Multiple(int value) { AddProperty_Helper(L"Multiple", value); }
    void AddProperty_Multiple(double value, int decimals) { AddProperty_Helper(L"Multiple", value, decimals); }
    void AddProperty_Multiple(const XmlVariant& value) { AddNumericProperty(L"Multiple", value); }
    void AddProperty_MinLength(int value) { AddProperty_Helper(L"MinLength", value); }
    void AddProperty_MinLength(double value, int decimals) { AddProperty_Helper(L"MinLength", value, decimals); }
    void AddProperty_MinLength(const XmlVariant& value) { AddNumericProperty(L"MinLength", value); }
    void AddProperty_MaxLength(int value) { AddProperty_Helper(L"MaxLength", value); }
    void AddProperty_MaxLength(double value, int decimals) { AddProperty_Helper(L"MaxLength", value, decimals); }
    void AddProperty_MaxLength(const XmlVariant& value) { AddNumericProperty(L"MaxLength", value); }
    void AddProperty_Mandatory(Types::MandatoryType type);
    void AddProperty_UnitType(Types::UnitType type);
    void AddSelectionTypeProperty();
    void AddDisplayName(const XmlString& displayName);

    // The driver's own parameters, printed as corvane.driver.unique:JobUniqueParameter_<name>.
    XmlNode* AddUniqueParameterDef(const XmlString& name, const XmlString& value);
    XmlNode* AddUniqueParameterDef(const XmlString& name, int value);
    XmlNode* AddUniqueParameterDef(const XmlString& name, double value, int decimals);
    XmlNode* AddUniqueParameterInit(const XmlString& name, const XmlString& value);
    XmlNode* AddUniqueParameterInit(const XmlString& name, int value);
    XmlNode* AddUniqueParameterInit(const XmlString& name, double value, int decimals);
    void AddPrintTicketCommand(Types::PrintTicketCommand command);
    void DeleteCustomElement(const XmlString& name);

    // These change the element at the working node.
    void UpdateValue(const XmlString& value);
    void UpdateValue(const wchar_t* value) { UpdateValue(XmlString(value)); }  // or a literal would count as a bool
    void UpdateValue(const char* value) { UpdateValue(XmlString(value)); }
    void UpdateValue(int value) { UpdateValue(XmlString(value)); }
    void UpdateValue(double value, int decimals) { UpdateValue(XmlString(value, decimals)); }
    void UpdateValue(bool value) { UpdateValue(value ? L"Yes" : L"No"); }
    void UpdateFeatureValue(const XmlString& value);
    void UpdatePropertyValue(const XmlString& value) { UpdateChildValue(value); }
    void UpdateScoredPropertyValue(const XmlString& value) { UpdateChildValue(value); }
    void UpdateParameterInitValue(const XmlString& value) { UpdateChildValue(value); }

    // These move to the named element below the working node, or leave no working node when there is none.
    void UpdateOptionName(const XmlString& name, const XmlString& newName);
    void UpdatePropertyValue(const XmlString& name, const XmlString& value);
    void UpdateScoredPropertyValue(const XmlString& name, const XmlString& value);

protected:
    XmlNode* AppendNewNode(XmlString elementName, XmlString text, XmlNode* parent);
    XmlNode* CloseNode(const XmlString& name, Types::ElementType type);
    void SetLastWorkingNode(XmlNode* node);
    void AddProperty_Helper(const XmlString& keyword, int value);
    void AddProperty_Helper(const XmlString& keyword, double value, int decimals);
    void AddProperty_Helper(const XmlString& keyword, const XmlString& value);

private:
    XmlNode* Resolve(const Parent& parent) const;
    XmlNode* AddNamedElement(Types::ElementType type, const XmlString& name, Types::NameScope scope,
                             const Parent& parent);
    XmlNode* MoveToSibling(int offset);
    XmlNode* MoveToElement(Types::ElementType type, XmlNode::SearchHint hint);
    XmlNode* AddValueProperty(const XmlString& keyword, const XmlString& text, Types::ValueDataType type);
    void AddNumericProperty(const XmlString& keyword, const XmlVariant& value);
    XmlNode* AddUniqueParameter(Types::ElementType kind, const XmlString& name, const XmlString& text,
                                Types::ValueDataType type);
    void UpdateChildValue(const XmlString& value);
    void UpdateNamedValue(Types::ElementType type, const XmlString& name, const XmlString& value);

    XmlDocument* document = nullptr;
    std::shared_ptr<XmlDocument> ownedDocument;
    XmlNode* lastWorkingNode = nullptr;
};

}  // namespace Corvane::PrintTicketLib
