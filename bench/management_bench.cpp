/*
 * Times a list of files and a list of cache items, each at 10,000 and 1,000 entries, and bounds
 * how the cost grows. The files come from a file system made up in memory, which a UI subclass
 * hands out; the cache items are set on the emulated printer. One scattering function feeds both,
 * so that sorting has work to do.
 */
#include "bench.h"
#include "comm/pages/cache/cache_ids.h"
#include "comm/pages/files/file_manager_ids.h"
#include "comm/storage/file_system.h"
#include "family/emulator/emulated_cache.h"
#include "frame/prtpage.h"
#include "support/clean_machine.h"
#include "support/page_test.h"

namespace {

constexpr int kRuns = 3;

// Sizes and names in no order.
uint32_t Scattered(int index) {
    // 10007 is prime, so indexes 0 to 10006 give distinct values: 0, 7919, 5831 and so on. The
    // largest index used here is 10,000.
    return static_cast<uint32_t>(index) * 7919 % 10007;
}

class FullStorage : public FileSystem {
public:
    FSRESULT GetDiskInformation(DiskInformation& disks) override {
        disks.AddDisk({"E:", ""});
        return FS_SUCCESS;
    }
    FSRESULT GetDirectoryInformation(const OString&, DirectoryInformation& folder) override {
        folder.operations = FSOP_GET | FSOP_COPY | FSOP_CUT | FSOP_DELETE_FILE;
        // A file's size is the number in the next file's name, so ordering by one doesn't order
        // the other.
        for (int i = 0; i < count; ++i)
            folder.AddEntry({OString("LABEL") << Scattered(i) << ".PRN", FSF_FILE, FST_TEXT, Scattered(i + 1)});
        return FS_SUCCESS;
    }

    int count = 0;
};

class FullStorageUI : public SampleUI {
public:
    FileSystem* GetPrinterFileSystem() override { return &storage; }
    FullStorage storage;
};

double FileSeconds(int count) {
    // The program wipes once before a row, but the row calls this for two sizes, so the second
    // would otherwise start from whatever the first stored.
    WipeStoredSettings();
    const SamplePrinter printer;
    const auto ui = MakeUI<FullStorageUI>(printer);
    ui->storage.count = count;
    const UniqueWindow window(prtpage::DialogModeless(ui.get(), nullptr, "*:TOOLS/^MANAGE_FILES"));
    ShowWindow(window.get(), SW_SHOW);
    DialogDriver dialog(window.get());
    dialog.Activate(IDC_FILES_LIST, 0);
    return MedianSeconds(
        [&] {
            // SendMessageW returns once the command is handled; pumping at the end brings messages
            // posted meanwhile into the time as well.
            SendMessageW(window.get(), WM_COMMAND, IDM_FILES_REFRESH, 0);
            dialog.ClickColumn(IDC_FILES_LIST, 1);
            SendMessageW(window.get(), WM_COMMAND, IDM_FILES_SELECT_ALL, 0);
            PumpMessages();
        },
        kRuns);
}

double CacheSeconds(int count) {
    WipeStoredSettings();
    const SamplePrinter printer;
    std::vector<UTCacheItemInfo> items;
    for (int i = 1; i <= count; ++i)
        items.push_back({.id = static_cast<uint32_t>(i), .number = i, .size = Scattered(i)});
    SetCacheItems(EmulatedPrinter(printer.Name()), items);
    const auto ui = MakeUI(printer);
    TestSheet sheet(*ui, {"*:CACHE/CONTENTS"});
    return MedianSeconds([&] { sheet.ClickColumn(IDC_CACHE_LIST, 1); }, kRuns);
}

const BenchRow files("Filling, sorting and selecting 10,000 files / 1,000", 20,
                     [] { return FileSeconds(10000) / FileSeconds(1000); });
const BenchRow cache("Filling and sorting 10,000 cache items / 1,000", 20,
                     [] { return CacheSeconds(10000) / CacheSeconds(1000); });

}  // namespace
