#include "core/printer/driver_settings.h"
#include "core/printer/user_info.h"
#include "core/media/stock_list.h"
#include "frame/settings_file.h"
#include "printticket/values/xml_ticket_processor.h"
#include "support/temp_folder.h"
#include "tickets/ticket_fixture.h"

#include <regex>

namespace {

// What a client of the printer's module is told, its time stamps blanked: its capabilities and its default ticket.
std::pair<std::string, std::string> Offered(const SamplePrinter& printer) {
    XmlTicketProcessor processor;
    processor.Initialize();
    EXPECT_TRUE(processor.AttachToDriver(printer.Name().View(), kSampleModule) &&
                processor.LoadPrintCapabilities(nullptr) && processor.LoadDefaultPrintTicket());
    return {Timeless(XmlDocument(processor.GetPrintCapabilitiesXml())),
            Timeless(*processor.GetDefaultPrintTicketDocument())};
}

// The names of the stock options that a capabilities document lists, in order.
std::vector<std::string> Stocks(const std::string& capabilities) {
    std::vector<std::string> names;
    const std::regex option("<psf:Option name=\"[^\"]*:Stock[^\"]*\"");
    for (auto it = std::sregex_iterator(capabilities.begin(), capabilities.end(), option); it != std::sregex_iterator();
         ++it)
        names.push_back(it->str());
    return names;
}

}  // namespace

// A specification of 0 is the model's, as the table and the page read it: turning the override on with every other
// specification at 0 leaves every stock and resolution that the model offers.
TEST(SettingsCapabilities, AnOverrideOfZerosLeavesTheModelsOffer) {
    const SamplePrinter printer("Tape");
    const TempFolder folder;
    // The printer's stocks are set up when it is first opened.
    const std::unique_ptr<SampleUI> ui = MakeUI(printer);
    const auto before = Offered(printer);
    ASSERT_FALSE(Stocks(before.first).empty());
    ASSERT_FALSE(std::regex_search(before.first, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2} [AP]M")));

    const OString path = folder.Path("tape.kds");
    ASSERT_TRUE(ui->ExportSettingsFile(path, kSettingsAll));
    std::string text = folder.Read("tape.kds");
    const std::string zero = "\"Override\"=dword:00000000", one = "\"Override\"=dword:00000001";
    ASSERT_NE(text.find(zero), std::string::npos);
    text.replace(text.find(zero), zero.size(), one);
    for (const char* specification : {"X Resolution", "Maximum Paper Width", "Minimum Paper Length"})
        ASSERT_NE(text.find("\"" + std::string(specification) + "\"=dword:00000000"), std::string::npos);
    const SettingsImport imported = MakeUI(printer)->ImportSettings(folder.Write("in.kds", text), kSettingsAll);
    EXPECT_TRUE(imported.refused.empty());
    EXPECT_EQ(printer.Registry().GetLong("Settings:Specifications/Override", 0), 1);
    const auto after = Offered(printer);
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);

    // A resolution given stands, and the lengths stay the model's: every stock is still offered.
    printer.Registry().SetDWORD("Settings:Specifications/X Resolution", 300);
    printer.Registry().SetDWORD("Settings:Specifications/Y Resolution", 300);
    printer.Model()->FlushDataCache();
    const auto resolved = Offered(printer);
    EXPECT_NE(resolved.first, before.first);
    EXPECT_EQ(Stocks(resolved.first), Stocks(before.first));
    EXPECT_THAT(resolved.second, testing::HasSubstr(">300<"));
}

