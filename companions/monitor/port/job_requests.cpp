// The data path, and the commands that may travel in it.

#include <optional>

#include "core/base/exception.h"
#include "core/base/math_utility.h"
#include "core/base/time_utility.h"
#include "core/printer/printer_handle.h"
#include "core/registry/printer_registry.h"
#include "monitor/port/requests.h"

namespace {

constexpr std::string_view kBlockStart = "<xpml>";
constexpr std::string_view kBlockEnd = "</xpml>";
constexpr long kMaxPages = 10000;

bool SetClock(PrinterLink& link, const XpmlElement& request) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const auto time = request["time"] == "now" ? now : TimeUtility::ParsePortableSystemTimeText(request["time"]);
    return request["action"] == "set" && time && link.SetClock(*time);
}

// Anyone who can print writes a job's data, so all that a block in it may do is set the clock. The blocks' requests
// come out of the command's budget, and none is carried out once its deadline has passed.
bool SendJobData(Exchange& exchange, PrinterLink& link, std::string_view data) {
    for (;;) {
        const size_t start = data.find(kBlockStart), end = data.find(kBlockEnd, start);
        if (end == std::string_view::npos)
            return link.Send(data);
        if (exchange.PastDeadline() || !link.Send(data.substr(0, start)))
            return false;
        const auto requests = ParseXpml(data.substr(start, end - start), exchange.budget);
        if (!requests)
            return false;
        for (const XpmlElement& request : *requests) {
            if (exchange.PastDeadline() || (request.name == "clock" && !SetClock(link, request)))
                return false;
        }
        data.remove_prefix(end + kBlockEnd.size());
    }
}

bool Print(Exchange& exchange, PrinterLink& link, const XpmlElement& job) {
    link.Announce(kEventStartJob);
    const bool sent = SendJobData(exchange, link, job.text);
    // A job arrives whole, so its pages are announced after the fact.
    const long pages = sent ? MathUtility::FitRangeS(OString(job["pages"]).ToLong(), 0, kMaxPages) : 0;
    for (long page = 0; page < pages && !exchange.PastDeadline(); ++page) {
        link.Announce(kEventStartPage);
        link.Announce(kEventEndPage);
    }
    link.Announce(kEventEndJob);
    link.Announce(kEventLastJob);
    return sent;
}

bool Purge(const OString& printerName) {
    PrinterHandle printer;
    return printer.Open(printerName, PRINTER_ALL_ACCESS) && SetPrinterW(printer, 0, nullptr, PRINTER_CONTROL_PURGE);
}

}  // namespace

std::string AnswerClock(Exchange& exchange, const XpmlElement& request) {
    return YesOrNo(exchange.WithLink([&](PrinterLink& link) {
        link.AnswersGoTo(exchange.caller.sender);
        return SetClock(link, request);
    }));
}

std::string AnswerJob(Exchange& exchange, const XpmlElement& request) {
    PrinterSession& session = exchange.session;
    if (request["action"] == "cancel")
        return YesOrNo(Purge(session.Registry().GetPrinterName()));
    if (request["action"] != "print")
        return {};
    // The plug-ins count each page under the printer's settings' lock, which any user may hold: it is taken, until the
    // deadline, before the port is, so that a user who holds it keeps the port from nobody while the job waits.
    // One that can't be had leaves the count to fail in the plug-ins, as it would have, and the job to go on.
    const PrinterRegistry registry = session.Registry();
    OMutex* settingsLock = nullptr;
    if (OString(request["pages"]).ToLong() > 0)
        ExceptionBoundary("AnswerJob", [&] { settingsLock = &registry.GetMutex(); });
    std::optional<OAutoLock> counting;
    if (settingsLock && !counting.emplace(*settingsLock, exchange.RealDeadline()).Held())
        return {};
    const bool printed = exchange.WithLink([&](PrinterLink& link) {
        link.AnswersGoTo(exchange.caller.sender);
        return Print(exchange, link, request);
    });
    if (session.GetMonitoringMode() == PrinterSession::kDuringJobs)
        exchange.FreshStatus();
    return YesOrNo(printed);
}
