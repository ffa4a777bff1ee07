#pragma once

#include "printticket/xml/xml_document.h"

#include <span>
#include <vector>

class OString;
class PrinterModel;
class prtui;
class Stock;
class ULocale;

namespace Corvane::PrintTicketLib {

// Between the core library's objects and Print Schema documents.
class CONFIGBASE_API DriverTools {
public:
    // Declares every "corvane..." prefix that the document's names use.
    static void ConstructCorvaneNamespaceList(XmlDocument* document);
    static XmlString CreateCorvaneNamespaceUri(const XmlString& name);

    // What a ticket selects; the model's default when it selects nothing or is null.
    static void GetCurrentPageSetup(Stock& stock, Types::Orientation& orientation, const PrinterModel* model);
    static Stock GetStockFromPrintTicket(XmlDocument* ticket, const PrinterModel* model);
    static Types::Orientation GetOrientationIdFromPrintTicket(XmlDocument* ticket, const PrinterModel* model);

    // The process-wide locale is the one set last and not yet released. Release a locale before it ends.
    static void SetLocale(ULocale* locale);
    static void ReleaseLocale(ULocale* locale);
    // Code that has a locale of its own passes it; null means the process-wide one.
    static Types::Orientation GetOrientationIdFromName(const XmlString& name, ULocale* locale = nullptr);
    static XmlString GetOrientationNameFromId(Types::Orientation id, bool removeWhitespace, ULocale* locale = nullptr);

    // Each of these two loads the model's whole stock list.
    static Stock GetStockFromId(int id, const PrinterModel* model);
    static int GetIdFromStockName(const XmlString& name, const PrinterModel* model);  // -1 when unknown
    static XmlString FormatStockNameAsOptionName(const XmlString& name);
    // The option name of each of the printer's stocks, in their order, each unique among them. Where the names of two
    // make one keyword ("4 x 6 ü", "4 x 6 é"; "2.25 x 1.25", "2,25 x 1,25"), the stock of the lower ID keeps it and
    // the other adds "_" and its ID, so that the names stay as long as the stocks keep their IDs, across exports too.
    static std::vector<XmlString> FormatStockOptionNames(std::span<Stock* const> stocks);
    static XmlString FormatAsStockDisplayName(const Stock* stock, const prtui* ui);

    static XmlString OStringToXmlString(const OString& text);
    static OString XmlStringToOString(const XmlString& text);
    static OString SanitizeToOString(const XmlString& text, bool escape);
    static OString SanitizeToOString(const OString& text, bool escape);
    static OString SanitizeToOString(const char* text, bool escape);

private:
    static ULocale* _locale;
};

}  // namespace Corvane::PrintTicketLib
