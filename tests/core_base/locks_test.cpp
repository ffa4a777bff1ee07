// The locks that the processes of a printer share, which the monitor waits for as the system.

#include <gmock/gmock.h>

#include <sddl.h>

#include <future>

#include "core/base/exception.h"
#include "core/base/locks.h"
#include "core/registry/printer_registry.h"
#include "core/base/published_names.h"
#include "support/child_test.h"
#include "support/plain_user.h"

namespace {

constexpr const wchar_t* kName = L"Corvane:Test:Lock";

// Holds the lock on a thread of its own until told to let it go.
class Holder {
public:
    explicit Holder(OMutex& mutex) {
        thread = std::thread([&] {
            const OAutoLock held(mutex);
            taken.set_value();
            release.get_future().wait();
        });
        taken.get_future().wait();
    }
    ~Holder() {
        release.set_value();
        thread.join();
    }

private:
    std::promise<void> taken, release;
    std::thread thread;
};

}  // namespace

// Whoever holds it, a caller with a deadline gets a refusal in time, and a plain wait within an OLockDeadline throws.
TEST(OMutex, AWaitForALockThatStaysHeldEndsAtTheDeadline) {
    OMutex mutex(kName);
    {
        const Holder holder(mutex);
        EXPECT_FALSE(mutex.LockUntil(GetTickCount64() + 50));
        const OAutoLock bounded(mutex, GetTickCount64() + 50);
        EXPECT_FALSE(bounded.Held());
        const OLockDeadline deadline(GetTickCount64() + 50);
        EXPECT_THROW(mutex.Lock(), OException);
        // An inner scope may shorten the deadline, never lengthen it.
        const OLockDeadline later(GetTickCount64() + 3600 * 1000);
        EXPECT_FALSE(mutex.LockUntil(0));
    }
    const OAutoLock free(mutex, GetTickCount64() + 50);
    EXPECT_TRUE(free.Held());
}

// Every user may take a printer's lock, so only that much is theirs: neither changing who may nor taking it away.
TEST(OMutex, UsersMayTakeANamedLockButNotChangeWhoMay) {
    const OMutex mutex(kName);
    const UniqueHandle opened(OpenMutexW(READ_CONTROL, FALSE, SharedObjectName(kName, LockScope::kComputer)));
    ASSERT_TRUE(opened);
    const OString list = AccessListOf(opened.get());
    ASSERT_FALSE(list.IsEmpty());
    EXPECT_TRUE(list.Contains(";;;SY)") && list.Contains(";;;BA)")) << list.ToUTF8();
    for (const char* users : {";;;WD)", ";;;BU)", ";;;IU)"})
        EXPECT_FALSE(list.Contains(users)) << users;
    // Waiting, letting go and seeing who made it, and no more.
    EXPECT_TRUE(list.Contains("(A;;0x120001;;;AU)")) << list.ToUTF8();
}

namespace {

constexpr const wchar_t* kSquattedName = L"Corvane:Test:Squatted Lock";
constexpr const wchar_t* kSquatting = L"Corvane:Test:Squatting Lock";
constexpr const wchar_t* kClaimed = L"Corvane:Test:Claimed Lock";

}  // namespace

// A plain user makes a lock of the computer's first, with an access list of its own that would shut everybody else
// out. No process takes that lock, nor one of its own in its place: each refuses. The monitor's claim makes the lock
// anew under a name that only administrators publish, and every process, the plain user's too, then takes that one.
// A plain user's process makes no lock of the computer's where none is.
TEST(OMutex, ALockThatAPlainUserMadeFirstIsRefusedUntilTheMonitorClaimsItAnew) {
    const UniqueHandle squatting = SharedEvent(kSquatting), claimed = SharedEvent(kClaimed);
    ChildTest child("DISABLED_PlainUser.MakesALockFirst", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(squatting.get(), 20000), WAIT_OBJECT_0);
    EXPECT_THROW(OMutex{kSquattedName}, OException);
    {
        const auto claim = OMutex::Claim(kSquattedName);
        ASSERT_TRUE(claim);
        EXPECT_TRUE(
            PublishedName(OString("Lock:") + kSquattedName).StartsWith(OString("Global\\") + kSquattedName + "."));
        OMutex again(kSquattedName);
        const Holder holder(*claim);
        EXPECT_FALSE(again.LockUntil(GetTickCount64() + 50)) << "The claimed lock is the one that others take";
        SetEvent(claimed.get());
        child.ExpectPassed();
    }
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPublishedNamesKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
        RegDeleteValueW(key.get(), (OString("Lock:") + kSquattedName).c_str());
}

