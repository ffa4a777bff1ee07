/*
 * Gathers output into packets of 32 KB and hands them to the channel. A packet goes out when the
 * buffer is full or when flush is called.
 */
#include "core/printer/prtstream.h"

#include <algorithm>

namespace {

constexpr size_t kPacketSize = 32 * 1024;

}  // namespace

void prtstream::write(const void* data, std::size_t length) {
    for (std::string_view rest(static_cast<const char*>(data), length); !rest.empty();) {
        // The buffer is never full here, so each piece has at least one byte and the loop ends.
        // From an empty buffer, 40000 bytes send one packet of 32768 and leave 7232.
        const std::string_view piece = rest.substr(0, kPacketSize - buffer.size());
        buffer += piece;
        rest.remove_prefix(piece.size());
        if (buffer.size() == kPacketSize)
            flush();
    }
}

void prtstream::flush() {
    if (!buffer.empty())
        channel.write_packet(buffer.data(), static_cast<int>(buffer.size()));
    buffer.clear();
}

prtstream& prtstream::operator<<(std::string_view text) {
    write(text.data(), text.size());
    return *this;
}

prtstream& prtstream::operator<<(const OString& text) {
    return *this << std::string_view(text.Narrow());
}

SpoolerInterface& prtstream::Flushed() {
    flush();
    return channel;
}
