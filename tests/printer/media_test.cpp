/*
 * Takes a printer's stocks and presets through the registry and through an exported file, and
 * checks how stored or imported records that are damaged or collide are handled. The fixture gives
 * each of its tests a sample printer and the stocks loaded from it; StoredStocks loads a second,
 * independent list, so a test can compare what was saved with what is in memory. The last tests
 * follow a DEVMODE to its stock and page metrics and bound the length of stock names.
 */
#include "core/base/ofile.h"
#include "core/media/preset.h"
#include "core/media/stock_list.h"
#include "core/media/stock_metrics.h"
#include "core/printer/printer_model.h"
#include "core/registry/registry_read_scope.h"
#include "family/setup/sample_printers.h"
#include "family/ui/sample_config.h"
#include "support/sample_printer.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace {

struct Media : testing::Test {
    static StockList StoredStocks(const SamplePrinter& of) {
        StockList stocks(of.Model());
        stocks.Load();
        return stocks;
    }

    // Copies "4 x 6", which the printer's list must therefore contain, and replaces the name and
    // number that came with the copy. The caller has to hand the raw pointer on to a list.
    Stock* NewStock(const OString& name) {
        auto* stock = new Stock(*stocks.Find("4 x 6"));
        stock->SetName(name);
        stock->SetID(stocks.GetNextAvailableStockID());
        return stock;
    }

    // The printer must stay declared before the stocks: members are initialized in this order, and
    // the stocks are loaded from the printer's model.
    SamplePrinter printer;
    StockList stocks = StoredStocks(printer);
};

}  // namespace

TEST_F(Media, StocksAndPresetsSurviveSavingAndAFile) {
    ASSERT_TRUE(stocks.AddStock(NewStock(L" Kühl 100% 'A' ")));
    delete stocks.Find("2 x 1");
    stocks.Save();
    EXPECT_EQ(StoredStocks(printer).GetCRC32(), stocks.GetCRC32());

    PresetList presets(SampleConfigDependencies()), loaded = presets, imported = presets;
    DevMode settings = printer.DefaultDevMode();
    settings.SetNegative(true);
    auto* preset = new Preset(SampleConfigDependencies());
    preset->SetName("Night shift");
    // Records are written as one field to a line, so a line break inside a value tests that it is
    // not taken for the end of the field.
    preset->SetDescription("Two\r\nlines");
    preset->SetDevMode(settings);
    presets.AddTail(preset);
    presets.Save(printer.Model());
    loaded.Load(printer.Model());
    EXPECT_EQ(loaded.GetCRC32(), presets.GetCRC32());

    const TempFolder folder;
    const OString path = folder.Path("media.kds");
    OFile file(path, OFile::kCreateWrite);
    stocks.Export(file);
    presets.Export(file);
    file.Close();

    const SamplePrinter other("Label", {}, "Second Label");
    StockList otherStocks = StoredStocks(other);
    // Both imports read this one open file, each taking only its own kind of record, with no
    // reopening between them.
    file.Open(path, OFile::kRead);
    EXPECT_EQ(otherStocks.Import(file, other.Model(), false), stocks.GetCount());
    EXPECT_NE(otherStocks.FindCRC32(stocks.GetTail()->GetCRC32(0)), nullptr);
    EXPECT_EQ(imported.Import(file, other.Model()), 1);
    // The preset is looked up by its settings and not by its name, so the DevMode itself must have
    // come through the file.
    ASSERT_NE(imported.Find(settings), nullptr);
    EXPECT_EQ(imported.Find(settings)->GetDescription(), "Two\r\nlines");
}

// Within one read scope a printer's stocks are made once, and made afresh after any change.
TEST_F(Media, StocksLoadedInOneReadScopeFollowTheirPrinterAndEveryChange) {
    const SamplePrinter other("Label", {}, "Second Label");
    stocks.Save();
    const RegistryReadScope reads;
    // This first load inside the scope gives it a list to keep; the Save below must then make that
    // list out of date, or the next load would miss "Scoped".
    EXPECT_EQ(StoredStocks(printer).GetCRC32(), stocks.GetCRC32());
    ASSERT_TRUE(stocks.AddStock(NewStock("Scoped")));
    stocks.Save();
    EXPECT_EQ(StoredStocks(printer).GetCRC32(), stocks.GetCRC32());
    const StockList others = StoredStocks(other);
    EXPECT_EQ(others.Find("Scoped"), nullptr);
    EXPECT_NE(others.Find("4 x 6"), nullptr);
}

