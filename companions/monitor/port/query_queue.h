#pragma once

#include <atomic>
#include <deque>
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
// retried. Any thread may call.
class QueryQueue {
public:
    void Add(std::string id, std::vector<QueryRequest> requests);
    void Cancel(std::string_view id);
    void Retry(std::string_view id);

    // None for a query that isn't known.
    std::vector<QueryRequest> Requests(std::string_view id) const;
    // From whichever query whose id starts with `queryPrefix` last had a request of this id.
    std::string LatestResponse(std::string_view requestId, std::string_view queryPrefix) const;

    // Works through everything that can run.
    void Run(PrinterLink& link);

private:
    struct Query {
        std::string id;
        std::vector<QueryRequest> requests;
        std::atomic<bool> cancelled = false;
    };

    std::shared_ptr<Query> Find(std::string_view id) const;
    std::pair<std::shared_ptr<Query>, QueryRequest*> StartNext();

    mutable std::mutex lock;
    std::deque<std::shared_ptr<Query>> queries;
};
