#pragma once

#include "core/base/handles.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace Corvane::PrintTicketLib::API {

// A thread whose end can be awaited even while it is sending a message to one of the waiting thread's windows.
class NotifyingThread {
public:
    explicit NotifyingThread(std::function<void()> body);
    NotifyingThread(const NotifyingThread&) = delete;
    NotifyingThread& operator=(const NotifyingThread&) = delete;
    // Waits for the body, delivering sent messages meanwhile.
    ~NotifyingThread();

    bool HasEnded() const;

private:
    std::function<void()> body;
    UniqueHandle thread;
};

// Runs tasks in order on a thread of its own, at most one in each pass of 100 ms.
class TicketWorker {
public:
    // The farewell is the last thing that runs on the worker's thread.
    explicit TicketWorker(std::function<void()> farewell);
    // Drops the tasks that haven't begun.
    ~TicketWorker();

    void Queue(std::function<void()> task);

private:
    void Run();

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    bool stopping = false;
    NotifyingThread thread;  // last, so that it starts after the rest and ends before it
};

}  // namespace Corvane::PrintTicketLib::API
