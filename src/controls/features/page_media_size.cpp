#include "controls/features/page_media_size.h"

#include "controls/base/schema_output.h"
#include "controls/features/standard_feature.h"
#include "core/media/stock_list.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"

#include <algorithm>
#include <utility>

using namespace standard_feature;
using Corvane::PrintTicketLib::FilterNameCharacters;

namespace {

constexpr wchar_t kWidthProperty[] = L"MediaSizeWidth";
constexpr wchar_t kHeightProperty[] = L"MediaSizeHeight";
constexpr wchar_t kStockIdProperty[] = L"StockID";

constexpr wchar_t kStockCheckKey[] = L"RequireStockCheck";
constexpr wchar_t kCustomStockKey[] = L"CustomStockID";
constexpr wchar_t kCustomWidthKey[] = L"CustomWidth";
constexpr wchar_t kCustomHeightKey[] = L"CustomHeight";

PropertyBag DescribeStock(const Stock& stock, const prtui* ui) {
    using Control = PropertyControl_PageMediaSize;
    const XmlString name = DriverTools::OStringToXmlString(stock.GetName());
    PropertyBag properties;
    properties.Set(Control::kStockNameKey, FilterNameCharacters(name, true));
    properties.Set(Control::kNameKeywordKey, DriverTools::FormatStockNameAsOptionName(name));
    properties.Set<int>(Control::kHeightKey, stock.GetHeight());
    properties.Set<int>(Control::kWidthKey, stock.GetWidth());
    properties.Set<int>(Control::kXResolutionKey, stock.GetXResolution());
    properties.Set<int>(Control::kYResolutionKey, stock.GetYResolution());
    properties.Set<int>(Control::kStockIdKey, stock.GetID());
    properties.Set(Control::kDisplayNameKey,
                   FilterNameCharacters(DriverTools::FormatAsStockDisplayName(&stock, ui), true));
    if (stock.GetRasterYDotCount() > 0)
        properties.Set<int>(Control::kYDotCountKey, stock.GetRasterYDotCount());
    return properties;
}

// True when a custom length had to be moved into the printer's limits.
bool FitLength(int& length, Measurement minimum, Measurement maximum) {
    if (length <= 0)
        return false;
    const int fitted = MathUtility::FitRangeS(length, minimum.Microns(), maximum.Microns());
    return std::exchange(length, fitted) != fitted;
}

// What ConvertToDevmode_Derived wrote undone, so that conversions agree: a DEVMODE whose paper differs from its stock
// gives that stock its own size. A length that the DEVMODE's coarser unit can't tell from the stock's is the stock's.
SIZE SizeOf(const Stock& stock, const DEVMODEW* devMode) {
    SIZE size{stock.GetWidth(), stock.GetHeight()};
    if (!devMode || devMode->dmSize < offsetof(DEVMODEW, dmLogPixels) || !(devMode->dmFields & DM_PAPERWIDTH) ||
        !(devMode->dmFields & DM_PAPERLENGTH) || devMode->dmPaperWidth <= 0 || devMode->dmPaperLength <= 0)
        return size;
    // A sheet's own DEVMODE gives its width without the side margins, which a converted one includes.
    const long margins = stock.GetLeftMargin() + stock.GetRightMargin();
    const bool ownWidth = (margins + size.cx) / kMicronsPerPaperUnit == devMode->dmPaperWidth ||
                          stock.GetPhysicalSize().cx / kMicronsPerPaperUnit == devMode->dmPaperWidth;
    if (!ownWidth)
        size.cx = std::max<long>(devMode->dmPaperWidth * kMicronsPerPaperUnit - margins, kMicronsPerPaperUnit);
    if (size.cy / kMicronsPerPaperUnit != devMode->dmPaperLength)
        size.cy = devMode->dmPaperLength * kMicronsPerPaperUnit;
    return size;
}

}  // namespace

void PropertyControl_PageMediaSize::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {kMediaSize, kBaseQualifier, IDS_PROPERTY_MEDIA_SIZE, IDS_PROPERTY_GROUP_PAGE_SETUP,
                             IDS_PROPERTY_MEDIA_SIZE_DESCRIPTION, Types::NameScope::Page});
}

void PropertyControl_PageMediaSize::Initialize_Derived() {
    StockList stocks(GetModel());
    stocks.Load();
    SetStockList(stocks);
    SetCurrentlySelectedStock(stocks);
}

