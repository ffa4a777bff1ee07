#include "printticket/xml/guarded_parse.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/tree_printer.h"
#include "printticket/xml/utf8.h"
#include "printticket/xml/xml_document_tools.h"

#include <tinyxml.h>

namespace Corvane::PrintTicketLib {
namespace {

// Builds the printed form of qualified texts in one buffer, each valid until the next.
class QualifiedText {
public:
    const char* Of(const XmlString& prefix, const XmlString& text) {
        utf8.clear();
        if (!prefix.IsEmpty()) {
            AppendUtf8(utf8, prefix.View());
            utf8 += ':';
        }
        // TinyXML escapes every "&", so a reference of ours would reach the client as literal text.
        if (text.View().find(L'&') == XmlString::kNotFound)
            AppendUtf8(utf8, text.View());
        else
            AppendUtf8(utf8, UnescapeNameCharacters(text).View());
        return utf8.c_str();
    }

private:
    std::string utf8;
};

bool IsPrinted(const XmlNode& node) {
    const XmlNodeAttribute* const nameAttribute = node.FindAttribute(kNameAttribute);
    return !node.GetName().IsEmpty() && !(nameAttribute && nameAttribute->value == kDevmodeSnapshotName);
}

bool IsValue(const XmlNode& node) {
    return node.Is(Types::ElementType::Value) || (XmlDocumentTools::HasNamespace(node.GetName()) &&
                                                  XmlDocumentTools::RemoveNamespace(node.GetName()) == L"Value");
}

const char* PrintedName(QualifiedText& text, const XmlNode& node, const XmlNodeAttribute& attribute) {
    const bool isScoped = node.GetNameScope() != Types::NameScope::None && IsNamedPrintSchemaElement(node);
    if (isScoped && attribute.name == kNameAttribute)
        return text.Of(attribute.valuePrefix, XmlDocumentTools::CreateScopedName(attribute.value, node.GetNameScope()));
    return text.Of(attribute.valuePrefix, attribute.value);
}

// Builds a TinyXML tree of ours, for callers that go on with it.
class TreeBuilder {
public:
    void AddAttributes(TiXmlElement& element, const XmlNode& node) {
        for (const XmlNodeAttribute& attribute : node.GetAttributes()) {
            const char* const printed = PrintedName(value, node, attribute);
            element.SetAttribute(name.Of(attribute.namePrefix, attribute.name), printed);
        }
    }

    std::unique_ptr<TiXmlElement> Convert(const XmlNode& node) {
        if (!IsPrinted(node))
            return nullptr;

        auto element = std::make_unique<TiXmlElement>(name.Of(node.GetNamespace(), node.GetName()));
        AddAttributes(*element, node);
        for (const XmlNode* child = node.GetFirstChildNode(); child; child = child->GetNextSiblingNode()) {
            if (auto converted = Convert(*child))
                element->LinkEndChild(converted.release());
        }
        if (IsValue(node)) {
            if (const char* const text = value.Of(node.GetContentNamespace(), node.GetContent()); *text)
                element->LinkEndChild(new TiXmlText(text));
        }
        return element;
    }

private:
    QualifiedText name;
    QualifiedText value;
};

// Text as a trip through UTF-8 would leave it: a surrogate without its partner becomes U+FFFD.
void AppendWellFormed(std::wstring& out, std::wstring_view text) {
    const auto isSurrogate = [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; };
    if (std::ranges::none_of(text, isSurrogate)) {
        out.append(text);
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        const bool pairs = unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (!isSurrogate(unit)) {
            out += unit;
        } else if (pairs) {
            out.append(text.substr(i++, 2));
        } else {
            out += L'\xFFFD';
        }
    }
}

// TinyXML takes texts as C strings.
template <typename Unit>
std::basic_string_view<Unit> UpToNull(std::basic_string_view<Unit> text) {
    return text.substr(0, text.find(Unit{}));
}

// QualifiedText for the printer, which writes UTF-16 itself.
class WideQualifiedText {
public:
    std::wstring_view Of(const XmlString& prefix, const XmlString& text) {
        wide.clear();
        if (!prefix.IsEmpty()) {
            AppendWellFormed(wide, prefix.View());
            wide += L':';
        }
        if (text.View().find(L'&') == XmlString::kNotFound)
            AppendWellFormed(wide, text.View());
        else
            AppendWellFormed(wide, UnescapeNameCharacters(text).View());
        return UpToNull(std::wstring_view(wide));
    }

private:
    std::wstring wide;
};

std::wstring_view PrintedName(WideQualifiedText& text, const XmlNode& node, const XmlNodeAttribute& attribute) {
    const bool isScoped = node.GetNameScope() != Types::NameScope::None && IsNamedPrintSchemaElement(node);
    if (isScoped && attribute.name == kNameAttribute)
        return text.Of(attribute.valuePrefix, XmlDocumentTools::CreateScopedName(attribute.value, node.GetNameScope()));
    return text.Of(attribute.valuePrefix, attribute.value);
}

// Prints the tree straight into text, character for character as TiXmlPrinter prints the tree that TreeBuilder makes,
// without making it and without a trip through UTF-8: the buffers are reused from element to element, so a long
// document costs few allocations.
class TextPrinter {
public:
    explicit TextPrinter(std::wstring& out) : out(out) {}

