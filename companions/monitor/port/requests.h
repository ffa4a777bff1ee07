#pragma once

#include <string>

#include "core/base/locks.h"
#include "monitor/port/caller_rights.h"
#include "monitor/port/printer_session.h"
#include "monitor/port/xpml.h"

// What the answers of one command may hold together: a few of a printer's longest answers.
inline constexpr size_t kMostReplyBytes = size_t{4} << 20;
// What the compressed blocks of all plain callers' commands being answered may expand to together, and those of
// administrators and the monitor's own: a quarter of one command's most, and two. Each block takes the size that it
// states as it is expanded, and its command gives it back once answered.
inline constexpr size_t kMostPlainExpansion = kMostCommandExpansion / 4;
inline constexpr size_t kMostOthersExpansion = 2 * kMostCommandExpansion;
// What one plain caller's command may expand to, so that no one command takes all that plain callers share.
inline constexpr size_t kMostPlainCommandExpansion = kMostPlainExpansion / 4;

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
    // What the command's requests, and those in its jobs' data, may still take.
    XpmlBudget budget = {};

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
    // Whether the command's deadline has passed, which makes the request late: looked at in each loop that a request
    // can make long.
    bool PastDeadline() {
        late = late || (deadline != 0 && session.Now() >= deadline);
        return late;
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
