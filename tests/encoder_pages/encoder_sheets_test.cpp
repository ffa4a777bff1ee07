/*
 * Opens whole encoder sheets through the printer actions and visits their pages, then checks that
 * stored passwords and keys can't be read as plain text in the registry or in an exported settings
 * file. For the second part, one recognisable value goes through many setters, and the registry is
 * dumped into a single string that can be searched for it.
 */
#include "core/base/handles.h"
#include "core/encoders/mifare_security.h"
#include "core/encoders/rfid_settings.h"
#include "core/encoders/smart_card.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"
#include "frame/settings_file.h"
#include "support/page_test.h"
#include "support/temp_folder.h"

using testing::ElementsAre;

namespace {

constexpr char kSecret[] = "5EC12E75";

// Settings is deduced from the first setter. The braced list compiles only if the other setters
// have exactly the same type. One object takes all the values and is saved once.
template <class Settings, class... Setters>
void StoreSecrets(PrinterRegistry& registry, void (Settings::*first)(const OString&), Setters... others) {
    Settings settings;
    for (const auto set : {first, others...})
        (settings.*set)(kSecret);
    settings.Save(registry);
}

// The data of every value below the key, without the zero bytes, so that narrow and wide text look alike.
std::string DumpRegistry(HKEY parent, const wchar_t* path) {
    HKEY key = nullptr;
    // A key that can't be opened adds nothing to the dump.
    if (RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    const ScopeExit close([&] { RegCloseKey(key); });

    std::string dump;
    std::vector<BYTE> data(1 << 16);
    wchar_t name[MAX_PATH];
    for (DWORD index = 0;; ++index) {
        // Both lengths are overwritten by each call, so they have to be set again for every value.
        DWORD nameLength = MAX_PATH, size = static_cast<DWORD>(data.size());
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, nullptr, data.data(), &size) == ERROR_NO_MORE_ITEMS)
            break;
        // For a value larger than the buffer, size holds the length needed, and the minimum keeps
        // the copy inside the buffer. Wide "5E" is stored as 35 00 45 00 and ends up as 35 45, the
        // same as narrow text.
        std::remove_copy(data.begin(), data.begin() + std::min<size_t>(size, data.size()), std::back_inserter(dump), 0);
    }
    for (DWORD index = 0; RegEnumKeyW(key, index, name, MAX_PATH) == ERROR_SUCCESS; ++index)
        dump += DumpRegistry(key, name);
    return dump;
}

}  // namespace

class EncoderSheets : public PageTest {
protected:
    // Visits every page of the action's sheet, and returns their titles.
    OStringArray TabsOf(printer_action action, const char* picture) {
        OStringArray tabs;
        // The callback has to be in place before PrinterAction, which opens the sheet. It fills
        // tabs while the sheet is open.
        ExpectDialog([&](DialogDriver& sheet) {
            tabs = sheet.Tabs();
            // Taken before a tab is selected, so the picture shows the page the sheet opens with.
            sheet.CheckLayout(picture);
            for (const OString& tab : tabs)
                sheet.SelectTab(tab);
            sheet.Ok();
        });
        prtpage(&UI(), nullptr).PrinterAction(action);
        return tabs;
    }
};

TEST_F(EncoderSheets, TheSamplePrintersOpenEveryPage) {
    UsePrinter("RFID");
    EXPECT_THAT(TabsOf(kActionSetUpRfid, "rfid_sheet"),
                ElementsAre("EPC Gen 2", "ISO 15693", "ISO 14443", "MIFARE", "FeliCa", "PJM"));
    UsePrinter("Card");
    EXPECT_THAT(TabsOf(kActionSetUpSmartCardEncoders, "smart_card_sheet"),
                ElementsAre("Encoders", "Contact Card", "MIFARE"));
    EXPECT_THAT(TabsOf(kActionSetUpMagneticStripeEncoder, "magnetic_stripe_sheet"), ElementsAre("Magnetic Stripe"));
}

TEST_F(EncoderSheets, NoSecretCanBeReadInTheRegistryOrAnExportedFile) {
    constexpr char kPlain[] = "Staff badge";
    PrinterRegistry& registry = UsePrinter("RFID").Registry();
    using Epc = RFIDSettings;
    using Iso = RFIDSettingsISO15693;
    using Mifare = MifareSecurity;
    StoreSecrets(registry, &Epc::EPCGen2_SetLockPassword, &Epc::EPCGen2_SetUnlockPassword,
                 &Epc::EPCGen2_SetKillPassword);
    StoreSecrets(registry, &Iso::ISO15693_SetTagPassword, &Iso::ISO15693_SetUserPassword, &Iso::ISO15693_SetEASPassword,
                 &Iso::ISO15693_SetKillPassword);
    StoreSecrets(registry, &Mifare::SetDataAuthenticationKeyValue, &Mifare::SetSecurityAuthenticationKeyValue,
                 &Mifare::SetKeyAValue, &Mifare::SetKeyBValue);
    StoreSecrets(registry, &RFIDSettingsISO14443::SetPassword);
    StoreSecrets(registry, &RFIDSettingsFeliCa::FeliCa_SetMasterKey);
    StoreSecrets(registry, &RFIDSettingsPJM::SetPassword);
    ContactSmartCardSecurity card;
    card.CardName = kPlain;
    card.PSC = kSecret;
    card.Save(Printer().Model());

    const std::string dump = DumpRegistry(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvanix") +
                             DumpRegistry(HKEY_CURRENT_USER, L"SOFTWARE\\Corvanix") +
                             DumpRegistry(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Print");
    // The card name is the control: it is saved unprotected, so finding it proves that the dump
    // reaches stored settings. Without it, an empty dump would pass the next check.
    EXPECT_NE(dump.find(kPlain), dump.npos);
    EXPECT_EQ(dump.find(kSecret), dump.npos);

    const TempFolder folder;
    UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, nullptr);
    EXPECT_THAT(folder.Read("all.kds"), testing::Not(testing::HasSubstr(kSecret)));
}