void PropertyControl_PageMediaSize::SetStockList(StockList& stocks) {
    OTypedArray<Stock*> valid;
    stocks.GetValidStocks(valid);
    items.clear();
    // The capabilities list no two options of one name.
    const std::vector<XmlString> options = DriverTools::FormatStockOptionNames(std::span(valid.begin(), valid.end()));
    for (size_t i = 0; i < options.size(); ++i) {
        PropertyBag properties = DescribeStock(*valid[i], GetPrtUi());
        properties.Set(kOptionKeywordKey, options[i]);
        const XmlString label = properties.GetString(kStockNameKey);
        AddListItem(valid[i]->GetID(), label, std::move(properties));
    }
}

void PropertyControl_PageMediaSize::SetCurrentlySelectedStock(StockList& stocks) {
    custom = {};
    const DEVMODEW* devMode = GetPrtUi() ? GetPrtUi()->GetWorkingDevMode() : nullptr;
    const Stock* stock = devMode ? stocks.FindAndCalculate(devMode) : nullptr;
    if (!stock)
        stock = stocks.Find(Stock::kUserDefinedId);
    if (!stock) {
        SetSelectedOptionByIndex(0);
        return;
    }
    SetSelectedOption(stock->GetID());
    const SIZE size = SizeOf(*stock, devMode);
    SetCustomSize(size.cx, size.cy);
}

void PropertyControl_PageMediaSize::GetCurrentlySelectedStock(Stock& stock, bool useFirstStock) const {
    StockList stocks(GetModel());
    stocks.Load();
    const Stock* found = stocks.Find(static_cast<short>(selectedOption));
    if (!found)
        found = stocks.Find(Stock::kUserDefinedId);
    if (!found && useFirstStock)
        found = stocks.GetHead();
    if (found)
        stock = *found;
}

void PropertyControl_PageMediaSize::SetCustomSize(int width, int height) {
    const PropertyBag& own = GetSelectedItem().properties;
    custom = {selectedOption, width == own.GetInt(kWidthKey) ? 0 : width,
              height == own.GetInt(kHeightKey) ? 0 : height};
}

SIZE PropertyControl_PageMediaSize::GetSize(const PtxListItem& item) const {
    const bool applies = item.value == selectedOption && item.value == custom.stockId;
    return {applies && custom.width > 0 ? custom.width : item.properties.GetInt(kWidthKey),
            applies && custom.height > 0 ? custom.height : item.properties.GetInt(kHeightKey)};
}

bool PropertyControl_PageMediaSize::IsStockAllowed(const PropertyBag& stock) const {
    return !GetPrtUi() || GetPrtUi()->IsPrintTicketStockAllowed(stock);
}

int PropertyControl_PageMediaSize::GetIdFromStockName(const XmlString& name, int preferredId) const {
    const auto isNamed = [&](const PtxListItem& item) {
        return item.properties.GetString(kStockNameKey).View() == name.View() ||
               item.properties.GetString(kOptionKeywordKey).View() == name.View();
    };
    const auto sharesKeyword = [&](const PtxListItem& item) {
        return item.properties.GetString(kNameKeywordKey).View() == name.View();
    };
    const int preferred = GetOptionIndexByValue(preferredId);
    if (preferred >= 0 && (isNamed(items[preferred]) || sharesKeyword(items[preferred])))
        return preferredId;
    const auto found = std::ranges::find_if(items, isNamed);
    return found == items.end() ? kNoOption : found->value;
}

int PropertyControl_PageMediaSize::GetDefaultStockId() const {
    const XmlString name = DriverTools::OStringToXmlString(GetModel()->GetDefaultPredefinedStock());
    return name.IsEmpty() ? Stock::kUserDefinedId : GetIdFromStockName(FilterNameCharacters(name, true));
}

PropertyBag PropertyControl_PageMediaSize::Serialize_Derived() const {
    PropertyBag state;
    state.Set(kStockCheckKey, requireStockCheck);
    state.Set(kCustomStockKey, custom.stockId);
    state.Set(kCustomWidthKey, custom.width);
    state.Set(kCustomHeightKey, custom.height);
    return state;
}

