/*
 * Holds the authentication keys, the new key values and the access conditions that are edited as
 * one unit. A caller loads a set, changes it through the plain setters and saves it; nothing
 * reaches the registry until a save. The object holds one set at a time, so loading another sector
 * replaces the values of the one before.
 */
#pragma once

#include "core/encoders/encoder_settings.h"

// The keys and access conditions of a MIFARE card: of all its sectors, or of the one that was last loaded.
class CORE_API MifareSecurity : public EncoderSettings {
public:
    enum Key { kKeyA, kKeyB };
    // Sectors count from 0, so the stored sector number is limited to 0 to 15 when it is loaded.
    static constexpr int kSectorCount = 16;
    static constexpr int kKeyLength = 12;

    // Loading gives empty keys where none were stored. Each save also records how the sectors are edited.
    void Load(const PrinterRegistry& registry);
    void Save(PrinterRegistry& registry) const;
    void LoadSectorData(const PrinterRegistry& registry, int sector);
    // Not const, unlike Save, because the saved sector also becomes the current one.
    void SaveSectorData(PrinterRegistry& registry, int sector);

    bool IsAllSectorsSameSecurity() const { return allSectorsSame; }
    // Changes only this object; the next save of either kind stores it.
    void AllSectorsSameSecurity(bool same) { allSectorsSame = same; }
    int GetSectorNumber() const { return sectorNumber; }

    const wchar_t* GetTag() const override { return L"mifare"; }

    int GetDataAuthenticationKey() const { return dataAuthenticationKey; }
    void SetDataAuthenticationKey(int value) { dataAuthenticationKey = value; }
    const OString& GetDataAuthenticationKeyValue() const { return dataAuthenticationKeyValue; }
    void SetDataAuthenticationKeyValue(const OString& value) { dataAuthenticationKeyValue = value; }
    int GetSecurityAuthenticationKey() const { return securityAuthenticationKey; }
    void SetSecurityAuthenticationKey(int value) { securityAuthenticationKey = value; }
    const OString& GetSecurityAuthenticationKeyValue() const { return securityAuthenticationKeyValue; }
    void SetSecurityAuthenticationKeyValue(const OString& value) { securityAuthenticationKeyValue = value; }
    bool IsSecurityChanged() const { return securityChanged; }
    // No setter here raises this flag, so the code that changes the security has to set it.
    void SecurityIsChanged(bool value) { securityChanged = value; }
    const OString& GetKeyAValue() const { return keyAValue; }
    void SetKeyAValue(const OString& value) { keyAValue = value; }
    const OString& GetKeyBValue() const { return keyBValue; }
    void SetKeyBValue(const OString& value) { keyBValue = value; }
    int GetDataAccess() const { return dataAccess; }
    void SetDataAccess(int value) { dataAccess = value; }
    int GetSecurityAccess() const { return securityAccess; }
    void SetSecurityAccess(int value) { securityAccess = value; }

private:
    // Leaves out allSectorsSame and sectorNumber, which LoadKeys and SaveKeys handle as settings
    // of their own.
    void Exchange(KdsFields& fields) override;
    void LoadKeys(const PrinterRegistry& registry, const OString& name);
    void SaveKeys(PrinterRegistry& registry, const OString& name) const;

    // These initial values are also what a caller gets when a set can't be loaded, as LoadKeys
    // then assigns a newly constructed object.
    bool allSectorsSame = true;
    int sectorNumber = 0;
    int dataAuthenticationKey = kKeyA;
    OString dataAuthenticationKeyValue;
    int securityAuthenticationKey = kKeyA;
    OString securityAuthenticationKeyValue;
    bool securityChanged = false;
    OString keyAValue;
    OString keyBValue;
    int dataAccess = 0;
    int securityAccess = 1;
};
