#include "monitor/port/query_queue.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr size_t kQueriesPerSender = 32;
// What one sender's queries may hold in all: themselves and their requests, their data until it is sent, and their
// responses until they are forgotten.
constexpr size_t kBytesPerSender = size_t{16} << 20;
constexpr ULONGLONG kEndedQueryLife = 10 * 60 * 1000;

bool IsDone(const QueryRequest& request) {
    return request.status == QueryRequest::kFinished || request.status == QueryRequest::kCancelled;
}

// What a string holds beyond itself: nothing while its text fits inside it, else its buffer.
size_t HeldBy(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// The request that runs next in the query, if it is waiting for its turn.
QueryRequest* Runnable(std::vector<QueryRequest>& requests) {
    const auto next = std::ranges::find_if(
        requests, [](const QueryRequest& request) { return request.status != QueryRequest::kFinished; });
    return next != requests.end() && next->status == QueryRequest::kWaiting ? &*next : nullptr;
}

}  // namespace

// All that the query holds as allocated: itself in its shared block, its requests' room, and all their texts.
size_t QueryQueue::Query::Bytes() const {
    constexpr size_t kSharedBlock = 4 * sizeof(void*);
    size_t bytes =
        sizeof(Query) + kSharedBlock + HeldBy(sender) + HeldBy(id) + requests.capacity() * sizeof(QueryRequest);
    for (const QueryRequest& request : requests) {
        bytes += HeldBy(request.id) + HeldBy(request.name) + HeldBy(request.query.data) +
                 HeldBy(request.query.parameters) + HeldBy(request.response);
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
    query->requests.shrink_to_fit();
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

bool QueryQueue::Read(std::string_view id, const std::function<void(const std::vector<QueryRequest>&)>& read) const {
    const std::scoped_lock guard(lock);
    const auto query = Find(id);
    if (query)
        read(query->requests);
    return query != nullptr;
}

std::optional<std::string> QueryQueue::LatestResponse(std::string_view requestId, std::string_view queryPrefix,
                                                      size_t most) const {
    const std::scoped_lock guard(lock);
    for (const auto& query : queries | std::views::reverse) {
        if (!query->id.starts_with(queryPrefix))
            continue;
        if (const auto found = std::ranges::find(query->requests, requestId, &QueryRequest::id);
            found != query->requests.end())
            return found->response.size() <= most ? std::optional(found->response) : std::nullopt;
    }
    return std::string();
}

// Each request is a turn at the port, and the next sender after the last one, in the order of their names, has the
// next turn, for its oldest query that can run. Only a request that listens for the answer to the one before it goes
// on at once.
std::pair<std::shared_ptr<QueryQueue::Query>, QueryRequest*> QueryQueue::StartNext(bool awaitingLateAnswer) {
    const std::scoped_lock guard(lock);
    std::shared_ptr<Query> query = turn.lock();
    QueryRequest* next = query && !query->cancelled ? Runnable(query->requests) : nullptr;
    const bool keepsTurn = next && !PrinterLink::Writes(next->query);
    if (!keepsTurn) {
        std::shared_ptr<Query> lowest, following;
        for (const auto& candidate : queries) {
            if (!Runnable(candidate->requests))
                continue;
            if (!lowest || candidate->sender < lowest->sender)
                lowest = candidate;
            if (candidate->sender > lastSender && (!following || candidate->sender < following->sender))
                following = candidate;
        }
        query = following ? following : lowest;
        if (!query)
            return {};
        next = Runnable(query->requests);
    }
    if (awaitingLateAnswer && PrinterLink::Writes(next->query))
        return {query, nullptr};
    if (!keepsTurn) {
        turn = query;
        lastSender = query->sender;
    }
    next->status = QueryRequest::kRunning;
    query->asking = next;
    return {query, next};
}

QueryQueue::Step QueryQueue::RunNext(PrinterLink& link) {
    const auto [query, request] = StartNext(link.AwaitsLateAnswer());
    if (!query)
        return Step::kNone;
    if (!request) {
        link.DropLateAnswer();
        return Step::kWaited;
    }
    const auto response = link.Ask(request->query, query->sender, query->cancelled);
    const std::scoped_lock guard(lock);
    query->asking = nullptr;
    if (!query->cancelled) {
        request->response = response.value_or("");
        request->status = response ? QueryRequest::kFinished : QueryRequest::kFailed;
    }
    const QueryRequest* following = query->cancelled ? nullptr : Runnable(query->requests);
    const bool listensOn = following && !PrinterLink::Writes(following->query);
    query->Settle(clock());
    Trim(query->sender);
    return listensOn ? Step::kAskedOn : Step::kAsked;
}
