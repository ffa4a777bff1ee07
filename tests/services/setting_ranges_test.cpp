#include "comm/policy/network_policy.h"
#include "core/base/ofile.h"
#include "core/printer/setting_values.h"
#include "core/printer/user_info.h"
#include "frame/settings_file.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace {

struct SettingRanges : SampleUITest {
    // The printer's whole export, with the line of the value `name` given the data `data` ("dword:0000FFFF").
    std::string ExportWith(const OString& name, const OString& data) {
        UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, nullptr);
        OString text = OString::FromUTF8(folder.Read("all.kds"));
        const OString start = "\"" + name + "\"=";
        const int at = text.Find(start);
        EXPECT_GE(at, 0) << name.ToUTF8();
        return (text.Left(at) + start + data + text.Mid(text.Find(L'\r', at))).ToUTF8();
    }

    SettingsImport Import(const std::string& text) {
        return NextUI().ImportSettings(folder.Write("in.kds", text), kSettingsAll);
    }

    static std::string Reasons(const SettingsImport& imported) {
        std::string reasons;
        for (const KdsRefusal& refusal : imported.refused)
            reasons += (refusal.section + ": " + refusal.reason).ToUTF8() + "\n";
        return reasons;
    }

    TempFolder folder;
};

OString Dword(long value) {
    return "dword:" + OString::Hex(static_cast<uint32_t>(value), 8);
}

}  // namespace

// Each value at the ends of its range, just inside them and just outside: what lies outside is refused, named with its
// range, and keeps what was stored; a refused network or security value keeps its whole section, a driver value only
// itself.
TEST_F(SettingRanges, AFilesValueOutsideItsRangeIsRefusedAndNamedWithIt) {
    const struct Case {
        const char* root;
        const char* key;
        const char* name;
        const char* what;  // how the refusal names the group
    } kCases[] = {
        {"NETWORK:", "", "XPML Server Port", "network settings"},
        {"NETWORK:", "", "Connection Timeout", "network settings"},
        {"NETWORK:", "", "Connection Retries", "network settings"},
        {"SECURITY:", "", "Local Access Level", "security settings"},
        {"SECURITY:", "", "Network Access Level", "security settings"},
        {"Settings:", "Status", "Monitoring Mode", "driver settings"},
        {"Settings:", "Status", "Send Timeout", "driver settings"},
        {"Settings:", "Specifications", "Tracking", "driver settings"},
    };
    for (const Case& test : kCases) {
        const SettingValue& row = SettingValueOf(test.root, test.key, test.name);
        const OString path = OString(test.root) + (*test.key ? OString(test.key) + "/" : OString()) + test.name;
        for (const long value : {row.minimum, row.minimum + 1, row.maximum - 1, row.maximum, row.minimum - 1,
                                 row.maximum + 1, 0x00FFFFFFL}) {
            SCOPED_TRACE(path.ToUTF8() + " = " + std::to_string(value));
            const long before = printer.Registry().GetLong(path, -1);
            const SettingsImport imported = Import(ExportWith(test.name, Dword(value)));
            if (row.Allows(value)) {
                EXPECT_EQ(Reasons(imported), "");
                EXPECT_EQ(printer.Registry().GetLong(path, -1), value);
                continue;
            }
            EXPECT_THAT(Reasons(imported),
                        testing::HasSubstr(std::string(test.what) + ": the value \"" + test.name + "\" " +
                                           std::to_string(value) + " is outside its range (it takes " +
                                           row.DescribeRange().ToUTF8() + ")"));
            EXPECT_EQ(printer.Registry().GetLong(path, -1), before);
            EXPECT_EQ(imported.result.networkSettings, OString(test.root) != "NETWORK:");
            EXPECT_EQ(imported.securitySettings, OString(test.root) != "SECURITY:");
            EXPECT_TRUE(imported.result.driverSettings);
        }
    }
}

// A name that no row declares, as a misspelt one, is named and not stored; the rest of its section comes in.
TEST_F(SettingRanges, ANameThatTheTableDoesNotKnowIsNamedAndNotStored) {
    std::string text = ExportWith("Escape Character", Dword('~'));
    text.replace(text.find("\"Fix Bar Code Fonts"), 0, "\"Escape Charactr\"=dword:0000007E\r\n");
    text.replace(text.find("\"TCP Enabled\""), 0, "\"Server Port\"=dword:00001F90\r\n");
    const SettingsImport imported = Import(text);
    EXPECT_EQ(Reasons(imported),
              "driver settings: the value \"Escape Charactr\" is no setting of the printer and was not stored\n"
              "network settings: the value \"Server Port\" is no setting of the printer and was not stored\n");
    EXPECT_TRUE(imported.result.driverSettings);
    EXPECT_TRUE(imported.result.networkSettings);
    EXPECT_EQ(printer.Registry().GetLong("Settings:Escape Character", 0), '~');
    EXPECT_FALSE(printer.Registry().ValueExists("Settings:Escape Charactr"));
    EXPECT_FALSE(printer.Registry().ValueExists("NETWORK:Server Port"));

    UI().Settings_Export(folder.Path("again.kds"), kSettingsAll, nullptr);
    EXPECT_THAT(folder.Read("again.kds"), testing::Not(testing::HasSubstr("Charactr")));
}

// A level past the administrators', as an older import stored it, shuts out no administrator of the computer: a power
// user is refused and told so, an administrator imports, and the file's own level then holds.
TEST_F(SettingRanges, AStoredLockIsOpenedByAnAdministratorsImport) {
    const std::string text = ExportWith("Local Access Level", Dword(UserInfo::kUser));
    for (const long lock : {4L, 9L}) {
        printer.Registry().SetDWORD("SECURITY:Local Access Level", lock);
        printer.SetAccessLevel(UserInfo::kPowerUser);
        const SettingsImport refused = Import(text);
        EXPECT_THAT(Reasons(refused), testing::HasSubstr("the file: only a user with the rights may change the "
                                                         "printer's settings; an administrator of the computer"));
        EXPECT_EQ(printer.Registry().GetLong("SECURITY:Local Access Level", -1), lock);

        printer.SetAccessLevel(UserInfo::kAdministrator);
        const SettingsImport imported = Import(text);
        EXPECT_EQ(Reasons(imported), "");
        EXPECT_TRUE(imported.securitySettings);
        EXPECT_EQ(printer.Registry().GetLong("SECURITY:Local Access Level", -1), UserInfo::kUser);
    }
}

// Nothing over the bound is read: the refusal comes first and states the bound.
TEST_F(SettingRanges, AFileOverTheBoundIsRefusedBeforeItIsRead) {
    const std::string text = ExportWith("Connection Retries", Dword(3));
    std::string big = text + std::string(kLargestSettingsFile - text.size() + 1, '\n');
    const SettingsImport imported = Import(big);
    EXPECT_EQ(Reasons(imported), "the file: it is larger than the 16 MiB that a settings file may hold\n");
    EXPECT_EQ(imported.result, KDSettingsResult());
    big.resize(kLargestSettingsFile);
    EXPECT_EQ(Reasons(Import(big)), "");
    EXPECT_EQ(printer.Registry().GetLong("NETWORK:Connection Retries", -1), 3);
}
