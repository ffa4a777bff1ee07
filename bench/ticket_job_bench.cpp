#include "bench.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"
#include "printticket/values/ticket_request.h"
#include "printticket/xml/xml_document.h"
#include "support/clean_machine.h"
#include "support/sample_printer.h"
#include "support/ticket_module.h"

#include <stdexcept>

using namespace Corvane::PrintTicketLib;

namespace {

// What a print job asks of a printer's context: its DEVMODE as a ticket, the ticket validated, and back.
void AskAsAJobDoes(const TicketModule& module, const ByteVector& devMode) {
    const TicketModule::Answer ticket = module.Ask(kRequestDevmodeToTicket, nullptr, devMode);
    const TicketModule::Answer validated = module.Ask(kRequestValidation, &ticket.ticket);
    if (module.Ask(kRequestTicketToDevmode, &validated.ticket).devMode.empty())
        throw std::runtime_error("The ticket didn't come back as a DEVMODE");
}

// A whole job, with a context of its own, against the same requests on a context that stays open.
double JobToRequests(const char* sample) {
    const SamplePrinter printer(sample);
    const DevMode defaults = printer.DefaultDevMode();
    const ByteSpan bytes = DevModeBytes(defaults.GetDevMode());
    const ByteVector devMode(bytes.begin(), bytes.end());
    const TicketModule open(printer.Name());
    return MedianRatio(
        [&] {
            const TicketModule job(printer.Name());
            AskAsAJobDoes(job, devMode);
        },
        [&] { AskAsAJobDoes(open, devMode); }, 51);
}

// The spooler's part of a context, which no work of ours can spare: the printer opened for the context and its
// record read, then its sharing read by name when the context closes. Wine's spooler answers each from its registry.
void CallTheSpoolerAsAContextDoes(const OString& printerName) {
    {
        PrinterHandle bound;
        if (!bound.Open(printerName, PRINTER_ACCESS_USE) || ReadPrinterRecord(bound, 2).empty())
            throw std::runtime_error("The printer's record couldn't be read");
    }
    PrinterHandle byName;
    if (!byName.Open(printerName, PRINTER_ACCESS_USE) || ReadPrinterRecord(byName, 4).empty())
        throw std::runtime_error("The printer's sharing couldn't be read");
}

// How much of a job's ratio is the spooler's before any work of the context's own.
double SpoolerToRequests() {
    const SamplePrinter printer("Label");
    const DevMode defaults = printer.DefaultDevMode();
    const ByteSpan bytes = DevModeBytes(defaults.GetDevMode());
    const ByteVector devMode(bytes.begin(), bytes.end());
    const TicketModule open(printer.Name());
    return MedianRatio([&] { CallTheSpoolerAsAContextDoes(printer.Name()); }, [&] { AskAsAJobDoes(open, devMode); },
                       51);
}

// The requests against reading and printing the tickets that they take and give, which they can't do without. The
// yardstick is our own import and export, so this row rises when those get faster and the requests' other work doesn't.
double RequestsToTheirTickets() {
    const SamplePrinter printer("Label");
    const DevMode defaults = printer.DefaultDevMode();
    const ByteSpan bytes = DevModeBytes(defaults.GetDevMode());
    const ByteVector devMode(bytes.begin(), bytes.end());
    const TicketModule open(printer.Name());
    const XmlString ticket(open.Ask(kRequestDevmodeToTicket, nullptr, devMode).ticket);
    return MedianRatio([&] { AskAsAJobDoes(open, devMode); },
                       [&] {
                           for (int text = 0; text < 3; ++text)
                               XmlDocument(ticket).ExportToString();
                       },
                       51);
}

const BenchRow kRequests("Three requests on an open context / importing and exporting 3 tickets", 5.0,
                         RequestsToTheirTickets);

const BenchRow kSpooler("The spooler's calls of a context on Label / the three requests", 0.5, SpoolerToRequests);

const BenchRow kJobs[] = {
    {"A job on Label: its context and three requests / the requests", 2.2, [] { return JobToRequests("Label"); }},
    {"A job on RFID: its context and three requests / the requests", 2.2, [] { return JobToRequests("RFID"); }},
    {"A job on Card: its context and three requests / the requests", 2.2, [] { return JobToRequests("Card"); }},
    {"A job on Tape: its context and three requests / the requests", 2.2, [] { return JobToRequests("Tape"); }},
    {"A job on Color: its context and three requests / the requests", 2.2, [] { return JobToRequests("Color"); }},
};

}  // namespace
