#include "printticket/xml/guarded_parse.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/tree_printer.h"
#include "printticket/xml/utf8.h"
#include "printticket/xml/xml_document_tools.h"

#include <tinyxml.h>

#include <algorithm>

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

// Writing in place, through a pointer that Room gives and Commit takes back: appending through std::wstring would cost
// a call into the runtime for each of the dozen pieces of an element, and the pieces are too short to be worth a call
// to memmove.
template <typename Buffer>
class UnitWriter {
public:
    void Put(wchar_t unit) {
        wchar_t* const at = Self().Room(1);
        *at = unit;
        Self().Commit(at + 1);
    }
    void Put(std::wstring_view piece) {
        wchar_t* at = Self().Room(piece.size());
        for (const wchar_t unit : piece)
            *at++ = unit;
        Self().Commit(at);
    }
    void Fill(wchar_t unit, size_t count) {
        wchar_t* at = Self().Room(count);
        for (const wchar_t* const end = at + count; at != end;)
            *at++ = unit;
        Self().Commit(at);
    }

private:
    Buffer& Self() { return static_cast<Buffer&>(*this); }
};

// One buffer that every element reuses for its names and values. Positions count from its start.
class ScratchText : public UnitWriter<ScratchText> {
public:
    void Clear() { used = 0; }
    size_t Size() const { return used; }
    std::wstring_view View(size_t begin, size_t size) const { return {text.data() + begin, size}; }
    void Truncate(size_t size) { used = size; }
    // Room for `count` more units, until the next call that writes; Commit says where the writing ended.
    wchar_t* Room(size_t count) {
        if (text.size() - used < count)
            text.resize(std::max(text.size() * 2, used + count));
        return text.data() + used;
    }
    void Commit(const wchar_t* end) { used = end - text.data(); }

private:
    std::wstring text;
    size_t used = 0;
};

// The printed text, in blocks that never move, so that a closing tag can repeat its opening tag's name from where it
// was printed. The blocks stay below the size that the heap takes straight from the system, and are joined once at
// the end: a string that doubled as it went would clear and copy twice the text, in memory that is new each time.
// Positions count from the start of the block that the last Room gave.
class PrintedText : public UnitWriter<PrintedText> {
public:
    size_t Size() const { return at - base; }
    std::wstring_view View(size_t begin, size_t size) const { return {base + begin, size}; }
    void Truncate(size_t size) { at = base + size; }
    wchar_t* Room(size_t count) {
        if (static_cast<size_t>(end - at) < count)
            StartBlock(count);
        return at;
    }
    void Commit(wchar_t* end) { at = end; }

    std::wstring Join() {
        CloseBlock();
        size_t total = 0;
        for (const Block& block : blocks)
            total += block.used;
        std::wstring text;
        text.reserve(total);
        for (const Block& block : blocks)
            text.append(block.units.get(), block.used);
        return text;
    }

private:
    static constexpr size_t kBlockUnits = 32 * 1024;

    struct Block {
        std::unique_ptr<wchar_t[]> units;
        size_t used;
    };

    void CloseBlock() {
        if (!blocks.empty())
            blocks.back().used = at - base;
    }

    void StartBlock(size_t count) {
        CloseBlock();
        const size_t size = std::max(count, kBlockUnits);
        blocks.push_back({std::make_unique_for_overwrite<wchar_t[]>(size), 0});
        base = at = blocks.back().units.get();
        end = base + size;
    }

    std::vector<Block> blocks;
    wchar_t* base = nullptr;
    wchar_t* at = nullptr;
    wchar_t* end = nullptr;
};

bool IsSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Text as a trip through UTF-8 would leave it: a surrogate without its partner becomes U+FFFD.
template <typename Buffer>
void PutWellFormed(Buffer& out, std::wstring_view text) {
    wchar_t* at = out.Room(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (!IsSurrogate(unit)) {
            *at++ = unit;
        } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            *at++ = unit;
            *at++ = text[++i];
        } else {
            *at++ = L'\xFFFD';
        }
    }
    out.Commit(at);
}

