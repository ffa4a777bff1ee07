#include "monitor/port/requests.h"

#include <mutex>

#include "core/base/exception.h"
#include "core/monitor/xpml_pipe.h"
#include "core/printer/user_info.h"

namespace {

// What the compressed blocks of all the commands that are being answered may expand to together, plain callers'
// apart from administrators', so that the expansions have a bound however many instances of the pipe answer at once.
class ExpansionPool {
public:
    // False when fewer bytes than a block states are left.
    bool Take(bool plain, size_t bytes) {
        const std::scoped_lock guard(lock);
        size_t& left = plain ? plainLeft : othersLeft;
        if (bytes > left)
            return false;
        left -= bytes;
        return true;
    }
    void Give(bool plain, size_t taken) {
        const std::scoped_lock guard(lock);
        (plain ? plainLeft : othersLeft) += taken;
    }

private:
    std::mutex lock;
    size_t plainLeft = kMostPlainExpansion, othersLeft = kMostOthersExpansion;
};

ExpansionPool expansionPool;

std::string AnswerAll(Exchange& exchange, const std::vector<XpmlElement>& requests);

// The answers inside are held only until they are encoded, and the encoded answer is counted in their place.
std::string AnswerEncoded(Exchange& exchange, const XpmlElement& request) {
    const size_t room = exchange.replyRoom;
    std::string inside = AnswerAll(exchange, request.children);
    exchange.replyRoom = room;
    return EncodeXpml(std::move(inside), request["out"], room).value_or("");
}

// This monitor has no TCP server to restart, and it reads its settings anew for every command.
std::string AnswerNetwork(Exchange&, const XpmlElement& request) {
    return request["action"] == "restart" ? "1" : "";
}

enum class Needs { kPrint, kAdminister };

// The first entry for the element whose action is empty or the request's own says what answers it and the right that
// the caller needs for it. Changing what is shared and throwing away other people's jobs are for the printer's
// administrators; the rest is for whoever may print.
constexpr struct {
    std::string_view element;
    std::string_view action;
    std::string (*answer)(Exchange&, const XpmlElement&);
    Needs needs;
} kRequests[] = {
    {"state", {}, AnswerState, Needs::kPrint},
    {"port", {}, AnswerPort, Needs::kPrint},
    {"network", {}, AnswerNetwork, Needs::kPrint},
    {"settings", "request", AnswerSettings, Needs::kPrint},
    {"settings", {}, AnswerSettings, Needs::kAdminister},
    {"encode", {}, AnswerEncoded, Needs::kPrint},
    {"query", {}, AnswerQuery, Needs::kPrint},
    {"request", {}, AnswerQueryRequest, Needs::kPrint},
    {"cleaning", {}, AnswerCleaning, Needs::kPrint},
    {"clock", {}, AnswerClock, Needs::kPrint},
    {"job", "cancel", AnswerJob, Needs::kAdminister},
    {"job", {}, AnswerJob, Needs::kPrint},
};

bool MayAsk(const CallerRights& caller, Needs needs) {
    return needs == Needs::kAdminister ? caller.mayAdminister : caller.mayPrint;
}

// A request that comes after the command's deadline, or that waited for the printer until it, is answered as if
// refused, so that a long command can't hold the monitor for longer than its caller waits.
std::string Answer(Exchange& exchange, const XpmlElement& request) {
    if (exchange.deadline != 0 && exchange.session.Now() >= exchange.deadline)
        return {};
    const std::string_view action = request["action"];
    for (const auto& row : kRequests) {
        if (row.element != request.name || (!row.action.empty() && row.action != action))
            continue;
        if (!MayAsk(exchange.caller, row.needs))
            return {};
        std::string answer = ExceptionBoundary("AnswerXpml", [&] { return row.answer(exchange, request); });
        return exchange.late ? std::string() : answer;
    }
    return {};
}

std::string AnswerAll(Exchange& exchange, const std::vector<XpmlElement>& requests) {
    std::string answers;
    for (const XpmlElement& request : requests) {
        std::string answer = Answer(exchange, request);
        if (answer.size() > exchange.replyRoom)
            answer.clear();
        exchange.replyRoom -= answer.size();
        answers.append(&request == requests.data() ? "" : ";").append(answer);
    }
    return answers;
}

}  // namespace

std::string AnswerXpml(PrinterSession& session, const CallerRights& caller, std::string_view command,
                       ULONGLONG deadline) {
    session.ReloadSettings();
    Exchange exchange{session, caller, deadline};
    // Whatever waits for a lock that another process may hold, the plug-ins' waits included, gives up in time.
    const OLockDeadline lockDeadline(exchange.RealDeadline());
    const bool plain = caller.accessLevel < UserInfo::kAdministrator;
    if (plain)
        exchange.budget.expansion = std::min(exchange.budget.expansion, kMostPlainCommandExpansion);
    // Each block takes from what all commands may expand to the size that it states, as it is expanded, and gives it
    // back when the command is answered.
    size_t taken = 0;
    exchange.budget.draw = [&](size_t bytes) {
        if (!expansionPool.Take(plain, bytes))
            return false;
        taken += bytes;
        return true;
    };
    const ScopeExit given([&] { expansionPool.Give(plain, taken); });
    return AnswerAll(exchange, ParseXpml(command, exchange.budget).value_or(std::vector<XpmlElement>()));
}

std::string AnswerXpml(PrinterSession& session, std::string_view command) {
    static const CallerRights monitor{"", "monitor", true, true, UserInfo::kAdministrator};
    return AnswerXpml(session, monitor, command, session.Now() + kXpmlTimeout);
}
