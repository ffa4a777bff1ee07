#include "printticket/values/ticket_worker.h"

#include "core/base/exception.h"

namespace Corvane::PrintTicketLib::API {
namespace {

constexpr std::chrono::milliseconds kPass(100);

DWORD WINAPI RunBody(void* body) {
    ExceptionBoundary("API::Interface", *static_cast<std::function<void()>*>(body));
    return 0;
}

}  // namespace

NotifyingThread::NotifyingThread(std::function<void()> work)
    : body(std::move(work)), thread(CreateThread(nullptr, 0, RunBody, &body, 0, nullptr)) {
    if (!thread)
        throw OException::FromLastError("The print-ticket thread could not be started");
}

NotifyingThread::~NotifyingThread() {
    if (HasEnded())
        return;
    // We may be inside the handler of the very message that the thread is waiting on.
    ReplyMessage(0);
    const HANDLE handle = thread.get();
    do {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    } while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1);
}

bool NotifyingThread::HasEnded() const {
    return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0;
}

TicketWorker::TicketWorker(std::function<void()> farewell)
    : thread([this, farewell] {
          Run();
          farewell();
      }) {}

TicketWorker::~TicketWorker() {
    const std::lock_guard guard(lock);
    stopping = true;
    changed.notify_all();
}

void TicketWorker::Queue(std::function<void()> task) {
    const std::lock_guard guard(lock);
    queue.push_back(std::move(task));
    changed.notify_all();
}

void TicketWorker::Run() {
    std::unique_lock guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return stopping || !queue.empty(); });
        if (stopping)
            return;
        const auto passEnd = std::chrono::steady_clock::now() + kPass;
        const std::function<void()> task = std::move(queue.front());
        queue.pop_front();

        guard.unlock();
        ExceptionBoundary("API::TicketWorker", task);
        guard.lock();
        changed.wait_until(guard, passEnd, [this] { return stopping; });
    }
}

}  // namespace Corvane::PrintTicketLib::API
