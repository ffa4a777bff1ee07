#include "core/base/ofile.h"
#include "core/fonts/alias_font.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/font_utility.h"
#include "comm/policy/network_policy.h"
#include "core/media/preset.h"
#include "core/printer/driver_settings.h"
#include "core/printer/user_info.h"
#include "support/logged_events.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

using ManyWriters = SampleUITest;

namespace {

long StoredWidth(const SamplePrinter& printer, const char* stock) {
    return MakeUI(printer)->GetStocks().Find(OString(stock))->GetWidth();
}

}  // namespace

// Two programs hold UI objects of one printer: what one adds stays when the other, which never saw it, saves.
TEST_F(ManyWriters, EachUIObjectSavesOnlyWhatItChanged) {
    const auto first = MakeUI(printer), second = MakeUI(printer);
    for (SampleUI* ui : {first.get(), second.get()})
        ui->Settings_Load();
    AliasFont alias;
    alias.SourceName = "Warehouse";
    alias.TargetName = "Courier New";
    second->GetAliasFontManager().Add(std::make_unique<AliasFont>(alias));
    auto* preset = new Preset(second->GetPrtConfigDependencies());
    preset->SetName("Night shift");
    preset->SetDevMode(second->GetWorkingDevMode());
    second->GetPresets().AddTail(preset);
    second->GetStocks().Find("4 x 4")->SetWidth(60000);
    second->Settings_Save();

    delete first->GetStocks().Find("4 x 6");
    Stock* renamed = first->GetStocks().Find("100 x 50 mm");
    const short number = renamed->GetID();
    renamed->SetName("Crate");
    first->Settings_Save();
    EXPECT_TRUE(first->GetSaveConflicts().empty());

    const auto after = MakeUI(printer);
    EXPECT_GE(after->GetAliasFontManager().FindItem(alias.GetItemName()), 0);
    EXPECT_NE(after->GetPresets().FindName("Night shift"), nullptr);
    EXPECT_EQ(after->GetStocks().Find("4 x 4")->GetWidth(), 60000);
    EXPECT_EQ(after->GetStocks().Find("4 x 6"), nullptr);
    ASSERT_NE(after->GetStocks().Find("Crate"), nullptr);
    EXPECT_EQ(after->GetStocks().Find("Crate")->GetID(), number) << "a renamed stock keeps its number";
    EXPECT_EQ(after->GetStocks().Find("100 x 50 mm"), nullptr);
}

// What both changed keeps the change that was stored first, and the later writer is told, saves it no matter how often
// it saves, until it keeps its own or takes the other's.
TEST_F(ManyWriters, WhatBothChangedIsToldUntilOneIsKept) {
    const auto first = MakeUI(printer), second = MakeUI(printer);
    for (SampleUI* ui : {first.get(), second.get()})
        ui->Settings_Load();
    second->GetStocks().Find("4 x 4")->SetWidth(60000);
    second->Settings_Save();
    first->GetStocks().Find("4 x 4")->SetWidth(50000);
    first->Settings_Save();
    const KdsConflicts conflicts = first->GetSaveConflicts();
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].item, "stock \"4 x 4\"");
    first->Settings_Save();
    EXPECT_EQ(StoredWidth(printer, "4 x 4"), 60000);

    first->SettleSaveConflicts(true);
    EXPECT_TRUE(first->GetSaveConflicts().empty());
    EXPECT_EQ(StoredWidth(printer, "4 x 4"), 50000);

    second->GetStocks().Find("4 x 4")->SetWidth(70000);
    second->Settings_Save();
    ASSERT_EQ(second->GetSaveConflicts().size(), 1u);
    second->SettleSaveConflicts(false);
    EXPECT_EQ(second->GetStocks().Find("4 x 4")->GetWidth(), 50000);
    EXPECT_EQ(StoredWidth(printer, "4 x 4"), 50000);
}

