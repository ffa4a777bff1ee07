/*
 * Covers queries, which are named groups of requests sent to a printer and answered through the
 * monitor. A query is opened with QueryStart, filled with requests that each take the data
 * streamed after them, and closed with QueryEnd; it is then awaited silently or in a dialog, and
 * the answers are fetched by request name. The first test uses an emulated printer. The others
 * script the monitor's replies and check the commands it was sent, so they can produce failures
 * and old monitor versions at will.
 */
#include "comm/channel/query_progress_ids.h"
#include "support/monitored_printer.h"
#include "support/page_test.h"
#include "support/scripted_monitor.h"

using namespace std::string_literals;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// A limit for waits that should settle well before it runs out.
constexpr unsigned long kPatient = 10000;

TEST(Query, ReadsThePrintersAnswerThroughTheMonitor) {
    MonitoredPrinter printer;
    const auto ui = MakeUI(printer);
    prtstream& stream = *ui->GetPrinterStream();
    ASSERT_EQ(stream.QueryStart("Who's there"), 1);
    stream.QueryRequestWriteOnly("Select a job", "");
    stream << "^JOB Pallet" << endl;
    stream.QueryRequest("Read <job>", "");
    stream << "^JOB" << endl;
    stream.QueryEnd();
    ASSERT_TRUE(stream.QueryExecuteSilently(kPatient));

    OBuffer<char> answer;
    ASSERT_TRUE(stream.QueryResponseString("Read <job>", answer));
    // A request that was only written has no answer to fetch, even though the query as a whole
    // succeeded.
    EXPECT_FALSE(stream.QueryResponseString("Select a job", answer));
    // The answer holds nine bytes: six letters, the line end and a final zero. The s suffix keeps
    // that zero in the comparison.
    EXPECT_EQ(answer.Text(), "Pallet\r\n\0"s);
}

class ScriptedQuery : public PageTest {
protected:
    ScriptedQuery() {
        // Three request names, each ended by a zero. The status lists in the tests are matched to
        // them by position, so a full list has three entries.
        monitor.Answer("get='requests'", "One\0Two\0Three\0"s);
        monitor.Answer("get='name'", "Reading the tag;Reading the clock;Reading the counters");
    }

    prtstream& Stream() { return *UI().GetPrinterStream(); }
    int SendQuery() {
        const int job = Stream().QueryStart("Tag query");
        Stream().QueryRequestReadOnly("Read Tag", "");
        // The length is given because the data holds a zero that would otherwise cut it short
        // after one character.
        Stream() << std::string_view("<\0&\">", 5);
        Stream().QueryEnd();
        return job;
    }
    // SendQuery runs as an argument, so the query is already closed when QueryExecute begins to
    // watch it.
    bool Watch(bool allowRetry) { return Stream().QueryExecute("Tag query", SendQuery(), nullptr, allowRetry); }
    void SetStatus(const char* statuses) { monitor.Answer("get='status'", statuses); }

    ScriptedMonitor monitor;
};

TEST_F(ScriptedQuery, AnOldMonitorGetsAPrintJob) {
    // Version 7.0.1 lies just below the point where requests go to the monitor as a command; the
    // test with 7.0.2 covers the other side.
    monitor.AnswerState("7.0.1;;0;1;USB;1;0");
    EXPECT_GT(SendQuery(), 0);
    // The space in the name becomes an underscore, and the zero and the markup characters are
    // written as entities, so the five bytes survive inside XML.
    EXPECT_EQ(Printer().PortBytes(),
              "<xpml><query action='execute' name='Read_Tag'>&lt;&#0;&amp;&quot;&gt;</query><end/></xpml>");
    EXPECT_FALSE(Stream().QueryExecuteSilently(kPatient));

    monitor.Answer("<query action='get' value='response' name='Read_Tag' />", "E200");
    OBuffer<unsigned char> answer;
    ASSERT_TRUE(Stream().QueryResponseBinary("Read Tag", answer));
    EXPECT_EQ(answer.Text(), "E200");
}

