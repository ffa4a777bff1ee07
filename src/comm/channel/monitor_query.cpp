#include "comm/channel/monitor_query.h"

namespace {

// Port monitors expect these four characters, and no real NUL, after a command that asks about a query.
constexpr const char* kTerminator = "&#0;";

// Every other number is a request that has finished.
enum RequestStatus : long { kWaiting = 0, kRunning = 1, kFailed = 4 };

}  // namespace

MonitorQuery::MonitorQuery(const NetworkPolicy& policy, const OString& queryId)
    : policy(policy), encodedId(XPMLUtility::EncodeAttribute(queryId)) {}

bool MonitorQuery::InitQueryProgress() {
    const OString command = "<query id='" + encodedId + "' get='requests' />" + kTerminator;
    OBuffer<char> reply;
    if (!policy.XPML_CommandResponse(command.ToUTF8().c_str(), reply))
        return false;
    requestIds.Unpack(reply, OStringArray::kPackTerminated, OStringArray::kPackUtf8);
    pending = GetTotal();
    return true;
}

bool MonitorQuery::RequestQueryProgress() {
    const OStringArray answers = AskEachRequest("status");
    if (answers.GetSize() < GetTotal())
        return true;
    pending = 0;
    for (int index = 0; index < GetTotal(); ++index) {
        const long status = answers[index].ToLong();
        if (status == kFailed) {
            // What follows a failed request hasn't been done either.
            pending += GetTotal() - index;
            return false;
        }
        pending += status == kWaiting || status == kRunning;
    }
    return true;
}

OString MonitorQuery::RequestCommand(const OString& requestId, const OString& property) const {
    return "<request query='" + encodedId + "' id='" + XPMLUtility::EncodeAttribute(requestId) + "' get='" + property +
           "' />";
}

OStringArray MonitorQuery::AskEachRequest(const OString& property) const {
    OStringArray commands;
    for (const OString& id : requestIds)
        commands.Add(RequestCommand(id, property));
    return commands.IsEmpty() ? OStringArray() : policy.XPML_Ask(commands.Join(";") + kTerminator);
}

void MonitorQuery::SendAction(const OString& action) const {
    policy.XPML_Command(("<query id='" + encodedId + "' action='" + action + "' />").ToUTF8().c_str());
}
