// Many writers change one printer at once: the host's imports, which replace the network settings or bring stocks and
// save as UI objects do (pulling and pushing the user's copy on the way), processes whose UI objects add, change and
// delete stocks, presets and font aliases, a program of the client pushing what it changed, the monitor taking those
// pushes, and the server's own writes to the same key. Afterwards every change that was reported stored is stored, each
// conflict was told to the writer that lost it, and no reader ever missed a value that nobody removed.

#include "comm/policy/network_policy.h"
#include "core/base/driver_utility.h"
#include "core/base/process_utility.h"
#include "core/printer/kds_sections.h"
#include "frame/settings_file.h"
#include "sturdy/campaign.h"
#include "sturdy/list_writers.h"
#include "support/child_test.h"
#include "support/monitored_printer.h"
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr int kOwnValues = 3;
constexpr int kListWriters = 2;
constexpr int kStockImports = 2;
constexpr int kImportedStocks = 3;
constexpr const char* kSharedImportStock = "Shared import stock";

int Between(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

OString Hex(DWORD value) {
    return OString::Hex(value, 8);
}

// A settings file of the network section alone: the printer's own values with two of them changed, each heading
// repeated `headings` times.
std::string NetworkFile(const OStringArray& own, DWORD timeout, DWORD retries, int headings) {
    std::string text = std::string(kSettingsFileHeader) + "\n\n<network>\n";
    for (int i = 0; i < headings; ++i)
        text += "[]\n";
    for (const OString& line : own) {
        if (!line.StartsWith("\"Connection ") && !line.StartsWith("\"(CRC32)") && line.StartsWith("\""))
            text += line.ToUTF8() + "\n";
    }
    text += ("\"Connection Timeout\"=dword:" + Hex(timeout) + "\n\"Connection Retries\"=dword:" + Hex(retries) + "\n")
                .ToUTF8();
    return text + "</network>\n";
}

// A stocks file of one import of the round: its own stocks and the one that every import brings, each with the
// width that makes it this import's.
std::string StocksFile(int import, long mark) {
    std::string text = std::string(kSettingsFileHeader) + "\n\n";
    const auto stock = [&](const std::string& name, int id, long width) {
        text += "<stock>\nName=" + name + "\nID=" + std::to_string(id) + "\nWidth=" + std::to_string(width) +
                "\nHeight=25000\n</stock>\n";
    };
    for (int i = 0; i < kImportedStocks; ++i)
        stock("Import " + std::to_string(import) + " stock " + std::to_string(i), 400 + 10 * import + i, mark + i);
    stock(kSharedImportStock, 450, mark + kImportedStocks);
    return text;
}

OString ImportedStock(int import, int i) {
    return kds::Named("stock", OString("Import ") << static_cast<long>(import) << " stock " << static_cast<long>(i));
}

// A host command as a process of its own; what it says goes to `output` when given.
struct Command {
    UniqueHandle process;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    Command(const OString& verb, const OString& path, const OString& printerName, const OString& output = {}) {
        std::wstring line(ProcessUtility::BuildCommandLine(
                              {DriverUtility::GetDriverFile("corvane.exe"), verb, path, "--printer", printerName})
                              .View());
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        const UniqueHandle said(output.IsEmpty() ? nullptr
                                                 : CreateFileW(output, GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                                               CREATE_ALWAYS, 0, nullptr));
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW | (said ? STARTF_USESTDHANDLES : 0);
        startup.wShowWindow = SW_HIDE;
        startup.hStdOutput = startup.hStdError = said.get();
        PROCESS_INFORMATION started{};
        EXPECT_TRUE(
            CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started));
        process.reset(started.hProcess);
        if (started.hThread)
            CloseHandle(started.hThread);
    }
    // Its exit code, once it has ended, and how long it took.
    DWORD Finish(double& seconds) {
        WaitForSingleObject(process.get(), INFINITE);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        DWORD code = 1;
        GetExitCodeProcess(process.get(), &code);
        return code;
    }
};