// TinyXML takes texts as C strings.
template <typename Unit>
std::basic_string_view<Unit> UpToNull(std::basic_string_view<Unit> text) {
    return text.substr(0, text.find(Unit{}));
}

// Writes what QualifiedText makes of the two texts, all in one block, and returns where it lies.
template <typename Buffer>
std::wstring_view PutQualified(Buffer& out, const XmlString& prefix, const XmlString& text) {
    // Neither the references nor the surrogates make the text longer.
    out.Room(prefix.GetLength() + 1 + text.GetLength());
    const size_t begin = out.Size();
    if (!prefix.IsEmpty()) {
        PutWellFormed(out, prefix.View());
        out.Put(L':');
    }
    if (text.View().find(L'&') == XmlString::kNotFound)
        PutWellFormed(out, text.View());
    else
        PutWellFormed(out, UnescapeNameCharacters(text).View());
    const size_t size = UpToNull(out.View(begin, out.Size() - begin)).size();
    out.Truncate(begin + size);
    return out.View(begin, size);
}

std::wstring_view PutPrintedValue(ScratchText& out, const XmlNode& node, const XmlNodeAttribute& attribute) {
    const bool isScoped = node.GetNameScope() != Types::NameScope::None && IsNamedPrintSchemaElement(node);
    if (isScoped && attribute.name == kNameAttribute)
        return PutQualified(out, attribute.valuePrefix,
                            XmlDocumentTools::CreateScopedName(attribute.value, node.GetNameScope()));
    return PutQualified(out, attribute.valuePrefix, attribute.value);
}

// TinyXML's five entities, and a character reference for any other control character.
void PutEscaped(PrintedText& out, std::wstring_view text) {
    constexpr size_t kLongest = std::wstring_view(L"&quot;").size();
    const auto put = [](wchar_t* at, std::wstring_view entity) { return std::ranges::copy(entity, at).out; };
    wchar_t* at = out.Room(text.size() * kLongest);
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            at = put(at, L"&amp;");
            break;
        case L'<':
            at = put(at, L"&lt;");
            break;
        case L'>':
            at = put(at, L"&gt;");
            break;
        case L'"':
            at = put(at, L"&quot;");
            break;
        case L'\'':
            at = put(at, L"&apos;");
            break;
        default:
            if (c >= L' ') {
                *at++ = c;
            } else {
                constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
                at = put(at, L"&#x");
                *at++ = kDigits[c >> 4];
                *at++ = kDigits[c & 0xF];
                *at++ = L';';
            }
        }
    }
    out.Commit(at);
}

// Prints the tree straight into text, character for character as TiXmlPrinter prints the tree that TreeBuilder makes,
// without making it and without a trip through UTF-8. Names and values are put together in one scratch buffer that
// every element reuses, and a closing tag repeats the name that its opening tag printed.
class TextPrinter {
public:
    void PrintDeclaration(const XmlString& version, const XmlString& encoding) {
        out.Put(L"<?xml ");
        if (const std::wstring_view text = UpToNull(version.View()); !text.empty()) {
            out.Put(L"version=\"");
            PutWellFormed(out, text);
            out.Put(L"\" ");
        }
        if (const std::wstring_view text = UpToNull(encoding.View()); !text.empty()) {
            out.Put(L"encoding=\"");
            PutWellFormed(out, text);
            out.Put(L"\" ");
        }
        out.Put(L"?>\n");
    }

    void Print(const XmlNode& node, size_t depth = 0) {
        if (!IsPrinted(node))
            return;
        Indent(depth);
        out.Put(L'<');
        const std::wstring_view name = PutQualified(out, node.GetNamespace(), node.GetName());
        PrintAttributes(node);

        const XmlNode* child = node.GetFirstChildNode();
        while (child && !IsPrinted(*child))
            child = child->GetNextSiblingNode();
        const bool isValue = IsValue(node);
        std::wstring_view text = isValue ? Text(node) : std::wstring_view();
        if (!child && text.empty()) {
            out.Put(L" />\n");
            return;
        }
        out.Put(L'>');
        if (!child) {
            PutEscaped(out, text);
        } else {
            out.Put(L'\n');
            for (; child; child = child->GetNextSiblingNode())
                Print(*child, depth + 1);
            // The children have reused the scratch buffer that held the text.
            if (isValue && !(text = Text(node)).empty()) {
                Indent(depth + 1);
                PutEscaped(out, text);
                out.Put(L'\n');
            }
            Indent(depth);
        }
        out.Put(L"</");
        out.Put(name);
        out.Put(L">\n");
    }

