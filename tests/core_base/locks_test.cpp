// The locks that the processes of a printer share, which the monitor waits for as the system.

#include <gmock/gmock.h>

#include <future>

#include "core/base/exception.h"
#include "core/base/locks.h"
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
    const UniqueHandle opened(OpenMutexW(READ_CONTROL, FALSE, kName));
    ASSERT_TRUE(opened);
    const OString list = AccessListOf(opened.get());
    ASSERT_FALSE(list.IsEmpty());
    EXPECT_TRUE(list.Contains(";;;SY)") && list.Contains(";;;BA)")) << list.ToUTF8();
    for (const char* users : {";;;WD)", ";;;BU)", ";;;IU)"})
        EXPECT_FALSE(list.Contains(users)) << users;
    // Waiting, and letting go, and no more.
    EXPECT_TRUE(list.Contains("(A;;0x100001;;;AU)")) << list.ToUTF8();
}
