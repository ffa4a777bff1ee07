#include <psapi.h>

#include <functional>

#include "comm/pages/files/file_display.h"
#include "comm/pages/files/file_manager_ids.h"
#include "comm/storage/file_system_ftp.h"
#include "comm/storage/file_system_native.h"
#include "comm_pages/management_test.h"
#include "core/base/ofile.h"
#include "family/emulator/emulated_storage.h"
#include "frame/page_ids.h"
#include "support/ftp_folder.h"
#include "support/temp_folder.h"

namespace {

constexpr int kList = IDC_FILES_LIST;

// The UI object of a module that supplies another storage.
class StorageUI : public SampleUI {
public:
    FileSystem* GetPrinterFileSystem() override { return storage; }
    FileSystem* storage = nullptr;
};

// One disk whose every folder but "SUB" lists `names` and "SUB". A file holds its own path. "ODD" fails once with a
// code that no file system documents.
class ListedStorage : public FileSystem {
public:
    FSRESULT GetDiskInformation(DiskInformation& disks) override {
        disks.AddDisk({"X:", "", FSF_DISK});
        return FS_SUCCESS;
    }
    FSRESULT GetDirectoryInformation(const OString& path, DirectoryInformation& folder) override {
        folder.operations = FSOP_GET | FSOP_RENAME | FSOP_DELETE_FILE | FSOP_DELETE_ALL | FSOP_REMOVE_DIRECTORY;
        for (const OString& name : path.EndsWith("SUB") ? OStringArray{"A.TXT"} : names)
            folder.AddEntry(FileProperties{name, FSF_FILE, FST_NONE, 0xF0000000});
        if (!path.EndsWith("SUB"))
            folder.AddEntry(FileProperties{"SUB", FSF_DIRECTORY});
        return FS_SUCCESS;
    }
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override {
        contents = OBuffer<char>(path.Narrow());
        if (path.EndsWith("ODD") && std::exchange(oddFailures, 0) > 0)
            return static_cast<FSRESULT>(9);
        return path.EndsWith("GONE") ? FS_NOT_FOUND : path.EndsWith("STOP") ? FS_STOP_TRANSFER : FS_SUCCESS;
    }
    FSRESULT RemoveFile(const OString& path) override {
        removed.Add(path);
        return FS_SUCCESS;
    }

    OStringArray names, removed;
    int oddFailures = 1;
};

// Every folder lists two folders that are itself again.
class SelfListingStorage : public FileSystem {
public:
    FSRESULT GetDiskInformation(DiskInformation& disks) override {
        disks.AddDisk({"X:", "", FSF_DISK});
        return FS_SUCCESS;
    }
    FSRESULT GetDirectoryInformation(const OString&, DirectoryInformation& folder) override {
        ++listings;
        folder.operations = FSOP_GET;
        folder.AddEntry(FileProperties{"LOOP", FSF_DIRECTORY});
        folder.AddEntry(FileProperties{"AGAIN", FSF_DIRECTORY});
        return FS_SUCCESS;
    }

    int listings = 0;
};

// A module's storage: one disk that lists, in the order given, files of a folder of the computer, and hands each
// over whole.
class FolderStorage : public FileSystem {
public:
    FolderStorage(const TempFolder& folder, OStringArray names) : folder(folder), names(std::move(names)) {}

    FSRESULT GetDiskInformation(DiskInformation& disks) override {
        disks.AddDisk({"X:", "", FSF_DISK});
        return FS_SUCCESS;
    }
    FSRESULT GetDirectoryInformation(const OString&, DirectoryInformation& listing) override {
        listing.operations = FSOP_GET;
        for (const OString& name : names)
            listing.AddEntry(FileProperties{name});
        return FS_SUCCESS;
    }
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override {
        return native.GetFile(Local(path), contents);
    }

private:
    OString Local(const OString& path) const { return folder.Path(path.Mid(3)); }

    const TempFolder& folder;
    OStringArray names;
    FileSystem_Native native;
};

size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

class FileManager : public ManagementTest {
protected:
    void Manage(DialogScript script) { RunAction(kActionManagePrinterFiles, std::move(script)); }
    void UseStorage(FileSystem& storage) { NextUI<StorageUI>().storage = &storage; }
    void Put(const OString& path, std::string_view contents) {
        ASSERT_EQ(EmulatedStorage(Printer().Name()).PutFile(path, OBuffer<char>(contents)), FS_SUCCESS);
    }

