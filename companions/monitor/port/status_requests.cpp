// What the monitor tells about itself, the port and the printer. Its texts are English in every language.

#include "core/base/file_version_info.h"
#include "core/base/process_utility.h"
#include "monitor/port/requests.h"

namespace {

// As text this is 4294967295, which the status window looks for in order to show a wording of its
// own instead.
constexpr DWORD kNotReported = 0xFFFFFFFF;

using Status = PrinterSession::Status;

// The status as the monitoring mode allows it to be had.
Status MonitoredStatus(Exchange& exchange) {
    const int mode = exchange.session.GetMonitoringMode();
    if (mode == PrinterSession::kDisabled)
        return std::nullopt;
    // On demand asks the printer each time. Continuous makes do with the last status and asks only
    // while there is none yet. Any other mode that gets here takes the last status as it is, even
    // when that is empty.
    const Status last = exchange.session.LastStatus();
    const bool poll = mode == PrinterSession::kOnDemand || (mode == PrinterSession::kContinuous && !last);
    return poll ? exchange.FreshStatus() : last;
}

// A missing status and a field that the printer didn't report both give false, so a caller may
// read from the status once this is true.
bool Has(const Status& status, StatusField field) {
    return status && (status->fields & field);
}

std::string Number(const Status& status, StatusField field, DWORD STATUS_RESPONSE_2::*value) {
    // Unary * binds tighter than .*, so the member is read from the status inside the optional,
    // and only after Has has shown that there is one.
    return std::to_string(Has(status, field) ? *status.*value : kNotReported);
}

std::string Version(Exchange&) {
    return TextAnswer(FileVersionInfo(ProcessUtility::GetModuleName(nullptr)).GetVersionString("ProductVersion"));
}

std::string OperatingSystem(Exchange&) {
    return TextAnswer(ORegistry().GetString("LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion/ProductName"));
}

std::string StatusDetails(Exchange& exchange) {
    // A status without a custom message gives an empty answer. The wordings below are for when
    // there is no status at all.
    if (const Status status = MonitoredStatus(exchange))
        return Has(status, kFieldCustomMessage) ? TextAnswer(status->customMessage.text) : "";
    // The reason for a missing status is given only in the two modes in which MonitoredStatus asks
    // the printer; in the others its absence says nothing about the connection.
    const int mode = exchange.session.GetMonitoringMode();
    if ((mode != PrinterSession::kOnDemand && mode != PrinterSession::kContinuous) ||
        !exchange.session.SupportsMonitoring())
        return {};
    return exchange.session.Port().IsConnected() ? "Not responding" : "Disconnected";
}

std::string SelectedJob(Exchange& exchange) {
    const Status status = MonitoredStatus(exchange);
    return Has(status, kFieldSelectedJob) ? TextAnswer(status->selectedJob.text) : "";
}

// Field and member are template arguments, so that each instance is a plain function whose address
// fits the table below.
template <StatusField field, DWORD STATUS_RESPONSE_2::*value>
std::string StatusNumber(Exchange& exchange) {
    return Number(MonitoredStatus(exchange), field, value);
}

constexpr struct {
    std::string_view name;
    std::string (*answer)(Exchange&);
} kStates[] = {
    {"Monitor Version", Version},
    {"New Monitor Version", Version},
    {"OS", OperatingSystem},
    {"Configuration Sharing", [](Exchange& e) { return YesOrNo(IsConfigurationShared(e.session.Registry())); }},
    {"Monitoring Supported", [](Exchange& e) { return YesOrNo(e.session.SupportsMonitoring()); }},
    {"Monitoring Mode", [](Exchange& e) { return std::to_string(e.session.GetMonitoringMode()); }},
    {"Printer Contacted", [](Exchange& e) { return YesOrNo(MonitoredStatus(e).has_value()); }},
    {"Status Details", StatusDetails},
    {"Status Code", StatusNumber<kFieldPrimaryStatus, &STATUS_RESPONSE_2::primaryStatus>},
    {"Batch Count", StatusNumber<kFieldBatchCount, &STATUS_RESPONSE_2::batchCount>},
    {"Total Count", StatusNumber<kFieldTotalCount, &STATUS_RESPONSE_2::totalCount>},
    {"Selected Job", SelectedJob},
};

// Every kind other than the three named counts as a network port.
std::string PortType(PortKind kind) {
    return kind == kPortSerial ? "COM" : kind == kPortParallel ? "LPT" : kind == kPortUsb ? "USB" : "TCP/IP";
}

std::string CleaningMessage(const Status& status) {
    if (!Has(status, kFieldCardsAfterCleaning))
        return {};
    // Whether cleaning is due comes from the printer's further status codes. The card count only
    // shows that the printer reports on cleaning, and isn't compared with a limit.
    const bool due = std::ranges::count(status->furtherStatus, DWORD{kStatusCleaningDue}) > 0;
    return due ? "The printer is due for cleaning." : "The printer does not need cleaning yet.";
}

}  // namespace

std::string AnswerState(Exchange& exchange, const XpmlElement& request) {
    for (const auto& state : kStates) {
        // Names must match exactly, case included. A missing attribute reads as empty, so it
        // simply matches no entry and the request gets an empty answer.
        if (request["action"] == "get" && request["name"] == state.name)
            return state.answer(exchange);
    }
    return {};
}

std::string AnswerPort(Exchange& exchange, const XpmlElement& request) {
    const PrinterPort& port = exchange.session.Port();
    // Any action but "get" is turned into an empty name, which matches none of the cases below.
    const std::string_view name = request["action"] == "get" ? request["name"] : "";
    if (name == "type")
        return PortType(port.Kind());
    if (name == "bidirectional")
        return YesOrNo(port.IsBidirectional());
    return name == "disconnected" ? YesOrNo(!port.IsConnected()) : "";
}

// The cleaning state is asked of the printer whatever the monitoring mode.
std::string AnswerCleaning(Exchange& exchange, const XpmlElement& request) {
    if (request["action"] == "invalidate") {
        exchange.session.Wake();
        return "1";
    }
    const std::string_view name = request["action"] == "get" ? request["name"] : "";
    if (name == "message")
        return CleaningMessage(exchange.FreshStatus());
    if (name != "count since cleaned")
        return {};
    const Status& status = exchange.FreshStatus();
    // An unreported count is "-1" here, unlike the numbers that Number gives.
    return Has(status, kFieldCardsAfterCleaning) ? std::to_string(status->cardsPrintedAfterCleaning) : "-1";
}
