#include "monitor/port/printer_link.h"

#include "comm/monitor/communication_interface.h"
#include "comm/monitor/protocol_interface.h"
#include "core/base/byte_reader.h"
#include "core/base/exception.h"

namespace {

constexpr DWORD kReadSize = 4096;
constexpr DWORD kReadInterval = 10;
// An answer that the plug-in can't tell the end of is over when the printer has been quiet this long.
constexpr DWORD kQuietTime = 300;
// A printer that never ends its answer, or keeps talking, is cut off here rather than read without end.
constexpr size_t kLargestAnswer = size_t{1} << 20;
constexpr DWORD kNeededFields = kDefaultStatusFields | kFieldCardsAfterCleaning;

PrinterLink& LinkOf(IO_INTERFACE_2* context) {
    return *static_cast<PrinterLink*>(context->monitorData);
}

DWORD CopyOut(std::string_view bytes, void* output, DWORD size) {
    return output ? static_cast<DWORD>(bytes.copy(static_cast<char*>(output), size)) : 0;
}

DWORD SizeOf(std::string_view bytes) {
    return static_cast<DWORD>(bytes.size());
}

// Read in place, since a query's parameters may be as long as its sender's quota and are looked at on every turn.
bool HasParameter(std::string_view parameters, std::string_view parameter) {
    for (size_t end; !parameters.empty(); parameters.remove_prefix(std::min(end + 1, parameters.size()))) {
        end = std::min(parameters.find(';'), parameters.size());
        if (parameters.substr(0, end) == parameter)
            return true;
    }
    return false;
}

}  // namespace

PrinterLink::PrinterLink(OString printerName, OString portName, PrinterPort& port, Services services)
    : printerName(std::move(printerName)), portName(std::move(portName)), port(port), services(std::move(services)) {
    if (!CommunicationLayer::CommunicationInterface::MonitorInterface(2, &statusTable) ||
        !CommunicationLayer::ProtocolInterface::InitializeProtocolInterface(1, &protocolTable))
        throw OException("The configuration library has no plug-in tables for this monitor");
    Attach(statusContext);
    Attach(protocolContext);
    Announce(kEventCreate);
    // A link without its plug-ins would answer nothing for as long as it lives; the next caller tries again.
    if (!statusContext.plugIn || !protocolContext.plugIn) {
        Announce(kEventDestroy);
        throw OException("The printer's plug-ins did not come up");
    }
}

PrinterLink::~PrinterLink() {
    Announce(kEventDestroy);
}

void PrinterLink::Attach(IO_INTERFACE_2& context) {
    context.printerName = printerName;
    context.portName = portName;
    context.monitorData = this;
    context.Write = [](IO_INTERFACE_2* io, const void* data, DWORD length, DWORD* written) {
        const bool done = LinkOf(io).Write({static_cast<const char*>(data), length});
        *written = done ? length : 0;
        return done;
    };
    context.Read = [](IO_INTERFACE_2* io, void* buffer, DWORD size, DWORD* read) {
        *read = CopyOut(LinkOf(io).port.Read(size), buffer, size);
        return true;
    };
    context.Control = [](IO_INTERFACE_2* io, DWORD code, const void* input, void* output, DWORD outputSize) {
        return LinkOf(io).Control(code, input, output, outputSize);
    };
    context.CheckState = [](IO_INTERFACE_2* io, DWORD state) -> DWORD {
        return state == kStateStopping && LinkOf(io).services.isStopping();
    };
}

DWORD PrinterLink::Control(DWORD code, const void* input, void* output, DWORD outputSize) const {
    switch (code) {
    case kControlXpml:
        return input ? CopyOut(services.answerXpml(static_cast<const char*>(input)), output, outputSize) : 0;
    case kControlSendTimeout:
        return services.sendTimeout();
    case kControlResponseTimeout:
        return services.responseTimeout();
    case kControlDeviceId:
        return CopyOut(port.DeviceId(), output, outputSize);
    default:
        return 0;
    }
}

void PrinterLink::Announce(PlugInEvent event) {
    statusContext.portKind = protocolContext.portKind = port.Kind();
    statusTable.Event(&statusContext, event);
    protocolTable.Event(&protocolContext, event);
}

void PrinterLink::Announce(StatusEvent statusEvent, ProtocolEvent protocolEvent) {
    statusTable.Event(&statusContext, statusEvent);
    protocolTable.Event(&protocolContext, protocolEvent);
}

