// A process that is killed while it saves leaves each group of settings either as it was or as it was to be, whole.

#include "core/base/driver_utility.h"
#include "core/base/process_utility.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/media/preset.h"
#include "frame/settings_file.h"
#include "sturdy/campaign.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <chrono>
#include <map>
#include <set>

namespace {

bool OneIn(Random& random, int chances) {
    return std::uniform_int_distribution<int>(0, chances - 1)(random) == 0;
}

// The sections of a settings file, one for each group of settings, by their first lines.
std::map<std::string, std::string> SectionsOf(const std::string& text) {
    std::map<std::string, std::string> sections;
    for (size_t start = 0; start < text.size();) {
        const size_t next = text.find("\r\n\r\n", start);
        const std::string section = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        std::string head = section.substr(0, section.find('\r'));
        while (sections.contains(head))
            head += "+";
        sections[head] = section;
        start = next == std::string::npos ? text.size() : next + 4;
    }
    return sections;
}

// The groups that are neither as they were before nor as they are after; a missing one counts as empty.
std::string TornGroups(const std::string& stored, const std::string& before, const std::string& after) {
    auto now = SectionsOf(stored), old = SectionsOf(before), renewed = SectionsOf(after);
    std::set<std::string> heads;
    for (const auto* sections : {&now, &old, &renewed}) {
        for (const auto& [head, text] : *sections)
            heads.insert(head);
    }
    std::string torn;
    for (const std::string& head : heads) {
        if (now[head] != old[head] && now[head] != renewed[head])
            torn += head + " ";
    }
    return torn;
}

class KilledSave : public SampleUITest {
protected:
    // Starts the host importing a file, which it then saves.
    UniqueHandle StartImport(const OString& path) {
        UniqueHandle process;
        const OString line = ProcessUtility::BuildCommandLine(
            {DriverUtility::GetDriverFile("corvane.exe"), "import", path, "--printer", printer.Name()});
        EXPECT_TRUE(ProcessUtility::RunCommandLine(line, SW_HIDE, process.put()));
        return process;
    }

    // The settings as they were before the import.
    void Restore() {
        NextUI().Settings_Reset(kSettingsAll);
        UI().Settings_Save();
    }

    // Every group of settings, as a new UI object reads them from where they are stored. Bookkeeping beside them, such
    // as the emulated printer's journal, doesn't count.
    std::string Stored() {
        NextUI().Settings_Export(folder.Path("stored.kds"), kSettingsAll, nullptr);
        return folder.Read("stored.kds");
    }

    // Starts an import, and returns once it has begun to write below the printer's key, or has ended.
    UniqueHandle StartWriting(const OString& path, const std::wstring& below = L"") {
        UniqueKey keys;
        RegOpenKeyExW(
            HKEY_LOCAL_MACHINE,
            (L"SOFTWARE\\Corvanix\\Drivers\\Printers\\" + std::wstring(printer.Name().View()) + below).c_str(), 0,
            KEY_NOTIFY, keys.put());
        const UniqueHandle changed(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        RegNotifyChangeKeyValue(keys.get(), TRUE, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME, changed.get(),
                                TRUE);
        UniqueHandle process = StartImport(path);
        const HANDLE either[] = {changed.get(), process.get()};
        WaitForMultipleObjects(2, either, FALSE, 60000);
        return process;
    }

    TempFolder folder;
};

}  // namespace

TEST_F(KilledSave, LeavesTheOldSettingsOrTheNew) {
    UI().GetStocks().Find("4 x 4")->SetHeight(99000);
    UI().GetWorkingSettings().SetCopies(12);
    UI().GetWorkingSettings().SetMirror(true);
    auto* preset = new Preset(UI().GetPrtConfigDependencies());
    preset->SetName("Night shift");
    preset->SetDevMode(UI().GetWorkingDevMode());
    UI().GetPresets().AddTail(preset);
    UI().GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("Shipping code");
    printer.Registry().SetLong("Settings:Horizontal Offset", 1500);
    UI().Settings_Save();
    const OString newSettings = folder.Path("new.kds");
    UI().Settings_Export(newSettings, kSettingsAll, nullptr);

    // How long the import writes.
    Restore();
    const std::string before = Stored();
    UniqueHandle whole = StartWriting(newSettings);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitForSingleObject(whole.get(), 60000), WAIT_OBJECT_0);
    const auto writing =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const std::string after = Stored();
    ASSERT_NE(after, before) << "The import changed nothing";

    Walk walk("killed saves", Rounds(6, 200));
    int old = 0, renewed = 0;
    while (walk.Next()) {
        Restore();
        ASSERT_TRUE(Stored() == before) << "The settings can't be restored, so the test can't tell";
        // Any time while it writes, or just as it begins on the driver's settings, which are many values.
        const bool anyTime = OneIn(walk.random, 2);
        UniqueHandle process = StartWriting(newSettings, anyTime ? L"" : L"\\Data\\Settings");
        Sleep(std::uniform_int_distribution<DWORD>(0, anyTime ? static_cast<DWORD>(writing.count()) : 2)(walk.random));
        TerminateProcess(process.get(), 9);
        WaitForSingleObject(process.get(), 10000);
        const std::string stored = Stored();
        // Each group is saved as one change, and the import goes from group to group.
        EXPECT_EQ(TornGroups(stored, before, after), "") << "A killed import left these half old and half new";
        old += stored == before;
        renewed += stored == after;
    }
    std::printf("Killed saves left the old settings %d times and the new %d times.\n", old, renewed);
}
