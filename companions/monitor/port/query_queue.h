#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "monitor/port/printer_link.h"

struct QueryRequest {
    enum Status { kWaiting, kRunning, kFinished, kCancelled, kFailed };

    std::string id;
    std::string name;
    PrinterLink::Query query;
    Status status = kWaiting;
    std::string response = {};
};

// The latest queries of one printer. A query's requests run in order, and a failed one holds up the rest until it is
// retried. The senders take turns at the port, a query each. Each sender has a quota of queries and of the bytes that
// they hold, counted as allocated, and a new query pushes out only that sender's oldest; a request keeps its data only
// until it is sent, and a query that has come to its end is forgotten a while later. Any thread may call.
class QueryQueue {
public:
    // `clock` tells the milliseconds that have passed since some fixed moment.
    explicit QueryQueue(std::function<ULONGLONG()> clock = GetTickCount64) : clock(std::move(clock)) {}

    // False, and nothing kept, for a query that alone holds more than a sender's quota of bytes.
    bool Add(std::string sender, std::string id, std::vector<QueryRequest> requests);
    void Cancel(std::string_view id);
    void Retry(std::string_view id);

    // Has `read` look at the query's requests in place, under the queue's lock; false for a query that isn't known.
    bool Read(std::string_view id, const std::function<void(const std::vector<QueryRequest>&)>& read) const;
    // From whichever query whose id starts with `queryPrefix` last had a request of this id; nothing when that
    // response is longer than `most`.
    std::optional<std::string> LatestResponse(std::string_view requestId, std::string_view queryPrefix,
                                              size_t most) const;

    // What a call of RunNext did.
    enum class Step {
        kNone,     // no request could run
        kWaited,   // a request that writes waited a moment for the rest of an earlier answer, and keeps its turn
        kAsked,    // a request was asked, and its query's turn is over
        kAskedOn,  // a request was asked, and the query's next one listens for the answer to it at once
    };
    // Runs the next request of the query whose turn it is. One request at a time, so that the caller may let others
    // use the port in between. A request that writes while the rest of an earlier answer may still come waits for it
    // a moment at a time, each a call of its own, and keeps its turn meanwhile.
    Step RunNext(PrinterLink& link);

private:
    struct Query {
        std::string sender;
        std::string id;
        std::vector<QueryRequest> requests;
        std::atomic<bool> cancelled = false;
        // When none of its requests had anything left to do, or 0.
        ULONGLONG ended = 0;
        // The request that the printer is being asked, whose data is read without the lock until the answer is in.
        const QueryRequest* asking = nullptr;

        size_t Bytes() const;
        void Settle(ULONGLONG now);
    };

    std::shared_ptr<Query> Find(std::string_view id) const;
    void Trim(const std::string& sender);
    // The query whose turn it is and its request, which is running from now on; no request when it would write while
    // `awaitingLateAnswer`, and then the turn is not taken.
    std::pair<std::shared_ptr<Query>, QueryRequest*> StartNext(bool awaitingLateAnswer);

    const std::function<ULONGLONG()> clock;
    mutable std::mutex lock;
    std::deque<std::shared_ptr<Query>> queries;
    // The query that has the port's turn until none of its requests can run, and its sender.
    std::weak_ptr<Query> turn;
    std::string lastSender;
};
