/*
 * Names the settings of each tag family for storage, one Exchange for each class. Access codes,
 * modes and block ranges go through Field, while passwords and the master key go through Secret.
 * Exchange passes the values as they are; for PJM, Validate is the step that brings them into
 * range.
 */
#include "core/encoders/rfid_settings.h"

#include <algorithm>

void RFIDSettings::Exchange(KdsFields& fields) {
    // The whole array goes under one name, so its order, set by the Section enumeration, is part
    // of what is exchanged.
    fields.Field(L"Access", access);
    fields.Secret(L"LockPassword", lockPassword);
    fields.Secret(L"UnlockPassword", unlockPassword);
    fields.Secret(L"KillPassword", killPassword);
    fields.Field(L"ChangeKillPassword", changeKillPassword);
    fields.Field(L"WriteProtocolControl", writeProtocolControl);
    fields.Field(L"WriteProtocolControlAction", writeProtocolControlAction);
    fields.Field(L"PermalockMode", permalockMode);
    fields.Field(L"LockStartingSection", lockStartingSection);
    fields.Field(L"LockSectionNumber", lockSectionNumber);
    fields.Field(L"SecurityChanged", securityChanged);
}

void RFIDSettingsISO15693::Exchange(KdsFields& fields) {
    // Indexed by Setting, so reordering that enumeration would give the codes to other parts of
    // the tag.
    fields.Field(L"Access", access);
    fields.Secret(L"TagPassword", tagPassword);
    fields.Secret(L"UserPassword", userPassword);
    fields.Secret(L"EasPassword", easPassword);
    fields.Secret(L"KillPassword", killPassword);
    fields.Field(L"LockStartingBlock", lockStartingBlock);
    fields.Field(L"LockBlockNumber", lockBlockNumber);
}

void RFIDSettingsISO14443::Exchange(KdsFields& fields) {
    fields.Field(L"AccessControl", accessControl);
    fields.Field(L"BlocksToLock", blocksToLock);
    fields.Secret(L"Password", password);
    fields.Field(L"LockOptions", lockOptions);
    fields.Field(L"ProtectStartBlock", protectStartBlock);
    fields.Field(L"Acknowledgement", acknowledgement);
    fields.Field(L"WriteOnly", writeOnly);
}

void RFIDSettingsFeliCa::Exchange(KdsFields& fields) {
    fields.Secret(L"MasterKey", masterKey);
    fields.Field(L"KeyVersion", keyVersion);
    fields.Field(L"FormatCode", formatCode);
    fields.Field(L"UserBlockAccess", userBlockAccess);
    fields.Field(L"SystemBlockAccess", systemBlockAccess);
    fields.Field(L"KeyOption", keyOption);
    fields.Field(L"FormatOption", formatOption);
    fields.Field(L"LockOption", lockOption);
}

void RFIDSettingsPJM::Exchange(KdsFields& fields) {
    fields.Field(L"AccessControl", accessControl);
    fields.Field(L"BlocksToLock", blocksToLock);
    fields.Secret(L"Password", password);
}

void RFIDSettingsPJM::Validate() {
    // A value that is none of the three choices falls back to doing nothing: 3, which means
    // permanent protection for ISO 14443, becomes kNoAction here.
    if (accessControl != kProtect && accessControl != kLockBlocks)
        accessControl = kNoAction;
    // A count of -2 becomes 0; there is no upper limit here.
    blocksToLock = std::max(blocksToLock, 0);
    // Hexadecimal digits get one form, so "a1b2" becomes "A1B2".
    password.MakeUpper();
}