    static void Open(DialogDriver& dialog, const OString& name) {
        dialog.Activate(kList, dialog.Items(kList).Find(name));
    }
    static void Answer(const OString& text, const OString& proposed) {
        ExpectDialog([=](DialogDriver& request) {
            EXPECT_EQ(request.Text(IDC_STRING_REQUEST_VALUE), proposed);
            request.Type(IDC_STRING_REQUEST_VALUE, text);
            request.Ok();
        });
    }
    static bool IsOffered(DialogDriver& dialog, int button, UINT command) {
        const SeenMenu& menu = ExpectMenu();
        dialog.Click(button);
        return menu.IsEnabled(command);
    }

    // Starts in an empty folder.
    void AddRetrieveRenameAndDelete(DialogDriver& dialog) {
        const std::string bytes("\0\xFF\r\n", 4);
        ExpectFileChooser({local.Write("logo.bmp", bytes), local.Path("absent"), local.Write("a.prn", "")});
        ExpectMessage("could not be read");
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_ADD);
        EXPECT_EQ(dialog.Row(kList, 2), (OStringArray{"logo.bmp", "1 KB"}));

        dialog.Choose(kList, "logo.bmp");
        Answer("mark.bmp", "logo.bmp");
        dialog.Press(kList, VK_F2);
        dialog.Choose(kList, "mark.bmp");
        ExpectFileChooser({local.Path("copy.bmp")});
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_RETRIEVE);
        EXPECT_EQ(local.Read("copy.bmp"), bytes);

        ExpectMessage("mark.bmp", IDYES);
        dialog.Press(kList, VK_DELETE);
        EXPECT_EQ(dialog.Items(kList), (OStringArray{"[..]", "a.prn"}));
    }

    TempFolder local;
};

}  // namespace

TEST(FileDisplay, SizesAreRoundedAndNeverWrap) {
    for (const auto& [bytes, text] : {std::pair{0u, "0 KB"}, {1, "1 KB"}, {1536, "2 KB"}, {0xFFFFFFFE, "4,194,304 KB"}})
        EXPECT_EQ(FormatFileSize(bytes, ","), text);
    for (const auto& [kilobytes, text] : {std::pair{1000u, "1,000 KB"}, {1536, "2 MB"}, {0xFFFFFFFE, "4,096 GB"}})
        EXPECT_EQ(FormatDiskSize(kilobytes, ","), text);
    DiskProperties disk{"X:", "", FSF_DISK, FST_DISK, kSizeNotReported, 0xF0000000, 0xF0000000};
    CompleteSizes(disk);
    EXPECT_EQ(disk.totalKB, 0xFFFFFFFE);
}

TEST(FileDisplay, OnlyPlainNamesAreSafe) {
    for (const char* name : {"", ".", "..", ".. ", "a\\b", "a/b", "C:x", "nul", "Com1.txt", "LPT9 .a.b", "a\nb"})
        EXPECT_FALSE(IsSafeLocalName(name)) << name;
    for (const char* name : {"a..b", ".hidden", "console.txt", "COM10"})
        EXPECT_TRUE(IsSafeLocalName(name)) << name;
}

TEST_F(FileManager, WorksOnThePrintersStorage) {
    Manage([&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Row(kList, 0), (OStringArray{"E: (Flash)", "8 MB", "8 MB"}));
        dialog.CheckLayout("files_disks");
        Open(dialog, "E: (Flash)");
        AddRetrieveRenameAndDelete(dialog);
        ExpectMessage("erases", IDYES);
        dialog.ChooseFromMenu(IDC_FILES_DISK_MENU, IDM_FILES_FORMAT);
        EXPECT_EQ(dialog.Items(kList), OStringArray{"[..]"});
        Open(dialog, "[..]");
        EXPECT_EQ(dialog.Items(kList).GetSize(), 2);
    });
}

