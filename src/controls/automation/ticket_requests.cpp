#include "controls/automation/ticket_requests.h"

#include "controls/automation/heap_result.h"
#include "controls/provider/print_ticket_ui_bridge.h"
#include "core/base/exception.h"
#include "printticket/values/ticket_request.h"

using namespace Corvane::PrintTicketLib;

namespace {

bool AnswerWithText(const XmlDocument& document, wchar_t** ticketOut) {
    const XmlString text = document.ExportToString(false);
    *ticketOut = CopyToProcessHeap<wchar_t>(AsBytes(text.GetWideString(), text.GetByteSize() + sizeof(wchar_t)));
    return true;
}

bool ConvertTicket(PrintTicketUiBridge& bridge, const TicketRequestArguments& arguments) {
    if (!arguments.ticket || !arguments.devmodeOut || !arguments.devmodeOutSize)
        return false;
    XmlDocument ticket{XmlString(arguments.ticket)};
    const DevmodeWrapper devmode = bridge.ConvertPrintTicketToDevMode(ticket);
    *arguments.devmodeOut = CopyToProcessHeap<unsigned char>(AsBytes(devmode.GetConstDevmode(), devmode.GetSize()));
    *arguments.devmodeOutSize = devmode.GetSize();
    return true;
}

// No bytes at all stand for the current settings. The caller's size bounds what is read, whatever the DEVMODE says
// of its own length: a DEVMODE that claims more than was handed over is refused.
bool ConvertDevmode(PrintTicketUiBridge& bridge, const unsigned char* bytes, size_t size, wchar_t** ticketOut) {
    DevmodeWrapper devmode;
    if (bytes) {
        if (!DevmodeWrapper::IsWholeDevmode(bytes, size))
            return false;
        const ByteVector aligned(bytes, bytes + size);
        devmode.SetDevmode(reinterpret_cast<const DEVMODEW*>(aligned.data()));
    }
    return AnswerWithText(bridge.ConvertDevmodeToPrintTicket(devmode), ticketOut);
}

bool Serve(PrintTicketUiBridge& bridge, unsigned short code, const TicketRequestArguments& arguments) {
    if (code == kRequestTicketToDevmode)
        return ConvertTicket(bridge, arguments);
    if (!arguments.ticketOut || (code == kRequestCapabilities && !arguments.ticket))
        return false;

    XmlDocument ticket{XmlString(arguments.ticket)};
    switch (code) {
    case kRequestCapabilities:
        return AnswerWithText(bridge.GetPrintCapabilities(ticket), arguments.ticketOut);
    case kRequestDefaultTicket:
        return ConvertDevmode(bridge, nullptr, 0, arguments.ticketOut);
    case kRequestValidation:
        bridge.ValidatePrintTicket(ticket);  // the protocol has no place for the result code
        return AnswerWithText(ticket, arguments.ticketOut);
    case kRequestDevmodeToTicket:
        return ConvertDevmode(bridge, arguments.devmodeIn, arguments.devmodeInSize, arguments.ticketOut);
    default:
        return AnswerWithText(bridge.RunTicketCommand(ticket), arguments.ticketOut);
    }
}

}  // namespace

int ExecuteTicketRequest(PrintTicketUiBridge& bridge, unsigned short code, unsigned long* status,
                         const TicketRequestArguments& arguments) {
    if (!status)
        return 0;
    if (code < kRequestCapabilities || code > kRequestTicketCommand) {
        *status = kRequestUnknown;
        return 0;
    }
    const bool served = ExceptionBoundary("ExecutePrintTicketRequest", [&] { return Serve(bridge, code, arguments); });
    *status = served ? kRequestSucceeded : kRequestFailed;
    return 1;
}