    void PrintDeclaration(const XmlString& version, const XmlString& encoding) {
        out += L"<?xml ";
        if (const std::wstring_view text = UpToNull(version.View()); !text.empty()) {
            out += L"version=\"";
            AppendWellFormed(out, text);
            out += L"\" ";
        }
        if (const std::wstring_view text = UpToNull(encoding.View()); !text.empty()) {
            out += L"encoding=\"";
            AppendWellFormed(out, text);
            out += L"\" ";
        }
        out += L"?>\n";
    }

    void Print(const XmlNode& node, size_t depth = 0) {
        if (!IsPrinted(node))
            return;
        if (names.size() <= depth)
            names.resize(depth + 1);
        std::wstring& elementName = names[depth];
        elementName = name.Of(node.GetNamespace(), node.GetName());
        Indent(depth);
        out.append(L"<").append(elementName);
        PrintAttributes(node);

        const XmlNode* child = node.GetFirstChildNode();
        while (child && !IsPrinted(*child))
            child = child->GetNextSiblingNode();
        std::wstring_view text;
        if (IsValue(node))
            text = value.Of(node.GetContentNamespace(), node.GetContent());
        if (!child && text.empty()) {
            out += L" />\n";
            return;
        }
        out += L'>';
        if (!child) {
            AppendEscaped(text);
        } else {
            out += L'\n';
            // The text is printed last, so it outlives no child's use of the buffer it lies in.
            for (; child; child = child->GetNextSiblingNode())
                Print(*child, depth + 1);
            if (IsValue(node) && !(text = value.Of(node.GetContentNamespace(), node.GetContent())).empty()) {
                Indent(depth + 1);
                AppendEscaped(text);
                out += L'\n';
            }
            Indent(depth);
        }
        out.append(L"</").append(names[depth]).append(L">\n");
    }

private:
    void Indent(size_t depth) {
        for (size_t level = 0; level < depth; ++level)
            out += L"    ";
    }

    // TinyXML's five entities, and a character reference for any other control character.
    void AppendEscaped(std::wstring_view text) {
        static constexpr std::wstring_view kEntities[] = {L"&amp;", L"&lt;", L"&gt;", L"&quot;", L"&apos;"};
        static constexpr std::wstring_view kEscaped = L"&<>\"'";
        size_t plain = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const wchar_t c = text[i];
            const size_t entity = kEscaped.find(c);
            if (entity == std::wstring_view::npos && c >= L' ')
                continue;
            out.append(text.substr(plain, i - plain));
            plain = i + 1;
            if (entity != std::wstring_view::npos) {
                out.append(kEntities[entity]);
            } else {
                constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
                out.append(L"&#x").append(1, kDigits[c >> 4]).append(1, kDigits[c & 0xF]).append(1, L';');
            }
        }
        out.append(text.substr(plain));
    }

    // A name that comes twice keeps its first place and takes the last value, as TiXmlElement::SetAttribute does.
    void PrintAttributes(const XmlNode& node) {
        size_t count = 0;
        for (const XmlNodeAttribute& attribute : node.GetAttributes()) {
            const std::wstring_view printedName = name.Of(attribute.namePrefix, attribute.name);
            const std::wstring_view printedValue = PrintedName(value, node, attribute);
            const auto same = std::find_if(attributes.begin(), attributes.begin() + count,
                                           [&](const auto& earlier) { return earlier.first == printedName; });
            if (same != attributes.begin() + count) {
                same->second = printedValue;
                continue;
            }
            if (attributes.size() == count)
                attributes.emplace_back();
            attributes[count].first = printedName;
            attributes[count].second = printedValue;
            ++count;
        }
        for (size_t i = 0; i < count; ++i) {
            const auto& [attributeName, attributeValue] = attributes[i];
            const wchar_t quote = attributeValue.find(L'"') == std::wstring::npos ? L'"' : L'\'';
            out += L' ';
            AppendEscaped(attributeName);
            out.append(1, L'=').append(1, quote);
            AppendEscaped(attributeValue);
            out += quote;
        }
    }

    std::wstring& out;
    WideQualifiedText name;
    WideQualifiedText value;
    std::vector<std::wstring> names;  // of the open elements, by depth
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
};

}  // namespace

bool XmlDocumentTools::IsWellFormed(const XmlString& text) {
    TiXmlDocument parsed;
    return ParseGuardedXml(parsed, text.CreateNarrowStringCopy());
}

