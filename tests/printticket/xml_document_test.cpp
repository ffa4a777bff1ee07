/*
 * Exercises the XML document, its reader, writer, tools and MSXML converter, mostly by building a
 * small tree or ticket, changing it and comparing the printed text or the names that are left.
 * Readers and writers built on one document share its single cursor, the working node, so the
 * order of calls on either decides what the other sees. Several expected values rest on the shape
 * of the shared fixtures, and the full-print comparisons on the exact spacing of their text. The
 * converter test also needs COM on its thread.
 */
#include "core/base/handles.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/msxml_document_converter.h"
#include "printticket/xml/xml_reader.h"
#include "printticket/xml/xml_writer.h"
#include "support/temp_folder.h"
#include "support/ticket_text.h"

#include <gmock/gmock.h>
#include <msxml2.h>
#include <tinyxml.h>

#include <tuple>
#include <vector>

using namespace Corvane::PrintTicketLib;
using namespace Types;
using Hint = XmlNode::SearchHint;
using testing::HasSubstr;
using testing::Not;

namespace {

// The text is already in the form the printer produces: four-space indents, double quotes, a space
// before "/>" and a newline at the end. It is compared character by character after a round trip,
// so a change in spacing here makes the tests fail. The prefix "undeclared" has no xmlns on
// purpose of the round trip: it must come back although nothing declares it.
const char kPrinted[] = R"(<psf:PrintTicket version="1" xmlns:psf="http://f" xmlns:psk="http://k" xmlns:p="urn:own:v1">
    <psf:Feature name="psk:PageMediaSize">
        <psf:Option name="psk:ISOA4">
            <psf:ScoredProperty name="p:W">
                <psf:Value xsi:type="xsd:string">Café &amp; Co</psf:Value>
            </psf:ScoredProperty>
        </psf:Option>
    </psf:Feature>
    <psf:ParameterInit name="undeclared:JobNote" />
</psf:PrintTicket>
)";

std::string Printed(const XmlDocument& document) {
    return document.ExportToString().GetAsStdString();
}

// Counts its own copy of the number down, so zero or a negative count gives an empty string.
std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    while (count-- > 0)
        repeated += text;
    return repeated;
}

// In document order the nodes are r, a, b, x (deep), x (near), c, y (far). The two x nodes differ
// only in depth and in their name attribute, which is how the search test tells which one was
// reached. Moving a node here changes what several tests expect.
XmlDocument Letters() {
    return XmlDocument(XmlString("<r><a name='a'><b name='b'><x name='deep'/></b><x name='near'/></a>"
                                 "<c name='c'><y name='far'/></c></r>"));
}

}  // namespace

TEST(XmlDocument, HoldsBareNamesAndPrintsThemBackUnchanged) {
    // The braces matter: with parentheses the line would declare a function that takes an
    // XmlString called kPrinted.
    const XmlDocument document{XmlString(kPrinted)};
    EXPECT_EQ(document.GetDocumentType(), DocumentType::PrintTicket);
    const XmlNode* feature = document.GetRootNode()->GetFirstChildNode();
    EXPECT_EQ(feature->GetNameScope(), NameScope::Page);
    EXPECT_EQ(feature->GetAttributeValueNamespace("name"), L"psk");
    // Scope and prefix are split off when the name is read: "psk:PageMediaSize" is held as prefix
    // psk, scope Page and name "MediaSize". "undeclared:JobNote" likewise becomes "Note", though
    // its prefix has no declaration.
    EXPECT_EQ(ChildNames(document.GetRootNode()), "MediaSize Note");
    EXPECT_EQ(document.GetNamespaces().back(), XmlNamespace("p", "urn:own:v1"));
    EXPECT_EQ(Printed(document), kPrinted);
    EXPECT_TRUE(document.ExportToString(true).StartsWith(R"(<?xml version="1.0" encoding="utf-8" ?>)"));
}

