#include <gtest/gtest.h>

#include "core/base/file_utility.h"
#include "core/base/handles.h"
#include "core/registry/printer_registry.h"
#include "core/registry/registry_read_scope.h"
#include "core/registry/value_baseline.h"
#include "support/plain_user.h"
#include "support/registry_link.h"

#include <sddl.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

const OString kData = "LOCAL_MACHINE:SOFTWARE/Corvanix/Drivers/Printers/Bench//1/Data";

OStringArray Exported(const ORegistry& registry, const OString& path, int options = 0) {
    OStringArray lines;
    registry.Export(path, lines, options);
    return lines;
}

}  // namespace

TEST(Registry, EveryPathFormReachesItsValue) {
    PrinterRegistry registry("Bench/1");
    const std::pair<OString, OString> cases[] = {
        {"Settings:Fonts/Bitmap:: On/Off", kData + "/Settings/Fonts/Bitmap/On//Off"},
        {"Settings:Heat Rate Adjustment:DT High", kData + "/Settings:: Heat Rate Adjustment:DT High"},
        {"USER:Printers/[PRINTER]/Settings/Language", "UserSettings:Language"},
        {"TCP Port", "Global:Development/TCP Port"}};
    registry.SetKey("Global:Development");
    for (const auto& [written, read] : cases) {
        EXPECT_TRUE(registry.SetString(written, written));
        EXPECT_EQ(registry.GetString(read), written);
    }
    EXPECT_EQ(PrinterRegistry("Other").GetString("UserSettings:Language", "none"), "none");
    EXPECT_EQ(PrinterRegistry().GetString("Global:Development/TCP Port"), "TCP Port");
    EXPECT_FALSE(ORegistry().SetBool("No Root/Value", true));
}

// A printer's name is one key's, whatever it holds, and a client's printer roots lead to the user's copy of them.
TEST(Registry, APrintersRootsLeadToItsOwnKeys) {
    const OString machine = "SOFTWARE\\Corvanix\\Drivers\\Printers\\";
    struct Case {
        const char* printer;
        const char* oem;
        const char* path;
        HKEY hive;
        OString key;
    };
    const Case cases[] = {
        {"\\\\srv\\q", "", "LOCAL:Port", HKEY_LOCAL_MACHINE, machine + ",,srv,q\\Local"},
        {"a[PRINTER]b", "", "USERSTOCK:Count", HKEY_CURRENT_USER, machine + "a[PRINTER]b\\Stock"},
        {"", "x\\y", "Settings:Darkness", HKEY_LOCAL_MACHINE, machine + "(No Printer)x,y\\Data\\Settings"},
        {"Bench Client", "", "Settings:Darkness", HKEY_CURRENT_USER, machine + "Bench Client\\Shadow\\Settings"},
        {"Bench Client", "", "DATA:Version", HKEY_CURRENT_USER, machine + "Bench Client\\Shadow"},
        {"Bench Client", "", "LOCAL:Port", HKEY_LOCAL_MACHINE, machine + "Bench Client\\Local"},
    };
    PrinterRegistry("Bench Client").SetBool(PrinterRegistry::kClientPath, true);
    for (const Case& each : cases) {
        PrinterRegistry registry(each.printer);
        registry.SetOEM(each.oem);
        const OString value = FileUtility::FilePart(OString(each.path).Mid(OString(each.path).Find(L':') + 1));
        ASSERT_TRUE(registry.SetString(each.path, each.printer)) << each.path;
        wchar_t stored[64] = L"";
        DWORD size = sizeof stored;
        EXPECT_EQ(RegGetValueW(each.hive, each.key, value, RRF_RT_REG_SZ, nullptr, stored, &size), ERROR_SUCCESS)
            << each.key.Narrow();
        EXPECT_EQ(OString(stored), each.printer) << each.key.Narrow();
        EXPECT_EQ(registry.GetString(each.path), each.printer);
        RegDeleteTreeW(each.hive, each.key);
    }
    PrinterRegistry("Bench Client").Delete(PrinterRegistry::kClientPath);
}

TEST(Registry, ReadsKeepToTheirTypeAndTheirBuffer) {
    const PrinterRegistry registry("Bench");
    registry.SetString("Settings:Text", "12");
    registry.SetLong("Settings:Offset", -5);
    registry.SetBinary("Settings:Bytes", AsBytes("abcd"));
    EXPECT_EQ(registry.GetDWORD("Settings:Text", 7), 7u);
    EXPECT_EQ(registry.GetLong("Settings:Offset"), -5);

    char buffer[] = "......";
    EXPECT_EQ(registry.GetBinary("Settings:Absent", buffer, 6), 0u);
    EXPECT_EQ(registry.GetBinary("Settings:Bytes", buffer, 2), 2u);
    EXPECT_STREQ(buffer, "ab....");

    for (const OStringArray& list : {OStringArray{}, OStringArray{""}, OStringArray{"a", "", "b"}}) {
        OStringArray read{"stale"};
        registry.SetMultiString("Settings:List", list);
        EXPECT_TRUE(registry.GetMultiString("Settings:List", read));
        EXPECT_EQ(read, list);
    }
}

