#include "monitor/port/requests.h"

#include "core/base/exception.h"

namespace {

std::string AnswerAll(Exchange& exchange, const std::vector<XpmlElement>& requests);

std::string AnswerEncoded(Exchange& exchange, const XpmlElement& request) {
    return EncodeXpml(AnswerAll(exchange, request.children), request["out"]).value_or("");
}

// This monitor has no TCP server to restart, and it reads its settings anew for every command.
std::string AnswerNetwork(Exchange&, const XpmlElement& request) {
    return request["action"] == "restart" ? "1" : "";
}

constexpr struct {
    std::string_view element;
    std::string (*answer)(Exchange&, const XpmlElement&);
} kRequests[] = {
    {"state", AnswerState},    {"port", AnswerPort},   {"network", AnswerNetwork},      {"settings", AnswerSettings},
    {"encode", AnswerEncoded}, {"query", AnswerQuery}, {"request", AnswerQueryRequest}, {"cleaning", AnswerCleaning},
    {"clock", AnswerClock},    {"job", AnswerJob},
};

// Changing what is shared and throwing away other people's jobs are for the printer's administrators; the rest is for
// whoever may print.
bool MayAsk(const CallerRights& caller, const XpmlElement& request) {
    const std::string_view action = request["action"];
    const bool administers =
        (request.name == "settings" && action != "request") || (request.name == "job" && action == "cancel");
    return administers ? caller.mayAdminister : caller.mayPrint;
}

std::string Answer(Exchange& exchange, const XpmlElement& request) {
    if (!MayAsk(exchange.caller, request))
        return {};
    for (const auto& row : kRequests) {
        if (row.element == request.name)
            return ExceptionBoundary("AnswerXpml", [&] { return row.answer(exchange, request); });
    }
    return {};
}

std::string AnswerAll(Exchange& exchange, const std::vector<XpmlElement>& requests) {
    std::string answers;
    for (const XpmlElement& request : requests)
        answers += (&request == requests.data() ? "" : ";") + Answer(exchange, request);
    return answers;
}

}  // namespace

std::string AnswerXpml(PrinterSession& session, const CallerRights& caller, std::string_view command) {
    session.ReloadSettings();
    Exchange exchange{session, caller};
    return AnswerAll(exchange, ParseXpml(command));
}

std::string AnswerXpml(PrinterSession& session, std::string_view command) {
    static const CallerRights monitor{"", "monitor", true, true};
    return AnswerXpml(session, monitor, command);
}
