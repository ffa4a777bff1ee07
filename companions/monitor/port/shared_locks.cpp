/*
 * Claims the two administrators' locks once, at construction, and brings the map of printer locks
 * in line with the local printers at each call of HoldEveryPrinters. The guard covers that map
 * alone.
 */
#include "monitor/port/shared_locks.h"

#include "core/base/exception.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_identity.h"
#include "core/registry/printer_registry.h"

namespace {

// A lock that can't be had leaves its users' writes refused, and the monitor serving all else.
std::unique_ptr<OMutex> Claimed(const OString& name, LockScope scope = LockScope::kComputer) {
    std::unique_ptr<OMutex> lock;
    ExceptionBoundary("SharedLocks::Claim", [&] { lock = OMutex::Claim(name, scope); });
    return lock;
}

}  // namespace

SharedLocks::SharedLocks()
    : identity(Claimed(PrinterIdentity::kLockName, PrinterIdentity::kLockScope)),
      installation(Claimed(kInstallationLockName, LockScope::kAdministrators)) {
    HoldEveryPrinters();
}

void SharedLocks::HoldEveryPrinters() {
    const OStringArray names = LocalPrinterNames();
    const std::scoped_lock held(guard);
    std::erase_if(printers, [&](const auto& printer) { return !names.Contains(printer.first, true); });
    for (const OString& name : names) {
        // A null entry is a printer whose claim failed earlier, so it is tried again at each call,
        // while a lock already held is left untouched.
        if (auto& lock = printers[name]; !lock)
            lock = Claimed(PrinterRegistry::MutexName(name));
    }
}