TEST(Registry, DeletesValuesAndWholeKeys) {
    const PrinterRegistry registry("Bench");
    for (const char* path : {"Settings:Log", "Settings:Log/A/Name", "Settings:Kept"})
        registry.SetBool(path, true);
    EXPECT_TRUE(registry.Delete("Settings:Log", true));
    EXPECT_FALSE(registry.KeyExists("Settings:Log"));
    EXPECT_TRUE(registry.ValueExists("Settings:Log"));
    EXPECT_TRUE(registry.Delete("Settings:Log"));
    EXPECT_FALSE(registry.ValueExists("Settings:Log"));
    EXPECT_TRUE(registry.ValueExists("Settings:Kept"));
    EXPECT_TRUE(registry.Delete("Settings:"));
    EXPECT_FALSE(registry.KeyExists("Settings:"));
}

// A writer whose scope read values writes only those that it changed: another writer's changes stay, its own defaults
// are no change, and a value that both changed is told and waits until it is settled either way.
TEST(Registry, ASaveWritesOnlyTheValuesThatItsWriterChanged) {
    const PrinterRegistry registry("Bench");
    registry.Delete("Settings:");
    registry.Delete("LOCAL:Count");
    for (const char* path : {"Settings:Shown", "Settings:Both", "Settings:Gone"})
        registry.SetLong(path, 1);
    ValueBaseline baseline;
    baseline.Reset("Bench");
    std::vector<std::pair<OString, std::wstring>> told;
    baseline.SetTold([&](const OString& path, const std::wstring& name) { told.emplace_back(path, name); });
    const auto inScope = [&](const std::function<void()>& use) {
        const ValueBaseline::Scope scope(&baseline);
        use();
    };
    const auto stored = [&](const char* path) { return registry.GetLong(path, -1); };

    long shown = 0, absent = 0, count = 0;
    inScope([&] {
        shown = registry.GetLong("Settings:Shown");
        registry.GetLong("Settings:Both");
        registry.GetLong("Settings:Gone");
        absent = registry.GetLong("Settings:Absent", 7);
        count = registry.GetLong("LOCAL:Count");
    });
    for (const char* path : {"Settings:Shown", "Settings:Both", "Settings:Gone", "Settings:Absent", "LOCAL:Count"})
        registry.SetLong(path, 2);
    inScope([&] {
        EXPECT_TRUE(registry.SetLong("Settings:Shown", shown));
        EXPECT_TRUE(registry.SetLong("Settings:Both", 9));
        EXPECT_TRUE(registry.Delete("Settings:Gone"));
        EXPECT_TRUE(registry.SetLong("Settings:Absent", absent));
        EXPECT_TRUE(registry.SetLong("Settings:Unread", 4));
        // The printer's own memory and counters are no writer's settings.
        EXPECT_TRUE(registry.SetLong("LOCAL:Count", count + 1));
    });
    const std::pair<const char*, long> kept[] = {{"Settings:Shown", 2},  {"Settings:Both", 2},   {"Settings:Gone", 2},
                                                 {"Settings:Absent", 2}, {"Settings:Unread", 4}, {"LOCAL:Count", 1}};
    for (const auto& [path, value] : kept)
        EXPECT_EQ(stored(path), value) << path;
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first, "Settings:Both");
    EXPECT_EQ(told[1].first, "Settings:Gone");

    // Taking the other's keeps it until this writer changes the value again; keeping its own overrides it.
    baseline.TakeTheirs(told[0].second);
    baseline.KeepOwn(told[1].second);
    EXPECT_EQ(stored("Settings:Gone"), -1);
    inScope([&] { registry.SetLong("Settings:Both", 9); });
    EXPECT_EQ(stored("Settings:Both"), 2);
    inScope([&] { registry.SetLong("Settings:Both", 10); });
    EXPECT_EQ(stored("Settings:Both"), 10);
    registry.SetLong("Settings:Both", 11);
    inScope([&] { registry.SetLong("Settings:Both", 12); });
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(stored("Settings:Both"), 11);
    registry.SetLong("Settings:Both", 13);
    baseline.KeepOwn(told[2].second);
    ASSERT_EQ(told.size(), 4u) << "a third change in the meantime is told anew";
    baseline.KeepOwn(told[3].second);
    EXPECT_EQ(stored("Settings:Both"), 12);

    // A writer that reads afresh goes by what it read last: setting a value back to what it first read is a change.
    registry.SetLong("Settings:Shown", 3);
    inScope([&] {
        const ValueBaseline::Rereading afresh;
        EXPECT_EQ(registry.GetLong("Settings:Shown"), 3);
    });
    inScope([&] { registry.SetLong("Settings:Shown", shown); });
    EXPECT_EQ(stored("Settings:Shown"), shown);
    registry.Delete("Settings:");
    registry.Delete("LOCAL:Count");
}

// Inside a read scope a key is opened once; whatever this process changes through any view is still read back.
TEST(Registry, AReadScopeSeesEveryChangeMadeThroughTheRegistry) {
    const PrinterRegistry reader("Bench"), writer("Bench");
    writer.Delete("Settings:Scoped");
    const RegistryReadScope reads;
    EXPECT_FALSE(reader.KeyExists("Settings:Scoped"));
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), -1);

    writer.SetLong("Settings:Scoped/Darkness", 4);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), 4);
    writer.SetLong("Settings:Scoped/Darkness", 5);
    writer.SetString("Settings:Scoped/Below", "below");
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), 5);
    EXPECT_EQ(reader.GetString("Settings:Scoped/Below"), "below");

    OStringArray names;
    EXPECT_TRUE(writer.Delete("Settings:Scoped"));
    EXPECT_FALSE(reader.EnumValues("Settings:Scoped", names));
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), -1);
    EXPECT_TRUE(writer.Import({"[Settings:Scoped]", "\"Darkness\"=dword:00000006", ""}, false));
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), 6);
    EXPECT_TRUE(reader.EnumValues("Settings:Scoped", names));
    EXPECT_EQ(names, OStringArray{"Darkness"});
}