// The number of lines that a replacement cut off left to be finished; nothing when none was left.
std::optional<uint32_t> PendingLines(const OString& printerName, const OString& root) {
    PrinterRegistry unopened;
    unopened.SetPrinterName(printerName);
    const std::optional<ByteVector> record = unopened.GetBinary("ADMIN:Pending Replacements/" + root);
    if (!record)
        return std::nullopt;
    ByteReader reader(*record);
    reader.Bytes(size_t{reader.U32()} * sizeof(wchar_t));
    return reader.U32();
}

}  // namespace

TEST(ManyWriters, EveryStoredChangeStaysAndNoReaderMissesAValue) {
    MonitoredPrinter printer;
    const OString name = printer.Name();
    const PrinterRegistry server = printer.Registry();
    OStringArray ownNetwork;
    server.SetDWORD("NETWORK:Connection Timeout", 1000);
    server.SetDWORD("NETWORK:Connection Retries", 2);
    server.Export("NETWORK:", ownNetwork);
    for (int i = 0; i < kOwnValues; ++i)
        server.SetDWORD(OString("Settings:Server ") << i, 0);
    printer.MakeClient();
    const PrinterRegistry client = printer.Registry();
    const NetworkPolicy policy(name);
    ASSERT_TRUE(policy.CreateShadow());

    // Readers of the server's own values, which a writer changes and never removes.
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0;
    std::mutex missedLock;
    std::map<std::string, int> missed;
    const auto read = [&] {
        PrinterRegistry reader(name);
        reader.SetShadow(false);
        while (!done) {
            for (const OString& path : {OString("NETWORK:Connection Timeout"), OString("Settings:Server 0"),
                                        OString("Settings:Server 1"), OString("Settings:Server 2")}) {
                ++reads;
                if (!reader.ValueExists(path)) {
                    const std::scoped_lock guard(missedLock);
                    ++missed[path.ToUTF8()];
                }
            }
        }
    };
    std::thread readers[] = {std::thread(read), std::thread(read)};

    // What each writer was told it stored, by the value's path on the server.
    std::map<OString, DWORD> stored;
    std::mutex storedLock;
    std::atomic<int> pushes = 0;
    const auto serverWrites = [&](uint64_t seed, std::atomic<bool>& stop) {
        PrinterRegistry writer(name);
        writer.SetShadow(false);
        Random random(seed);
        while (!stop) {
            const OString path = OString("Settings:Server ") << Between(random, 0, kOwnValues - 1);
            const DWORD value = Between(random, 1, 1'000'000);
            const std::scoped_lock guard(storedLock);
            if (writer.SetDWORD(path, value))
                stored[path] = value;
        }
    };

    // The client's program saves under the printer's lock, as every save does, and pushes.
    const auto clientPushes = [&](uint64_t seed, std::atomic<bool>& stop) {
        Random random(seed);
        while (!stop) {
            const OString path = OString("Settings:Client ") << Between(random, 0, kOwnValues - 1);
            const DWORD value = Between(random, 1, 1'000'000);
            {
                const OAutoLock lock(client.GetMutex());
                ASSERT_TRUE(client.SetDWORD(path, value));
            }
            if (policy.CommitShadow()) {
                const std::scoped_lock guard(storedLock);
                stored[path] = value;
                ++pushes;
            }
        }
    };

    const TempFolder folder;
    double longestImport = 0, longestExport = 0, longestExportAfterKill = 0;
    int kills = 0, finishedRecords = 0, keptByKill = 0;
    DWORD lastTimeout = server.GetDWORD("NETWORK:Connection Timeout"),
          lastRetries = server.GetDWORD("NETWORK:Connection Retries");
    ListLedger lists;
    int listWriterNumber = 0, importNumber = 0, importConflicts = 0;
    Walk walk("many writers", Rounds(2, 40));
    while (walk.Next()) {
        const DWORD timeout = Between(walk.random, 1, 1'440'000), retries = Between(walk.random, 0, 10'000);
        const OString first = folder.Write("first.kds", NetworkFile(ownNetwork, timeout, retries, 1)),
                      second = folder.Write("second.kds",
                                            NetworkFile(ownNetwork, timeout, retries, Between(walk.random, 1, 2000)));

        // The host's imports and an export, while the server writes to its settings. Now and then only the second
        // import runs, and is killed as it begins to replace the tree.
        const bool kill = Between(walk.random, 0, 3) == 0;
        // A client's copy is replaced in place, without a record to finish, so the printer is no client while
        // an import is killed.
        if (kill) {
            ASSERT_TRUE(server.Delete(PrinterRegistry::kClientPath));
        }
        {
            std::atomic<bool> stop = false;
            std::thread writer(serverWrites, walk.random(), std::ref(stop));
            std::optional<std::thread> pusher;
            if (!kill)
                pusher.emplace(clientPushes, walk.random(), std::ref(stop));
            UniqueKey admin;
            RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          (L"SOFTWARE\\Corvanix\\Drivers\\Printers\\" + std::wstring(name.View()) + L"\\Admin").c_str(),
                          0, KEY_NOTIFY, admin.put());
            const UniqueHandle recording(CreateEventW(nullptr, FALSE, FALSE, nullptr));
            RegNotifyChangeKeyValue(admin.get(), TRUE, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME,
                                    recording.get(), TRUE);
            std::vector<Command> imports;
            if (!kill)
                imports.emplace_back("import", first, name);
            imports.emplace_back("import", second, name);
            std::optional<Command> exported;
            if (!kill)
                exported.emplace("export", folder.Path("exported.kds"), name);
            // Beside them, processes that save the lists as UI objects do, and imports of stocks. A client's copy is
            // what they change, so they run while the printer is one.
            std::vector<std::unique_ptr<ListWriter>> listWriters;
            std::vector<Command> stockImports;
            std::vector<long> importMarks;
            for (int i = 0; i < kListWriters && !kill; ++i)
                listWriters.push_back(
                    std::make_unique<ListWriter>(name, listWriterNumber++, walk.random(), Between(walk.random, 2, 5)));
            for (int i = 0; i < kStockImports && !kill; ++i) {
                importMarks.push_back(10'000 + 10L * importNumber++ % 100'000);
                const OString file = folder.Write(OString("stocks ") << static_cast<long>(i) << ".kds",
                                                  StocksFile(i, importMarks.back()));
                stockImports.emplace_back("import", file, name,
                                          folder.Path(OString("stocks ") << static_cast<long>(i) << ".txt"));
            }
            if (kill) {
                const HANDLE either[] = {recording.get(), imports.back().process.get()};
                WaitForMultipleObjects(2, either, FALSE, INFINITE);
                Sleep(Between(walk.random, 0, 1));
                TerminateProcess(imports.back().process.get(), 9);
                ++kills;
            }
            for (Command& import : imports) {
                double seconds = 0;
                const DWORD code = import.Finish(seconds);
                EXPECT_TRUE(kill || code == 0) << "An import failed";
                if (!kill)
                    longestImport = std::max(longestImport, seconds);
            }
            // A replacement that a killed import left holds each key and value once, however many headings its file
            // repeated, so the next command, which finishes it, spends no more on it than the values of the tree that
            // the file is laid over.
            if (const std::optional<uint32_t> pending = PendingLines(name, "NETWORK")) {
                ++finishedRecords;
                OStringArray storedNetwork;
                server.Export("NETWORK:", storedNetwork);
                EXPECT_LT(*pending, 3u + std::max(ownNetwork.GetCount(), storedNetwork.GetCount()))
                    << "The record repeats the file's headings";
            }
            if (kill)
                exported.emplace("export", folder.Path("exported.kds"), name);
            double seconds = 0;
            EXPECT_EQ(exported->Finish(seconds), 0u) << "An export failed";
            (kill ? longestExportAfterKill : longestExport) =
                std::max(kill ? longestExportAfterKill : longestExport, seconds);
            std::vector<std::string> journals;
            for (const std::unique_ptr<ListWriter>& listWriter : listWriters)
                journals.push_back(listWriter->Finish());
            lists.Replay(journals);
            // Each import stores its own stocks; of the stock that they all bring, the one that lost is told.
            std::vector<OString> sharedStored;
            for (size_t i = 0; i < stockImports.size(); ++i) {
                double seconds = 0;
                const DWORD code = stockImports[i].Finish(seconds);
                const std::string said = folder.Read(OString("stocks ") << static_cast<long>(i) << ".txt");
                const bool lost =
                    said.find("kept " + kds::Named("stock", kSharedImportStock).ToUTF8()) != std::string::npos;
                EXPECT_EQ(code, lost ? 1u : 0u) << said;
                EXPECT_EQ(said.find("refused"), std::string::npos) << said;
                EXPECT_EQ(std::ranges::count(said, '\n'), lost ? 2 : 1)
                    << "a line for the lost stock, and the summary:\n"
                    << said;
                importConflicts += lost;
                for (int stock = 0; stock < kImportedStocks; ++stock)
                    lists.Stored(ImportedStock(static_cast<int>(i), stock),
                                 OString::FromNumber(importMarks[i] + stock));
                if (!lost)
                    sharedStored.push_back(OString::FromNumber(importMarks[i] + kImportedStocks));
            }
            if (!stockImports.empty()) {
                const OString shared = kds::Named("stock", kSharedImportStock);
                const std::optional<OString> now = ShownMarks(name, {{shared, std::nullopt}}).at(shared);
                const auto before = lists.Expected().find(shared);
                EXPECT_TRUE(sharedStored.empty()
                                ? now == (before == lists.Expected().end() ? std::nullopt : before->second)
                                : now && std::ranges::count(sharedStored, *now) == 1)
                    << "the stock that every import brings has " << now.value_or("nothing").ToUTF8()
                    << ", which no import stored";
                lists.Stored(shared, now);
            }
            stop = true;
            writer.join();
            if (pusher)
                pusher->join();
        }
        // A killed import left the settings as they were or as it was to make them.
        PrinterRegistry opened(name);
        opened.SetShadow(false);
        const DWORD timeoutNow = opened.GetDWORD("NETWORK:Connection Timeout"),
                    retriesNow = opened.GetDWORD("NETWORK:Connection Retries");
        if (kill && timeoutNow == lastTimeout && retriesNow == lastRetries) {
            ++keptByKill;
        } else {
            EXPECT_EQ(timeoutNow, timeout);
            EXPECT_EQ(retriesNow, retries);
            lastTimeout = timeoutNow;
            lastRetries = retriesNow;
        }
        if (kill)
            printer.MakeClient();

        // The client pushes values of the key that the server writes to at the same time, with no import beside.
        {
            std::atomic<bool> stop = false;
            std::thread writer(serverWrites, walk.random(), std::ref(stop));
            for (int push = 0; push < 4; ++push) {
                const OString path = OString("Settings:Client ") << Between(walk.random, 0, kOwnValues - 1);
                const DWORD value = Between(walk.random, 1, 1'000'000);
                ASSERT_TRUE(client.SetDWORD(path, value));
                if (policy.CommitShadow()) {
                    const std::scoped_lock guard(storedLock);
                    stored[path] = value;
                    ++pushes;
                }
            }
            stop = true;
            writer.join();
        }
        PrinterRegistry now(name);
        now.SetShadow(false);
        for (const auto& [path, value] : stored)
            EXPECT_EQ(now.GetDWORD(path), value) << path.ToUTF8() << " is not as it was stored";
        // The lists as a new UI object shows them, and as the server keeps them once the last changes are pushed.
        policy.CommitShadow();
        const ListMarks shown = ShownMarks(name, lists.Expected()), onServer = ServerMarks(name, lists.Expected());
        for (const auto& [item, mark] : lists.Expected()) {
            EXPECT_EQ(shown.at(item), mark) << item.ToUTF8() << " as a new UI object shows it";
            EXPECT_EQ(onServer.at(item), mark) << item.ToUTF8() << " on the server";
        }
        if (testing::Test::HasFailure())
            break;
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_GT(reads.load(), 0);
    int misses = 0;
    for (const auto& [path, count] : missed) {
        ADD_FAILURE() << path << " was missing " << count << " times, and nobody removed it";
        misses += count;
    }
    std::printf("%d misses in %d reads; %d client pushes; %d imports killed, %d left a replacement to finish, %d left "
                "the old settings; the "
                "longest import took %.2f s, the longest export beside them %.2f s, after a killed import %.2f s.\n",
                misses, reads.load(), pushes.load(), kills, finishedRecords, keptByKill, longestImport, longestExport,
                longestExportAfterKill);
    std::printf("%d list writers saved %d times: %d changes stored, %d conflicts told; %d stock imports, %d told that "
                "another kept the stock they all bring.\n",
                listWriterNumber, lists.saves, lists.stored, lists.conflicts, importNumber, importConflicts);
}