TEST_F(ScriptedQuery, RequestsArePrintedWhenThePortCannotBeRead) {
    // Without a way to read the port, the data goes out raw, with no XML around it. There is
    // nothing to wait for, so the silent wait succeeds without asking the monitor.
    Printer().SetBidirectional(false);
    SendQuery();
    EXPECT_EQ(Printer().PortBytes(), "<\0&\">"s);
    EXPECT_TRUE(Stream().QueryExecuteSilently(kPatient));
    EXPECT_THAT(monitor.Commands(), IsEmpty());
}

TEST_F(ScriptedQuery, TheSilentWaitSucceedsOnlyWhenEveryRequestHasFinished) {
    monitor.AnswerState("7.0.2;;0;1;USB;1;0");
    SendQuery();
    EXPECT_THAT(monitor.Commands("<encode in=").at(0),
                HasSubstr("<request id='Read_Tag' name='Read Tag' parameters='write=false"));

    // The first row shows that 2, -1 and 3 count as finished. The last one fails although both its
    // entries are 2, because two statuses can't account for three requests.
    const std::pair<const char*, bool> cases[] = {{"2;-1;3", true}, {"2;4;2", false}, {"2;1;0", false}, {"2;2", false}};
    for (const auto& [statuses, finishes] : cases) {
        SetStatus(statuses);
        EXPECT_EQ(Stream().QueryExecuteSilently(120), finishes) << statuses;
    }
    SetStatus("2;2;2");
    // With no list of requests the wait fails, even though the statuses alone would pass.
    monitor.Answer("get='requests'", std::nullopt);
    EXPECT_FALSE(Stream().QueryExecuteSilently(kPatient));
}

TEST_F(ScriptedQuery, TheDialogStepsThroughTheRequestsAndClosesItself) {
    SetStatus("2;2;2");
    ExpectDialog([](DialogDriver& dialog) {
        ASSERT_TRUE(PumpUntil([&] { return dialog.Text(IDC_QUERY_PROGRESS_LINE) == "Step 3 of 3"; }));
        EXPECT_EQ(dialog.Text(IDC_QUERY_REQUEST), "Reading the counters");
        dialog.WaitUntilClosed();
    });
    EXPECT_TRUE(Watch(false));
    EXPECT_THAT(monitor.Commands("action='cancel'"), IsEmpty());
}

TEST_F(ScriptedQuery, EveryWayOutOfAnUnfinishedQueryCancelsItOnce) {
    SetStatus("2;1;0");
    const DialogScript exits[] = {
        [](DialogDriver& dialog) {
            dialog.CheckLayout("query_progress");
            dialog.Click(IDC_QUERY_STOP);
        },
        [](DialogDriver& dialog) { SendMessageW(dialog.Window(), WM_COMMAND, IDCANCEL, 0); },
        [](DialogDriver& dialog) { SendMessageW(dialog.Window(), WM_CLOSE, 0, 0); },
    };
    // The monitor keeps its commands from one round to the next, so the expected total grows by
    // one each time: 1, 2 and 3 for the exits, then 4 for the empty request list. A second cancel
    // in a round would break the count.
    size_t cancels = 0;
    for (const DialogScript& leave : exits) {
        ExpectDialog(leave);
        EXPECT_FALSE(Watch(true));
        EXPECT_THAT(monitor.Commands("action='cancel'"), SizeIs(++cancels));
    }
    // No dialog is scripted for this round: an empty list of requests fails and is cancelled as
    // well.
    monitor.Answer("get='requests'", "");
    EXPECT_FALSE(Watch(true));
    EXPECT_THAT(monitor.Commands("action='cancel'"), SizeIs(++cancels));
}

TEST_F(ScriptedQuery, AFailedRequestIsRetriedForAsLongAsTheUserAsks) {
    SetStatus("0;2;4");
    // The first Watch uses up both messages, one retry and then one cancel. The second may not
    // offer a retry, so it cancels without a message, which gives one retry and two cancels in
    // total.
    ExpectMessage("did not answer", IDRETRY);
    ExpectMessage("did not answer", IDCANCEL);
    EXPECT_FALSE(Watch(true));
    EXPECT_FALSE(Watch(false));
    EXPECT_THAT(monitor.Commands("action='retry'"), SizeIs(1));
    EXPECT_THAT(monitor.Commands("action='cancel'"), SizeIs(2));
}

}  // namespace