// Another process makes a key that a scope has seen missing, or deletes and makes anew one that it has open: what
// this thread then writes there through the registry, it reads back.
TEST(Registry, AReadScopeSeesKeysThatAnotherProcessMakesOrRemakes) {
    const PrinterRegistry reader("Bench"), writer("Bench");
    writer.Delete("Settings:Scoped");
    const wchar_t* const raw = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\Bench\\Data\\Settings\\Scoped";
    const auto make = [&] {
        UniqueKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, raw, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
    };
    const RegistryReadScope reads;
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), -1);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Below/Darkness", -1), -1);
    make();
    writer.SetLong("Settings:Scoped/Darkness", 4);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), 4);

    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, raw), ERROR_SUCCESS);
    make();
    writer.SetLong("Settings:Scoped/Darkness", 5);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Darkness", -1), 5);
    writer.SetLong("Settings:Scoped/Below/Darkness", 6);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Below/Darkness", -1), 6);
    EXPECT_TRUE(writer.Delete("Settings:Scoped"));
}

// Another process deletes and makes anew a key that a scope holds open; a key that this thread then writes below it
// is listed there.
TEST(Registry, AReadScopeListsWhatIsWrittenBelowAKeyThatAnotherProcessRemade) {
    const PrinterRegistry reader("Bench"), writer("Bench");
    writer.Delete("Settings:Remade");
    writer.SetLong("Settings:Remade/Darkness", 1);
    const wchar_t* const raw = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\Bench\\Data\\Settings\\Remade";
    const RegistryReadScope reads;
    OStringArray names;
    EXPECT_TRUE(reader.EnumKeys("Settings:Remade", names));
    EXPECT_EQ(names.GetCount(), 0);

    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, raw), ERROR_SUCCESS);
    UniqueKey remade;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, raw, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, remade.put(), nullptr),
              ERROR_SUCCESS);
    writer.SetLong("Settings:Remade/Child/Darkness", 2);
    names = {};
    EXPECT_TRUE(reader.EnumKeys("Settings:Remade", names));
    EXPECT_EQ(names, OStringArray{"Child"});
    EXPECT_TRUE(writer.Delete("Settings:Remade"));
}

// Another process deletes and makes anew a key that a scope holds open: a deletion inside the scope removes the value
// that is there now, and a shadow key's checksum, which the server's answer gave, outlives its contents as ever.
TEST(Registry, AReadScopeDeletesFromAKeyThatAnotherProcessRemade) {
    const auto remake = [](HKEY hive, const wchar_t* raw, const wchar_t* name, DWORD type, DWORD value) {
        RegDeleteTreeW(hive, raw);
        UniqueKey key;
        ASSERT_EQ(RegCreateKeyExW(hive, raw, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    };
    const auto rawValue = [](HKEY hive, const wchar_t* raw, const wchar_t* name) {
        DWORD value = 0, size = sizeof value;
        return RegGetValueW(hive, raw, name, RRF_RT_ANY, nullptr, &value, &size) == ERROR_SUCCESS ? std::optional(value)
                                                                                                  : std::nullopt;
    };

    const PrinterRegistry local("Bench");
    const wchar_t* const data = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\Bench\\Data\\Settings\\Deleted";
    local.SetLong("Settings:Deleted/Darkness", 1);
    const PrinterRegistry shadow("\\\\server\\Bench");
    ASSERT_TRUE(shadow.IsShadow());
    const wchar_t* const pulled = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\,,server,Bench\\Shadow\\Settings\\Pulled";
    shadow.SetLong("Settings:Pulled/Darkness", 1);
    ASSERT_EQ(rawValue(HKEY_CURRENT_USER, pulled, L"Darkness"), std::optional<DWORD>(1));
    {
        const RegistryReadScope reads;
        EXPECT_EQ(local.GetLong("Settings:Deleted/Darkness", -1), 1);
        EXPECT_EQ(shadow.GetLong("Settings:Pulled/Darkness", -1), 1);
        remake(HKEY_LOCAL_MACHINE, data, L"Darkness", REG_DWORD, 2);
        remake(HKEY_CURRENT_USER, pulled, L"(CRC32)", REG_BINARY, 0xC0FFEE);

        EXPECT_TRUE(local.Delete("Settings:Deleted/Darkness"));
        EXPECT_EQ(rawValue(HKEY_LOCAL_MACHINE, data, L"Darkness"), std::nullopt);
        EXPECT_TRUE(shadow.Delete("Settings:Pulled"));
        EXPECT_EQ(rawValue(HKEY_CURRENT_USER, pulled, L"(CRC32)"), std::optional<DWORD>(0xC0FFEE));

        // An import that replaces the key keeps the checksum too.
        EXPECT_EQ(shadow.GetLong("Settings:Pulled/Darkness", -1), -1);
        remake(HKEY_CURRENT_USER, pulled, L"(CRC32)", REG_BINARY, 0xBEEF);
        EXPECT_TRUE(shadow.Import({"[Settings:Pulled]", "\"Darkness\"=dword:00000003", ""}, true));
        EXPECT_EQ(rawValue(HKEY_CURRENT_USER, pulled, L"(CRC32)"), std::optional<DWORD>(0xBEEF));
        EXPECT_EQ(rawValue(HKEY_CURRENT_USER, pulled, L"Darkness"), std::optional<DWORD>(3));
    }
    local.Delete("Settings:Deleted");
    RegDeleteTreeW(HKEY_CURRENT_USER, pulled);
}

// A scope that has seen a key missing takes the keys below it for missing too, and only those.
TEST(Registry, AReadScopeFindsKeysBesideAndBelowMissingOnes) {
    const PrinterRegistry reader("Bench"), writer("Bench");
    writer.Delete("Settings:Scoped");
    writer.SetLong("Settings:Scoped/There/Darkness", 3);
    const RegistryReadScope reads;
    for (const char* missing :
         {"Settings:Scoped/Gone/Deep/Darkness", "Settings:Scoped/Gone/Darkness", "Settings:Scoped/Gone/Other/Darkness"})
        EXPECT_EQ(reader.GetLong(missing, -1), -1) << missing;
    EXPECT_EQ(reader.GetLong("Settings:Scoped/There/Darkness", -1), 3);

    writer.SetLong("Settings:Scoped/Gone/Deep/Darkness", 4);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Gone/Deep/Darkness", -1), 4);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Gone/Other/Darkness", -1), -1);
    EXPECT_TRUE(writer.Delete("Settings:Scoped"));
}

