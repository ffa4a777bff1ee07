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

std::string PackedIds(const std::vector<QueryRequest>& requests) {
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
    if (request["get"] == "requests")
        return PackedIds(queries.Requests(id));
    if (action == "get" && request["value"] == "response")
        return queries.LatestResponse(request["name"], OwnId(exchange, ""));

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

std::string AnswerQueryRequest(Exchange& exchange, const XpmlElement& request) {
    const std::vector<QueryRequest> requests = exchange.session.Queries().Requests(OwnId(exchange, request["query"]));
    const auto found = std::ranges::find(requests, request["id"], &QueryRequest::id);
    // Whoever waits for a request that isn't known must not wait for ever.
    if (request["get"] == "status")
        return std::to_string(found == requests.end() ? QueryRequest::kFailed : found->status);
    if (found == requests.end())
        return {};
    if (request["get"] == "name")
        return TextAnswer(OString::FromUTF8(found->name));
    return request["get"] == "response" ? found->response : "";
}