TEST_F(FileManager, WorksOnAnFtpServerButDoesNotCopyThere) {
    const OString folder = MakeFtpFolder();
    ORegistry().SetString(FileSystem_FTP::kDefaultServerPath, FtpServerAddress());
    FileSystem_FTP server;
    UseStorage(server);
    Manage([&](DialogDriver& dialog) {
        Open(dialog, FtpServerAddress());
        Open(dialog, folder.Mid(folder.Find(L'\\') + 1));
        AddRetrieveRenameAndDelete(dialog);
        dialog.Choose(kList, "a.prn");
        EXPECT_EQ(dialog.Text(IDC_FILES_PATH), folder + "\\a.prn");
        EXPECT_FALSE(IsOffered(dialog, IDC_FILES_EDIT_MENU, IDM_FILES_COPY));
        EXPECT_FALSE(IsOffered(dialog, IDC_FILES_EDIT_MENU, IDM_FILES_CUT));
    });
}

TEST_F(FileManager, EnterOpensTheSelectedItem) {
    Manage([&](DialogDriver& dialog) {
        dialog.Choose(kList, "E: (Flash)");
        SetFocus(dialog.Item(kList));
        ListView_SetItemState(dialog.Item(kList), 0, LVIS_FOCUSED, LVIS_FOCUSED);
        MSG enter{dialog.Item(kList), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        IsDialogMessageW(dialog.Window(), &enter);
        PumpMessages();
        ASSERT_TRUE(dialog.IsOpen());
        EXPECT_EQ(dialog.Items(kList), OStringArray{"[..]"});
    });
}

TEST_F(FileManager, CopiesAndMovesThroughItsClipboard) {
    Put("R:\\A.TXT", "a");
    Put("R:\\A2.TXT", "taken");
    Manage([&](DialogDriver& dialog) {
        Open(dialog, "R: (RAM)");
        dialog.Choose(kList, "A.TXT");
        dialog.Press(kList, 'C', VK_CONTROL);
        Answer("B.TXT", "A3.TXT");
        dialog.Press(kList, 'V', VK_CONTROL);
        Answer("OLD", "DIR1");
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_NEW_FOLDER);
        ASSERT_EQ(dialog.Items(kList), (OStringArray{"[..]", "OLD", "A.TXT", "A2.TXT", "B.TXT"}));

        dialog.ChooseSeveral(kList, {2, 3});
        dialog.ChooseFromMenu(IDC_FILES_EDIT_MENU, IDM_FILES_CUT);
        EXPECT_FALSE(IsOffered(dialog, IDC_FILES_EDIT_MENU, IDM_FILES_PASTE));
        Open(dialog, "OLD");
        dialog.ChooseFromMenu(IDC_FILES_EDIT_MENU, IDM_FILES_PASTE);
        EXPECT_EQ(dialog.Items(kList), (OStringArray{"[..]", "A.TXT", "A2.TXT"}));
        Open(dialog, "[..]");
        EXPECT_EQ(dialog.Items(kList), (OStringArray{"[..]", "OLD", "B.TXT"}));
    });
}

TEST_F(FileManager, SortsBelowTheUpEntryAndRemembersHow) {
    EmulatedStorage(Printer().Name()).MakeDirectory("E:\\Fonts");
    for (const auto& [name, size] : {std::pair{"a.ttf", 9000}, {"B.png", 10}, {"c.prn", 3000}, {"d.bar", 0}})
        Put(OString("E:\\") + name, std::string(size, 'x'));
    const OStringArray largestFirst{"[..]", "a.ttf", "c.prn", "B.png", "d.bar", "Fonts"};
    Manage([&](DialogDriver& dialog) {
        Open(dialog, "E: (Flash)");
        EXPECT_EQ(dialog.Items(kList), (OStringArray{"[..]", "Fonts", "a.ttf", "B.png", "c.prn", "d.bar"}));
        dialog.CheckLayout("files_folder");
        dialog.ClickColumn(kList, 1);
        dialog.ClickColumn(kList, 1);
        EXPECT_EQ(dialog.Items(kList), largestFirst);
        dialog.ChooseFromMenu(IDC_FILES_VIEW_MENU, IDM_FILES_LARGE_ICONS);
        dialog.Ok();
    });
    Manage([&](DialogDriver& dialog) {
        Open(dialog, "E: (Flash)");
        EXPECT_EQ(dialog.Items(kList), largestFirst);
        EXPECT_EQ(GetWindowLongW(dialog.Item(kList), GWL_STYLE) & LVS_TYPEMASK, LVS_ICON);
        dialog.CheckLayout("files_icons");
    });
}

