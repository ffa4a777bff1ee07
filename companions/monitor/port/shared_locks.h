#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "core/base/locks.h"

// The locks that every user's processes share with the monitor, each local printer's settings' lock; and the
// administrators' identity and installation locks, which nobody else may take. The monitor makes them as it starts, and
// each printer's as the printer comes, and holds them while it runs, so that they are there for every user and nobody
// can make their names first; where somebody did before the monitor started, the monitor makes the lock anew and
// publishes it (OMutex::Claim).
class SharedLocks {
public:
    SharedLocks();

    // Holds the lock of each local printer that it doesn't hold yet, and lets go of those of printers that are gone.
    void HoldEveryPrinters();

private:
    std::mutex guard;
    std::unique_ptr<OMutex> identity, installation;
    std::map<OString, std::unique_ptr<OMutex>, LessNoCase> printers;
};
