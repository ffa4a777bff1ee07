/*
 * Checks how encoder passwords and keys are saved to the registry and loaded again. Settings are
 * filled and saved, then read back through a load, so that what returns comes from the registry.
 * Passwords lie under a root of their own, apart from the ordinary settings, and the tests cover
 * both places.
 */
#include "core/encoders/mifare_security.h"
#include "core/encoders/rfid_settings.h"
#include "support/plain_user.h"
#include "support/sample_printer.h"

#include <gtest/gtest.h>

TEST(EncoderSettings, PasswordsComeBackButNeverLieInTheSettings) {
    const SamplePrinter printer("RFID");
    RFIDSettings settings;
    settings.EPCGen2_SetAccess(RFIDSettings::kUserMemory, RFIDSettings::kLock);
    settings.EPCGen2_SetLockPassword(L"1234ABCD");
    settings.Save(printer.Registry());

    RFIDSettings loaded;
    loaded.Load(printer.Registry());
    EXPECT_EQ(loaded.EPCGen2_GetLockPassword(), L"1234ABCD");
    EXPECT_EQ(loaded.EPCGen2_GetAccess(RFIDSettings::kUserMemory), RFIDSettings::kLock);
    // The text form of the settings must not carry the password.
    EXPECT_FALSE(loaded.ToSection().ToLines().Join(L"\n").Contains(L"1234ABCD"));

    // The password is kept outside this key, yet once the settings are gone it must not come back
    // either.
    printer.Registry().Delete(L"Settings:Encoders");
    loaded.Load(printer.Registry());
    EXPECT_EQ(loaded.EPCGen2_GetLockPassword(), L"");
}

TEST(EncoderSettings, MifareSectorsAreKeptApart) {
    const SamplePrinter printer("RFID");
    MifareSecurity security;
    security.AllSectorsSameSecurity(false);
    // One object saves both sectors in turn, so 5 is the last one saved.
    for (const int sector : {2, 5}) {
        security.SetKeyAValue(OString::Hex(sector, MifareSecurity::kKeyLength));
        security.SaveSectorData(printer.Registry(), sector);
    }

    security.Load(printer.Registry());
    EXPECT_FALSE(security.IsAllSectorsSameSecurity());
    EXPECT_EQ(security.GetSectorNumber(), 5);
    // Load() restores the sector number but not its key, which LoadSectorData() has to fetch. The
    // key for sector 2 is the number 2 padded to twelve hex digits.
    EXPECT_EQ(security.GetKeyAValue(), L"");
    security.LoadSectorData(printer.Registry(), 2);
    EXPECT_EQ(security.GetKeyAValue(), L"000000000002");
}

TEST(EncoderSettings, PasswordsLieWhereOnlyAdministratorsReadThem) {
    const SamplePrinter printer("RFID");
    const PrinterRegistry& registry = printer.Registry();
    // Users are given write access first, so saving has to tighten the root itself and not rely on
    // how it was found.
    registry.SetKeySecurity(PrinterRegistry::kSecretsRoot, ORegistry::kUsersWrite);
    RFIDSettings settings;
    settings.EPCGen2_SetLockPassword(L"1234ABCD");
    settings.Save(printer.Registry());
    // The key that holds them too, made after its root was given its list.
    for (const char* key : {PrinterRegistry::kSecretsRoot, "SECRETS:Encoders"})
        EXPECT_EQ(WhatUsersMay(registry, key), UsersMay{}) << key;

    // What lies where any user could have written it is nobody's password.
    OStringArray stored;
    ASSERT_TRUE(registry.EnumValues("SECRETS:Encoders", stored));
    for (const OString& name : stored) {
        // Moves each secret unchanged to a place under LOCAL and deletes the original, so a
        // password that still loaded could have come from the wrong place alone.
        registry.SetBinary("LOCAL:Printers/[PRINTER]/Encoder Secrets/" + name,
                           *registry.GetBinary("SECRETS:Encoders/" + name));
        registry.Delete("SECRETS:Encoders/" + name);
    }
    RFIDSettings loaded;
    loaded.Load(printer.Registry());
    EXPECT_EQ(loaded.EPCGen2_GetLockPassword(), L"");
}
