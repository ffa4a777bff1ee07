/*
 * Works the printer cache's settings and contents pages as a user would, then compares what they
 * show with what reached the driver, the printer or the registry. Most tests run on the harness's
 * own printer, which is fed ^FORMAT and ^GRAPHIC lines and lists the jobs it got. One puts in a
 * driver whose cache block it writes byte by byte, and fills that block before the sheet opens.
 * The size formatter is called directly, with no window.
 */
#include "comm/pages/cache/cache_contents.h"
#include "comm/pages/cache/cache_ids.h"
#include "comm_pages/management_test.h"
#include "core/printer/prtstream.h"
#include "family/emulator/emulated_cache.h"

namespace {

constexpr int kList = IDC_CACHE_LIST;

// A UI object whose driver gives whatever cache information the test likes, and no settings.
class FaultyCacheUI : public SampleUI {
public:
    struct Channel : SpoolerInterface_UI {
        using SpoolerInterface_UI::SpoolerInterface_UI;
        // Answers 0, so no settings can be read, and keeps the code, so that a test can tell a
        // read from a write.
        int Escape(int escape, int, const void*, int, void*) override {
            escapes.push_back(escape);
            return 0;
        }
        // Reports success whatever the block holds, which leaves it to the page to find out that
        // the contents don't add up.
        bool GetCacheInformation(OBuffer<unsigned char>& information) override {
            information = OBuffer<unsigned char>(block);
            return true;
        }
        ByteVector block;
        std::vector<int> escapes;
    };

    // The stream is swapped after the base's set-up, so that it replaces whatever that put there.
    void InitEx() override {
        SampleUI::InitEx();
        printerStream = &faultyStream;
    }

    // Declared before the stream that is built on it: members are constructed in this order and
    // destroyed in reverse.
    Channel driver{this};
    prtstream faultyStream{driver};
};

using Cache = ManagementTest;

}  // namespace

TEST(CacheSizes, HaveTenthsBelowAHundredK) {
    // 100 bytes are 0.098 K, shown as 0.1, while zero gets no tenths. The last case is one byte
    // short of 4194304 K and rounds up to it; adding half a K to it in 32 bits would wrap.
    const std::tuple<uint64_t, bool, const char*> cases[] = {{0, true, "0 K"},
                                                             {100, true, "0.1 K"},
                                                             {100, false, ".1 K"},
                                                             {1536, true, "1.5 K"},
                                                             {0xFFFFFFFF, true, "4194304 K"}};
    for (const auto& [bytes, leadingZero, text] : cases)
        EXPECT_EQ(FormatKilobytes(bytes, ".", leadingZero), text);
}

TEST_F(Cache, SettingsGoToTheDriverAndComeBack) {
    UsePrinter("Label", {{"CanCacheFormats", "false"}});
    RunAction(kActionPrinterCache, [](DialogDriver& sheet) {
        sheet.CheckLayout("cache_settings");
        EXPECT_FALSE(sheet.IsEnabled(IDC_CACHE_FORMATS_LOWER) || sheet.IsEnabled(IDC_CACHE_STORAGE));
        EXPECT_TRUE(sheet.IsShown(IDC_CACHE_FORMATS_NOTE));
        sheet.Enter(IDC_CACHE_SIZE, "9999");
        EXPECT_EQ(sheet.Text(IDC_CACHE_SIZE), "2048");
        sheet.Enter(IDC_CACHE_GRAPHICS_UPPER, "50");
        // A lower limit above the upper one raises the upper: 50 and 70 come back with 70 as the
        // upper.
        sheet.Enter(IDC_CACHE_GRAPHICS_LOWER, "70");
        sheet.ChooseValue(IDC_CACHE_LOCATION, kCacheInFlash);
        sheet.Ok();
    });
    // A second sheet has to get its values from what Ok stored, not from controls that are still
    // open.
    RunAction(kActionPrinterCache, [](DialogDriver& sheet) {
        EXPECT_EQ(sheet.Number(IDC_CACHE_SIZE), 2048);
        EXPECT_EQ(sheet.Number(IDC_CACHE_GRAPHICS_UPPER), 70);
        EXPECT_EQ(sheet.SelectedValue(IDC_CACHE_LOCATION), kCacheInFlash);
        sheet.Click(IDC_CACHE_DEFAULTS);
        EXPECT_EQ(sheet.Number(IDC_CACHE_SIZE), 1024);
    });
}