void PrinterLink::SetCommand(const std::string& command, const char* parameters) {
    lastCommand = command;
    statusContext.lastCommand = lastCommand.data();
    statusContext.lastCommandLength = static_cast<int32_t>(lastCommand.size());
    statusContext.queryParameters = parameters;
}

bool PrinterLink::SupportsMonitoring() {
    statusContext.portKind = protocolContext.portKind = port.Kind();
    MONITOR_CAPABILITIES_2 capabilities{};
    return port.IsBidirectional() && statusTable.GetMonitorCapabilities(&statusContext, &capabilities) &&
           (capabilities.ports & statusContext.portKind);
}

bool PrinterLink::UsesProtocol() {
    DWORD flags = 0;
    return protocolTable.QueryFlags(&protocolContext, &flags) && (flags & kProtocolRequiredFlag);
}

// Whatever goes to the printer may draw an answer, which may come until a response timeout after it: until then
// it is its writer's, and no other sender's request writes before it has come or that time has passed.
bool PrinterLink::Write(std::string_view data) {
    lateAnswerEnd = std::max(lateAnswerEnd, services.now() + services.responseTimeout());
    return port.Write(data);
}

bool PrinterLink::Send(std::string_view data) {
    if (!UsesProtocol())
        return Write(data);
    for (DWORD sent = 0; !data.empty(); data.remove_prefix(std::min<size_t>(sent, data.size()))) {
        if (!protocolTable.Send(&protocolContext, AsBytes(data).data(), SizeOf(data), &sent) || sent == 0)
            return false;
    }
    return true;
}

std::string PrinterLink::Receive() {
    if (!UsesProtocol())
        return port.Read(kReadSize);
    ByteVector buffer(kReadSize);
    DWORD received = 0;
    const bool done = protocolTable.Receive(&protocolContext, buffer.data(), kReadSize, &received);
    return std::string(AsText(buffer).substr(0, done ? received : 0));
}

std::string PrinterLink::AwaitAnswer(const std::atomic<bool>& cancelled, ULONGLONG earlierAnswersEnd) {
    std::string answer;
    const DWORD responseTimeout = services.responseTimeout();
    const ULONGLONG asked = services.now();
    ULONGLONG lastProgress = asked;
    const ULONGLONG deadline = asked + ULONGLONG{responseTimeout} * kLongestAnswerInTimeouts;
    bool cutOff = false;
    const auto isCutOff = [&] {
        const ULONGLONG now = services.now();
        cutOff = now >= deadline || (now - asked >= responseTimeout && services.isPortWanted());
        return cutOff;
    };
    while (!cancelled && !services.isStopping()) {
        if (std::string arrived = Receive(); !arrived.empty()) {
            // The plug-in looks at the whole answer each time, so it is asked once for all that has come so far.
            for (std::string more; answer.size() + arrived.size() < kLargestAnswer && !(more = Receive()).empty();)
                arrived += more;
            answer += std::string_view(arrived).substr(0, kLargestAnswer - answer.size());
            lastProgress = services.now();
            if (statusTable.IsQueryComplete(&statusContext, answer.data(), SizeOf(answer)) ||
                answer.size() == kLargestAnswer)
                break;
            if (isCutOff()) {
                statusTable.Event(&statusContext, kEventReadTimeout);
                break;
            }
        } else if (!isCutOff() && services.now() - lastProgress < (answer.empty() ? responseTimeout : kQuietTime)) {
            services.pause(kReadInterval);
        } else {
            statusTable.Event(&statusContext, kEventReadTimeout);
            break;
        }
    }
    // An answer that never began, or that was cut off before its end, may go on coming after the next one's write;
    // one that came whole leaves only what may still come of earlier writes.
    if (answer.empty() || cancelled || answer.size() == kLargestAnswer || cutOff)
        lateAnswerEnd = std::max(earlierAnswersEnd, services.now() + responseTimeout);
    else
        lateAnswerEnd = earlierAnswersEnd;
    return answer;
}

bool PrinterLink::Writes(const Query& query) {
    return !HasParameter(query.parameters, "write=false");
}

