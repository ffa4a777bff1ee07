/*
 * Defines one settings class for each tag family, each with its own tag that tells its record from
 * the others. The accessors only copy values in and out, so ranges and lengths are the caller's
 * concern. Some values are single choices and others are combinations of bits, and the
 * enumerations show which. Numbers are held as plain integers rather than as the enumerations, so
 * a value outside them can be held too.
 */
#pragma once

// How the encoder secures the tags of each family. Passwords are hexadecimal text.

#include "core/encoders/encoder_settings.h"

// EPC Gen 2.
class CORE_API RFIDSettings : public StoredOnce<RFIDSettings> {
public:
    // Indexes the access array. kAccessCount gives the array its size, so it has to stay last, and
    // a new section goes just before it.
    enum Section { kEpcMemory, kUserMemory, kTidMemory, kAccessPassword, kKillPassword, kAccessCount };
    // An access code is a combination of these.
    enum Access : unsigned { kLock = 0x1, kUnlock = 0x2, kPermanent = 0x10000 };
    // One choice out of three, not a set of flags.
    enum PermalockMode : unsigned { kNoPermalock, kPermalockAll, kPermalockRange };
    // Which length of the EPC the protocol control word is given.
    enum ProtocolControlAction { kLengthFromData, kKeepLength };
    // In hexadecimal digits: 8 digits make a password of 4 bytes.
    static constexpr int kPasswordLength = 8;

    const wchar_t* GetTag() const override { return L"epcgen2"; }

    // The index must be from 0 to kAccessCount - 1, as the array doesn't check it. The code may
    // combine flags: a permanent lock is kLock | kPermanent, or 0x10001.
    unsigned EPCGen2_GetAccess(int index) const { return access[index]; }
    void EPCGen2_SetAccess(int index, unsigned code) { access[index] = code; }
    const OString& EPCGen2_GetLockPassword() const { return lockPassword; }
    void EPCGen2_SetLockPassword(const OString& value) { lockPassword = value; }
    const OString& EPCGen2_GetUnlockPassword() const { return unlockPassword; }
    void EPCGen2_SetUnlockPassword(const OString& value) { unlockPassword = value; }
    const OString& EPCGen2_GetKillPassword() const { return killPassword; }
    void EPCGen2_SetKillPassword(const OString& value) { killPassword = value; }
    bool EPCGen2_GetChangeKillPassword() const { return changeKillPassword; }
    void EPCGen2_SetChangeKillPassword(bool value) { changeKillPassword = value; }
    bool EPCGen2_WriteProtocolControl() const { return writeProtocolControl; }
    void EPCGen2_SetWriteProtocolControl(bool value) { writeProtocolControl = value; }
    int EPCGen2_GetWriteProtocolControlAction() const { return writeProtocolControlAction; }
    void EPCGen2_SetWriteProtocolControlAction(int value) { writeProtocolControlAction = value; }
    unsigned EPCGen2_GetPermalockMode() const { return permalockMode; }
    void EPCGen2_SetPermalockMode(unsigned value) { permalockMode = value; }
    unsigned EPCGen2_GetLockStartingSection() const { return lockStartingSection; }
    void EPCGen2_SetLockStartingSection(unsigned value) { lockStartingSection = value; }
    unsigned EPCGen2_GetLockSectionNumber() const { return lockSectionNumber; }
    void EPCGen2_SetLockSectionNumber(unsigned value) { lockSectionNumber = value; }
    bool EPCGen2_HaveSecuritySettingsChanged() const { return securityChanged; }
    // The other setters leave this flag alone, so whoever changes the security also calls this.
    void EPCGen2_SecuritySettingsHaveChanged(bool value) { securityChanged = value; }

private:
    void Exchange(KdsFields& fields) override;

    // Zero for each section at first, which has none of the lock, unlock and permanent bits.
    std::array<unsigned, kAccessCount> access = {};
    OString lockPassword;
    OString unlockPassword;
    OString killPassword;
    bool changeKillPassword = false;
    bool writeProtocolControl = false;
    int writeProtocolControlAction = 0;
    unsigned permalockMode = 0;
    unsigned lockStartingSection = 0;
    unsigned lockSectionNumber = 1;
    bool securityChanged = false;
};