// A power user's UI object is open when an administrator raises the printer's access level: its next save stores none
// of its changes, and from then on it is restricted as a new one is.
TEST_F(ManyWriters, AnOpenUIObjectHasTheRightsAsTheyAreNow) {
    printer.SetAccessLevel(UserInfo::kPowerUser);
    NetworkPolicy(printer.Name()).SetLocalAccessLevel(UserInfo::kUser);
    const auto open = MakeUI(printer);
    open->Settings_Load();
    EXPECT_FALSE(open->IsRestricted());

    NetworkPolicy(printer.Name()).SetLocalAccessLevel(UserInfo::kAdministrator);
    EXPECT_TRUE(MakeUI(printer)->IsRestricted());
    open->GetStocks().Find("4 x 4")->SetWidth(60000);
    open->Settings_Save();
    EXPECT_NE(StoredWidth(printer, "4 x 4"), 60000);
    EXPECT_FALSE(open->Permits(UserRight::kSharedSettings));
    EXPECT_TRUE(open->IsRestricted()) << "what the pages show follows";

    // The refused change is still this object's own: once the level lets it through, the next save stores it.
    NetworkPolicy(printer.Name()).SetLocalAccessLevel(UserInfo::kUser);
    open->Settings_Save();
    EXPECT_EQ(StoredWidth(printer, "4 x 4"), 60000);
}

// What a UI object didn't change stays as another writer stored it since: its save writes none of the printer's
// default settings back, and an export, which stores the driver settings' defaults, stores none over a stored value.
TEST_F(ManyWriters, ASaveOrAnExportLeavesWhatThisWriterDidNotChange) {
    const auto first = MakeUI(printer), second = MakeUI(printer);
    second->GetWorkingSettings().SetCopies(4);
    second->Settings_Save();
    first->Settings_Save();
    const std::optional<ByteVector> stored = printer.Registry().GetBinary("DATA:Initial DevMode");
    ASSERT_TRUE(stored);
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(stored->data())->dmCopies, 4);

    DriverSettings loaded;
    loaded.Load(printer.Registry());
    DriverSettings other;
    other.Load(printer.Registry());
    other.SetResponseTimeout(7000);
    other.Save(printer.Registry());
    const TempFolder folder;
    OFile file(folder.Path("settings.kds"), OFile::kCreateWrite);
    loaded.Export(file, *printer.Model());
    file.Close();
    EXPECT_EQ(printer.Registry().GetLong("Settings:Status/Response Timeout"), 7000);
    EXPECT_THAT(folder.Read("settings.kds"), testing::HasSubstr("\"Response Timeout\"=dword:00001B58"));
}

// The installation stores the model's resident fonts. One that another program stored meanwhile under the same name
// stays as that program stored it, and the log says that the installation's was not stored.
TEST(InstalledFonts, AFontThatAnotherProgramStoredStaysAndIsLogged) {
    const SamplePrinter printer("Label", {{"PreDownloadedFonts.WS1", "Warehouse Sans"}});
    const LoggedEvents events;
    const auto install = MakeUI(printer), other = MakeUI(printer);
    const auto font = [](DownloadedFont::Status status) {
        auto made = std::make_unique<DownloadedFont>();
        made->SetFullName("Warehouse Sans");
        made->SetFileID("WS1");
        made->SetType(kScalableFont);
        made->SetStatus(status);
        return made;
    };
    other->GetDownloadedFontManager().AddOrReplace(font(DownloadedFont::kPresent));
    other->SaveDownloadedFonts();

    install->InstallDownloadedFonts();
    EXPECT_THAT(events.Containing("kept"),
                testing::ElementsAre("kept downloadedfont \"Warehouse Sans\" as another program changed it; the "
                                     "installation's font was not stored"));
    const auto after = MakeUI(printer);
    const DownloadedFontManager& stored = after->GetDownloadedFontManager();
    const int index = stored.FindItem(font(DownloadedFont::kResident)->GetItemName());
    ASSERT_GE(index, 0);
    EXPECT_FALSE(stored.GetAt(index)->IsResident());

    // Where nobody else stored it, the installation does.
    const SamplePrinter fresh("Label", {{"PreDownloadedFonts.WS1", "Warehouse Sans"}}, "Fresh Label");
    MakeUI(fresh)->InstallDownloadedFonts();
    const auto installedUI = MakeUI(fresh);
    const DownloadedFontManager& installed = installedUI->GetDownloadedFontManager();
    const int added = installed.FindItem(font(DownloadedFont::kResident)->GetItemName());
    ASSERT_GE(added, 0);
    EXPECT_TRUE(installed.GetAt(added)->IsResident());
}
