#pragma once

#include "core/base/handles.h"
#include "family/family_api.h"

// Has the port monitor running, as the print spooler would. The monitor ends with this object, or with this process.
// One that is already running is left to its owner.
class FAMILY_API MonitorProcess {
public:
    // Returns when the monitor answers. Throws OException.
    MonitorProcess();
    ~MonitorProcess() { Stop(); }

    void Stop();
    // The monitor's process, null when this object didn't start it.
    HANDLE Process() const { return process.get(); }

private:
    UniqueHandle stop;
    UniqueHandle process;
};