class CORE_API RFIDSettingsISO15693 : public StoredOnce<RFIDSettingsISO15693> {
public:
    // Indexes the access array in the same way as RFIDSettings::Section, with kAccessCount last as
    // the size.
    enum Setting { kTag, kUserMemory, kEas, kAfi, kDsfid, kAccessCount };
    // Each action but kNoAction has a bit of its own, so a combination can be taken apart again:
    // kLockBlocks | kProtectWriting is 9, and no other combination gives 9.
    enum Access : unsigned {
        kNoAction = 0,
        kLockBlocks = 1,
        kLock = 2,
        kProtectEas = 4,
        kProtectWriting = 8,
        kProtectReadingAndWriting = 16,
        kProtectAndLockEas = 32,
        kEnablePrivacy = 64,
        kDisablePrivacy = 128,
    };
    // In hexadecimal digits, so 4 bytes, for each of the passwords below.
    static constexpr int kPasswordLength = 8;

    const wchar_t* GetTag() const override { return L"iso15693"; }

    // The index must be a Setting below kAccessCount; the array doesn't check it.
    unsigned ISO15693_GetAccess(int index) const { return access[index]; }
    void ISO15693_SetAccess(int index, unsigned code) { access[index] = code; }
    const OString& ISO15693_GetTagPassword() const { return tagPassword; }
    void ISO15693_SetTagPassword(const OString& value) { tagPassword = value; }
    const OString& ISO15693_GetUserPassword() const { return userPassword; }
    void ISO15693_SetUserPassword(const OString& value) { userPassword = value; }
    const OString& ISO15693_GetEASPassword() const { return easPassword; }
    void ISO15693_SetEASPassword(const OString& value) { easPassword = value; }
    const OString& ISO15693_GetKillPassword() const { return killPassword; }
    void ISO15693_SetKillPassword(const OString& value) { killPassword = value; }
    unsigned ISO15693_GetLockStartingBlock() const { return lockStartingBlock; }
    void ISO15693_SetLockStartingBlock(unsigned value) { lockStartingBlock = value; }
    unsigned ISO15693_GetLockBlockNumber() const { return lockBlockNumber; }
    void ISO15693_SetLockBlockNumber(unsigned value) { lockBlockNumber = value; }

private:
    void Exchange(KdsFields& fields) override;

    // Starts as kNoAction for each setting.
    std::array<unsigned, kAccessCount> access = {};
    OString tagPassword;
    OString userPassword;
    OString easPassword;
    OString killPassword;
    unsigned lockStartingBlock = 0;
    unsigned lockBlockNumber = 1;
};

class CORE_API RFIDSettingsISO14443 : public StoredOnce<RFIDSettingsISO14443> {
public:
    // A single choice with consecutive values, so these must not be combined: kProtect |
    // kLockBlocks is 3, which reads as kProtectPermanently.
    enum AccessControl { kNoAction, kProtect, kLockBlocks, kProtectPermanently };
    // Freezing keeps the locks of blocks 4 to 9, or 10 to 15, as they are. The one-time programmable block is locked
    // and frozen together.
    enum LockOption { kFreezeLowBlocks = 0x2, kFreezeHighBlocks = 0x4, kLockOneTimeBlock = 0x9 };
    // In hexadecimal digits, which makes 4 bytes.
    static constexpr int kPasswordLength = 8;

    const wchar_t* GetTag() const override { return L"iso14443"; }

    int GetAccessControl() const { return accessControl; }
    void SetAccessControl(int value) { accessControl = value; }
    int GetBlocksToLock() const { return blocksToLock; }
    void SetBlocksToLock(int value) { blocksToLock = value; }
    const OString& GetPassword() const { return password; }
    void SetPassword(const OString& value) { password = value; }
    int GetBLLockOptions() const { return lockOptions; }
    // Takes a combination of LockOption bits. kLockOneTimeBlock has two bits, 0x8 and 0x1, so a
    // test for it has to compare both: (options & 0x9) == 0x9. All three options together are 0xF.
    void SetBLLockOptions(int value) { lockOptions = value; }
    int GetProtectStartBlock() const { return protectStartBlock; }
    void SetProtectStartBlock(int value) { protectStartBlock = value; }
    uint16_t GetAcknowlegement() const { return acknowledgement; }
    void SetAcknowlegement(uint16_t value) { acknowledgement = value; }
    bool IsWriteOnly() const { return writeOnly; }
    void SetWriteOnlyFlag(bool value) { writeOnly = value; }

private:
    void Exchange(KdsFields& fields) override;

    int accessControl = kNoAction;
    int blocksToLock = 0;
    OString password;
    int lockOptions = 0;
    int protectStartBlock = 0;
    // Held as a number of 16 bits, unlike the password, which is text.
    uint16_t acknowledgement = 0;
    // The one flag among these classes that starts as true, so a new object is write-only until
    // the caller says otherwise.
    bool writeOnly = true;
};

