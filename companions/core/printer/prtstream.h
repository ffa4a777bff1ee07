/*
 * Collects text and bytes for a printer and passes other calls on to its channel. The insertion
 * operators end in write, which fills the buffer, while each forwarded call goes through Flushed,
 * which empties the buffer first. A call added here must take the same way, or it would overtake
 * output that was written before it. Destroying the stream sends nothing, so the last output needs
 * a flush or a forwarded call.
 */
#pragma once

#include "core/printer/spooler_interface.h"

#include <cstddef>
#include <string>
#include <string_view>

// Buffered output to a printer. Every other call goes to the channel after the buffer, so that the order is kept.
class CORE_API prtstream {
public:
    // The channel is only referred to and must outlive the stream.
    explicit prtstream(SpoolerInterface& channel) : channel(channel) {}

    // Takes exactly `length` bytes, zeros included, and copies what it doesn't send at once.
    void write(const void* data, std::size_t length);
    void flush();
    prtstream& operator<<(std::string_view text);
    // Needs a terminated text and stops at its first zero; data with zeros in it goes through
    // write.
    prtstream& operator<<(const char* text) { return *this << std::string_view(text); }
    prtstream& operator<<(const OString& text);
    prtstream& operator<<(char character) { return *this << std::string_view(&character, 1); }
    // The temporary string lives until the whole expression is done, and by then write has copied
    // or sent it.
    prtstream& operator<<(long number) { return *this << std::string_view(std::to_string(number)); }
    // Without this overload an int would fit char and long equally well, and the call would be
    // ambiguous.
    prtstream& operator<<(int number) { return *this << long{number}; }
    // Lets a function such as endl stand in a chain of insertions.
    prtstream& operator<<(prtstream& (*manipulator)(prtstream&)) { return manipulator(*this); }

    // Opens or closes a block of commands for the port monitor inside a job's data.
    void XPML_xpml(bool open) { *this << (open ? "<xpml>" : "</xpml>"); }

    unsigned long StartJob(const OString& name, int flags = 0) { return Flushed().StartJob(name, flags); }
    bool StartPage() { return Flushed().StartPage(); }
    bool EndPage() { return Flushed().EndPage(); }
    bool EndJob() { return Flushed().EndJob(); }
    int Escape(int escape, int inputSize = 0, const void* input = nullptr, int outputSize = 0, void* output = nullptr) {
        return Flushed().Escape(escape, inputSize, input, outputSize, output);
    }

    // Even a plain question empties the buffer first, so asking in the middle of a page can send a
    // short packet.
    HDC GetDC() { return Flushed().GetDC(); }
    long GetXResolution() { return Flushed().GetXResolution(); }
    long GetYResolution() { return Flushed().GetYResolution(); }
    bool IsMonitorSupported() { return Flushed().IsMonitorSupported(); }
    bool IsStatusCleaningSupportOnly() { return Flushed().IsStatusCleaningSupportOnly(); }

    bool GetCacheInformation(OBuffer<unsigned char>& information) { return Flushed().GetCacheInformation(information); }
    void CacheAction(const UTCacheAction* action) { Flushed().CacheAction(action); }
    void CacheItemAction(const UTCacheItemAction* action) { Flushed().CacheItemAction(action); }
    void SendConfiguration() { Flushed().SendConfiguration(); }

    int QueryStart(const OString& name) { return Flushed().QueryStart(name); }
    void QueryRequest(const OString& name, const OString& parameters) { Flushed().QueryRequest(name, parameters); }
    void QueryRequestWriteOnly(const OString& name, const OString& parameters) {
        Flushed().QueryRequestWriteOnly(name, parameters);
    }
    void QueryRequestReadOnly(const OString& name, const OString& parameters) {
        Flushed().QueryRequestReadOnly(name, parameters);
    }
    void QueryEnd() { Flushed().QueryEnd(); }
    bool QueryExecute(const OString& name, int jobId, HWND parent, bool allowRetry) {
        return Flushed().QueryExecute(name, jobId, parent, allowRetry);
    }
    bool QueryExecuteSilently(unsigned long timeoutMs) { return Flushed().QueryExecuteSilently(timeoutMs); }
    bool QueryResponseBinary(const OString& request, OBuffer<unsigned char>& response) {
        return Flushed().QueryResponseBinary(request, response);
    }
    bool QueryResponseString(const OString& request, OBuffer<char>& response) {
        return Flushed().QueryResponseString(request, response);
    }

private:
    SpoolerInterface& Flushed();

    SpoolerInterface& channel;
    std::string buffer;
};

// Ends a line with CR and LF. Unlike std::endl it doesn't flush.
inline prtstream& endl(prtstream& stream) {
    return stream << "\r\n";
}
