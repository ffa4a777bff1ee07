#include "printticket/xml/tree_printer.h"

#include "printticket/xml/keywords.h"
#include "printticket/xml/tree_text.h"
#include "printticket/xml/xml_document_tools.h"

#include <memory>
#include <vector>

namespace Corvane::PrintTicketLib {
namespace TreeText {

std::wstring_view PutPrintedValue(ScratchText& out, const XmlNode& node, const XmlNodeAttribute& attribute) {
    const bool isScoped = node.GetNameScope() != Types::NameScope::None && IsNamedPrintSchemaElement(node);
    if (isScoped && attribute.name == kNameAttribute)
        return PutQualified(out, attribute.valuePrefix,
                            XmlDocumentTools::CreateScopedName(attribute.value, node.GetNameScope()));
    return PutQualified(out, attribute.valuePrefix, attribute.value);
}

bool IsPrinted(const XmlNode& node) {
    const XmlNodeAttribute* const nameAttribute = node.FindAttribute(kNameAttribute);
    return !node.GetName().IsEmpty() && !(nameAttribute && nameAttribute->value == kDevmodeSnapshotName);
}

bool IsValue(const XmlNode& node) {
    return node.Is(Types::ElementType::Value) || (XmlDocumentTools::HasNamespace(node.GetName()) &&
                                                  XmlDocumentTools::RemoveNamespace(node.GetName()) == L"Value");
}

}  // namespace TreeText

namespace {

using namespace TreeText;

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

}  // namespace Corvane::PrintTicketLib
