#include "controls/base/control_ids.h"
#include "core/media/stock_list.h"
#include "core/printer/printer_model.h"
#include "frame/common_ids.h"
#include "frame/prtui.h"
#include "printticket/values/driver_tools.h"

#include "printticket/xml/xml_reader.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <string>
#include <unordered_set>

namespace Corvane::PrintTicketLib {

using Types::Orientation;

namespace {

struct OrientationName {
    Orientation id;
    const wchar_t* keyword;
    int stringId;
};

constexpr OrientationName kOrientations[] = {
    {Orientation::Portrait, L"Portrait", IDS_ORIENTATION_PORTRAIT},
    {Orientation::Landscape, L"Landscape", IDS_ORIENTATION_LANDSCAPE},
    {Orientation::ReversePortrait, L"ReversePortrait", IDS_ORIENTATION_REVERSE_PORTRAIT},
    {Orientation::ReverseLandscape, L"ReverseLandscape", IDS_ORIENTATION_REVERSE_LANDSCAPE},
};

std::mutex localeLock;
std::vector<ULocale*> liveLocales;  // oldest first

XmlString SelectedOption(const XmlDocument* ticket, const XmlString& feature) {
    return ticket ? XmlReader(ticket->GetRootNode()).GetFeatureOptionSelectionName(feature) : XmlString();
}

template <typename Predicate>
std::optional<Stock> FindValidStock(const PrinterModel* model, Predicate matches) {
    if (!model)
        return std::nullopt;
    StockList list;
    list.Initialize(model, StockList::kShared);
    list.Load(StockList::kAllStocks);
    OTypedArray<Stock*> stocks;
    list.GetValidStocks(stocks);
    for (const Stock* stock : stocks) {
        if (matches(*stock))
            return *stock;
    }
    return std::nullopt;
}

}  // namespace

ULocale* DriverTools::_locale = nullptr;

void DriverTools::SetLocale(ULocale* locale) {
    const std::lock_guard guard(localeLock);
    std::erase(liveLocales, locale);
    if (locale)
        liveLocales.push_back(locale);
    _locale = locale;
}

void DriverTools::ReleaseLocale(ULocale* locale) {
    const std::lock_guard guard(localeLock);
    std::erase(liveLocales, locale);
    _locale = liveLocales.empty() ? nullptr : liveLocales.back();
}

XmlString DriverTools::GetOrientationNameFromId(Orientation id, bool removeWhitespace, ULocale* locale) {
    std::unique_lock guard(localeLock, std::defer_lock);
    if (!locale) {
        guard.lock();
        locale = _locale;
    }
    if (!locale)
        return XmlString();
    const auto known = std::ranges::find(kOrientations, id, &OrientationName::id);
    XmlString name =
        OStringToXmlString(locale->GetString(known != std::end(kOrientations) ? known->stringId : IDS_UNKNOWN));
    if (removeWhitespace)
        name.RemoveWhitespace();
    return name;
}

Orientation DriverTools::GetOrientationIdFromName(const XmlString& name, ULocale* locale) {
    for (const OrientationName& known : kOrientations) {
        if (!name.IsEmpty() && (name == known.keyword || name == GetOrientationNameFromId(known.id, true, locale)))
            return known.id;
    }
    return Orientation::None;
}

Orientation DriverTools::GetOrientationIdFromPrintTicket(XmlDocument* ticket, const PrinterModel* model) {
    if (!model)
        return Orientation::None;
    const Orientation selected = GetOrientationIdFromName(SelectedOption(ticket, L"Orientation"));
    return selected != Orientation::None ? selected : static_cast<Orientation>(model->GetDefaultPageOrientation());
}

Stock DriverTools::GetStockFromPrintTicket(XmlDocument* ticket, const PrinterModel* model) {
    if (!model)
        return Stock();
    XmlString name = SelectedOption(ticket, L"MediaSize");
    if (name.IsEmpty())
        name = OStringToXmlString(model->GetDefaultPrinterSpecificStock());
    const int id = GetIdFromStockName(name, model);
    return GetStockFromId(id < 0 ? Stock::kUserDefinedId : id, model);
}

void DriverTools::GetCurrentPageSetup(Stock& stock, Orientation& orientation, const PrinterModel* model) {
    stock = GetStockFromPrintTicket(nullptr, model);
    orientation = GetOrientationIdFromPrintTicket(nullptr, model);
}

Stock DriverTools::GetStockFromId(int id, const PrinterModel* model) {
    return FindValidStock(model, [&](const Stock& stock) { return stock.GetID() == id; }).value_or(Stock());
}

int DriverTools::GetIdFromStockName(const XmlString& name, const PrinterModel* model) {
    if (!model)
        return -1;
    StockList list;
    list.Initialize(model, StockList::kShared);
    list.Load(StockList::kAllStocks);
    OTypedArray<Stock*> stocks;
    list.GetValidStocks(stocks);
    const std::vector<XmlString> options = FormatStockOptionNames(std::span(stocks.begin(), stocks.end()));
    for (size_t i = 0; i < options.size(); ++i) {
        if (name == OStringToXmlString(stocks[i]->GetName()) || name == options[i])
            return stocks[i]->GetID();
    }
    return -1;
}

std::vector<XmlString> DriverTools::FormatStockOptionNames(std::span<Stock* const> stocks) {
    std::vector<size_t> byId(stocks.size());
    std::iota(byId.begin(), byId.end(), size_t{0});
    std::ranges::stable_sort(byId, {}, [&](size_t i) { return stocks[i]->GetID(); });
    std::vector<XmlString> names(stocks.size());
    std::unordered_set<std::wstring> taken;
    for (const size_t i : byId) {
        std::wstring name(FormatStockNameAsOptionName(OStringToXmlString(stocks[i]->GetName())).View());
        while (!taken.insert(name).second)
            name += L"_" + std::to_wstring(stocks[i]->GetID());
        names[i] = name.c_str();
    }
    return names;
}

XmlString DriverTools::FormatAsStockDisplayName(const Stock* stock, const prtui* ui) {
    const prtlocale& locale = ui->GetLocale();
    return OStringToXmlString(stock->GetName() + L" (" + locale.microns_to_string(stock->GetWidth()) + L" x " +
                              locale.microns_to_string(stock->GetHeight()) + L")");
}

}  // namespace Corvane::PrintTicketLib
