/*
 * Turns a small capabilities document into editable elements, applies choices and ticket values to
 * them, and writes them back as a ticket. The same fixture feeds each test, and its elements are
 * addressed by position. Two of them are input bins that differ only in scope, so a value applied
 * by name alone would land on the wrong one.
 */
#include "printticket/values/xml_element.h"
#include "printticket/values/xml_ticket_processor.h"
#include "printticket/xml/xml_reader.h"
#include "support/ticket_text.h"

#include <gmock/gmock.h>

using namespace Corvane::PrintTicketLib;
using namespace Types;

namespace {

std::string Property(const std::string& name, const std::string& value) {
    return ValueElement("Property", name, value);
}

// Gives four elements in this order: the Job bin, the Page bin, JobStart and PageArea. The shared
// text in bins also closes the feature, so each use needs just an opening tag before it. The
// document is destroyed on return, so the elements must not depend on it.
std::vector<XmlElement> Elements() {
    const std::string bins = "<psf:Option name='psk:Auto'>" + Property("psk:DisplayName", "Automatic") +
                             "</psf:Option><psf:Option name='psk:Jammed' constrained='psk:DeviceSettings'/>"
                             "<psf:Option name='psk:Rear' constrained='psk:None'/></psf:Feature>";
    const XmlDocument capabilities(XmlString(
        "<psf:PrintCapabilities><psf:Feature name='psk:JobInputBin'>" + bins + "<psf:Feature name='psk:PageInputBin'>" +
        bins + "<psf:ParameterDef name='own:JobStart'>" + Property("psf:DataType", "xsd:string") +
        Property("psf:MaxLength", "5") + Property("psf:DefaultValue", "8:00") + Property("own:DisplayHint", "Enabled") +
        "</psf:ParameterDef>" + Property("psk:PageArea", "1") + "</psf:PrintCapabilities>"));
    return XmlElement::CreateXmlElementList(&capabilities);
}

}  // namespace

TEST(XmlElement, ReadsCapabilitiesIntoFields) {
    std::vector<XmlElement> elements = Elements();
    ASSERT_EQ(elements.size(), 4u);
    XmlElement &bin = elements[0], &start = elements[2];
    // "Jammed" is dropped for its constraint, while "psk:None" on "Rear" counts as no constraint.
    EXPECT_EQ(bin.GetOptionList().GetCount(), 2) << "the constrained option is left out";
    EXPECT_FALSE(bin.IsActive());
    bin.SelectOption("Automatic");
    // Indexes start at zero, so with two options 2 is past the end, and the earlier choice of
    // "Automatic" must stand.
    bin.SelectOption(2);
    EXPECT_TRUE(bin.IsActive());
    EXPECT_EQ(bin.GetSelectedData(), L"Auto");
    EXPECT_EQ(bin.GetCurrentDisplayValue(), L"Automatic");

    EXPECT_EQ(start.GetControlType(), ControlType::TextBox);
    EXPECT_EQ(start.GetSelectedData(), L"8:00");
    EXPECT_EQ(start.GetParameterData().maxLength, L"5");
    EXPECT_TRUE(start.IsEditable());
    EXPECT_EQ(elements[3].GetControlType(), ControlType::None);
}

TEST(XmlElement, TakesATicketsValuesByScopeAndWritesThemBack) {
    std::vector<XmlElement> elements = Elements();
    // The ticket names only the Page bin and JobStart. The Job bin gets no value, stays inactive
    // and is missing from the ticket written below.
    const XmlDocument given(TicketText(Feature("psk:PageInputBin", "psk:Rear") + Parameter("own:JobStart", "12:30")));
    XmlElement::UpdateElementListWithNewValues(elements, &given);
    elements.push_back(XmlElement::CreateCommonValueElement({{"Speed", "100", CommonValueType::MmPerSec}}));
    // Updates "Speed", which exists, and adds "Heat", which doesn't. Heat has no unit, so it is
    // written as "3", while Speed becomes "150 mms".
    XmlElement::UpdateCommonValueElement(elements.back(), {{"Speed", "150", CommonValueType::MmPerSec}, {"Heat", "3"}});

    XmlDocument ticket(
        XmlDocumentTools::CreatePrintTicketFromElementList(elements, {{"own", "urn:own"}}).ExportToString());
    EXPECT_EQ(ChildNames(ticket.GetRootNode()), "InputBin Start CommonValueDefinitions");
    EXPECT_EQ(ticket.GetRootNode()->GetFirstChildNode()->GetNameScope(), NameScope::Page);
    const XmlReader reader(ticket);
    EXPECT_EQ(reader.GetFeatureOptionSelectionName("InputBin"), L"Rear");
    EXPECT_EQ(reader.GetParameterInitValueTagContent("Start"), L"12:30");
    EXPECT_EQ(reader.GetScoredPropertyValueTagContent("Speed"), L"150 mms");
    EXPECT_EQ(reader.GetScoredPropertyValueTagContent("Heat"), L"3");
    // The reader still stands on the root, where the prefix passed in for "own" was written as an
    // attribute.
    EXPECT_EQ(reader.GetCurrentNodeAttributeValue("own"), L"urn:own");
    EXPECT_TRUE(ticket.HasNamespace("corvane.driver.printticket.required"));
}

TEST(XmlTicketProcessor, TakesChosenValuesByScope) {
    XmlTicketProcessor processor;
    processor.SetWorkingElementList(Elements());
    // Comes from a second, separate list, so the processor has to match it to its own element by
    // name and scope rather than by identity.
    XmlElement pageBin = Elements()[1];
    pageBin.SelectOption("Rear");
    processor.SetCurrentElementValues({pageBin});

    const std::vector<XmlElement> held = processor.GetCurrentElementList();
    EXPECT_FALSE(held[0].IsActive()) << "the job's bin has the same name";
    EXPECT_EQ(held[1].GetSelectedData(), L"Rear");
}