// The document prints itself without building TinyXML's tree; a tree built for TinyXML's printer must come out alike.
TEST(XmlDocument, PrintsAsTinyXmlPrintsItsTree) {
    XmlDocument document{XmlString(kPrinted)};
    XmlNode& root = *document.GetRootNode();
    root.SetAttribute("quoted", "say \"hi\" & 'bye'");
    // The same attribute is set twice with different values. No particular outcome is spelled out
    // here; both ways of printing just have to agree on it.
    root.SetAttribute({"p", "dup", "", "first"});
    root.SetAttribute({"p", "dup", "", "second"});
    // The control character has no plain form in the output and is expected as "&#x01;" further
    // down, while the tab and the angle brackets test the ordinary escaping beside it.
    root.AddNode("Value", "\t<tab>\x01")->SetAttribute("empty", "");
    XmlNode* const mixed = root.AddNode("Value", "after the child");
    mixed->AddNode("Inner", "");
    // A node without a name is skipped together with its whole subtree, so neither its text nor
    // its child "Lost" may be printed.
    mixed->AddNode("", "unnamed, so left out")->AddNode("Lost", "");
    root.AddNode("Snapshot", "")->SetAttribute("name", XmlString(kDevmodeSnapshotName));
    root.AddNode("Lone", "no value, so no text");
    // Covers both halves of a surrogate pair standing alone and one proper pair. Each lone half is
    // followed by a character that is no hex digit, since the escape would otherwise swallow it.
    root.AddNode("Value", XmlString(std::wstring(L"lone \xD800 and \xDC00, paired \xD83D\xDE00")));
    root.SetAttribute("surrogates", XmlString(std::wstring(L"\xDBFF!\xD83D\xDE00")));
    // The explicit length 7 carries the null inside the string: "Cut", the null and "Off" make 3 +
    // 1 + 3. Without it the constructor would stop at the null and the case would test nothing.
    root.AddNode(XmlString(std::wstring(L"Cut\0Off", 7)), "")->SetAttribute(std::wstring(L"at\0null", 7), "");
    // Longer than the steps by which the printed text grows, so that the root's closing tag comes after them.
    root.AddNode("Value", XmlString(std::string(40'000, 'x') + "<&>"));

    TiXmlDocument tiny;
    // LinkEndChild takes ownership of the node, so the declaration is freed with tiny and must not
    // be deleted here.
    tiny.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    const std::string expected = XmlNode(root).ExportToString(&tiny).GetAsStdString();
    EXPECT_EQ(document.ExportToString(true).GetAsStdString(), expected);
    // A single node prints without the XML declaration, so the expected text is cut after its
    // first line break before the two are compared.
    EXPECT_EQ(root.ExportToString().GetAsStdString(), expected.substr(expected.find('\n') + 1));
    EXPECT_THAT(expected, HasSubstr("&#x01;"));
    EXPECT_THAT(expected, HasSubstr("<psf:Inner />"));
    EXPECT_THAT(expected, Not(HasSubstr("Lost")));
}

TEST(XmlDocument, KeepsValueTextsWhole) {
    // Only the first entry spells out std::pair; the braces after it take their type from it, so
    // it has to stay first. A colon splits off a prefix in "psk:ISOA4" but belongs to the text in
    // a time, a drive path or a URL, and "&#xE9;" is decoded on reading.
    for (const auto& [written, read] : {std::pair{"12:30", "12:30"},
                                        {"C:\\x", "C:\\x"},
                                        {"http://a/b", "http://a/b"},
                                        {"Caf&#xE9;", "Café"},
                                        {"psk:ISOA4", "ISOA4"}}) {
        XmlDocument document(TicketText(Parameter("psk:JobNote", written)));
        EXPECT_EQ(XmlReader(document).GetParameterInitValueTagContent("Note"), XmlString(read));
    }
}

// Every text of a parse is decoded into the same buffers, so a short one after a long one must not keep its tail.
TEST(XmlDocument, ReadsEachAttributeWholeWhateverCameBefore) {
    const XmlDocument document{XmlString("<r xmlns:cc='urn:c' long='a rather long value' e='é' cc:short='y' u='u:x' "
                                         "uri='http://a/b'><cc:inner name='Ā:zz'/></r>")};
    const XmlNode& root = *document.GetRootNode();
    // Lengths go from long to short so that leftovers of the first value would show up in the next
    // ones. "u:x" and the URL keep their colons and report no prefix, whereas "Ā:zz" on the inner
    // element is split.
    for (const auto& [name, value, valuePrefix] : {std::tuple{"long", "a rather long value", ""},
                                                   {"e", "é", ""},
                                                   {"short", "y", ""},
                                                   {"u", "u:x", ""},
                                                   {"uri", "http://a/b", ""}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(root.GetAttributeValue(name), XmlString(value));
        // Compares the characters through View, because XmlString's own equality tells a string
        // without a buffer from an empty one.
        EXPECT_EQ(root.GetAttributeValueNamespace(name).View(), XmlString(valuePrefix).View());
    }
    EXPECT_EQ(root.GetAttributeNamespace("short"), L"cc");
    const XmlNode& inner = *root.GetFirstChildNode();
    EXPECT_EQ(inner.GetNamespace(), L"cc");
    EXPECT_EQ(inner.GetName(), L"inner");
    EXPECT_EQ(inner.GetAttributeValueNamespace("name"), XmlString("Ā"));
    EXPECT_EQ(inner.GetAttributeValue("name"), L"zz");
}

// A list of documents that grows moves them: each keeps the very tree it had.
TEST(XmlDocument, MovesThroughAGrowingListWithoutCopyingItsTree) {
    // XmlDocument can be copied, so the vector moves its elements on growth only while their move
    // constructor is noexcept. If that were lost, it would copy them instead, and the root
    // pointers noted below would no longer match.
    std::vector<XmlDocument> documents;
    std::vector<const XmlNode*> roots;
    for (int index = 0; index < 9; ++index) {
        documents.push_back(Letters());
        roots.push_back(documents.back().GetRootNode());
    }
    for (size_t index = 0; index < documents.size(); ++index) {
        EXPECT_EQ(documents[index].GetRootNode(), roots[index]);
        // The cursor has to travel with the tree. It starts at the root, so after the moves it
        // must still equal the root pointer noted when the document was added.
        EXPECT_EQ(documents[index].GetWorkingNode(), roots[index]);
    }
    EXPECT_EQ(ChildNames(documents.front().GetRootNode()), "a c");
}

TEST(XmlDocument, PrintsOurReferencesAsCharactersAndEscapesTheRest) {
    XmlDocument document = XmlDocumentTools::CreateDefaultPrintTicketDocument();
    // With true, the filter turns "é" into "&#xE9;", and printing turns that reference back into
    // the character. "&#x3C;" would stand for "<", so it stays plain text and its ampersand is
    // escaped, as is the ">".
    XmlWriter(document).AddDisplayName(FilterNameCharacters("Café &#x3C;b>", true));
    EXPECT_THAT(Printed(document), HasSubstr(">Café &amp;#x3C;b&gt;<"));
}

TEST(XmlDocument, RefusesDeepNestingHoweverItIsDisguised) {
    // The limit is 256 open levels: exactly 256 still load, and 257 give an empty document.
    EXPECT_FALSE(XmlDocument(XmlString(Repeat("<a>", 256) + Repeat("</a>", 256))).IsEmpty());
    EXPECT_TRUE(XmlDocument(XmlString(Repeat("<a>", 257) + Repeat("</a>", 257))).IsEmpty());
    // Depth counts open elements, not tags. The 300 repeats are siblings, and the "<a>" in each
    // comment and CDATA section, like the ">" in the attribute, opens or closes nothing.
    EXPECT_TRUE(XmlDocumentTools::IsWellFormed("<r>" + Repeat("<a b='>'/><!-- <a> --><![CDATA[<a>]]>", 300) + "</r>"));

    // Each pair is a lead written once and a level repeated 200,000 times. The levels hold
    // something that looks like an end, such as "</a>" in a comment or "/>" in an attribute value,
    // and the last two leads put "<!--" inside a quoted value of the declaration. A depth count
    // misled by these would stay low while the nesting grows.
    const std::pair<const char*, const char*> disguises[] = {{"", "<a>"},
                                                             {"", "<a><!-- </a> -->"},
                                                             {"", "<a b='/>'>"},
                                                             {"", "<a>&#x</a>x41;"},
                                                             {"<?xml version='><!--' ?>", "<a>"},
                                                             {"<?xml a=\" version=\"><!--\" ?>", "<a>"}};
    for (const auto& [lead, level] : disguises)
        EXPECT_TRUE(XmlDocument(XmlString(lead + Repeat(level, 200'000))).IsEmpty()) << lead << level;
}

TEST(XmlDocument, NeverLeavesTheCursorOnADestroyedNode) {
    XmlDocument document = Letters();
    XmlWriter writer(document);
    // The option goes under b, which lies below a, so the cursor's place is inside the part about
    // to be deleted. Afterwards both the cursor and the remembered last node have to be the root.
    writer.AddOption("doomed", document.GetRootNode()->FindNode("b"));
    EXPECT_TRUE(writer.DeleteElement(nullptr, "a", "a"));
    EXPECT_EQ(document.GetWorkingNode(), document.GetRootNode());
    EXPECT_EQ(writer.MoveToLastWorkingNode(), document.GetRootNode());

    // With a gone, c is the root's first child, and the cursor is expected on it once the root is
    // trimmed.
    document.TrimRoot();
    EXPECT_EQ(document.GetWorkingNode()->GetName(), L"c");
    writer.MoveToLastNode();
    document.Clear();
    EXPECT_EQ(document.GetWorkingNode(), document.GetRootNode());

    XmlDocumentTools::RemoveDeadRoot(document);
    EXPECT_EQ(document.GetRootNode(), nullptr);
    // Without a root there is nothing to attach an option to, so the writer returns null instead
    // of a node.
    EXPECT_EQ(writer.AddOption("nowhere"), nullptr);
}

TEST(XmlNode, SearchesInEachDirection) {
    const XmlDocument document = Letters();
    // Finds the start by element name, then searches from there. No node is called "ignored"; with
    // false as the last argument that name isn't compared, so the element name alone decides.
    const auto find = [&](const char* from, const char* element, Hint hint) {
        const XmlNode* found =
            document.GetRootNode()->FindNode(from)->FindNode(element, "ignored", "", "", hint, false);
        return found ? found->GetAttributeValue("name").GetAsStdString() : "none";
    };
    // Near wins over deep although deep comes first in document order: a's own children are taken
    // before those of b.
    EXPECT_EQ(find("a", "x", Hint::Down), "near");
    EXPECT_EQ(find("a", "y", Hint::Down), "none");
    EXPECT_EQ(find("b", "y", Hint::Across), "far");
    EXPECT_EQ(find("b", "x", Hint::Siblings), "near");
    EXPECT_EQ(find("b", "x", Hint::Children), "deep");
    // Up looks beside the ancestors as well: c is no ancestor of b but a sibling of its parent a.
    // It skips b's own siblings and children, so the same search for x finds nothing.
    EXPECT_EQ(find("b", "c", Hint::Up), "c");
    EXPECT_EQ(find("b", "x", Hint::Up), "none");
}

TEST(XmlNode, KeepsDocumentOrderThroughEdits) {
    const XmlDocument document = Letters();
    XmlNode* root = document.GetRootNode();
    // Deleting a node this way keeps its children. Those of a move to the end of the root's list,
    // behind c, which gives r, c, y, b, x, x below. The call returns the parent.
    EXPECT_EQ(root->FindNode("a")->Delete(), root);
    // Source and target are the same node, so the copy must not drop the old children before it
    // has read them.
    root->MakeCopyOf(root);
    std::string order;
    for (const XmlNode* node = root; node; node = node->GetNextNode())
        order += node->GetName().GetAsStdString();
    EXPECT_EQ(order, "rcybxx");

    // Here the source lies inside the tree being replaced. The root has to take over b's name and
    // children before its old subtree goes.
    root->MakeCopyOf(root->FindNode("b"));
    EXPECT_EQ(root->GetName(), L"b");
    EXPECT_EQ(ChildNames(root), "deep");
}

TEST(XmlWriter, WritesAParameterDefinitionWithItsPrefixes) {
    XmlDocument document = XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument();
    XmlWriter writer(document);
    writer.AddParameterDef("Copies", NameScope::Job);
    writer.AddProperty_ValueDataType(ValueDataType::Integer);
    // Rounded to one decimal, 2.25 is written as 2.3.
    writer.AddProperty_MaxValue(XmlVariant("2.25", ValueDataType::Decimal, 1));
    // A string isn't accepted as a minimum, so the expected text below has no MinValue property at
    // all.
    writer.AddProperty_MinValue(XmlVariant("text", ValueDataType::String));
    writer.AddProperty_Mandatory(MandatoryType::Optional);
    XmlNode* definition = writer.GetWorkingNode();
    // Closing under the wrong name returns null and leaves the cursor where it was, which is why
    // the correct name still works on the next line and leads back to the root.
    EXPECT_EQ(writer.CloseParameterDef("Other"), nullptr);
    EXPECT_EQ(writer.CloseParameterDef("Copies"), document.GetRootNode());
    EXPECT_EQ(definition->ExportToString().GetAsStdString(), R"(<psf:ParameterDef name="psk:JobCopies">
    <psf:Property name="psf:DataType">
        <psf:Value xsi:type="xsd:QName">xsd:integer</psf:Value>
    </psf:Property>
    <psf:Property name="psf:MaxValue">
        <psf:Value xsi:type="xsd:decimal">2.3</psf:Value>
    </psf:Property>
    <psf:Property name="psf:Mandatory">
        <psf:Value xsi:type="xsd:QName">psk:Optional</psf:Value>
    </psf:Property>
</psf:ParameterDef>
)");
}

TEST(XmlWriter, UniqueParametersTravelButTheSnapshotDoesNot) {
    XmlDocument document = XmlDocumentTools::CreateDefaultPrintTicketDocument();
    XmlDocumentTools::SetSuppressFieldList(&document, {"A", "B"});
    XmlWriter(document).AddParameterInit("DevmodeSnapshot", NameScope::Page);
    EXPECT_THAT(Printed(document), HasSubstr("corvane.driver.unique:JobUniqueParameter_SuppressFields"));
    EXPECT_THAT(Printed(document), Not(HasSubstr("DevmodeSnapshot")));
    EXPECT_EQ(document.GetElementCount(), 2);

    // Goes through the printed text, so the parameter is found again from its prefix and name
    // alone.
    XmlDocument received(document.ExportToString());
    XmlString fields;
    EXPECT_TRUE(XmlReader(received).GetUniqueParameterString("SuppressFields", fields));
    XmlWriter(received).DeleteCustomElement("SuppressFields");
    // A failed lookup leaves the output string untouched, so fields still holds "A,B" from the
    // earlier success.
    EXPECT_FALSE(XmlReader(received).GetUniqueParameterString("SuppressFields", fields));
    EXPECT_EQ(fields, L"A,B");
}

TEST(XmlWriter, SharesItsCursorWithReaders) {
    XmlDocument document(
        TicketText(Feature("psk:PageSize", "psk:OptLetter", ValueElement("ScoredProperty", "psk:W", "1"))));
    XmlReader reader(document);
    XmlWriter writer(document);
    reader.GotoChild(ElementType::Feature, "Size");
    // The writer never moved itself: it changes the feature that the reader has just gone to, and
    // the reader sees the new option at once.
    writer.UpdateValue("a4");
    EXPECT_EQ(reader.GetFeatureOptionSelectionName(), L"Opta4");
    EXPECT_EQ(reader.GetElementDisplayGroup(), L"Page Setup");
    writer.UpdateScoredPropertyValue("W", "2");
    EXPECT_EQ(reader.GetScoredPropertyValueTagContent(), L"2");

    // The feature has no next sibling, so the move fails and the cursor is lost for reader and
    // writer alike. Even GotoRoot can't bring it back; only setting a node explicitly, as below,
    // does.
    EXPECT_EQ(reader.GotoNextSibling(), nullptr);
    EXPECT_EQ(reader.GotoRoot(), nullptr) << "a lost cursor stays lost";
    writer.SetWorkingNode(document.GetRootNode());
    // Makes the option found the document's root, so the root's children are now the option's,
    // here just the scored property W.
    reader.SetSearchNode(ElementType::Option, "");
    EXPECT_EQ(ChildNames(document.GetRootNode()), "W");
}

TEST(XmlDocumentTools, MergesByNameAndScope) {
    // The base has a Job bin and the overriding ticket a Page bin. Both are held under the name
    // "InputBin", so only the scope keeps them apart in the merge.
    const XmlDocument base(TicketText(Feature("psk:JobInputBin", "psk:Auto") + Feature("psk:PageSize", "psk:A4")));
    XmlDocument overriding(
        TicketText(Feature("psk:PageSize", "psk:A5") + Feature("psk:PageInputBin", "own.bins:Rear")));
    XmlDocumentTools::AddNamespacesFromContent(overriding);
    EXPECT_THAT(Printed(XmlDocument(overriding)), HasSubstr("/printschemakeywords\""));

    const XmlDocument merged = XmlDocumentTools::MergeTickets(overriding, base);
    std::string options;
    for (const XmlNode* feature : merged.GetRootNode()->GetChildNodes())
        options += ChildNames(feature) + " ";
    // The base's order comes first, with A5 replacing A4 in its place, and the feature that only
    // the overriding ticket has follows at the end.
    EXPECT_EQ(options, "Auto A5 Rear ");
    // A prefix nobody declared gets an address made from its own name, with the dot in "own.bins"
    // turned into a slash.
    EXPECT_THAT(Printed(merged),
                HasSubstr(R"(xmlns:own.bins="http://schemas.corvane.example/windows/printdrivers/own/bins")"));
}

TEST(XmlDocumentTools, SavedDocumentReloadsFromAnyPath) {
    const TempFolder folder;
    const XmlString path = folder.Path(L"Étiquette 票.xml").View();
    XmlDocumentTools::SaveXmlToFile(path, XmlDocument(XmlString(kPrinted)));
    // The file is UTF-16, little-endian, and starts with its byte order mark. The file without a
    // mark below is read as UTF-8.
    EXPECT_TRUE(folder.Read(L"Étiquette 票.xml").starts_with("\xFF\xFE<"));
    EXPECT_EQ(Printed(XmlDocument(XmlDocumentTools::LoadXmlFromFile(path))), kPrinted);

    EXPECT_EQ(XmlDocumentTools::LoadXmlFromFile(folder.Write("plain.xml", "é").View()), L"é");
    EXPECT_TRUE(XmlDocumentTools::LoadXmlFromFile(folder.Path("missing.xml").View()).IsEmpty());
}

TEST(MsXmlDocumentConverter, CarriesADocumentThereAndBackAndRejectsBadText) {
    // MSXML objects are COM objects, so COM has to be initialized on this thread before the first
    // one is created.
    ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));
    const XmlDocument ticket(TicketText(Feature("psk:PageSize", "psk:A4") + Parameter("psk:JobNote", "Café 12:30")));
    const ComPtr<IXMLDOMDocument2> dom(MsXmlDocumentConverter::CreateExportDocument(ticket));
    ASSERT_TRUE(dom);

    XmlDocument reparsed = MsXmlDocumentConverter::CreateXmlDocumentFrom(dom.get());
    // The parameter is found by its bare name here and as "JobNote" with its scope below; both
    // forms must work after a conversion.
    EXPECT_EQ(XmlReader(reparsed).GetParameterInitValueTagContent("Note"), L"Café 12:30");
    XmlDocument copied = MsXmlDocumentConverter::CreateXmlDocumentFromMsXml(dom.get());
    EXPECT_EQ(XmlReader(copied).GetFeatureOptionSelectionName("PageSize"), L"A4");
    EXPECT_EQ(XmlReader(copied).GetParameterInitValueTagContent("JobNote"), L"Café 12:30");

    // Malformed text is reported through the result: false when filling an existing DOM, a null
    // pointer when creating one.
    EXPECT_FALSE(MsXmlDocumentConverter::SetMsXmlDocContents(dom.get(), XmlString("<a><b></a>")));
    EXPECT_EQ(MsXmlDocumentConverter::CreateExportDocument(XmlString("<a")), nullptr);
}
