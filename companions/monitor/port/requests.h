#pragma once

#include <string>

#include "monitor/port/caller_rights.h"
#include "monitor/port/printer_session.h"
#include "monitor/port/xpml.h"

// One answer for each request of the command, joined by ";". A request that is malformed, unknown or not the
// caller's to make, that comes when the tick count has passed `deadline` (0 for none), or whose wait for the printer
// or its port runs into it, gets an empty one. A command
// with more requests or elements than ParseXpml takes is refused whole, with the empty answer.
std::string AnswerXpml(PrinterSession& session, const CallerRights& caller, std::string_view command,
                       ULONGLONG deadline);
// For the monitor's own plug-ins, which may ask anything.
std::string AnswerXpml(PrinterSession& session, std::string_view command);

// The requests of one command. They share a single poll of the printer.
struct Exchange {
    PrinterSession& session;
    const CallerRights& caller;
    ULONGLONG deadline = 0;
    std::optional<PrinterSession::Status> polled = {};
    // Whether waiting for the printer ran into the deadline, which makes the request's answer the refusal.
    bool late = false;

    const PrinterSession::Status& FreshStatus() {
        if (polled)
            return *polled;
        polled.emplace(session.FreshStatus(deadline));
        late = !*polled && deadline != 0 && session.Now() >= deadline;
        return *polled;
    }
    // The action's result with the port to itself, or the type's empty value when the port stays busy until the
    // deadline, which makes the request late.
    template <class Action>
    auto WithLink(Action action) {
        auto result = session.WithLinkUntil(deadline, action);
        late = late || !result;
        return result.value_or(decltype(action(std::declval<PrinterLink&>())){});
    }
};

inline std::string YesOrNo(bool yes) {
    return yes ? "1" : "0";
}
// Text as an answer, in which a ";" would start the next one.
inline std::string TextAnswer(OString text) {
    text.Replace(";", ",");
    return text.ToUTF8();
}

bool IsConfigurationShared(const ORegistry& registry);

std::string AnswerState(Exchange& exchange, const XpmlElement& request);
std::string AnswerPort(Exchange& exchange, const XpmlElement& request);
std::string AnswerCleaning(Exchange& exchange, const XpmlElement& request);
std::string AnswerSettings(Exchange& exchange, const XpmlElement& request);
std::string AnswerQuery(Exchange& exchange, const XpmlElement& request);
std::string AnswerQueryRequest(Exchange& exchange, const XpmlElement& request);
std::string AnswerClock(Exchange& exchange, const XpmlElement& request);
std::string AnswerJob(Exchange& exchange, const XpmlElement& request);