// A file means what it says of the tracking too, which has no 0 for the model's own (0 is the left one): a printer's
// own file with only the override turned on keeps the tracking where the model puts it, and so does a section that
// names the override alone, while a tracking that a file states stands.
TEST(SettingsCapabilities, TurningTheOverrideOnKeepsTheTrackingWhereItWas) {
    const struct Case {
        const char* sample;
        int own;
    } kCases[] = {{"Tape", PrinterModel::kTrackCenter},
                  {"Card", PrinterModel::kTrackCenter},
                  {"RFID", PrinterModel::kTrackCenter},
                  {"Label", PrinterModel::kTrackLeft}};
    const std::string zero = "\"Override\"=dword:00000000", one = "\"Override\"=dword:00000001";
    const auto tracking = [](const SamplePrinter& printer) {
        printer.Model()->FlushDataCache();
        return printer.Model()->GetTracking();
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.sample);
        const TempFolder folder;
        {
            const SamplePrinter printer(test.sample);
            ASSERT_EQ(tracking(printer), test.own);
            // A page that saved other settings stored the tracking's default, 0, while the override was off.
            DriverSettings stored;
            stored.Load(printer.Registry());
            stored.Save(printer.Registry());
            const OString path = folder.Path("own.kds");
            ASSERT_TRUE(MakeUI(printer)->ExportSettingsFile(path, kSettingsDriver));
            std::string text = folder.Read("own.kds");
            ASSERT_NE(text.find(zero), std::string::npos);
            text.replace(text.find(zero), zero.size(), one);
            const SettingsImport imported =
                MakeUI(printer)->ImportSettings(folder.Write("on.kds", text), kSettingsDriver);
            EXPECT_TRUE(imported.refused.empty());
            EXPECT_EQ(printer.Registry().GetLong("Settings:Specifications/Override", 0), 1);
            EXPECT_EQ(tracking(printer), test.own);
            // Exported again with the override on, the file says the same.
            ASSERT_TRUE(MakeUI(printer)->ExportSettingsFile(path, kSettingsDriver));
            EXPECT_EQ(folder.Read("own.kds"), text);
        }
        // A section of the override alone, on a printer that never stored its specifications and on one that setup
        // installed, which stores every driver setting.
        const std::string lone = std::string(kSettingsFileHeader) + "\r\n\r\n<settings>\r\n[Specifications]\r\n" + one +
                                 "\r\n</settings>\r\n";
        for (const bool installed : {false, true}) {
            SCOPED_TRACE(installed ? "installed" : "never stored");
            const SamplePrinter printer(test.sample);
            printer.Registry().Delete(DriverSettings::kTrackingPath);
            if (installed) {
                MakeUI(printer)->InitializeDefaultSettings(nullptr, printer.Handle(), true);
                ASSERT_TRUE(printer.Registry().ValueExists(DriverSettings::kTrackingPath));
            }
            const SettingsImport imported =
                MakeUI(printer)->ImportSettings(folder.Write("lone.kds", lone), kSettingsDriver);
            EXPECT_TRUE(imported.refused.empty());
            EXPECT_EQ(tracking(printer), test.own);
        }
        // A tracking that the file states is the one it means: 0 is the left one, as the page stores it.
        const std::string left = std::string(kSettingsFileHeader) + "\r\n\r\n<settings>\r\n[Specifications]\r\n" + one +
                                 "\r\n\"Tracking\"=dword:00000000\r\n</settings>\r\n";
        const SamplePrinter printer(test.sample);
        EXPECT_TRUE(MakeUI(printer)->ImportSettings(folder.Write("left.kds", left), kSettingsDriver).refused.empty());
        EXPECT_EQ(tracking(printer), PrinterModel::kTrackLeft);
    }
}

// Stocks whose names make one keyword each have an option of their own, named by the ID of all but the first, and a
// ticket that selects one gives a DEVMODE of that stock.
TEST(SettingsCapabilities, NoTwoStocksShareAnOptionName) {
    const SamplePrinter printer("Label");
    const TempFolder folder;
    std::string file = std::string(kSettingsFileHeader) + "\r\n\r\n";
    for (const char* name : {"4 x 6 \xC3\xBC", "4 x 6 \xC3\xA9", "2.25 x 1.25", "2,25 x 1,25"})
        file += "<stock>\r\nName=" + std::string(name) + "\r\nWidth=57150\r\nHeight=31750\r\n</stock>\r\n";
    const std::unique_ptr<SampleUI> ui = MakeUI(printer);
    const SettingsImport imported = ui->ImportSettings(folder.Write("stocks.kds", file), kSettingsAll);
    ASSERT_TRUE(imported.refused.empty());
    ASSERT_EQ(imported.result.stocks, 4);

    XmlTicketProcessor processor;
    processor.Initialize();
    ASSERT_TRUE(processor.AttachToDriver(printer.Name().View(), kSampleModule) &&
                processor.LoadPrintCapabilities(nullptr) && processor.LoadDefaultPrintTicket());
    std::vector<std::string> names = Stocks(processor.GetPrintCapabilitiesXml().GetAsStdString());
    for (const char* keyword : {"Stock4_x_6__\"", "Stock2_25_x_1_25\""})
        EXPECT_EQ(std::ranges::count_if(names, [&](const std::string& name) { return name.ends_with(keyword); }), 1);
    std::ranges::sort(names);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end());

    // The later stock's option, which only its suffix tells from the first's, selects it and no other.
    StockList& stocks = ui->GetStocks();
    const short later = std::max(stocks.Find("2.25 x 1.25")->GetID(), stocks.Find("2,25 x 1,25")->GetID());
    const std::string laterName = stocks.Find(later)->GetName().ToUTF8();
    const std::string option = "Stock2_25_x_1_25_" + std::to_string(later);
    ASSERT_NE(std::ranges::find(names, "<psf:Option name=\"corvane.driver.base:" + option + "\""), names.end());
    std::string ticket = processor.GetDefaultPrintTicketXml().GetAsStdString();
    const size_t at = ticket.find("corvane.driver.base:Stock4_x_6\"");
    ASSERT_NE(at, std::string::npos);
    ticket.replace(at + 20, std::string("Stock4_x_6").size(), option);
    const XmlDocument selected(XmlString(ticket.c_str()));
    const DevmodeWrapper devmode = processor.PrintTicketToDevmode(&selected);
    ASSERT_GT(devmode.GetSize(), 0);
    EXPECT_EQ(devmode.GetConstDevmode()->dmPaperSize, later) << laterName;
}