// Below a key that the scope has open and that has no subkeys, every key is missing until one is made there: by this
// thread through the registry, or by another process before this thread writes there. A key with subkeys has them.
TEST(Registry, AReadScopeTakesTheKeysBelowAKeyWithoutSubkeysForMissing) {
    const PrinterRegistry reader("Bench"), writer("Bench");
    writer.Delete("Settings:Scoped");
    writer.SetLong("Settings:Scoped/Bare/Darkness", 1);
    writer.SetLong("Settings:Scoped/Parent/Darkness", 1);
    writer.SetLong("Settings:Scoped/Parent/Child/Darkness", 2);
    const RegistryReadScope reads;
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Bare/Darkness", -1), 1);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Parent/Darkness", -1), 1);
    for (const char* missing : {"Settings:Scoped/Bare/A/Darkness", "Settings:Scoped/Bare/B/C/Darkness",
                                "Settings:Scoped/Bare/Made/Darkness", "Settings:Scoped/Parent/Other/Darkness"})
        EXPECT_EQ(reader.GetLong(missing, -1), -1) << missing;
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Parent/Child/Darkness", -1), 2);

    writer.SetLong("Settings:Scoped/Bare/B/C/Darkness", 3);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Bare/B/C/Darkness", -1), 3);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Bare/A/Darkness", -1), -1);
    const wchar_t* const raw = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\Bench\\Data\\Settings\\Scoped\\Bare\\Made";
    UniqueKey made;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, raw, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, made.put(), nullptr),
              ERROR_SUCCESS);
    writer.SetLong("Settings:Scoped/Bare/Made/Darkness", 4);
    EXPECT_EQ(reader.GetLong("Settings:Scoped/Bare/Made/Darkness", -1), 4);
    OStringArray names;
    EXPECT_TRUE(reader.EnumKeys("Settings:Scoped/Bare", names));
    EXPECT_EQ(names, OStringArray({"B", "Made"}));
    EXPECT_TRUE(writer.Delete("Settings:Scoped"));
}

// Another process deletes a key that a scope holds open and makes it again with the same value: the scope reads the
// key as it is now, its value and its list.
TEST(Registry, AReadScopeReadsAKeyThatAnotherProcessDeletedAndMadeAgain) {
    const PrinterRegistry registry("Bench");
    registry.Delete("Settings:Remade");
    registry.SetLong("Settings:Remade/Darkness", 1234);
    const wchar_t* const raw = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\Bench\\Data\\Settings\\Remade";
    const RegistryReadScope reads;
    EXPECT_EQ(registry.GetLong("Settings:Remade/Darkness", -1), 1234);
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, raw), ERROR_SUCCESS);
    UniqueKey remade;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, raw, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, remade.put(), nullptr),
              ERROR_SUCCESS);
    const DWORD value = 1234;
    ASSERT_EQ(
        RegSetValueExW(remade.get(), L"Darkness", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
        ERROR_SUCCESS);
    EXPECT_EQ(registry.GetLong("Settings:Remade/Darkness", -1), 1234);
    OStringArray names;
    EXPECT_TRUE(registry.EnumValues("Settings:Remade", names));
    EXPECT_EQ(names, OStringArray{"Darkness"});
    EXPECT_TRUE(registry.Delete("Settings:Remade"));
}

