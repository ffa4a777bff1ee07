#include "core/base/ostring_array.h"
#include "monitor/port/requests.h"

namespace {

std::vector<QueryRequest> RequestsOf(const XpmlElement& query) {
    std::vector<QueryRequest> requests;
    for (const XpmlElement& child : query.children) {
        if (child.name == "request")
            requests.push_back(
                {std::string(child["id"]), std::string(child["name"]), {child.text, std::string(child["parameters"])}});
    }
    return requests;
}

// Each id ends with a null; nothing is copied when they wouldn't fit in `most` bytes.
std::string PackedIds(const std::vector<QueryRequest>& requests, size_t most) {
    size_t size = 0;
    for (const QueryRequest& request : requests)
        size += request.id.size() + 1;
    if (size > most)
        return {};
    OStringArray ids;
    for (const QueryRequest& request : requests)
        ids.Add(OString::FromUTF8(request.id));
    OBuffer<char> packed;
    ids.Pack(packed);
    return std::string(packed.Text());
}

// Queries are kept by their sender's account, so that nobody else learns of them or of what the printer answered.
std::string OwnId(const Exchange& exchange, std::string_view id) {
    return exchange.caller.sender + "|" + std::string(id);
}

}  // namespace

std::string AnswerQuery(Exchange& exchange, const XpmlElement& request) {
    QueryQueue& queries = exchange.session.Queries();
    const std::string_view action = request["action"];
    const std::string id = OwnId(exchange, request["id"]);
    if (request["get"] == "requests") {
        std::string ids;
        queries.Read(id,
                     [&](const std::vector<QueryRequest>& requests) { ids = PackedIds(requests, exchange.replyRoom); });
        return ids;
    }
    if (action == "get" && request["value"] == "response")
        return queries.LatestResponse(request["name"], OwnId(exchange, ""), exchange.replyRoom).value_or("");

    if (action == "cancel")
        queries.Cancel(id);
    else if (action == "retry")
        queries.Retry(id);
    else if (action.empty() && !request["id"].empty() && request["get"].empty()) {
        if (!queries.Add(exchange.caller.sender, id, RequestsOf(request)))
            return {};
    } else
        return {};
    exchange.session.Wake();
    return "1";
}

// Only what is asked for is copied, and a name or a response only when it fits in the reply.
std::string AnswerQueryRequest(Exchange& exchange, const XpmlElement& request) {
    const std::string_view get = request["get"];
    // Whoever waits for a request that isn't known must not wait for ever.
    std::string answer = get == "status" ? std::to_string(QueryRequest::kFailed) : "";
    exchange.session.Queries().Read(OwnId(exchange, request["query"]), [&](const std::vector<QueryRequest>& requests) {
        const auto found = std::ranges::find(requests, request["id"], &QueryRequest::id);
        if (found == requests.end())
            return;
        if (get == "status")
            answer = std::to_string(found->status);
        else if (get == "name" && found->name.size() <= exchange.replyRoom)
            answer = TextAnswer(OString::FromUTF8(found->name));
        else if (get == "response" && found->response.size() <= exchange.replyRoom)
            answer = found->response;
    });
    return answer;
}
