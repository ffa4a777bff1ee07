// The port monitor's list of one printer's queries, on a clock that the test moves.

#include <gmock/gmock.h>

#include "monitor/port/query_queue.h"

namespace {

constexpr ULONGLONG kTenMinutes = 10 * 60 * 1000;

std::vector<QueryRequest> OneRequest(const std::string& id) {
    QueryRequest request;
    request.id = request.name = id;
    request.query.data = "~HS";
    return {request};
}

std::vector<QueryRequest> Requests(const QueryQueue& queue, std::string_view id) {
    std::vector<QueryRequest> copy;
    queue.Read(id, [&](const std::vector<QueryRequest>& requests) { copy = requests; });
    return copy;
}

TEST(QueryQueue, ForgetsAnEndedQueryTenMinutesAfterItEndedAndKeepsOneThatHasNot) {
    ULONGLONG now = 5000;
    QueryQueue queue([&] { return now; });
    ASSERT_TRUE(queue.Add("alice", "ended", OneRequest("a")));
    ASSERT_TRUE(queue.Add("alice", "waiting", OneRequest("b")));
    now += 1000;
    queue.Cancel("ended");
    // Another sender's change is what looks at the ages of all.
    auto change = [&, count = 0]() mutable {
        ASSERT_TRUE(queue.Add("bob", "change" + std::to_string(++count), OneRequest("c")));
    };

    now += kTenMinutes;
    change();
    ASSERT_THAT(Requests(queue, "ended"), testing::SizeIs(1));
    EXPECT_EQ(Requests(queue, "ended")[0].status, QueryRequest::kCancelled);
    EXPECT_EQ(Requests(queue, "ended")[0].query.data, "");

    now += 1;
    change();
    EXPECT_THAT(Requests(queue, "ended"), testing::IsEmpty());
    EXPECT_THAT(Requests(queue, "waiting"), testing::SizeIs(1));

    // A retry that finds nothing to run again ends the query anew, so its ten minutes start again.
    queue.Cancel("waiting");
    now += kTenMinutes - 1;
    queue.Retry("waiting");
    now += 2;
    change();
    EXPECT_THAT(Requests(queue, "waiting"), testing::SizeIs(1));
    now += kTenMinutes;
    change();
    EXPECT_THAT(Requests(queue, "waiting"), testing::IsEmpty());
    // One that waits for the printer is kept however long it waits.
    EXPECT_THAT(Requests(queue, "change1"), testing::SizeIs(1));
}

}  // namespace
