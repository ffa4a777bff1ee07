#include "family/emulator/emulated_printer.h"

#include "family/emulator/printer_language.h"

namespace {

// A journal entry's kind is an escape's number, or one of these.
constexpr int kDataEntry = 0;
constexpr int kJobEntry = -1;

constexpr DWORD kJournalLength = 4096;
constexpr const char* kJournalKey = "Journal";
constexpr const char* kJournalEnd = "Journal/End";
constexpr const char* kAnswersKey = "Answers";
constexpr size_t kLongestLine = 255;

// The journal is a ring.
OString EntryPath(DWORD number) {
    return OString(kJournalKey) << '/' << number % kJournalLength;
}

OString AnswerPath(const OString& line) {
    return OString(kAnswersKey) << ":: " << line;
}

}  // namespace

EmulatedPrinter::EmulatedPrinter(const OString& printerName) : memory(printerName) {
    memory.SetKey("LOCAL:Emulator");
}

void EmulatedPrinter::SetAnswer(const OString& line, std::string_view answer) const {
    memory.SetBinary(AnswerPath(line), AsBytes(answer));
}

std::string EmulatedPrinter::Receive(std::string_view data) const {
    const OAutoLock lock(memory.GetMutex());
    if (data != kStatusCommand && !data.empty())
        Record(kDataEntry, AsBytes(data));

    OStringArray scripted;
    memory.EnumValues(kAnswersKey, scripted);
    std::string answers;
    for (size_t end = 0; !data.empty(); data.remove_prefix(std::min(end + 1, data.size()))) {
        end = std::min(data.find_first_of("\r\n"), data.size());
        const OString line = end <= kLongestLine ? data.substr(0, end) : "";
        answers += scripted.Contains(line) ? AnswerTo(line) : RunCommand(*this, line);
    }
    return memory.GetBool(kSilent) ? "" : answers;
}

std::string EmulatedPrinter::AnswerTo(const OString& line) const {
    return std::string(AsText(memory.GetBinary(AnswerPath(line)).value_or(ByteVector())));
}

void EmulatedPrinter::Record(int kind, ByteSpan bytes) const {
    const OAutoLock lock(memory.GetMutex());
    const DWORD end = memory.GetDWORD(kJournalEnd);
    memory.SetBinary(EntryPath(end), ByteWriter().I32(kind).Block(bytes).Data());
    memory.SetDWORD(kJournalEnd, end + 1);
}

void EmulatedPrinter::RecordJob(const OString& name) const {
    Record(kJobEntry, AsBytes(name.ToUTF8()));
}

std::vector<EmulatedPrinter::JournalEntry> EmulatedPrinter::Journal() const {
    const OAutoLock lock(memory.GetMutex());
    std::vector<JournalEntry> entries;
    const DWORD end = memory.GetDWORD(kJournalEnd);
    for (DWORD number = end - std::min(end, kJournalLength); number < end; ++number) {
        const ByteVector stored = memory.GetBinary(EntryPath(number)).value_or(ByteVector());
        ByteReader reader(stored);
        const int kind = reader.I32();
        if (const ByteSpan bytes = reader.Block(); reader.Ok())
            entries.push_back({kind, {bytes.begin(), bytes.end()}});
    }
    return entries;
}

std::vector<ByteVector> EmulatedPrinter::Escapes(int escape) const {
    std::vector<ByteVector> inputs;
    for (JournalEntry& entry : Journal()) {
        if (entry.kind == escape)
            inputs.push_back(std::move(entry.bytes));
    }
    return inputs;
}

std::vector<int> EmulatedPrinter::EscapeOrder() const {
    std::vector<int> escapes;
    for (const JournalEntry& entry : Journal()) {
        if (entry.kind != kDataEntry && entry.kind != kJobEntry)
            escapes.push_back(entry.kind);
    }
    return escapes;
}

std::string EmulatedPrinter::Received() const {
    std::string data;
    for (const ByteVector& piece : Escapes(kDataEntry))
        data += AsText(piece);
    return data;
}

OStringArray EmulatedPrinter::Jobs() const {
    OStringArray names;
    for (const ByteVector& name : Escapes(kJobEntry))
        names.Add(OString::FromUTF8(AsText(name)));
    return names;
}

void EmulatedPrinter::Forget() const {
    const OAutoLock lock(memory.GetMutex());
    memory.Delete(kJournalKey, true);
}
