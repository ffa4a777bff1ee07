/*
 * Measures how print capabilities are written, imported, exported, walked and requested, against
 * TinyXML, a smaller size or another step of the same job. The first four rows use documents that
 * WriteCapabilities makes up; the last two ask the context manager about a printer with stored
 * stocks. Where a job is set against one of a tenth of its size, the limit is 13 or 15, a little
 * above linear growth.
 */
#include "bench.h"
#include "controls/automation/printer_instance_context_manager.h"
#include "printticket/values/ticket_request.h"
#include "printticket/xml/xml_writer.h"
#include "support/clean_machine.h"
#include "support/sample_ui.h"
#include "support/ticket_text.h"

#include <tinyxml.h>

#include <vector>

using namespace Corvane::PrintTicketLib;

namespace {

XmlDocument WriteCapabilities(int optionCount) {
    XmlDocument document = XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument();
    XmlWriter writer(document);
    writer.AddFeature(L"MediaSize", Types::NameScope::Page);
    writer.AddSelectionTypeProperty();
    for (int index = 0; index < optionCount; ++index) {
        const XmlString name = L"Stock" + XmlString(index);
        writer.AddOption(name, Types::ConstraintType::None);
        for (const wchar_t* side : {L"MediaSizeWidth", L"MediaSizeHeight"}) {
            writer.AddScoredProperty(side);
            writer.AddValue(25400 + index);
            writer.CloseScoredProperty();
        }
        writer.AddDisplayName(name);
        writer.CloseOption(name);
    }
    writer.CloseFeature();
    return document;
}

XmlString CapabilitiesText(int optionCount) {
    return WriteCapabilities(optionCount).ExportToString();
}

// Parses and prints the whole text, the counterpart of XmlDocument's import and export. The
// printed result is thrown away.
void TinyXmlRoundTrip(const std::string& utf8) {
    TiXmlDocument document;
    document.Parse(utf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlPrinter printer;
    document.Accept(&printer);
}

double TinyXmlSeconds(const XmlString& text) {
    // Converted once here, so that the conversion isn't part of the time.
    const std::string utf8 = text.CreateNarrowStringCopy();
    return MedianSeconds([&] { TinyXmlRoundTrip(utf8); });
}

// Ours and TinyXML's own by turns, so that a busy moment of the machine falls on both.
double RoundTripToTinyXml(int optionCount) {
    const XmlString text = CapabilitiesText(optionCount);
    const std::string utf8 = text.CreateNarrowStringCopy();
    return MedianRatio([&] { XmlDocument(text).ExportToString(); }, [&] { TinyXmlRoundTrip(utf8); }, 15);
}

// The two sizes run by turns, so that each runs in the memory that the other leaves.
double RoundTripRatio(int large, int small) {
    const XmlString largeText = CapabilitiesText(large), smallText = CapabilitiesText(small);
    return MedianRatio([&] { XmlDocument(largeText).ExportToString(); },
                       [&] { XmlDocument(smallText).ExportToString(); });
}

// Ten documents kept until all are written: one of 10,000 options and nine empty ones, against ten of 1,000. Both
// blocks write as many options and documents into as much fresh memory, so the ratio is the writer's own, and is one
// for a writer whose cost grows with its options alone.
double WritingRatio(int large, int small) {
    const auto write = [](int documentCount, int optionsInFirst, int optionsInRest) {
        std::vector<XmlDocument> documents;
        // Without the reserve, the vector's growth would move documents already written, and the
        // time would include that.
        documents.reserve(documentCount);
        for (int index = 0; index < documentCount; ++index)
            documents.push_back(WriteCapabilities(index == 0 ? optionsInFirst : optionsInRest));
    };
    // The sizes have to divide evenly for both blocks to hold as many options: 10,000 / 1,000
    // makes 10 documents, 10,000 + 9 x 0 against 10 x 1,000.
    const int count = large / small;
    return MedianRatio([&] { write(count, large, 0); }, [&] { write(count, small, small); }, 15);
}

double WalkToImportRatio() {
    const XmlString text = CapabilitiesText(10'000);
    const XmlDocument document(text);
    // The loop ends when GetNextNode returns null. All runs of the walk come before those of the
    // import, not by turns, and each import's time includes destroying its temporary document.
    const double walk = MedianSeconds([&] {
        for (const XmlNode* node = document.GetRootNode(); node;)
            node = node->GetNextNode();
    });
    return walk / MedianSeconds([&] { XmlDocument{text}; });
}

struct TimedAnswer {
    double seconds;
    XmlString text;
};

TimedAnswer RequestCapabilities(int stockCount) {
    WipeStoredSettings();
    const SamplePrinter printer;
    StockList stocks(printer.Model());
    stocks.Load();
    for (int index = 0; index < stockCount; ++index) {
        auto* stock = new Stock(StockList::GetDefaultStock(*printer.Model()));
        stock->SetName(OString("Stock ") << index);
        stock->SetID(1000 + index);
        stocks.AddTail(stock);
    }
    // The list itself is handed to neither the UI nor the manager, so it has to be stored before
    // they serve the request.
    stocks.Save();

    auto& manager = *PrinterInstanceContextManager::GetInstance();
    SampleUI ui;
    void* context = manager.CreatePrinterInstanceContext(printer.Name(), &ui);
    const XmlString ticket = TicketText();
    UniqueHeap<wchar_t> answer;
    // Creating and destroying the context stay outside the time. The answer of the last run is
    // kept for the check below.
    const double seconds = MedianSeconds([&] {
        unsigned long status = 0;
        manager.ExecutePrintTicketRequest(context, kRequestCapabilities, &status, ticket.GetWideString(), answer.put(),
                                          nullptr, 0, nullptr, nullptr);
    });
    manager.DestroyPrinterInstanceContext(context);

    const XmlString text(answer.get());
    // Names count from 0, so with 1,000 stocks the last is StockStock_999; a time is returned only
    // if the answer lists it.
    if (text.Find(L"StockStock_" + XmlString(stockCount - 1)) == XmlString::kNotFound)
        throw std::runtime_error("The capabilities don't list the stocks");
    return {seconds, text};
}

// Constructing each element registers its row in a map keyed by name, so the table prints the rows
// by name and not in this order; a repeated name would replace the earlier row.
const BenchRow kRows[] = {
    {"Import and export of 1,000 options / bare TinyXML", 1.3, [] { return RoundTripToTinyXml(1000); }},
    {"Import and export of 10,000 options / 1,000", 13, [] { return RoundTripRatio(10'000, 1000); }},
    {"Writing 10,000 options and 9 empty documents / 10 of 1,000", 1.3, [] { return WritingRatio(10'000, 1000); }},
    {"Walking 10,000 options / importing them", 1, WalkToImportRatio},
    {"Capabilities with 1,000 stocks / bare TinyXML", 6,
     [] {
         // TinyXML gets the answer's own text, so both sides deal with the same document.
         const TimedAnswer answer = RequestCapabilities(1000);
         return answer.seconds / TinyXmlSeconds(answer.text);
     }},
    {"Capabilities with 1,000 stocks / 100", 15,
     [] { return RequestCapabilities(1000).seconds / RequestCapabilities(100).seconds; }},
};

}  // namespace