TEST_F(FileManager, RetrievesOnlyIntoTheChosenFolderAndLosesNoFile) {
    ListedStorage storage;
    storage.names = {"..\\escaped", "A.TXT", "NUL", "GONE", "ODD", "blocked"};
    UseStorage(storage);
    local.Write("flat\\A2.TXT", "mine");
    local.Write("flat\\blocked\\a folder", "");
    local.Write("tree\\old", "");
    Manage([&](DialogDriver& dialog) {
        dialog.Choose(kList, "X:");
        ExpectFolderChooser(local.Path("flat"));
        ExpectMessage("failed", IDRETRY);
        ExpectMessage("..\\escaped\nNUL");
        ExpectMessage("flat\\blocked");
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_RETRIEVE);

        storage.names = {"A.TXT", "STOP", "Z.TXT"};
        Open(dialog, "X:");
        dialog.Press(kList, 'A', VK_CONTROL);
        ExpectFolderChooser(local.Path("tree"));
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_RETRIEVE);
        ExpectMessage("these 4 items", IDYES);
        dialog.Press(kList, VK_DELETE);
    });
    EXPECT_EQ(local.Read("flat\\A.TXT") + local.Read("flat\\A2.TXT") + local.Read("flat\\A3.TXT"),
              "X:\\A.TXTmineX:\\SUB\\A.TXT");
    EXPECT_EQ(local.Read("flat\\ODD"), "X:\\ODD");
    EXPECT_EQ(local.Read("tree\\SUB\\A.TXT"), "X:\\SUB\\A.TXT");
    for (const char* absent : {"escaped", "flat\\GONE", "tree\\Z.TXT"})
        EXPECT_FALSE(OFile::Exists(local.Path(absent))) << absent;
    EXPECT_EQ(storage.removed, OStringArray{"X:\\*"});
}

TEST_F(FileManager, ARetrievalFromAFolderThatListsItselfStops) {
    SelfListingStorage storage;
    UseStorage(storage);
    local.Write("loop\\kept", "");
    Manage([&](DialogDriver& dialog) {
        dialog.Choose(kList, "X:");
        ExpectFolderChooser(local.Path("loop"));
        ExpectMessage("cannot be used on this computer:\n\nLOOP");
        ExpectMessage("Copying stopped at X:\\LOOP\\LOOP");
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_RETRIEVE);
    });
    EXPECT_LE(storage.listings, 10000);
}

// What is copied counts against one bound of all the bytes of a retrieval. The computer's drives don't read a file that
// would pass it; a module's storage hands it over whole, and the retrieval stops there all the same, the total never
// wrapping around to let the rest through.
TEST_F(FileManager, ARetrievalStopsBeforeAFileThatWouldPassItsBoundAndHoldsNoneOfIt) {
    const TempFolder printer;
    printer.Write("A.TXT", "first");
    printer.WriteZeros("HUGE", uint64_t{1} << 30);
    printer.Write("Z.TXT", "last");
    FileSystem_Native drives;
    FolderStorage module(printer, {"A.TXT", "HUGE", "Z.TXT"});
    const auto openPrinterFolder = [&](DialogDriver& dialog) {
        const OStringArray parts = OStringArray::FromSplit(printer.Path(), "\\"), disks = dialog.Items(kList);
        const auto disk =
            std::ranges::find_if(disks, [&](const OString& name) { return name.StartsWithNoCase(parts[0]); });
        ASSERT_NE(disk, disks.end()) << parts[0].ToUTF8();
        Open(dialog, *disk);
        for (int i = 1; i < parts.GetSize(); ++i)
            Open(dialog, parts[i]);
        const OStringArray files = dialog.Items(kList);
        dialog.ChooseSeveral(kList, {files.Find("A.TXT"), files.Find("HUGE"), files.Find("Z.TXT")});
    };
    const struct {
        FileSystem& storage;
        std::function<void(DialogDriver&)> choose;
        OString stoppedAt;
        bool readsWhole;
    } cases[] = {
        {drives, openPrinterFolder, printer.Path("HUGE"), false},
        {module, [](DialogDriver& dialog) { dialog.Choose(kList, "X:"); }, "X:\\HUGE", true},
    };
    for (const auto& [storage, choose, stoppedAt, readsWhole] : cases) {
        const TempFolder copies;
        UseStorage(storage);
        const size_t peakBefore = PeakMemory();
        Manage([&](DialogDriver& dialog) {
            choose(dialog);
            ExpectFolderChooser(copies.Path());
            ExpectMessage("Copying stopped at " + stoppedAt);
            dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_RETRIEVE);
        });
        EXPECT_EQ(copies.Read("A.TXT"), "first") << stoppedAt.ToUTF8();
        for (const char* absent : {"HUGE", "Z.TXT"})
            EXPECT_FALSE(OFile::Exists(copies.Path(absent))) << stoppedAt.ToUTF8() << " " << absent;
        if (!readsWhole) {
            EXPECT_LT(PeakMemory() - peakBefore, size_t{256} << 20);
        }
    }
}

