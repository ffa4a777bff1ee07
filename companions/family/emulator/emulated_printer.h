#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/byte_reader.h"
#include "core/monitor/printer_port.h"
#include "core/registry/printer_registry.h"
#include "family/family_api.h"

// The machine behind a sample printer. All its state is in the registry, so every object made for one printer's name,
// in any process, is the same machine.
//
// Its language is lines that begin with "^" (printer_language.cpp); whatever else it is sent, it only keeps. What its
// driver does with private escapes is in escapes.cpp.
class FAMILY_API EmulatedPrinter {
public:
    enum Fault : unsigned long {
        kNoFault = 0,
        kOutOfPaper = 0x1,
        kOutOfRibbon = 0x2,
        kHeadOpen = 0x4,
        kRibbonLow = 0x8
    };

    // The status command, and the marks around its answer: faults, labels in the batch, in all, since cleaning, job.
    static constexpr const char* kStatusCommand = "^STATUS\r\n";
    static constexpr char kStatusStart = '\x02';
    static constexpr char kStatusEnd = '\x03';

    // Names in Memory().
    static constexpr const char* kFaults = "Faults";
    static constexpr const char* kBatchCount = "Batch Count";
    static constexpr const char* kTotalCount = "Total Count";
    static constexpr const char* kCountSinceCleaning = "Count Since Cleaning";
    static constexpr const char* kSelectedJob = "Selected Job";
    static constexpr const char* kClock = "Clock";

    explicit EmulatedPrinter(const OString& printerName);

    const OString& Name() const { return memory.GetPrinterName(); }
    // Where the machine keeps things, under names of the caller's choice: `Memory().GetDWORD("Cache/Next Id")`.
    const PrinterRegistry& Memory() const { return memory; }

    // How it behaves. A new machine is ready, quick, and on a bidirectional USB port.
    void SetFaults(unsigned long faults) const { memory.SetDWORD(kFaults, faults); }
    void SetSilent(bool silent) const { memory.SetBool(kSilent, silent); }
    void SetAnswerDelay(unsigned long milliseconds) const { memory.SetDWORD(kAnswerDelay, milliseconds); }
    unsigned long AnswerDelay() const { return memory.GetDWORD(kAnswerDelay); }
    // An answer then comes one byte at a time, this many ms apart; 0 for all at once.
    void SetTrickle(unsigned long milliseconds) const { memory.SetDWORD(kTrickle, milliseconds); }
    unsigned long Trickle() const { return memory.GetDWORD(kTrickle); }
    void SetConnected(bool connected) const { memory.SetBool(kConnected, connected); }
    bool IsConnected() const { return memory.GetBool(kConnected, true); }
    void SetBidirectional(bool bidirectional) const { memory.SetBool(kBidirectional, bidirectional); }
    bool IsBidirectional() const { return memory.GetBool(kBidirectional, true); }
    void SetPortKind(PortKind kind) const { memory.SetWORD(kPort, kind); }
    PortKind GetPortKind() const { return static_cast<PortKind>(memory.GetWORD(kPort, kPortUsb)); }
    // From now on, this line gets this answer, whether or not it is of the language.
    void SetAnswer(const OString& line, std::string_view answer) const;

    // Takes data from the port and gives what the machine answers.
    std::string Receive(std::string_view data) const;
    void RecordJob(const OString& name) const;
    void RecordEscape(int escape, ByteSpan input) const { Record(escape, input); }

    // What it was sent, oldest first, as far back as it remembers. Status polls are left out.
    std::string Received() const;
    OStringArray Jobs() const;
    // The inputs of one escape.
    std::vector<ByteVector> Escapes(int escape) const;
    // The numbers of all escapes but the packets of data.
    std::vector<int> EscapeOrder() const;
    void Forget() const;

private:
    static constexpr const char* kSilent = "Silent";
    static constexpr const char* kAnswerDelay = "Answer Delay";
    static constexpr const char* kTrickle = "Trickle";
    static constexpr const char* kConnected = "Connected";
    static constexpr const char* kBidirectional = "Bidirectional";
    static constexpr const char* kPort = "Port Kind";

    struct JournalEntry {
        int kind;
        ByteVector bytes;
    };

    void Record(int kind, ByteSpan bytes) const;
    std::vector<JournalEntry> Journal() const;
    std::string AnswerTo(const OString& line) const;

    PrinterRegistry memory;
};
