#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "comm/monitor/monitor_tables.h"
#include "core/monitor/printer_port.h"

// A printer's port with the two plug-ins on it, and the exchanges that they drive. One call at a time.
class PrinterLink {
public:
    // What the link needs from the rest of the monitor.
    struct Services {
        std::function<std::string(std::string_view command)> answerXpml;
        std::function<DWORD()> sendTimeout;
        std::function<DWORD()> responseTimeout;
        std::function<bool()> isStopping;
        // Whether a command waits for the port: an answer that has taken a response timeout already is then cut off.
        std::function<bool()> isPortWanted = [] { return false; };
        // The tick count, and a pause between reads, that the link's waits for an answer go by.
        std::function<ULONGLONG()> now = GetTickCount64;
        std::function<void(DWORD milliseconds)> pause = Sleep;
    };

    // However it trickles, an answer is over after this many response timeouts, or after one while a command waits.
    static constexpr DWORD kLongestAnswerInTimeouts = 4;

    struct Query {
        std::string data;
        std::string parameters;
    };

    PrinterLink(OString printerName, OString portName, PrinterPort& port, Services services);
    PrinterLink(const PrinterLink&) = delete;
    PrinterLink& operator=(const PrinterLink&) = delete;
    ~PrinterLink();

    // Whether the query sends its data, or only listens ("write=false").
    static bool Writes(const Query& query);

    bool SupportsMonitoring();
    // Nothing when the printer gives no answer that the plug-in understands.
    std::optional<STATUS_RESPONSE_2> PollStatus();
    // The printer's answer, which is empty for "read=false"; nothing when it fails or `cancelled` is set. A query that
    // listens for an answer hears only one to its sender's own request, job or command, the last that wrote: after
    // anybody else's, or the monitor's poll, it fails without reading, as it does while an answer to another sender's
    // earlier write may still come after its sender's job or command. A query that writes hears none such.
    std::optional<std::string> Ask(const Query& query, const std::string& sender, const std::atomic<bool>& cancelled);
    bool Send(std::string_view data);
    // Whether the rest of an answer that its request gave up on may still come, which a query that writes waits out.
    bool AwaitsLateAnswer() const;
    // Drops what has come of it, and pauses for a moment, so that the port can be left to others in between.
    void DropLateAnswer();
    // What the printer answers from now on is for `sender`, whose job or command goes to it.
    void AnswersGoTo(std::string sender);
    bool SetClock(const SYSTEMTIME& time);
    void Announce(PlugInEvent event);

private:
    void Attach(IO_INTERFACE_2& context);
    void Announce(StatusEvent statusEvent, ProtocolEvent protocolEvent);
    void SetCommand(const std::string& command, const char* parameters);
    bool UsesProtocol();
    bool Write(std::string_view data);
    std::string Receive();
    void DropUnreadAnswers();
    bool TakeTurn(const std::string& sender, const std::atomic<bool>& cancelled);
    // `earlierAnswersEnd` is until when answers to what was written before may still come.
    std::string AwaitAnswer(const std::atomic<bool>& cancelled, ULONGLONG earlierAnswersEnd);
    DWORD Control(DWORD code, const void* input, void* output, DWORD outputSize) const;

    const OString printerName;
    const OString portName;
    PrinterPort& port;
    const Services services;
    MONITOR_INTERFACE_2 statusTable{};
    PROTOCOL_INTERFACE protocolTable{};
    IO_INTERFACE_2 statusContext{};
    IO_INTERFACE_2 protocolContext{};
    std::string lastCommand;
    // Whose request, job or command wrote last, and so may hear what the printer answers now; empty for the monitor's.
    std::string listener;
    // Until when an answer to what was written may still come unread: one that its request gave up on, or one that a
    // job, the clock or a plug-in's command drew, which nobody waits for.
    ULONGLONG lateAnswerEnd = 0;
    // Until when a job's or command's answers may be mixed with such a late answer; 0 once what came meanwhile is gone.
    ULONGLONG mixedUntil = 0;
};
