#pragma once

#include "core/base/containers.h"
#include "core/base/olist.h"
#include "core/base/win32.h"
#include "core/core_api.h"
#include "core/media/stock.h"
#include "core/printer/kds.h"
#include "core/printer/kds_merge.h"

#include <bitset>
#include <vector>

class OFile;
class PrinterModel;

// A printer's stocks. Until a list has been saved it holds the ones of the model's description.
class CORE_API StockList : public ONamedList_T<Stock> {
public:
    // The list of a printer that shares its page sizes, and the one it uses when it doesn't.
    enum typeStock : int { kShared = 0, kPrinterSpecific = 1 };
    enum Kinds : unsigned long { kGlobalStocks = 0x1, kUserStocks = 0x2, kAllStocks = 0xFFFFFFFF };

    explicit StockList(typeStock type = kShared) : type(type) {}
    // The list that the printer's settings put in use.
    explicit StockList(const PrinterModel* model);

    StockList(const StockList& other) : ONamedList_T() { *this = other; }
    StockList& operator=(const StockList& other);

    void Initialize(const PrinterModel* printerModel, typeStock listType);
    void Load(unsigned long kinds = kAllStocks);
    // Stores what this list changed since it was loaded, merged into the stocks stored now; the kinds that it didn't
    // load stay as they are. A stock that another writer changed meanwhile keeps that writer's, and is told, until
    // KeepOwnChanges. A new stock whose number another writer took meanwhile takes a free one.
    KdsConflicts Save();
    void KeepOwnChanges();
    // Adds the model's stocks that the list lacks; true when there were any.
    bool LoadInitialPrinterSpecificStocks();

    // The stocks that fit the printer, in list order. They stay the list's.
    void GetValidStocks(OTypedArray<Stock*>& stocks) const;
    using ONamedList_T::Find;
    Stock* Find(short id) const;
    Stock* FindCRC32(unsigned long crc) const;
    // The DEVMODE's stock, or null. When that is the user-defined one, it takes the DEVMODE's size.
    Stock* FindAndCalculate(const DEVMODEW* devMode);

    bool IsStockIdInUse(int id) const;
    // -1 when every id is taken.
    short GetNextAvailableStockID() const;
    // The list takes the stock over, making its name unique, unless the id is taken or the size is no size.
    bool AddStock(Stock* stock);

    // Each returns the number of stocks. An imported stock replaces the one of its name, unless `keepExisting`.
    // Each stock's section names the model it was written for.
    int Export(OFile& file) const;
    // All or nothing: a damaged section, or two of one name, go to `refusals` and leave the list as it was. A stock
    // of another model is left out, and so is a new one whose number is taken when no other number is free.
    int Import(OFile& file, const PrinterModel* printerModel, bool keepExisting, KdsRefusals* refusals = nullptr);
    int ImportKFM1(OFile& file, KdsRefusals* refusals = nullptr);

    // The stock that a model's documents start with.
    static Stock GetDefaultStock(const PrinterModel& model);

private:
    int Merge(std::vector<Stock> stocks, bool keepExisting, KdsRefusals* refusals = nullptr);

    std::vector<KdsSection> Sections(bool user) const;
    KdsStoredList StoredList(bool user) const;
    using IdSet = std::bitset<Stock::kLastId + 1>;
    KdsSection Renumbered(const KdsSection& added, const IdSet& stored, const IdSet& used);

    const PrinterModel* model = nullptr;
    typeStock type = kShared;
    // What was stored of the global stocks and of the user-defined one when the list was loaded.
    unsigned long loadedKinds = kAllStocks;
    KdsBaseline baselines[2];
};