std::optional<STATUS_RESPONSE_2> PrinterLink::PollStatus() {
    STATUS_RESPONSE_2 record{};
    record.fields = kNeededFields;
    if (!SupportsMonitoring())
        return std::nullopt;
    if (statusTable.RequestStatus(&statusContext, &record))
        return record;

    std::string command(statusTable.GetStatusCommand(&statusContext, nullptr, 0), '\0');
    if (command.empty() ||
        statusTable.GetStatusCommand(&statusContext, command.data(), SizeOf(command)) != command.size())
        return std::nullopt;
    SetCommand(command, nullptr);
    // The plug-ins make their models afresh as a poll begins, before the protocol is asked for to drop what is left.
    Announce(kEventPreStatus, kProtocolPreStatus);
    DropUnreadAnswers();
    listener.clear();
    const ULONGLONG earlierAnswersEnd = lateAnswerEnd;
    const std::string answer = Send(command) ? AwaitAnswer(false, earlierAnswersEnd) : "";
    const bool understood = statusTable.InterpretResponse(&statusContext, answer.data(), SizeOf(answer), &record) != 0;
    Announce(kEventPostStatus, kProtocolPostStatus);
    return understood ? std::optional(record) : std::nullopt;
}

std::optional<std::string> PrinterLink::Ask(const Query& query, const std::string& sender,
                                            const std::atomic<bool>& cancelled) {
    const bool writes = Writes(query);
    const bool reads = !HasParameter(query.parameters, "read=false");
    if (!writes && reads && (sender != listener || services.now() < mixedUntil)) {
        DropUnreadAnswers();
        return std::nullopt;
    }
    if (!writes && mixedUntil != 0) {
        DropUnreadAnswers();
        mixedUntil = 0;
    }
    SetCommand(query.data, query.parameters.c_str());
    Announce(kEventPreQuery, kProtocolPreQuery);
    const bool tookTurn = !writes || TakeTurn(sender, cancelled);
    const ULONGLONG earlierAnswersEnd = lateAnswerEnd;
    const bool sent = tookTurn && (!writes || Send(query.data));
    if (sent)
        Announce(kEventQueryCommandSent, kProtocolQueryCommandSent);
    const std::string answer = sent && reads ? AwaitAnswer(cancelled, earlierAnswersEnd) : "";
    Announce(kEventPostQuery, kProtocolPostQuery);
    statusContext.queryParameters = nullptr;
    return sent && !cancelled && (!reads || !answer.empty()) ? std::optional(answer) : std::nullopt;
}

void PrinterLink::DropUnreadAnswers() {
    for (size_t dropped = 0; dropped < kLargestAnswer;) {
        const size_t arrived = Receive().size();
        if (arrived == 0)
            break;
        dropped += arrived;
    }
}

// The port becomes the sender's, whose query writes next. A late answer to an earlier request comes before the answer
// to that write, as the printer answers in turn, and nothing on the wire tells whose it is: so it is drained and
// dropped until a response timeout has passed since that request gave up, and reaches no other request. A query that
// listens writes nothing, and so still hears its own sender's.
bool PrinterLink::TakeTurn(const std::string& sender, const std::atomic<bool>& cancelled) {
    while (services.now() < lateAnswerEnd) {
        if (cancelled || services.isStopping())
            return false;
        DropUnreadAnswers();
        services.pause(kReadInterval);
    }
    DropUnreadAnswers();
    listener = sender;
    mixedUntil = 0;
    return true;
}

bool PrinterLink::AwaitsLateAnswer() const {
    return services.now() < lateAnswerEnd;
}

void PrinterLink::DropLateAnswer() {
    DropUnreadAnswers();
    services.pause(kReadInterval);
}

// A job or the clock, which waits for no answer, doesn't wait for another sender's late one either: until it may have
// come, what the printer answers is nobody's, and a query that listens then fails; after, it first drops what came
// meanwhile. What it writes opens a response timeout of its own (Write), which the next request that writes waits out.
void PrinterLink::AnswersGoTo(std::string sender) {
    if (sender != listener && services.now() < lateAnswerEnd)
        mixedUntil = std::max(mixedUntil, lateAnswerEnd);
    listener = std::move(sender);
}

bool PrinterLink::SetClock(const SYSTEMTIME& time) {
    return protocolTable.SendDriverCommand(&protocolContext, kSetClockCommand, &time, sizeof time, nullptr) ||
           statusTable.SendDriverCommand(&statusContext, kSetClockCommand, &time, sizeof time, nullptr);
}