void PropertyControl_PageMediaSize::Deserialize_Derived(const PropertyBag& state) {
    requireStockCheck = state.GetBool(kStockCheckKey);
    custom = {state.GetInt(kCustomStockKey, kNoOption), state.GetInt(kCustomWidthKey), state.GetInt(kCustomHeightKey)};
}

void PropertyControl_PageMediaSize::ValidateSettings_Derived() {
    if (selectedOption == kNoOption) {
        const int defaultId = GetDefaultStockId();
        selectedOption = defaultId == kNoOption ? Stock::kUserDefinedId : defaultId;
        ReportConflictResolved();
    }
    if (FitLength(custom.height, GetModel()->GetPaperLengthMin(), GetModel()->GetPaperLengthMax()))
        ReportConflictResolved();
    if (FitLength(custom.width, GetModel()->GetPaperWidthMin(), GetModel()->GetPaperWidthMax()))
        ReportConflictResolved();
}

void PropertyControl_PageMediaSize::ImportXml_Derived(XmlReader& reader) {
    reader.FindNodeOfType(Types::ElementType::Feature, kMediaSize, true);
    reader.FindNodeOfType(Types::ElementType::Option, {}, true);

    // Stocks whose names differ only in punctuation share a keyword, and only the id tells them apart.
    const int statedId = reader.GetScoredPropertyValueTagContent(kStockIdProperty).GetAsInt();
    const int id = GetIdFromStockName(reader.GetCurrentNodeAttributeValue(L"name"), statedId);
    int selection = id == kNoOption ? GetDefaultStockId() : id;
    ValidateSelectionValue(selection);
    SetSelectedOption(selection);
    SetCustomSize(reader.GetScoredPropertyValueTagContent(kWidthProperty).GetAsInt(),
                  reader.GetScoredPropertyValueTagContent(kHeightProperty).GetAsInt());
    FinishImport(id != kNoOption);
}

void PropertyControl_PageMediaSize::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    ExportKeywordFeature(writer, capabilities, [&](const PtxListItem& item) {
        if (!requireStockCheck || IsStockAllowed(item.properties))
            ExportStock(writer, item, capabilities);
    });
}

void PropertyControl_PageMediaSize::ExportStock(XmlWriter& writer, const PtxListItem& item, bool capabilities) const {
    const PropertyBag& stock = item.properties;
    const SIZE size = GetSize(item);
    schema::OpenOption(writer, stock.GetString(kOptionKeywordKey), GetNamespace());
    schema::WriteScoredProperty<int>(writer, kWidthProperty, size.cx);
    schema::WriteScoredProperty<int>(writer, kHeightProperty, size.cy);
    schema::WriteProperty(writer, L"StockName", stock.GetString(kStockNameKey), GetNamespace());
    schema::WriteProperty(writer, L"XResolution", stock.GetInt(kXResolutionKey), GetNamespace());
    schema::WriteProperty(writer, L"YResolution", stock.GetInt(kYResolutionKey), GetNamespace());
    schema::WriteScoredProperty(writer, kStockIdProperty, stock.GetInt(kStockIdKey), GetNamespace());
    if (capabilities)
        writer.AddDisplayName(stock.GetString(kDisplayNameKey));
    writer.CloseOption();
}

void PropertyControl_PageMediaSize::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    DEVMODEW* devMode = TargetDevmode(wrapper);
    if (!devMode)
        return;
    const PtxListItem& item = GetSelectedItem();
    const SIZE size = GetSize(item);
    Stock stock;
    GetCurrentlySelectedStock(stock, true);
    const long long linerWidth = static_cast<long long>(stock.GetLeftMargin()) + size.cx + stock.GetRightMargin();

    devMode->dmPaperSize = static_cast<short>(item.properties.GetInt(kStockIdKey));
    devMode->dmPaperLength = Saturate(size.cy / kMicronsPerPaperUnit);
    devMode->dmPaperWidth = Saturate(linerWidth / kMicronsPerPaperUnit);
    devMode->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;

    const XmlString name = Corvane::PrintTicketLib::UnescapeNameCharacters(item.properties.GetString(kStockNameKey));
    if (name.IsEmpty())
        return;
    std::ranges::fill(devMode->dmFormName, L'\0');
    name.View().copy(devMode->dmFormName, CCHFORMNAME - 1);
    devMode->dmFields |= DM_FORMNAME;
}