    std::wstring Finish() { return out.Join(); }

private:
    struct Span {
        size_t begin;
        size_t size;
    };

    void Indent(size_t depth) { out.Fill(L' ', depth * 4); }

    // The element's text, in the scratch buffer until its next use.
    std::wstring_view Text(const XmlNode& node) {
        scratch.Clear();
        return PutQualified(scratch, node.GetContentNamespace(), node.GetContent());
    }

    std::wstring_view Scratch(Span span) const { return scratch.View(span.begin, span.size); }

    // A name that comes twice keeps its first place and takes the last value, as TiXmlElement::SetAttribute does.
    void PrintAttributes(const XmlNode& node) {
        scratch.Clear();
        attributes.clear();
        for (const XmlNodeAttribute& attribute : node.GetAttributes()) {
            const Span name{scratch.Size(), PutQualified(scratch, attribute.namePrefix, attribute.name).size()};
            const Span value{scratch.Size(), PutPrintedValue(scratch, node, attribute).size()};
            const auto same = std::ranges::find_if(
                attributes, [&](const auto& earlier) { return Scratch(earlier.first) == Scratch(name); });
            if (same != attributes.end())
                same->second = value;
            else
                attributes.emplace_back(name, value);
        }
        for (const auto& [name, span] : attributes) {
            const std::wstring_view value = Scratch(span);
            const wchar_t quote = value.find(L'"') == std::wstring_view::npos ? L'"' : L'\'';
            out.Put(L' ');
            PutEscaped(out, Scratch(name));
            out.Put(L'=');
            out.Put(quote);
            PutEscaped(out, value);
            out.Put(quote);
        }
    }

    PrintedText out;
    ScratchText scratch;
    std::vector<std::pair<Span, Span>> attributes;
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
    const size_t nameColon = FindPrefixEnd(name, declared);
    const std::wstring_view localName = nameColon == XmlString::kNotFound ? name : name.substr(nameColon + 1);
    if (nameColon != XmlString::kNotFound && name.substr(0, nameColon) == kDeclarationPrefix) {
        node.SetAttribute(localName, value, kDeclarationPrefix);
        declared.emplace_back(localName, value);
        return;
    }
    const size_t valueColon = FindPrefixEnd(value, declared);
    // A part that is missing has no buffer, as ParseNamespacedText leaves it.
    const auto prefixOf = [](std::wstring_view text, size_t colon) {
        return colon == XmlString::kNotFound ? XmlString() : XmlString(text.substr(0, colon));
    };
    const auto localOf = [](std::wstring_view text, size_t colon) {
        return XmlString(colon == XmlString::kNotFound ? text : text.substr(colon + 1));
    };
    if (node.FindAttribute(localName)) {
        node.SetAttribute(
            {prefixOf(name, nameColon), localName, prefixOf(value, valueColon), localOf(value, valueColon)});
        return;
    }
    // Built where it is kept: a parse sets thousands of attributes, and each move of one moves four strings.
    XmlNodeAttribute& attribute = node.attributes.emplace_back();
    if (nameColon != XmlString::kNotFound)
        attribute.namePrefix = prefixOf(name, nameColon);
    attribute.name = XmlString(localName);
    if (valueColon != XmlString::kNotFound)
        attribute.valuePrefix = prefixOf(value, valueColon);
    attribute.value = localOf(value, valueColon);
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
    TextPrinter printer;
    if (version && encoding)
        printer.PrintDeclaration(*version, *encoding);
    XmlDocumentTools::SetPrintSchemaNamesOnNode(&node);
    printer.Print(node);
    return XmlString(printer.Finish());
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
