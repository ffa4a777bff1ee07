#pragma once

class PrintTicketUiBridge;

struct TicketRequestArguments {
    const wchar_t* ticket;
    wchar_t** ticketOut;
    const unsigned char* devmodeIn;
    unsigned long devmodeInSize;
    unsigned char** devmodeOut;
    unsigned long* devmodeOutSize;
};

// Serves one request of "printticket/values/ticket_request.h" for either kind of context. No exception leaves it.
int ExecuteTicketRequest(PrintTicketUiBridge& bridge, unsigned short code, unsigned long* status,
                         const TicketRequestArguments& arguments);
