#pragma once

#include "core/base/byte_reader.h"
#include "printticket/values/ticket_request.h"

#include <optional>
#include <string>

// A printer's context in the sample family's module, reached through the functions that it exports, as a ticket
// client reaches it.
class TicketModule {
public:
    struct Answer {
        bool handled = false;
        unsigned long status = Corvane::PrintTicketLib::kRequestUnknown;
        std::wstring ticket;
        ByteVector devMode;
    };

    explicit TicketModule(const OString& printerName);
    TicketModule(const TicketModule&) = delete;
    TicketModule& operator=(const TicketModule&) = delete;
    ~TicketModule();

    bool IsOpen() const { return context != nullptr; }
    Answer Ask(unsigned short code, const std::wstring* ticket = nullptr, ByteSpan devMode = {}) const;

private:
    Corvane::PrintTicketLib::DestroyContextFunction* destroy = nullptr;
    Corvane::PrintTicketLib::ExecuteRequestFunction* execute = nullptr;
    void* context = nullptr;
};
