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

private:
    UniqueHandle stop;
    UniqueHandle process;
};
