#include "printticket/values/ticket_interface.h"

#include "printticket/values/ticket_worker.h"
#include "printticket/xml/xml_document_tools.h"

namespace Corvane::PrintTicketLib::API {

using Kind = TicketNotification::Kind;
using Types::ValidationStatus;

namespace {

XmlDocument TicketFrom(TicketRequest& request) {
    if (!request.commonValues.empty()) {
        const auto carrier = std::ranges::find_if(request.elements, [](const XmlElement& element) {
            return XmlDocumentTools::GetUnscopedName(element.GetElementName().GetName())
                .IsEqualTo_NoCase(XmlElement::kCommonValuesName);
        });
        if (carrier == request.elements.end())
            request.elements.push_back(XmlElement::CreateCommonValueElement(request.commonValues));
        else
            XmlElement::UpdateCommonValueElement(*carrier, request.commonValues);
    }
    std::vector<XmlElement> copy = request.elements;  // building a ticket stamps its elements
    return XmlDocumentTools::CreatePrintTicketFromElementList(copy, request.namespaces);
}

}  // namespace

Interface::Interface(int initialMode, HWND window, Callback callback)
    : notifyWindow(window), notifyCallback(std::move(callback)), mode(initialMode) {
    processor.Initialize();
}

Interface::~Interface() {
    Stop();
}

void Interface::Stop() {
    std::unique_lock guard(threadsLock);
    stopped = true;
    auto endingWorker = std::move(worker);
    auto endingJobs = std::move(jobs);
    guard.unlock();  // notifications arrive during the wait, and their receiver may make requests
    endingJobs.clear();
    endingWorker.reset();
}

bool Interface::Submit(Handler handler, TaskData task) {
    if (!IsAsynchronous()) {
        (this->*handler)(task);
        return false;
    }
    const std::lock_guard guard(threadsLock);
    if (stopped)
        return false;
    if (!worker) {
        // An attach on the worker's thread initialises COM there, so that thread has to detach too.
        worker = std::make_unique<TicketWorker>([this] { WithProcessor([](auto& held) { held.Release(); }); });
    }
    task.asynchronous = true;
    worker->Queue([this, handler, task = std::move(task)]() mutable { (this->*handler)(task); });
    return true;
}

DevmodeWrapper Interface::GetLastDevmode() {
    return WithProcessor([this](auto&) { return lastDevmode; });
}

bool Interface::AttachToPrinter(const XmlString& printerName) {
    return Submit(&Interface::OnAttachToPrinter, {.text = printerName}) ||
           WithProcessor([](auto& held) { return held.IsAttached(); });
}

void Interface::LoadPrinterProperties(TicketRequest* request) {
    Submit(&Interface::OnLoadPrinterProperties,
           {.document = request ? TicketFrom(*request) : XmlDocumentTools::CreateDefaultPrintTicketDocument()});
}

void Interface::SendPrinterProperties(TicketRequest* request) {
    Submit(&Interface::OnSendPrinterProperties, {.document = request ? TicketFrom(*request) : XmlDocument()});
}

void Interface::ValidateProperties(TicketRequest& request) {
    const XmlDocument ticket = TicketFrom(request);
    ValidateProperties(&ticket);
}

void Interface::ValidateProperties(const XmlDocument* ticket) {
    Submit(&Interface::OnValidateProperties, {.document = XmlDocument(ticket)});
}

void Interface::CreateDevmode(TicketRequest& request) {
    Submit(&Interface::OnCreateDevmode, {.document = TicketFrom(request)});
}

void Interface::RetrievePrinterDefaults() {
    Submit(&Interface::OnRetrievePrinterDefaults, {});
}

void Interface::ValidateAndSend(TicketRequest& request) {
    const XmlDocument ticket = TicketFrom(request);
    ValidateAndSend(&ticket);
}

void Interface::ValidateAndSend(const XmlDocument* ticket) {
    Submit(&Interface::OnValidateAndSend, {.document = XmlDocument(ticket)});
}

void Interface::ValidateAndReload(const XmlDocument* ticket) {
    Submit(&Interface::OnValidateAndReload, {.document = XmlDocument(ticket)});
}

void Interface::ValidateAndReload(TicketRequest& request) {
    const XmlDocument ticket = TicketFrom(request);
    ValidateAndReload(&ticket);
}

void Interface::ValidateAndReload(const XmlString& ticketText) {
    const XmlDocument ticket(ticketText);
    ValidateAndReload(&ticket);
}

void Interface::SetCurrentPrintTicket(const XmlString& ticketText) {
    SetCurrentPrintTicket(XmlDocument(ticketText));
}

void Interface::SetCurrentPrintTicket(const XmlDocument& ticket) {
    WithProcessor([&](auto& held) { held.SetCurrentPrintTicket(&ticket); });
    if (!IsAsynchronous())
        Notify(new TicketNotification{Kind::CurrentTicketSet});
}

void Interface::ConvertDevmode(const DevmodeWrapper* devmode) {
    Submit(&Interface::OnConvertDevmode, {.devmode = devmode ? *devmode : DevmodeWrapper()});
}

void Interface::RunBackgroundJob(XmlString text, BackgroundJob::Function work, uint64_t workArgument,
                                 BackgroundJob::Function completion, uint64_t completionArgument) {
    const BackgroundJob job{std::move(text), std::move(work), workArgument, std::move(completion), completionArgument};
    const std::lock_guard guard(threadsLock);
    if (stopped)
        return;
    std::erase_if(jobs, [](const auto& thread) { return thread->HasEnded(); });
    jobs.push_back(std::make_unique<NotifyingThread>([this, job] { OnRunBackgroundJob(job); }));
}

void Interface::OnRunBackgroundJob(const BackgroundJob& job) {
    {
        ++runningJobs;
        const ScopeExit restoreMode([this] { --runningJobs; });
        Begin({.asynchronous = true}, job.text);
        if (job.work)
            job.work(job.workArgument);
        Notify(new TicketNotification{Kind::Idle});
    }
    if (job.completion)
        job.completion(job.completionArgument);
}

void Interface::OnAttachToPrinter(TaskData& task) {
    Begin(task, L"Attaching to printer " + task.text + L"...");
    const bool attached = WithProcessor([&](auto& held) { return held.AttachToPrinter(task.text); });
    if (attached) {
        Report(task, {.kind = Kind::Progress, .text = L"Loading default printer settings..."});
        WithProcessor([](auto& held) { held.LoadDefaultPrintTicket(); });
        Report(task, {.kind = Kind::Progress, .text = L"Loading printer properties..."});
        TaskData step{.asynchronous = task.asynchronous, .chained = true};
        OnLoadPrinterProperties(step);
    }
    End(task, {Kind::Attached, attached});
}

void Interface::OnLoadPrinterProperties(TaskData& task) {
    Begin(task, L"Getting Printer Properties");
    if (WithProcessor([&](auto& held) { return held.LoadPrintCapabilities(&task.document); }))
        Report(task, {.kind = Kind::Progress, .text = L"Processing Printer Settings"});
    End(task, {Kind::PropertiesLoaded});
}

void Interface::OnSendPrinterProperties(TaskData& task) {
    Begin(task, L"Sending properties to printer");
    WithProcessor([&](auto& held) { held.SetPrinterConfiguration(&task.document); });
    OnRetrievePrinterDefaults(task);
    if (const XmlString error = WithProcessor([](auto& held) { return held.GetAndClearLastError(); }); !error.IsEmpty())
        NotifyError(error);
    End(task, {Kind::PropertiesSent});
}

void Interface::OnValidateProperties(TaskData& task) {
    Begin(task, L"Validating Properties");
    WithProcessor([&](auto& held) {
        held.SetCurrentPrintTicket(&task.document);
        held.ValidatePrintTicket();
    });
    End(task, {Kind::PropertiesValidated});
}

void Interface::OnCreateDevmode(TaskData& task) {
    Begin(task, L"Creating Devmode from properties");
    WithProcessor([&](auto& held) { lastDevmode = held.PrintTicketToDevmode(&task.document); });
    End(task, {Kind::DevmodeCreated});
}

void Interface::OnRetrievePrinterDefaults(TaskData& task) {
    Begin(task, L"Retrieving Printer Defaults");
    WithProcessor([](auto& held) { held.LoadDefaultPrintTicket(); });
    End(task, {Kind::DefaultsLoaded});
}

ValidationStatus Interface::ValidateThen(Handler next, TaskData& task) {
    OnValidateProperties(task);
    const ValidationStatus status = WithProcessor([&](auto& held) {
        task.document = *held.GetCurrentPrintTicketDocument();
        return held.GetPrintTicketValidationStatus();
    });
    if (status == ValidationStatus::NoConflict || status == ValidationStatus::ConflictResolved)
        (this->*next)(task);
    return status;
}

void Interface::OnValidateAndSend(TaskData& task) {
    ValidateThen(&Interface::OnSendPrinterProperties, task);
}

void Interface::OnValidateAndReload(TaskData& task) {
    const ValidationStatus status = ValidateThen(&Interface::OnLoadPrinterProperties, task);
    Report(task, {.kind = Kind::ValidatedAndReloaded, .word = static_cast<uint64_t>(status)});
}

void Interface::OnConvertDevmode(TaskData& task) {
    Begin(task, L"Converting Devmode to Properties...");
    WithProcessor([&](auto& held) {
        const XmlDocument ticket = held.DevmodeToPrintTicket(task.devmode);
        if (!ticket.IsEmpty())
            held.SetCurrentPrintTicket(&ticket);
    });
    End(task, {Kind::DevmodeConverted});
}

void Interface::Report(const TaskData& task, const TicketNotification& notification) {
    if (task.asynchronous)
        Notify(new TicketNotification(notification));
}

void Interface::Begin(const TaskData& task, const XmlString& progress) {
    Report(task, {Kind::Busy});
    Report(task, {.kind = Kind::Progress, .text = progress});
}

void Interface::End(const TaskData& task, const TicketNotification& result) {
    Report(task, {Kind::Idle});
    if (!task.chained)
        Report(task, result);
}

void Interface::NotifyError(const XmlString& text) {
    Notify(new TicketNotification{.kind = Kind::Error, .text = text});
}

void Interface::Notify(TicketNotification* notification) {
    std::unique_ptr<TicketNotification> owned(notification);
    if (IsWindow(notifyWindow))
        SendMessageW(notifyWindow, kTicketNotificationMessage, reinterpret_cast<WPARAM>(owned.release()), 0);
    else if (!notifyWindow && notifyCallback)
        notifyCallback(owned.release());
}

}  // namespace Corvane::PrintTicketLib::API