TEST_F(Cache, ItemsAreListedSortedLockedAndDeleted) {
    Machine().Receive("^FORMAT SHIPPING,700\n^GRAPHIC LOGO,1536\n^GRAPHIC MAP,204800\n");
    TestSheet& page = OpenPage("*:CACHE/CONTENTS");
    EXPECT_EQ(page.Row(kList, 0), (OStringArray{"Graphic 1", "1.5 K", "1", "1", "R:LOGO"}));
    // Two clicks on the size column leave the items in rising order: 700, 1536 and 204800 bytes.
    page.ClickColumn(kList, 1);
    page.ClickColumn(kList, 1);
    EXPECT_EQ(page.Items(kList), (OStringArray{"Format 1", "Graphic 1", "Graphic 2"}));

    page.Choose(kList, "Graphic 1");
    page.ChooseFromMenu(IDC_CACHE_OBJECT_MENU, IDM_CACHE_LOCK);
    // The item is locked, so Delete leaves it in the list, with the star that marks the lock.
    page.Press(kList, VK_DELETE);
    EXPECT_EQ(page.Selection(kList), OStringArray{"Graphic 1 *"});
    EXPECT_TRUE(page.Text(IDC_CACHE_DETAILS).Contains("Location:\tR: (RAM)"));
    page.CheckLayout("cache_contents");
    page.ChooseFromMenu(IDC_CACHE_OBJECT_MENU, IDM_CACHE_LOCK);
    page.Press(kList, VK_DELETE);
    // Exactly one job: the Delete pressed on the locked item sent nothing, the one after unlocking
    // did.
    EXPECT_EQ(Machine().Jobs(), OStringArray{"Delete Object"});

    // Hiding both kinds brings the other back, and the list follows the printer by itself.
    page.ChooseFromMenu(IDC_CACHE_VIEW_MENU, IDM_CACHE_SHOW_FORMATS);
    EXPECT_EQ(page.Items(kList), OStringArray{"Graphic 2"});
    page.ChooseFromMenu(IDC_CACHE_VIEW_MENU, IDM_CACHE_SHOW_GRAPHICS);
    Machine().Receive("^FORMAT PALLET,900");
    // The new format arrives without any action on the page, so the test pumps messages until the
    // list has caught up. Graphic 2 stays hidden.
    EXPECT_TRUE(PumpUntil([&] { return page.Items(kList) == OStringArray{"Format 1", "Format 2"}; }));
    page.ChooseFromMenu(IDC_CACHE_OBJECT_MENU, IDM_CACHE_CLEAR);
    EXPECT_TRUE(page.Items(kList).IsEmpty());
}

TEST_F(Cache, AFaultyDriverIsNotBelievedAndNotOverwritten) {
    auto& driver = NextUI<FaultyCacheUI>().driver;
    UTCacheItemInfo item{.id = 1};
    std::ranges::fill(item.name, 'N');
    // The header claims 60000 bytes and 999 items, but one whole item and a few stray bytes
    // follow. Only that item may be listed.
    driver.block =
        ByteWriter().Write(UTCacheHeader{.length = 60000, .itemCount = 999}).Write(item).Bytes(AsBytes("torn")).Take();
    TestSheet& sheet = OpenSheet({"*:CACHE/SETTINGS", "*:CACHE/CONTENTS"});
    EXPECT_FALSE(sheet.IsEnabled(IDC_CACHE_SIZE));
    // The printer caches formats: nothing to explain, though the settings couldn't be read.
    EXPECT_FALSE(sheet.IsShown(IDC_CACHE_FORMATS_NOTE));
    sheet.SelectTab("Cache Contents");
    ASSERT_EQ(sheet.Items(kList).GetSize(), 1);
    // The name fills its field with no terminating null, so reading must stop at the field's end,
    // after 32 characters.
    EXPECT_EQ(sheet.Row(kList, 0)[4], std::string(32, 'N'));
    sheet.Ok();
    // Ok sent no write: settings that couldn't be read must not replace the printer's own.
    EXPECT_THAT(driver.escapes, testing::ElementsAre(kEscapeGetCacheSettings));
}

// Column widths are a window's own layout: of two windows that each widened a column, the one applied last keeps its
// own, and nobody is asked about them.
TEST_F(Cache, ColumnWidthsAreTheLastWindowsOwn) {
    constexpr const char* kWidths = "UserSettings:Cache Contents/Column Widths";
    const auto firstWidth = [&] {
        const std::optional<ByteVector> stored = Printer().Registry().GetBinary(kWidths);
        // The stored widths are an array of ints, first column first. -1 stands for a value that
        // is missing or too short.
        return stored && stored->size() >= sizeof(int) ? *reinterpret_cast<const int*>(stored->data()) : -1;
    };
    TestSheet& mine = OpenPage("*:CACHE/CONTENTS");
    const auto otherUI = MakeUI(Printer());
    // Both windows are open before either is changed, so neither has seen the other's width when
    // it applies.
    TestSheet theirs(*otherUI, {{"*:CACHE/CONTENTS"}});
    ListView_SetColumnWidth(mine.Item(kList), 0, 150);
    ListView_SetColumnWidth(theirs.Item(kList), 0, 120);
    SendMessageW(theirs.Window(), PSM_APPLY, 0, 0);
    EXPECT_EQ(firstWidth(), 120);
    // Stores 150 over the 120 written since this window opened, and the last check shows that this
    // doesn't count as a conflict.
    SendMessageW(mine.Window(), PSM_APPLY, 0, 0);
    EXPECT_EQ(firstWidth(), 150);
    EXPECT_TRUE(UI().GetSaveConflicts().empty());
}