TEST_F(FileManager, PropertiesDescribeADiskAndRenameAFile) {
    Put("E:\\LOGO.BMP", std::string(2000, 'x'));
    Manage([&](DialogDriver& dialog) {
        ExpectMenu(IDM_FILES_PROPERTIES);
        ExpectDialog([](DialogDriver& sheet) {
            EXPECT_EQ(sheet.Text(IDC_FILE_PROPERTIES_DISK_NAME), "E:(Flash)");
            EXPECT_EQ(sheet.Text(IDC_FILE_PROPERTIES_USED), "2 KB");
            sheet.CheckLayout("files_disk_properties");
        });
        dialog.RightClickRow(kList, 0);

        Open(dialog, "E: (Flash)");
        dialog.Choose(kList, "LOGO.BMP");
        ExpectDialog([](DialogDriver& sheet) {
            EXPECT_EQ(sheet.Text(IDC_FILE_PROPERTIES_TYPE), "Image");
            sheet.CheckLayout("files_file_properties");
            sheet.Type(IDC_FILE_PROPERTIES_NAME, "A?B");
            sheet.Apply();
            EXPECT_EQ(sheet.Text(IDC_FILE_PROPERTIES_NAME), "A?B");
            sheet.Type(IDC_FILE_PROPERTIES_NAME, "MARK.BMP");
            sheet.Ok();
        });
        dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_PROPERTIES);
        EXPECT_EQ(dialog.Items(kList), (OStringArray{"[..]", "MARK.BMP"}));
    });
}

TEST_F(FileManager, PropertiesAddUpSeveralEntries) {
    ListedStorage storage;
    storage.names = {"A", "B"};
    UseStorage(storage);
    Manage([&](DialogDriver& dialog) {
        Open(dialog, "X:");
        const std::tuple<std::vector<int>, OString, OString> cases[] = {{{2, 3}, "2 files", "8,053,063,680 bytes"},
                                                                        {{1, 2}, "1 folder, 1 file", "Unknown"}};
        for (const auto& [rows, name, size] : cases) {
            dialog.ChooseSeveral(kList, rows);
            ExpectDialog([name = name, size = size](DialogDriver& sheet) {
                EXPECT_EQ(sheet.Text(IDC_FILE_PROPERTIES_NAME), name);
                EXPECT_EQ(sheet.Text(IDC_FILE_PROPERTIES_SIZE), size);
            });
            dialog.ChooseFromMenu(IDC_FILES_FILE_MENU, IDM_FILES_PROPERTIES);
        }
    });
}

TEST_F(FileManager, FallsBackAndThenClosesWhenNothingCanBeListed) {
    Manage([&](DialogDriver& dialog) {
        Open(dialog, "E: (Flash)");
        Machine().SetConnected(false);
        for (const int answer : {IDRETRY, IDCANCEL, IDCANCEL})
            ExpectMessage("could not be read", answer);
        dialog.Press(kList, VK_F5);
        EXPECT_FALSE(dialog.IsOpen());
    });
}
