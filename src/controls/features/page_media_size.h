#pragma once

#include "controls/typed/drop_list.h"

class Stock;
class StockList;

// PageMediaSize: the printer's stocks, by stock id. A ticket may give the selected stock a size of its own.
class CONFIGBASE_API PropertyControl_PageMediaSize : public PrintPropertyControl_DropList {
public:
    // Keys in an option's properties, which prtui::IsPrintTicketStockAllowed is shown. Lengths are in microns.
    static constexpr const wchar_t* kStockNameKey = L"stockName";
    // The option's name, unique among the printer's stocks, and the keyword of the stock's name alone, which older
    // tickets name it by, with its id beside it where two stocks shared it.
    static constexpr const wchar_t* kOptionKeywordKey = L"stockOption";
    static constexpr const wchar_t* kNameKeywordKey = L"stockKeyword";
    static constexpr const wchar_t* kHeightKey = L"height";
    static constexpr const wchar_t* kWidthKey = L"width";
    static constexpr const wchar_t* kXResolutionKey = L"xres";
    static constexpr const wchar_t* kYResolutionKey = L"yres";
    static constexpr const wchar_t* kStockIdKey = L"stockID";
    static constexpr const wchar_t* kDisplayNameKey = L"displayName";
    static constexpr const wchar_t* kYDotCountKey = L"ydotcount";  // only where the stock has one

    // Rebuilds the options; the selection stays.
    void SetStockList(StockList& stocks);
    // Selects the stock of the UI object's working DEVMODE.
    void SetCurrentlySelectedStock(StockList& stocks);
    // Loads the stock list anew. Leaves `stock` alone when it has neither the selected nor the user-defined one.
    void GetCurrentlySelectedStock(Stock& stock, bool useFirstStock) const;
    // Whether the UI object may keep stocks out of documents.
    void SetCheckStocksBeforeAdd(bool value) { requireStockCheck = value; }

    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    bool IsStockAllowed(const PropertyBag& stock) const;
    // By a stock's name or option keyword; kNoOption when there is none. Of several, `preferredId` wins.
    int GetIdFromStockName(const XmlString& name, int preferredId = kNoOption) const;

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
    PropertyBag Serialize_Derived() const override;
    void Deserialize_Derived(const PropertyBag& state) override;
    void ValidateSettings_Derived() override;

private:
    // A size that replaces one stock's own. A length of 0 or less leaves the stock's.
    struct CustomSize {
        int stockId = kNoOption;
        int width = 0;
        int height = 0;
    };

    void SetCustomSize(int width, int height);
    SIZE GetSize(const PtxListItem& item) const;
    int GetDefaultStockId() const;
    void ExportStock(XmlWriter& writer, const PtxListItem& item, bool capabilities) const;

    CustomSize custom;
    bool requireStockCheck = false;
};