TEST(DISABLED_PlainUser, MakesALockFirst) {
    UniqueLocal<void> descriptor;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;OW)", SDDL_REVISION_1,
                                                                     descriptor.put(), nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    const UniqueHandle squatted(CreateMutexW(&security, FALSE, SharedObjectName(kSquattedName, LockScope::kComputer)));
    ASSERT_TRUE(squatted);
    EXPECT_THROW(OMutex{kSquattedName}, OException) << "Not even its maker takes it for the computer's lock";
    EXPECT_THROW(OMutex{"Corvane:Test:Nobody Made This Lock"}, OException) << "A plain user makes none";
    // Until the monitor makes a printer's lock, a plain user's saves, which write only what that user may, take the
    // user's own lock rather than fail.
    PrinterRegistry unlocked;
    unlocked.SetPrinterName("Nobody Made This Printer's Lock");
    EXPECT_NO_THROW(OAutoLock{unlocked.GetMutex()});
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kSquatting)).get());
    ASSERT_EQ(WaitForSingleObject(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kClaimed)).get(), 20000), WAIT_OBJECT_0);
    OMutex claimed(kSquattedName);
    EXPECT_FALSE(claimed.LockUntil(GetTickCount64() + 50)) << "The administrator holds the claimed lock";
}

namespace {

constexpr const wchar_t* kAdministratorsName = L"Corvane:Test:Administrators' Lock";
constexpr const wchar_t* kPlantedName = L"Corvane:Test:Planted Administrators' Lock";
constexpr const wchar_t* kPlanting = L"Corvane:Test:Planting Lock";
constexpr const wchar_t* kPlanted = L"Corvane:Test:Planted Lock";

}  // namespace

// A lock of the administrators' is theirs alone: a plain user's process can't take it, so can't hold it to keep them
// waiting, and one that a plain user made first is refused by everybody until the monitor claims it anew.
TEST(OMutex, APlainUserNeitherTakesNorPlantsALockOfTheAdministrators) {
    OMutex theirs(kAdministratorsName, LockScope::kAdministrators);
    const UniqueHandle opened(
        OpenMutexW(READ_CONTROL, FALSE, SharedObjectName(kAdministratorsName, LockScope::kAdministrators)));
    ASSERT_TRUE(opened);
    const OString list = AccessListOf(opened.get());
    EXPECT_TRUE(list.Contains(";;;SY)") && list.Contains(";;;BA)")) << list.ToUTF8();
    for (const char* users : {";;;WD)", ";;;AU)", ";;;BU)", ";;;IU)"})
        EXPECT_FALSE(list.Contains(users)) << users;

    const UniqueHandle planting = SharedEvent(kPlanting), planted = SharedEvent(kPlanted);
    ChildTest child("DISABLED_PlainUser.PlantsALockOfTheAdministrators", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(planting.get(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(theirs.LockUntil(GetTickCount64() + 50)) << "Nobody else holds it";
    theirs.Unlock();
    EXPECT_THROW((OMutex{kPlantedName, LockScope::kAdministrators}), OException);
    {
        const auto claim = OMutex::Claim(kPlantedName, LockScope::kAdministrators);
        ASSERT_TRUE(claim);
        OMutex again(kPlantedName, LockScope::kAdministrators);
        const Holder holder(*claim);
        EXPECT_FALSE(again.LockUntil(GetTickCount64() + 50)) << "The claimed lock is the one that they take";
    }
    SetEvent(planted.get());
    child.ExpectPassed();
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPublishedNamesKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
        RegDeleteValueW(key.get(), (OString("Lock:") + kPlantedName).c_str());
}

TEST(DISABLED_PlainUser, PlantsALockOfTheAdministrators) {
    EXPECT_THROW((OMutex{kAdministratorsName, LockScope::kAdministrators}), OException);
    // Nor is it opened to be held, which would keep the administrators waiting.
    const UniqueHandle taken(
        OpenMutexW(SYNCHRONIZE, FALSE, SharedObjectName(kAdministratorsName, LockScope::kAdministrators)));
    EXPECT_FALSE(taken);
    if (taken)
        WaitForSingleObject(taken.get(), 0);
    UniqueLocal<void> descriptor;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;WD)", SDDL_REVISION_1,
                                                                     descriptor.put(), nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    const UniqueHandle squatted(
        CreateMutexW(&security, FALSE, SharedObjectName(kPlantedName, LockScope::kAdministrators)));
    ASSERT_TRUE(squatted);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Held, so that whoever took it would wait.
    ASSERT_EQ(WaitForSingleObject(squatted.get(), 0), WAIT_OBJECT_0);
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kPlanting)).get());
    ASSERT_EQ(WaitForSingleObject(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kPlanted)).get(), 20000), WAIT_OBJECT_0);
}
