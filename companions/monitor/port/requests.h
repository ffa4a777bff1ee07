#pragma once

#include <string>

#include "core/base/locks.h"
#include "monitor/port/caller_rights.h"
#include "monitor/port/printer_session.h"
#include "monitor/port/xpml.h"

// What the answers of one command may hold together: a few of a printer's longest answers.
inline constexpr size_t kMostReplyBytes = size_t{4} << 20;

// One answer for each request of the command, joined by ";". A request that is malformed, unknown or not the
// caller's to make, that comes when the tick count has passed `deadline` (0 for none), whose wait for the printer, its
// port or its settings' lock runs into it, or whose answer would take the reply past kMostReplyBytes, gets an empty
// one. A command with more requests or elements than ParseXpml takes is refused whole, with the empty answer.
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
    // What the answers still to come may hold.
    size_t replyRoom = kMostReplyBytes;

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
        auto result = session.WithLinkUntil(deadline, caller.sender, action);
        late = late || !result;
        return result.value_or(decltype(action(std::declval<PrinterLink&>())){});
    }
    // The deadline as a tick count of the system's, which the session's clock may not be.
    ULONGLONG RealDeadline() const {
        return deadline == 0 ? 0 : GetTickCount64() + (deadline - std::min(deadline, session.Now()));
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
