#include "monitor/port/query_queue.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr size_t kQueriesPerSender = 32;
// What one sender's queries may keep in all: their data until it is sent, their responses until they are forgotten.
constexpr size_t kBytesPerSender = size_t{16} << 20;
constexpr ULONGLONG kEndedQueryLife = 10 * 60 * 1000;

bool IsDone(const QueryRequest& request) {
    return request.status == QueryRequest::kFinished || request.status == QueryRequest::kCancelled;
}

}  // namespace

size_t QueryQueue::Query::Bytes() const {
    size_t bytes = sender.size() + id.size();
    for (const QueryRequest& request : requests) {
        bytes += request.id.size() + request.name.size() + request.query.data.size() + request.query.parameters.size() +
                 request.response.size();
    }
    return bytes;
}

// What was sent is not sent again, so only the response stays. The request being asked keeps its data until it is over.
void QueryQueue::Query::Settle(ULONGLONG now) {
    for (QueryRequest& request : requests) {
        if (IsDone(request) && &request != asking)
            std::string().swap(request.query.data);
    }
    if (ended == 0 && std::ranges::all_of(requests, IsDone))
        ended = std::max<ULONGLONG>(now, 1);
}

// Ended queries go once their time is up, and then the sender's oldest while the sender holds more than its quota.
void QueryQueue::Trim(const std::string& sender) {
    const ULONGLONG now = clock();
    std::erase_if(queries,
                  [&](const auto& query) { return query->ended != 0 && now - query->ended > kEndedQueryLife; });
    size_t count = 0, bytes = 0;
    for (const auto& query : queries) {
        if (query->sender == sender)
            ++count, bytes += query->Bytes();
    }
    for (auto query = queries.begin();
         query != queries.end() && (count > kQueriesPerSender || bytes > kBytesPerSender);) {
        if ((*query)->sender != sender) {
            ++query;
            continue;
        }
        --count;
        bytes -= (*query)->Bytes();
        query = queries.erase(query);
    }
}

std::shared_ptr<QueryQueue::Query> QueryQueue::Find(std::string_view id) const {
    for (const auto& query : queries | std::views::reverse) {
        if (query->id == id)
            return query;
    }
    return nullptr;
}

bool QueryQueue::Add(std::string sender, std::string id, std::vector<QueryRequest> requests) {
    auto query = std::make_shared<Query>();
    query->sender = std::move(sender);
    query->id = std::move(id);
    query->requests = std::move(requests);
    query->Settle(clock());
    if (query->Bytes() > kBytesPerSender)
        return false;
    const std::scoped_lock guard(lock);
    queries.push_back(query);
    Trim(query->sender);
    return true;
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
    query->Settle(clock());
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
    query->ended = 0;
    query->Settle(clock());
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
            query->asking = &*next;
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
        query->asking = nullptr;
        if (!query->cancelled) {
            request->response = response.value_or("");
            request->status = response ? QueryRequest::kFinished : QueryRequest::kFailed;
        }
        query->Settle(clock());
        Trim(query->sender);
    }
}
