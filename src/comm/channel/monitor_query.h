#pragma once

#include "comm/policy/network_policy.h"

#include <optional>

// A query that the port monitor has been given, for whoever waits for it.
class MonitorQuery {
public:
    MonitorQuery(const NetworkPolicy& policy, const OString& queryId);

    // Asks which requests the query has; they all count as pending. False when the monitor doesn't answer.
    bool InitQueryProgress();
    // Asks how far they are. False when one has failed; an incomplete answer changes nothing.
    bool RequestQueryProgress();
    int GetTotal() const { return requestIds.GetSize(); }
    int GetPending() const { return pending; }
    OStringArray GetRequestNames() const { return AskEachRequest("name"); }

    // The command that asks for one property of one request.
    OString RequestCommand(const OString& requestId, const OString& property) const;
    void Retry() const { SendAction("retry"); }
    void Cancel() const { SendAction("cancel"); }

private:
    OStringArray AskEachRequest(const OString& property) const;
    void SendAction(const OString& action) const;

    const NetworkPolicy& policy;
    OString encodedId;
    OStringArray requestIds;
    int pending = 0;
};