// One thread replaces a tree again and again with the same lines, as an import, the monitor's update and the shadow's
// pull do, while others read it, plainly and through read scopes: none of them ever misses a key or a value.
TEST(Registry, AReplacedTreeNeverShowsAReaderAMissingValue) {
    const PrinterRegistry writer("Bench");
    writer.Delete("Settings:Replaced");
    const OStringArray lines{
        "[Settings:Replaced]",        "\"Darkness\"=dword:000004d2",           "\"Gone\"=dword:00000001",
        "[Settings:Replaced/Status]", "\"Local Access Level\"=dword:00000003", ""};
    ASSERT_TRUE(writer.Import(lines, true));
    // What goes goes, and only once everything that stays is written.
    OStringArray kept = lines;
    kept.RemoveAt(2);
    std::atomic<bool> done = false;
    std::atomic<int> misses = 0, reads = 0;
    const auto read = [&](bool scoped) {
        const PrinterRegistry reader("Bench");
        while (!done) {
            std::optional<RegistryReadScope> scope;
            if (scoped)
                scope.emplace();
            for (int i = 0; i < 4; ++i) {
                misses += reader.GetLong("Settings:Replaced/Darkness", -1) != 1234;
                misses += reader.GetLong("Settings:Replaced/Status/Local Access Level", -1) != 3;
                reads += 2;
            }
        }
    };
    std::thread plain(read, false), scoped(read, true);
    bool replaced = true;
    for (int round = 0; round < 150; ++round)
        replaced &= writer.Import(round % 2 ? kept : lines, true);
    done = true;
    plain.join();
    scoped.join();
    EXPECT_TRUE(replaced);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(misses.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(writer.GetLong("Settings:Replaced/Gone", -1), -1);
    EXPECT_TRUE(writer.Delete("Settings:Replaced"));
}

// A key's headings, however often and in whatever words the lines repeat them, make one key whose values are all
// theirs; a replacement deletes what none of them gives, and the keys below that no heading names.
TEST(Registry, RepeatedHeadingsMakeOneKey) {
    const PrinterRegistry registry("Bench");
    registry.Delete("Settings:Repeated");
    registry.SetLong("Settings:Repeated/Stale", 1);
    registry.SetLong("Settings:Repeated/Old/Darkness", 1);
    registry.SetLong("Settings:Repeated/Kept/Deep/Darkness", 1);
    OStringArray lines{"[Settings:Repeated]", "\"A\"=dword:00000001"};
    for (int i = 0; i < 2000; ++i)
        lines.Add(i % 2 ? "[Settings:Repeated]" : "[Settings:/repeated/]");
    lines.Append(
        {"\"B\"=dword:00000002", "[Settings:Repeated/Kept/Deep]", "[SETTINGS:Repeated]", "\"a\"=dword:00000003"});
    const std::optional<OStringArray> condensed = registry.Condense(lines);
    ASSERT_TRUE(condensed);
    EXPECT_EQ(*condensed, OStringArray({"[Settings:Repeated]", "\"a\"=dword:00000003", "\"B\"=dword:00000002", "",
                                        "[Settings:Repeated/Kept/Deep]", ""}));
    ASSERT_TRUE(registry.Import(lines, true));
    OStringArray names;
    EXPECT_TRUE(registry.EnumValues("Settings:Repeated", names));
    EXPECT_EQ(names, OStringArray({"a", "B"}));
    EXPECT_EQ(registry.GetLong("Settings:Repeated/a"), 3);
    EXPECT_TRUE(registry.EnumKeys("Settings:Repeated", names));
    EXPECT_EQ(names, OStringArray{"Kept"});
    EXPECT_TRUE(registry.KeyExists("Settings:Repeated/Kept/Deep"));
    EXPECT_TRUE(registry.Delete("Settings:Repeated"));
}

TEST(Registry, AnExportMakesAnotherPrinterEqual) {
    const PrinterRegistry source("Source"), target("Target");
    source.SetString("Settings:Odd/a//b:: \"=\\", L" two\r\nlines \"\x65E5\" ");
    source.SetDWORD("Settings:Number", 0xFFFFFFFE);
    source.SetBinary("Settings:Odd/Empty", {});
    source.SetMultiString("Settings:Odd/List", {"a", "b"});
    target.SetBool("Stock:Stale/Value", true);

    OStringArray lines = Exported(source, "Settings:", ORegistry::kRefreshChecksum);
    PrinterRegistry::AbsoluteToRelative(lines, "Settings:");
    PrinterRegistry::RelativeToAbsolute(lines, "Stock:");
    ASSERT_TRUE(target.Import(lines, true));
    EXPECT_EQ(Exported(target, "Stock:", ORegistry::kRefreshChecksum), lines);
    EXPECT_EQ(target.GetString("Stock:Odd/a//b:: \"=\\"), L" two\r\nlines \"\x65E5\" ");
}

TEST(Registry, DamagedLinesChangeNothing) {
    const PrinterRegistry registry("Bench");
    registry.SetBool("Settings:Kept", true);
    for (const char* line : {"junk", "\"a\"=dword:12", "\"a\"=text:\"open", "\"a\"=3:*", "\"a=3:"}) {
        EXPECT_FALSE(registry.Import({"[Settings:]", "\"New\"=dword:00000001", line}, true)) << line;
        EXPECT_EQ(Exported(registry, "Settings:"), (OStringArray{"[Settings:]", "\"Kept\"=dword:00000001", ""}));
    }
}

TEST(Registry, LinesFromElsewhereStayInsideTheirRoots) {
    const PrinterRegistry registry("Bench");
    const char* value = "\"Set\"=dword:00000001";
    OStringArray lines{" [Global:]", value, "[DATA:Settings2]", value, "[Settings:Inner]", value};
    EXPECT_FALSE(registry.SafeImport(nullptr, lines, false, {"DATA:Settings"}));
    EXPECT_TRUE(registry.GetBool("Settings:Inner/Set"));
    EXPECT_FALSE(registry.KeyExists("DATA:Settings2"));

    PrinterRegistry::RelativeToAbsolute(lines, "NETWORK:");
    EXPECT_TRUE(registry.Import(lines, true));
    EXPECT_FALSE(registry.KeyExists("Global:"));
}

TEST(Registry, AClientWorksOnItsOwnCopy) {
    PrinterRegistry registry("\\\\server\\Bench");
    ASSERT_TRUE(registry.IsShadow());
    registry.SetInt("Settings:Darkness", 9);
    registry.SetShadow(false);
    EXPECT_FALSE(registry.ValueExists("Settings:Darkness"));

    // Whether a printer is somebody else's connection decides for every user, and the monitor, where the settings lie.
    const PrinterRegistry local("Bench");
    local.SetBool("LOCAL:Client", true);
    EXPECT_FALSE(PrinterRegistry("Bench").IsClient());
    local.SetBool(PrinterRegistry::kClientPath, true);
    EXPECT_TRUE(PrinterRegistry("Bench").IsClient());
    local.Delete("LOCAL:Client");
    local.Delete(PrinterRegistry::kClientPath);
}

// A record of a replacement that was cut off is finished by whoever opens the printer next, so it must not be able to
// name a tree of its own choosing.
TEST(Registry, OnlyARecordOfAReplaceableTreeIsFinished) {
    const OString victim = "LOCAL_MACHINE:SOFTWARE/Corvanix/Victim";
    const auto record = [](const OString& root, const OString& key) {
        ByteWriter bytes;
        bytes.String(root).U32(3).String("[" + key + "]").String("\"Planted\"=dword:00000001").String("");
        return bytes.Take();
    };
    struct Case {
        const char* name;
        OString root, key;
        bool finished;
    };
    const Case cases[] = {{"Settings", "Settings:", "Settings:", true},
                          {"SECURITY", "SECURITY:", "SECURITY:", true},
                          {"Victim", victim, victim, false},
                          {"Settings", victim, victim, false},
                          {"Settings", "SECURITY:", "SECURITY:", false},
                          {"LOCAL", "LOCAL:", "LOCAL:", false},
                          {"Settings", "Settings:", victim, false}};
    for (const Case& row : cases) {
        PrinterRegistry planter("Bench");
        planter.Delete(row.key);
        planter.SetString(row.key + "/Kept", "kept");
        planter.SetBinary(OString("ADMIN:Pending Replacements/") + row.name, record(row.root, row.key));
        const PrinterRegistry next("Bench");
        EXPECT_EQ(next.GetBool(row.key + "/Planted"), row.finished) << row.name << " " << row.root.ToUTF8();
        EXPECT_EQ(next.ValueExists(row.key + "/Kept"), !row.finished) << row.name << " " << row.root.ToUTF8();
        EXPECT_FALSE(next.KeyExists("ADMIN:Pending Replacements"));
        next.Delete(row.key);
    }
    // Any user may write where the records once lay, and nothing there is finished.
    PrinterRegistry("Bench").SetBinary("LOCAL:Pending Replacements/Settings", record("Settings:", "Settings:"));
    EXPECT_FALSE(PrinterRegistry("Bench").GetBool("Settings:Planted"));
    PrinterRegistry("Bench").Delete("LOCAL:Pending Replacements", true);

    EXPECT_FALSE(PrinterRegistry("Bench").ReplaceTree("Global:", {"[Global:]", "\"Planted\"=dword:00000001"}));
    EXPECT_TRUE(PrinterRegistry("Bench").ReplaceTree("Settings:", {"[Settings:]", "\"Whole\"=dword:00000001"}));
    EXPECT_TRUE(PrinterRegistry("Bench").GetBool("Settings:Whole"));
}

namespace {

const OString kPrinterKeys = "SOFTWARE\\Corvanix\\Drivers\\Printers\\";
const OString kPrinters = "LOCAL_MACHINE:SOFTWARE/Corvanix/Drivers/Printers/";

}  // namespace

// Whoever may write a key below a root may make a name there a link to a key that only administrators may change.
// Nothing that the registry changes goes through it: a value, a tree's deletion, an import or an access list.
TEST(Registry, NothingIsChangedOrCopiedThroughALink) {
    const PrinterRegistry registry("Linked");
    const OString printer = kPrinterKeys + "Linked\\";
    registry.SetString("ADMIN:Journal", "kept");
    registry.SetString("SECRETS:Key", "secret");
    const OString adminList = registry.GetKeySecurity("ADMIN:"), secretsList = registry.GetKeySecurity("SECRETS:");
    registry.SetString("LOCAL:Before", "1");
    registry.SetString("Stock:Label/Name", "Label");
    // The key that a change through the link on the way would reach is there already.
    registry.SetString("ADMIN:Deeper/Kept", "kept");
    ASSERT_TRUE(PlantRegistryLink(printer + "Local\\Odometer", printer + "Admin"));
    ASSERT_TRUE(PlantRegistryLink(printer + "Data\\Links", printer + "Secrets"));
    ASSERT_TRUE(PlantRegistryLink(printer + "Data\\Stock\\Shortcut", printer + "Admin"));
    // A link to a key whose name ends in all the names of the link's own path, so that only the hive tells them apart.
    registry.SetString("ADMIN:" + kPrinters.Mid(kPrinters.Find(':') + 1) + "Linked/Local/Mirror/Kept", "kept");
    ASSERT_TRUE(PlantRegistryLink(printer + "Local\\Mirror", printer + "Admin\\" + printer + "Local\\Mirror"));
    ASSERT_TRUE(registry.IsLinkKey("LOCAL:Odometer"));
    ASSERT_TRUE(registry.IsLinkKey("LOCAL:Odometer/Deeper"));
    ASSERT_TRUE(registry.IsLinkKey("LOCAL:Mirror"));
    ASSERT_FALSE(registry.IsLinkKey("LOCAL:"));

    EXPECT_FALSE(registry.SetInt("LOCAL:Odometer/Pages Since Cleaning", 5));
    EXPECT_FALSE(registry.SetInt("LOCAL:Odometer/Deeper/Pages", 5));
    EXPECT_FALSE(registry.SetInt("LOCAL:Mirror/Pages", 5) || registry.CanWriteKey("LOCAL:Mirror"));
    EXPECT_FALSE(registry.CanWriteKey("DATA:Links/New"));
    EXPECT_FALSE(registry.Import({"[DATA:Links]", "\"Key\"=text:\"planted\""}, false));
    EXPECT_TRUE(registry.SetKeySecurity("DATA:", ORegistry::kUsersWrite));
    EXPECT_TRUE(registry.AllowWriting("DATA:", OwnAccount(), ORegistry::kUsersRead, "SECURITY:"));
    OStringArray exported;
    registry.Export("DATA:", exported);
    EXPECT_EQ(exported.Find("\"Key\"=text:\"secret\""), -1);

    EXPECT_FALSE(registry.ValueExists("ADMIN:Pages Since Cleaning") || registry.ValueExists("ADMIN:Deeper/Pages") ||
                 registry.KeyExists("SECRETS:New"));
    OStringArray mirrored;
    registry.EnumValues("ADMIN:" + kPrinters.Mid(kPrinters.Find(':') + 1) + "Linked/Local/Mirror", mirrored);
    EXPECT_EQ(mirrored, OStringArray({"Kept"}));
    EXPECT_EQ(registry.GetString("SECRETS:Key"), "secret");
    EXPECT_EQ(registry.GetKeySecurity("ADMIN:"), adminList);
    EXPECT_EQ(registry.GetKeySecurity("SECRETS:"), secretsList);

    // A reset takes the link away, as itself, and leaves what it stood for.
    EXPECT_TRUE(registry.Delete("Stock:"));
    EXPECT_TRUE(registry.Delete("LOCAL:Odometer"));
    EXPECT_FALSE(registry.KeyExists("Stock:") || registry.KeyExists("LOCAL:Odometer"));
    EXPECT_EQ(registry.GetString("ADMIN:Journal"), "kept");
    EXPECT_TRUE(registry.Delete("DATA:"));
    EXPECT_EQ(registry.GetString("SECRETS:Key"), "secret");

    // The administrator's own road still works where there is no link.
    EXPECT_TRUE(registry.SetInt("LOCAL:Odometer/Pages Since Cleaning", 5));
    EXPECT_EQ(registry.GetInt("LOCAL:Odometer/Pages Since Cleaning"), 5);
    EXPECT_TRUE(registry.Import({"[Stock:Label]", "\"Name\"=text:\"Label\""}, true));
    EXPECT_EQ(registry.GetString("Stock:Label/Name"), "Label");
    PrinterRegistry().Delete(kPrinters + "Linked", true);
}

// Whoever may write a plain key may give it the value that a link holds, and it stays a plain key: the settings below
// it still take changes, access lists and deletions.
TEST(Registry, APlainKeyHoldingALinksValueIsNoLink) {
    const PrinterRegistry registry("Linked");
    const OString printer = kPrinterKeys + "Linked\\";
    registry.SetString("Settings:Before", "1");
    registry.SetString("LOCAL:Odometer/Before", "1");
    const OString target = "\\REGISTRY\\MACHINE\\" + printer + "Secrets";
    for (const char* key : {"Data", "Data\\Settings", "Local", "Local\\Odometer"}) {
        UniqueKey plain;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, printer + key, 0, KEY_SET_VALUE, plain.put()), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(plain.get(), L"SymbolicLinkValue", 0, REG_LINK,
                                 reinterpret_cast<const BYTE*>(target.c_str()), target.GetLength() * sizeof(wchar_t)),
                  ERROR_SUCCESS);
    }
    EXPECT_FALSE(registry.IsLinkKey("Settings:") || registry.IsLinkKey("LOCAL:Odometer"));
    EXPECT_TRUE(registry.SetInt("Settings:Darkness", 30));
    EXPECT_TRUE(registry.SetInt("LOCAL:Odometer/Pages Since Cleaning", 5));
    EXPECT_TRUE(registry.Import({"[Settings:Label]", "\"Name\"=text:\"Label\""}, true));
    EXPECT_NE(Exported(registry, "Settings:").Find("\"Darkness\"=dword:0000001E"), -1);
    EXPECT_TRUE(registry.SetKeySecurity("DATA:", ORegistry::kUsersRead));
    EXPECT_TRUE(registry.SetKeySecurity("LOCAL:", ORegistry::kUsersWrite));
    EXPECT_TRUE(registry.Delete("Settings:"));
    EXPECT_TRUE(registry.Delete("LOCAL:Odometer"));
    EXPECT_FALSE(registry.KeyExists("Settings:") || registry.KeyExists("LOCAL:Odometer"));
    EXPECT_TRUE(registry.Delete("DATA:"));
    EXPECT_FALSE(registry.KeyExists("DATA:"));
    PrinterRegistry().Delete(kPrinters + "Linked", true);
}

