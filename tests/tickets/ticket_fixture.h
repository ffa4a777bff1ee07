/*
 * Builds the small print ticket fragments that tests put into a ticket, and turns a finished
 * document into text that they can compare.
 */
#pragma once

#include "printticket/xml/xml_reader.h"
#include "support/sample_ui.h"
#include "support/ticket_text.h"

#include <gmock/gmock.h>

using namespace Corvane::PrintTicketLib;

inline constexpr wchar_t kSampleModule[] = L"Corvane_Sample.dll";

inline std::string Unique(const std::string& name, const std::string& value) {
    return Parameter("corvane.driver.unique:JobUniqueParameter_" + name, value);
}

inline std::string Copies(int count) {
    return Parameter("psk:JobCopiesAllDocuments", std::to_string(count), "integer");
}

// Print Schema sizes are in microns, so a width of 4 inches is passed as 101600.
inline std::string UserDefinedSize(int width, int height) {
    return Feature("psk:PageMediaSize", "psk:StockUSER",
                   ValueElement("ScoredProperty", "psk:MediaSizeWidth", std::to_string(width)) +
                       ValueElement("ScoredProperty", "psk:MediaSizeHeight", std::to_string(height)));
}

// The selected option or the value of the feature, parameter or scored property of that name.
inline std::string Setting(const XmlDocument& ticket, const char* name) {
    XmlReader reader(ticket.GetRootNode());
    if (!reader.GotoElementName(name))
        return "absent";
    // A feature states its setting by the option selected in it, while a parameter or scored
    // property holds a value, so the kind of element found decides what is read.
    const Types::ElementType type = reader.GetCurrentNodeType();
    return (type == Types::ElementType::Feature ? reader.GetFeatureOptionSelectionName()
                                                : reader.GetElementValueContent(type))
        .GetAsStdString();
}

// The document's text with its time stamp blanked.
inline std::string Timeless(XmlDocument document) {
    // Documents made at different moments would differ here even with equal settings. One without
    // the element is exported as it is.
    if (const XmlNode* stamp = XmlReader(document).GotoElementName("CreationTime"))
        stamp->GetFirstChildNode()->SetContent("");
    return document.ExportToString().GetAsStdString();
}
