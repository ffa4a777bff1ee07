#pragma once

#include "comm/connection_ids.h"
#include "core/monitor/client_utility.h"

// The string that says how an XPML command with this result reached the port monitor.
inline int ConnectionMethodId(int result) {
    if (result == ClientUtility::kNoAnswer)
        return IDS_CONNECTION_NONE;
    return result == ClientUtility::kAnswered ? IDS_CONNECTION_TCP : IDS_CONNECTION_SPOOLER;
}
