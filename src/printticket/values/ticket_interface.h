#pragma once

#include "printticket/values/xml_ticket_processor.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace Corvane::PrintTicketLib::API {

class NotifyingThread;
class TicketWorker;

// Its wParam is a TicketNotification, which the receiver deletes.
inline constexpr UINT kTicketNotificationMessage = 0xA0C5;

struct TicketNotification {
    enum class Kind {
        PropertiesLoaded = 1,
        PropertiesValidated,
        PropertiesSent,
        CurrentTicketSet,
        DefaultsLoaded,
        DevmodeCreated,  // see GetLastDevmode
        Busy,
        Progress,  // text
        Idle,
        Attached,              // flag: whether it worked
        ValidatedAndReloaded,  // word: the validation status
        DevmodeConverted,
        Error,  // text
    };

    Kind kind;
    int flag = 0;
    XmlString text{};
    uint64_t word = 0;
};

// Settings as a user interface holds them.
struct TicketRequest {
    std::vector<XmlElement> elements;
    std::vector<XmlNamespace> namespaces;
    std::vector<CommonPropertyValue> commonValues;
};

struct TaskData {
    bool asynchronous = false;  // only a queued task reports
    bool chained = false;       // a step of another task
    XmlString text{};
    DevmodeWrapper devmode{};
    XmlDocument document{};
};

struct BackgroundJob {
    using Function = std::function<void(uint64_t)>;

    XmlString text;
    Function work;
    uint64_t workArgument;
    Function completion;
    uint64_t completionArgument;
};

// A ticket processor for a user interface. Requests run at once, or are queued for a worker thread that reports to a
// window or, without one, to a callback.
class CONFIGBASE_API Interface {
public:
    enum Mode : int { kImmediate = 0, kQueued = 1 };
    using Callback = std::function<void(TicketNotification*)>;  // deletes the record

    explicit Interface(int mode = kImmediate, HWND notifyWindow = nullptr, Callback notifyCallback = {});
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface();

    // Waits for the running task and the background jobs, and drops the queued tasks. A derived class calls it first
    // thing in its destructor. Neither may be called from the callback or from a job.
    void Stop();

    void SetMode(int value) { mode = value; }
    // While a background job runs, so does every request: at once.
    int GetMode() const { return runningJobs > 0 ? kImmediate : mode.load(); }
    bool IsAsynchronous() const { return GetMode() == kQueued; }
    DevmodeWrapper GetLastDevmode();

    // Runs an action on the processor while no task is using it.
    template <typename Action>
    auto WithProcessor(Action action) {
        const std::lock_guard guard(processorLock);
        return action(processor);
    }

    // True when queued; otherwise whether it worked.
    virtual bool AttachToPrinter(const XmlString& printerName);
    virtual void LoadPrinterProperties(TicketRequest* request);
    virtual void SendPrinterProperties(TicketRequest* request);
    virtual void ValidateProperties(TicketRequest& request);
    virtual void ValidateProperties(const XmlDocument* ticket);
    virtual void CreateDevmode(TicketRequest& request);
    virtual void RetrievePrinterDefaults();
    virtual void ValidateAndSend(TicketRequest& request);
    virtual void ValidateAndSend(const XmlDocument* ticket);
    virtual void ValidateAndReload(const XmlDocument* ticket);
    virtual void ValidateAndReload(TicketRequest& request);
    virtual void ValidateAndReload(const XmlString& ticketText);
    // These two are never queued.
    virtual void SetCurrentPrintTicket(const XmlString& ticketText);
    virtual void SetCurrentPrintTicket(const XmlDocument& ticket);
    virtual void ConvertDevmode(const DevmodeWrapper* devmode);
    virtual void RunBackgroundJob(XmlString text, BackgroundJob::Function work, uint64_t workArgument,
                                  BackgroundJob::Function completion, uint64_t completionArgument);

    void NotifyError(const XmlString& text);

protected:
    virtual void OnLoadPrinterProperties(TaskData& task);
    virtual void OnSendPrinterProperties(TaskData& task);
    virtual void OnValidateProperties(TaskData& task);
    virtual void OnCreateDevmode(TaskData& task);
    virtual void OnRetrievePrinterDefaults(TaskData& task);
    virtual void OnValidateAndSend(TaskData& task);
    virtual void OnAttachToPrinter(TaskData& task);
    virtual void OnValidateAndReload(TaskData& task);
    virtual void OnConvertDevmode(TaskData& task);
    virtual void OnRunBackgroundJob(const BackgroundJob& job);
    // Passes the record on, or deletes it when nobody listens.
    virtual void Notify(TicketNotification* notification);

private:
    using Handler = void (Interface::*)(TaskData&);

    // True when the task was queued.
    bool Submit(Handler handler, TaskData task);
    void Report(const TaskData& task, const TicketNotification& notification);
    void Begin(const TaskData& task, const XmlString& progress);
    void End(const TaskData& task, const TicketNotification& result);
    Types::ValidationStatus ValidateThen(Handler next, TaskData& task);

    XmlTicketProcessor processor;
    std::recursive_mutex processorLock;  // never held across a notification, whose receiver may want it
    DevmodeWrapper lastDevmode;
    HWND notifyWindow;
    Callback notifyCallback;
    std::atomic<int> mode;
    std::atomic<int> runningJobs = 0;

    std::mutex threadsLock;  // guards the three below
    bool stopped = false;
    std::unique_ptr<TicketWorker> worker;  // started by the first queued request
    std::vector<std::unique_ptr<NotifyingThread>> jobs;
};

}  // namespace Corvane::PrintTicketLib::API
