/*
 * Loads the sample module, looks up three of its exports and opens a context for one printer, to
 * which Ask then sends requests. If an export is missing no context is created, so check IsOpen
 * before Ask, which calls the function pointer unchecked.
 */
#include "support/ticket_module.h"

#include "core/base/handles.h"

using namespace Corvane::PrintTicketLib;

TicketModule::TicketModule(const OString& printerName) {
    const HMODULE module = LoadLibraryW(L"Corvane_Sample.dll");
    const auto create = GetProcedure<CreateInstanceContextFunction*>(module, "CreatePrinterInstanceContext");
    destroy = GetProcedure<DestroyContextFunction*>(module, "DestroyPrinterInstanceContext");
    execute = GetProcedure<ExecuteRequestFunction*>(module, "ExecutePrinterInstancePrintTicketRequest");
    if (create && destroy && execute)
        context = create(printerName.c_str());
}

TicketModule::~TicketModule() {
    // A context exists only if destroy was found too, so this one test covers both.
    if (context)
        destroy(context);
}

TicketModule::Answer TicketModule::Ask(unsigned short code, const std::wstring* ticket, ByteSpan devMode) const {
    Answer answer;
    wchar_t* ticketOut = nullptr;
    unsigned char* devModeOut = nullptr;
    unsigned long devModeOutSize = 0;
    answer.handled = execute(context, code, &answer.status, ticket ? ticket->c_str() : nullptr, &ticketOut,
                             devMode.empty() ? nullptr : devMode.data(), static_cast<unsigned long>(devMode.size()),
                             &devModeOut, &devModeOutSize) == 1;
    if (ticketOut)
        answer.ticket = ticketOut;
    if (devModeOut)
        answer.devMode.assign(devModeOut, devModeOut + devModeOutSize);
    // Both results are blocks of the process heap that now belong to the caller, so they're freed
    // once the answer has its copies.
    HeapFree(GetProcessHeap(), 0, ticketOut);
    HeapFree(GetProcessHeap(), 0, devModeOut);
    return answer;
}