TEST_F(Media, DamagedStocksAreSkippedAndTheRestKept) {
    // "Broken off" has no closing tag before the next record opens, and the width of "Wide" does
    // not fit in 32 bits. Both are dropped without harm to their neighbours.
    const std::string stored = "<stock>\nName=Broken off\nID=300\n"
                               "<stock>\nName=Good\nID=301\nWidth=20000\nHeight=10000\n</stock>\n"
                               "<stock>\nName=Wide\nID=302\nWidth=99999999999\nHeight=10000\n</stock>\n"
                               "<stock>\nName=Twin\nID=301\nWidth=30000\nHeight=10000\n</stock>\n";
    printer.Registry().SetBinary("Stock:List", AsBytes(stored));
    // Names and numbers are copied out because the list in the loop is a temporary and is
    // destroyed when the loop ends.
    std::vector<std::pair<OString, int>> found;
    for (const Stock* stock : StoredStocks(printer))
        found.emplace_back(stock->GetName(), stock->GetID());
    using testing::Pair;
    // USER is not in the stored text, yet it leads the list with 256. Good keeps 301, so Twin,
    // which asks for the same number, gets 257, the next one free.
    EXPECT_THAT(found, testing::ElementsAre(Pair("USER", 256), Pair("Good", 301), Pair("Twin", 257)));
}

// A new stock whose number another stock has needs a free one; when none is left it alone is refused, and a stock that
// replaces one of its name still comes in.
TEST_F(Media, AStockWithoutAFreeNumberIsRefusedAlone) {
    std::vector<bool> taken(Stock::kLastId + 1);
    for (const Stock* stock : stocks)
        taken[stock->GetID()] = true;
    // The loop stops before kLastId, which leaves that as the only free number.
    for (short id = Stock::kFirstId; id < Stock::kLastId; ++id) {
        if (!taken[id]) {
            auto* filler = new Stock(*stocks.Find("4 x 6"));
            filler->SetName("Filler " + OString::FromNumber(id));
            filler->SetID(id);
            stocks.AddTail(filler);
        }
    }
    ASSERT_EQ(stocks.GetNextAvailableStockID(), short{Stock::kLastId});

    const TempFolder folder;
    // New asks for 300, which is taken, and gets the last free number. Newer then finds none and
    // is refused. "4 x 4" replaces the stock of that name and needs no new number, so two of the
    // three come in.
    OFile file(folder.Write(L"stocks.kds", "<stock>\nName=New\nID=300\nWidth=20000\nHeight=10000\n</stock>\n"
                                           "<stock>\nName=Newer\nID=302\nWidth=20000\nHeight=10000\n</stock>\n"
                                           "<stock>\nName=4 x 4\nID=303\nWidth=20000\nHeight=50000\n</stock>\n"),
               OFile::kRead);
    KdsRefusals refusals;
    EXPECT_EQ(stocks.Import(file, printer.Model(), false, &refusals), 2);
    EXPECT_THAT(refusals,
                testing::ElementsAre(KdsRefusal{"stock \"Newer\"", "its stock number is in use and no other is free"}));
    EXPECT_EQ(stocks.Find("New")->GetID(), short{Stock::kLastId});
    EXPECT_EQ(stocks.Find("Newer"), nullptr);
    EXPECT_EQ(stocks.Find("4 x 4")->GetHeight(), 50000);
}

TEST_F(Media, ADevModeFindsItsStockAndItsPrintableArea) {
    DevMode settings = printer.DefaultDevMode();
    const Stock* stock = stocks.FindAndCalculate(settings.GetDevMode());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(OSize(stock->GetWidth(), stock->GetHeight()), OSize(101600, 152400));

    settings.SetPaperSize(Stock::kUserDefinedId);
    // DEVMODE sizes are in tenths of a millimetre: 526 is 52600 microns. A side margin of 1300 on
    // both edges leaves the stock 52600 - 2 * 1300 = 50000 wide, while the length of 30000 loses
    // nothing.
    settings.SetPaperWidth(526);
    settings.SetPaperLength(300);
    stock = stocks.FindAndCalculate(settings.GetDevMode());
    EXPECT_EQ(OSize(stock->GetWidth(), stock->GetHeight()), OSize(50000, 30000));

    // Landscape swaps the axes, so the 1300 margin turns up in the vertical offset and the height
    // shrinks from 52600 to 50000.
    settings.SetOrientation(DevMode::kLandscape);
    StockMetrics metrics;
    metrics.Initialize(printer.Model(), SampleConfigDependencies(), settings.GetDevMode());
    metrics.CalculateMetrics();
    EXPECT_EQ(metrics.GetPhysicalSize_Microns(), OSize(30000, 52600));
    EXPECT_EQ(metrics.GetPrintableSize_Microns(), OSize(30000, 50000));
    EXPECT_EQ(metrics.GetPrintingOffset_Microns(), OPoint(0, 1300));
}

// A stock's name goes into a DEVMODE's form name, so every name that a model gives must fit there whole.
TEST(PredefinedStocks, EveryNameOfEverySampleModelFitsTheFormName) {
    // A form name's buffer holds CCHFORMNAME characters including the closing null, which leaves
    // one fewer for the name.
    static_assert(Stock::kLongestName == CCHFORMNAME - 1);
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        const std::unique_ptr<PrinterModel> model(PrinterModel::Create(SamplePrinters::kFamily, L"", sample.model));
        ASSERT_NE(model, nullptr) << sample.name;
        for (const OString& name : model->FactsIn("Stocks"))
            EXPECT_LE(name.GetLength(), int{Stock::kLongestName}) << name.ToUTF8();
    }
}