// Another process makes the key that an export is in the middle of a link to the secrets, and a plain key again, over
// and over: the export carries the plain key or nothing, never what the link stands for.
TEST(Registry, AnExportRacedByALinkCarriesNothingThatItPointsAt) {
    const PrinterRegistry registry("Linked");
    const OString printer = kPrinterKeys + "Linked\\";
    registry.SetString("SECRETS:Key", "secret");
    registry.SetString("DATA:Presets/Name", "plain");
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done) {
            PlantRegistryLink(printer + "Data\\Presets", printer + "Secrets");
            registry.Delete("DATA:Presets");
            registry.SetString("DATA:Presets/Name", "plain");
        }
    });
    int carried = 0;
    for (int round = 0; round < 400; ++round) {
        const OStringArray exported = Exported(registry, "DATA:");
        carried += exported.Find("\"Name\"=text:\"plain\"") >= 0;
        EXPECT_EQ(exported.Find("\"Key\"=text:\"secret\""), -1) << round;
        if (HasFailure())
            break;
    }
    done = true;
    swapper.join();
    EXPECT_GT(carried, 0);
    PrinterRegistry().Delete(kPrinters + "Linked", true);
}

// No list that the registry writes lets users make links.
TEST(Registry, NoAccessListLetsUsersMakeLinks) {
    const PrinterRegistry registry("Linked");
    registry.SetString("LOCAL:Before", "1");
    registry.SetString("Settings:Before", "1");
    for (const DWORD access : {ORegistry::kUsersRead, ORegistry::kUsersWrite}) {
        ASSERT_TRUE(registry.SetKeySecurity("LOCAL:", access));
        ASSERT_TRUE(registry.AllowWriting("DATA:", OwnAccount(), access, "SECURITY:"));
        for (const char* key : {"LOCAL:", "DATA:"}) {
            UniqueLocal<void> descriptor;
            BOOL present = FALSE, defaulted = FALSE;
            ACL* dacl = nullptr;
            ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
                            registry.GetKeySecurity(key), SDDL_REVISION_1, descriptor.put(), nullptr) &&
                        GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted) && dacl);
            for (DWORD index = 0; index < dacl->AceCount; ++index) {
                ACCESS_ALLOWED_ACE* ace = nullptr;
                ASSERT_TRUE(GetAce(dacl, index, reinterpret_cast<void**>(&ace)));
                const bool trusted = IsWellKnownSid(&ace->SidStart, WinLocalSystemSid) ||
                                     IsWellKnownSid(&ace->SidStart, WinBuiltinAdministratorsSid);
                EXPECT_TRUE(trusted || !(ace->Mask & (KEY_CREATE_LINK | GENERIC_ALL))) << key;
            }
        }
    }
    PrinterRegistry().Delete(kPrinters + "Linked", true);
}