class CORE_API RFIDSettingsFeliCa : public StoredOnce<RFIDSettingsFeliCa> {
public:
    // A single choice from 0 to 3. kReadOnly isn't a bit to add to kReadWrite: the two together
    // would read as kLockBlocks.
    enum BlockAccess : unsigned { kNoAction, kReadWrite, kReadOnly, kLockBlocks };
    enum KeyOption : unsigned { kNoKey, kWriteKey };
    // The low three bits choose the format and kLockFormat is added to the choice. NDEF with a
    // lock is 2 | 8 = 10; 10 & kFormatMask gives back 2, and 10 & kLockFormat tells that the lock
    // is on. Comparing the whole value with kNdefFormat would miss the locked case.
    enum FormatOption : unsigned {
        kNoFormat = 1,
        kNdefFormat = 2,
        kCustomFormat = 4,
        kFormatMask = 7,
        kLockFormat = 8
    };
    // The low bits of the lock option are the chosen blocks.
    enum LockMode : unsigned {
        // The mode takes bits 28 to 30, which leaves the bits below for the blocks. Choosing
        // blocks with the bits 0x5 gives 0x40000005: masked with kLockModeMask it is
        // kLockChosenBlocks, and the rest is 0x5.
        kLockWrittenBlocks = 0x10000000,
        kLockAllBlocks = 0x20000000,
        kLockChosenBlocks = 0x40000000,
        kLockModeMask = 0x70000000,
    };
    static constexpr int kMasterKeyLength = 48;
    static constexpr int kCodeLength = 4;

    const wchar_t* GetTag() const override { return L"felica"; }

    const OString& FeliCa_GetMasterKey() const { return masterKey; }
    void FeliCa_SetMasterKey(const OString& value) { masterKey = value; }
    const OString& FeliCa_GetKeyVersion() const { return keyVersion; }
    void FeliCa_SetKeyVersion(const OString& value) { keyVersion = value; }
    const OString& FeliCa_GetFormatCode() const { return formatCode; }
    void FeliCa_SetFormatCode(const OString& value) { formatCode = value; }
    unsigned FeliCa_GetUserBlockAccess() const { return userBlockAccess; }
    void FeliCa_SetUserBlockAccess(unsigned value) { userBlockAccess = value; }
    unsigned FeliCa_GetSystemBlockAccess() const { return systemBlockAccess; }
    void FeliCa_SetSystemBlockAccess(unsigned value) { systemBlockAccess = value; }
    unsigned FeliCa_GetKeyOption() const { return keyOption; }
    void FeliCa_SetKeyOption(unsigned value) { keyOption = value; }
    unsigned FeliCa_GetFormatOption() const { return formatOption; }
    void FeliCa_SetFormatOption(unsigned value) { formatOption = value; }
    unsigned FeliCa_GetLockOption() const { return lockOption; }
    void FeliCa_SetLockOption(unsigned value) { lockOption = value; }

private:
    void Exchange(KdsFields& fields) override;

    OString masterKey;
    OString keyVersion;
    OString formatCode;
    unsigned userBlockAccess = 0;
    unsigned systemBlockAccess = 0;
    unsigned keyOption = 0;
    // Not 0, because having no format is a bit of its own here.
    unsigned formatOption = kNoFormat;
    // Starts with a mode set, since 0 would match none of the lock modes.
    unsigned lockOption = kLockWrittenBlocks;
};

class CORE_API RFIDSettingsPJM : public StoredOnce<RFIDSettingsPJM> {
public:
    // Shares its first three values with ISO 14443 but has no permanent protection, so Validate
    // turns a 3 into kNoAction.
    enum AccessControl { kNoAction, kProtect, kLockBlocks };
    // In hexadecimal digits: 12 digits make 6 bytes, longer than the passwords of the other
    // families.
    static constexpr int kPasswordLength = 12;

    // Brings the values to the form that the encoder takes.
    void Validate();

    const wchar_t* GetTag() const override { return L"pjm"; }

    int GetAccessControl() const { return accessControl; }
    // Stores the value unchecked, as the other setters do; Validate corrects it later.
    void SetAccessControl(int value) { accessControl = value; }
    int GetBlocksToLock() const { return blocksToLock; }
    void SetBlocksToLock(int value) { blocksToLock = value; }
    const OString& GetPassword() const { return password; }
    void SetPassword(const OString& value) { password = value; }

private:
    void Exchange(KdsFields& fields) override;

    int accessControl = kNoAction;
    int blocksToLock = 0;
    OString password;
};