void XmlDocumentTools::SetParsedName(XmlNode& node, std::wstring_view text, const std::vector<XmlNamespace>& declared) {
    node.name = ParseNamespacedText(text, declared);
}

void XmlDocumentTools::SetParsedContent(XmlNode& node, XmlString text, const std::vector<XmlNamespace>& declared) {
    // Most texts with a colon are no qualified names: "12:30", "C:\x".
    if (HasNamespace(text)) {
        node.content = ParseNamespacedString(text, declared);
        if (IsKnownPrefix(node.content.GetPrefix(), declared))
            return;
    }
    node.SetContent(std::move(text));
}

void XmlDocumentTools::SetParsedAttribute(XmlNode& node, std::wstring_view name, std::wstring_view value,
                                          std::vector<XmlNamespace>& declared) {
    XmlNamespace splitName = ParseNamespacedText(name, declared);
    if (splitName.GetPrefix() == kDeclarationPrefix) {
        node.SetAttribute(splitName.GetName(), value, kDeclarationPrefix);
        declared.emplace_back(splitName.GetName(), value);
        return;
    }
    auto [namePrefix, localName] = std::move(splitName).Release();
    auto [valuePrefix, localValue] = ParseNamespacedText(value, declared).Release();
    node.SetAttribute({std::move(namePrefix), std::move(localName), std::move(valuePrefix), std::move(localValue)});
}

void XmlDocumentTools::TinyXmlElementToXmlNode(XmlNode* parent, const TiXmlElement* element,
                                               std::vector<XmlNamespace>& declared) {
    // Without `consume` the element is only read.
    if (parent && element)
        ConvertTinyXmlElement(*parent, const_cast<TiXmlElement&>(*element), declared, false);
}

// The texts are decoded into two buffers that every element of a parse reuses, so that a text costs only the strings
// that keep it.
struct XmlDocumentTools::ParseBuffers {
    std::wstring first;
    std::wstring second;
};

void XmlDocumentTools::ConvertTinyXmlElement(XmlNode& parent, TiXmlElement& element,
                                             std::vector<XmlNamespace>& declared, bool consume) {
    ParseBuffers buffers;
    ConvertTinyXmlElement(parent, element, declared, consume, buffers);
}

void XmlDocumentTools::ConvertTinyXmlElement(XmlNode& parent, TiXmlElement& element,
                                             std::vector<XmlNamespace>& declared, bool consume, ParseBuffers& buffers) {
    parent.AddChildNode(new XmlNode());
    XmlNode& node = *parent.GetLastCreatedNode();

    auto& [first, second] = buffers;
    int attributeCount = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        ++attributeCount;
    node.attributes.reserve(attributeCount);
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        AssignUtf8(first, attribute->Name());
        AssignUtf8(second, attribute->Value());
        SetParsedAttribute(node, first, second, declared);
    }
    AssignUtf8(first, element.Value());
    SetParsedName(node, first, declared);
    const char* const text = element.GetText();
    SetParsedContent(node, text ? text : "", declared);
    if (IsNamedPrintSchemaElement(node))
        UnscopeNodeName(&node);

    int childCount = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        ++childCount;
    node.children.reserve(childCount);
    for (TiXmlElement* child = element.FirstChildElement(); child;) {
        ConvertTinyXmlElement(node, *child, declared, consume, buffers);
        TiXmlElement* const next = child->NextSiblingElement();
        if (consume)
            element.RemoveChild(child);
        child = next;
    }
}

TiXmlElement* XmlDocumentTools::XmlNodeToTinyXmlElement(TiXmlElement* parent, XmlNode* node) {
    if (!node)
        return nullptr;
    SetPrintSchemaNamesOnNode(node);
    TiXmlElement* const element = TreeBuilder().Convert(*node).release();
    if (parent && element)
        parent->LinkEndChild(element);
    return element;
}

void XmlDocumentTools::AddAttributes(TiXmlElement* element, const XmlNode* node) {
    if (element && node)
        TreeBuilder().AddAttributes(*element, *node);
}

XmlString PrintXmlTree(XmlNode& node, const XmlString* version, const XmlString* encoding) {
    std::wstring text;
    TextPrinter printer(text);
    if (version && encoding)
        printer.PrintDeclaration(*version, *encoding);
    XmlDocumentTools::SetPrintSchemaNamesOnNode(&node);
    printer.Print(node);
    return XmlString(std::move(text));
}

XmlString XmlNode::ExportToString() {
    return PrintXmlTree(*this);
}

XmlString XmlNode::ExportToString(TiXmlDocument* document) {
    if (!document)
        return XmlString();
    if (TiXmlElement* const element = XmlDocumentTools::XmlNodeToTinyXmlElement(nullptr, this))
        document->LinkEndChild(element);
    TiXmlPrinter printer;
    document->Accept(&printer);
    return printer.CStr();
}

}  // namespace Corvane::PrintTicketLib