// A view given a guard asks it for "DATA:", "SECRETS:" and "NETWORK:", and changes none of them once the guard has
// gone; what lies outside them is the user's to change either way.
TEST(Registry, AGuardThatHasGoneRefusesWhatItGuarded) {
    PrinterRegistry registry("Guarded");
    auto guard = std::make_shared<const ORegistry::WriteGuard>(
        [](ORegistry::SharedRoot root) { return root == ORegistry::SharedRoot::kSettings; });
    registry.SetWriteGuard(guard);
    const PrinterRegistry copy = registry;
    EXPECT_TRUE(copy.SetInt("Settings:Darkness", 7));
    EXPECT_FALSE(copy.SetInt("SECURITY:Local Access Level", 0));
    EXPECT_FALSE(copy.CanWriteKey("SECURITY:New"));
    EXPECT_FALSE(copy.KeyExists("SECURITY:New"));
    EXPECT_FALSE(copy.Import({"[SECURITY:]", "\"Local Access Level\"=dword:00000000"}, true));
    EXPECT_FALSE(copy.ValueExists("SECURITY:Local Access Level"));

    guard.reset();
    for (const char* path : {"Settings:Darkness", "SECRETS:Key", "NETWORK:Network Communication"}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(copy.SetInt(path, 30)) << path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << path;
    }
    EXPECT_FALSE(copy.Delete("DATA:") || copy.CanWriteKey("Stock:New"));
    EXPECT_EQ(copy.GetInt("Settings:Darkness"), 7);
    EXPECT_TRUE(copy.SetInt("LOCAL:Pages", 1));
    // A view that never had a guard is the administrator's own.
    EXPECT_TRUE(PrinterRegistry("Guarded").Delete("DATA:"));
    PrinterRegistry().Delete(kPrinters + "Guarded", true);
}
