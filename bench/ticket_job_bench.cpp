#include "bench.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"
#include "printticket/values/ticket_request.h"
#include "printticket/xml/xml_document.h"
#include "support/clean_machine.h"
#include "support/sample_printer.h"
#include "support/ticket_module.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace Corvane::PrintTicketLib;

namespace {

// What a print job asks of a printer's context: its DEVMODE as a ticket, the ticket validated, and back.
void AskAsAJobDoes(const TicketModule& module, const ByteVector& devMode) {
    const TicketModule::Answer ticket = module.Ask(kRequestDevmodeToTicket, nullptr, devMode);
    const TicketModule::Answer validated = module.Ask(kRequestValidation, &ticket.ticket);
    if (module.Ask(kRequestTicketToDevmode, &validated.ticket).devMode.empty())
        throw std::runtime_error("The ticket didn't come back as a DEVMODE");
}

// A sample printer, its default DEVMODE as a job brings it, and a context of its own that stays open.
struct Job {
    explicit Job(const char* sample) : printer(sample), devMode(DefaultBytes(printer)), open(printer.Name()) {}

    static ByteVector DefaultBytes(const SamplePrinter& printer) {
        const DevMode defaults = printer.DefaultDevMode();
        const ByteSpan bytes = DevModeBytes(defaults.GetDevMode());
        return ByteVector(bytes.begin(), bytes.end());
    }

    // The job itself, on a context of its own.
    void OnItsOwnContext() const {
        const TicketModule context(printer.Name());
        AskAsAJobDoes(context, devMode);
    }

    // The same requests, on the context that stays open.
    void OnTheOpenContext() const { AskAsAJobDoes(open, devMode); }

    const SamplePrinter printer;
    const ByteVector devMode;
    const TicketModule open;
};

// A whole job, with a context of its own, against the same requests on a context that stays open.
double JobToRequests(const char* sample) {
    const Job job(sample);
    return MedianRatio([&] { job.OnItsOwnContext(); }, [&] { job.OnTheOpenContext(); }, 51);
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
    const Job job("Label");
    return MedianRatio([&] { CallTheSpoolerAsAContextDoes(job.printer.Name()); }, [&] { job.OnTheOpenContext(); }, 51);
}

// What the library itself spends on a job's context: the job less the spooler's calls and the requests, against the
// requests. The three are measured by turns and set against each other turn by turn, so that a machine whose speed
// changes while the row runs moves all three of a turn together; the row is the median of the turns.
double OwnPartToRequests(const char* sample) {
    const Job job(sample);
    const std::vector<std::vector<double>> times =
        TimesByTurns({[&] { job.OnItsOwnContext(); }, [&] { CallTheSpoolerAsAContextDoes(job.printer.Name()); },
                      [&] { job.OnTheOpenContext(); }},
                     201);
    std::vector<double> shares;
    for (size_t turn = 0; turn < times[0].size(); ++turn)
        shares.push_back((times[0][turn] - times[1][turn] - times[2][turn]) / times[2][turn]);
    std::ranges::sort(shares);
    return shares[shares.size() / 2];
}

// The requests against reading and printing the tickets that they take and give, which they can't do without. The
// yardstick is our own import and export, so this row rises when those get faster and the requests' other work doesn't.
double RequestsToTheirTickets() {
    const Job job("Label");
    const XmlString ticket(job.open.Ask(kRequestDevmodeToTicket, nullptr, job.devMode).ticket);
    return MedianRatio([&] { job.OnTheOpenContext(); },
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

const BenchRow kOwnParts[] = {
    {"A job on Label less the spooler's calls and the requests / the requests", 0.5,
     [] { return OwnPartToRequests("Label"); }},
    {"A job on RFID less the spooler's calls and the requests / the requests", 0.5,
     [] { return OwnPartToRequests("RFID"); }},
    {"A job on Card less the spooler's calls and the requests / the requests", 0.5,
     [] { return OwnPartToRequests("Card"); }},
    {"A job on Tape less the spooler's calls and the requests / the requests", 0.5,
     [] { return OwnPartToRequests("Tape"); }},
    {"A job on Color less the spooler's calls and the requests / the requests", 0.5,
     [] { return OwnPartToRequests("Color"); }},
};

}  // namespace
