#include "monitor/port/query_queue.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr size_t kRememberedQueries = 32;

}  // namespace

std::shared_ptr<QueryQueue::Query> QueryQueue::Find(std::string_view id) const {
    for (const auto& query : queries | std::views::reverse) {
        if (query->id == id)
            return query;
    }
    return nullptr;
}

void QueryQueue::Add(std::string id, std::vector<QueryRequest> requests) {
    auto query = std::make_shared<Query>();
    query->id = std::move(id);
    query->requests = std::move(requests);
    const std::scoped_lock guard(lock);
    queries.push_back(std::move(query));
    if (queries.size() > kRememberedQueries)
        queries.pop_front();
}

void QueryQueue::Cancel(std::string_view id) {
    const std::scoped_lock guard(lock);
    const auto query = Find(id);
    if (!query)
        return;
    query->cancelled = true;
    for (QueryRequest& request : query->requests) {
        if (request.status != QueryRequest::kFinished)
            request.status = QueryRequest::kCancelled;
    }
}

void QueryQueue::Retry(std::string_view id) {
    const std::scoped_lock guard(lock);
    const auto query = Find(id);
    if (!query)
        return;
    for (QueryRequest& request : query->requests) {
        if (request.status == QueryRequest::kFailed)
            request.status = QueryRequest::kWaiting;
    }
}

std::vector<QueryRequest> QueryQueue::Requests(std::string_view id) const {
    const std::scoped_lock guard(lock);
    const auto query = Find(id);
    return query ? query->requests : std::vector<QueryRequest>();
}

std::string QueryQueue::LatestResponse(std::string_view requestId, std::string_view queryPrefix) const {
    const std::scoped_lock guard(lock);
    for (const auto& query : queries | std::views::reverse) {
        if (!query->id.starts_with(queryPrefix))
            continue;
        if (const auto found = std::ranges::find(query->requests, requestId, &QueryRequest::id);
            found != query->requests.end())
            return found->response;
    }
    return {};
}

std::pair<std::shared_ptr<QueryQueue::Query>, QueryRequest*> QueryQueue::StartNext() {
    const std::scoped_lock guard(lock);
    for (const auto& query : queries) {
        const auto next = std::ranges::find_if(
            query->requests, [](const QueryRequest& request) { return request.status != QueryRequest::kFinished; });
        if (next != query->requests.end() && next->status == QueryRequest::kWaiting) {
            next->status = QueryRequest::kRunning;
            return {query, &*next};
        }
    }
    return {};
}

void QueryQueue::Run(PrinterLink& link) {
    for (;;) {
        const auto [query, request] = StartNext();
        if (!query)
            return;
        const auto response = link.Ask(request->query, query->cancelled);
        const std::scoped_lock guard(lock);
        if (query->cancelled)
            continue;
        request->response = response.value_or("");
        request->status = response ? QueryRequest::kFinished : QueryRequest::kFailed;
    }
}
