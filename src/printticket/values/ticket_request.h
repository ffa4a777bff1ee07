#pragma once

// The protocol between a client and the six functions that a driver or model module exports.
namespace Corvane::PrintTicketLib {

enum TicketRequestCode : unsigned short {
    kRequestCapabilities = 1,
    kRequestDefaultTicket,
    kRequestValidation,
    kRequestTicketToDevmode,
    kRequestDevmodeToTicket,
    kRequestTicketCommand,
};

enum TicketRequestStatus : unsigned long { kRequestSucceeded = 0, kRequestFailed = 1, kRequestUnknown = 0xFFFFFFFF };

using CreateInstanceContextFunction = void*(const wchar_t* printerName);
using CreateModelContextFunction = void*(const wchar_t* first, const wchar_t* second, const wchar_t* third);
using DestroyContextFunction = void(void* context);
// Returns 1 when it handled the request. Results are blocks of the process heap, which the caller frees.
using ExecuteRequestFunction = int(void* context, unsigned short code, unsigned long* status, const wchar_t* ticket,
                                   wchar_t** ticketOut, const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                   unsigned char** devmodeOut, unsigned long* devmodeOutSize);

}  // namespace Corvane::PrintTicketLib
