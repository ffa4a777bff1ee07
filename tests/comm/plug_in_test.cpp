// The plug-in tables, with this test in the port monitor's place.

#include <gmock/gmock.h>

#include <cstring>
#include <deque>

#include "comm/monitor/communication_interface.h"
#include "comm/monitor/protocol_interface.h"
#include "core/base/handles.h"
#include "core/printer/printer_info.h"
#include "support/sample_printer.h"
#include "support/vtable_slot.h"

using namespace CommunicationLayer;

namespace {

// A context whose port gives the pieces in `arriving`, and takes nothing.
struct Context : IO_INTERFACE_2 {
    // A plug-in pointer passes through `void*` here, so its type is lost: a caller must hand over
    // the very base pointer that the table will take it for, or null for a context without a
    // plug-in.
    Context(void* object, PortKind kind = kPortUsb) : IO_INTERFACE_2{} {
        printerName = L"Label";
        portName = L"Test Port";
        portKind = kind;
        plugIn = object;
        // The bytes are kept, but the call reports failure and leaves the count alone. Each write
        // replaces the one before, so `written` holds the last one only.
        Write = [](IO_INTERFACE_2* io, const void* data, DWORD length, DWORD*) {
            Of(io).written.assign(static_cast<const char*>(data), length);
            return false;
        };
        // A read with nothing to give still succeeds, with a count of 0, as from a port on which
        // nothing has arrived yet.
        Read = [](IO_INTERFACE_2* io, void* buffer, DWORD size, DWORD* read) {
            *read = Of(io).Next(buffer, size);
            return true;
        };
        Control = [](IO_INTERFACE_2* io, DWORD, const void*, void* output, DWORD size) {
            return Of(io).Next(output, size);
        };
        CheckState = [](IO_INTERFACE_2* io, DWORD) -> DWORD { return Of(io).stopping; };
    }

    // The downcast holds because each interface that these tests hand to a table is the base of a
    // Context.
    static Context& Of(IO_INTERFACE_2* io) { return *static_cast<Context*>(io); }

    // Gives one piece a call, and drops what doesn't fit: with room for 3, "cdefg" gives "cde" and
    // "fg" is lost. An empty piece uses up a call and gives 0 bytes, which lets a test put a pause
    // between two pieces.
    DWORD Next(void* buffer, DWORD size) {
        if (arriving.empty())
            return 0;
        const DWORD count = arriving.front().copy(static_cast<char*>(buffer), size);
        arriving.pop_front();
        return count;
    }

    std::deque<std::string> arriving;
    std::string written;
    bool stopping = false;
};

// Answers with what a test has put in its fields, and keeps the last finished query as
// "command|parameters|response" for comparison.
struct ScriptedPlugIn : CommunicationInterface {
    void GetStatusCommand(QueryCommand& query) override { query.SetString("STATUS?"); }
    unsigned long InterpretResponse(const QueryCommand&, const QueryResponse&, StatusResponse& status) override {
        for (const DWORD code : codes)
            status.AddStatus(code);
        status.SetCardsPrintedAfterCleaning(12);
        status.SetCustomPrinterStatusMessage(message);
        // How much of the reply the plug-in says it has used, whatever its length; tests set it to
        // 0 or beyond the end.
        return claimed;
    }
    void OnPostQuery(const QueryCommand& query, const QueryResponse& response) override {
        lastQuery = OString(query.Text()) + "|" + query.GetParameters() + "|" + OString(response.Text());
    }

    std::vector<DWORD> codes;
    OString message, lastQuery;
    unsigned long claimed = 1;
};

class StatusTable : public testing::Test {
protected:
    // A fatal failure here keeps the test's body from running on a table that was never filled.
    void SetUp() override { ASSERT_TRUE(CommunicationInterface::MonitorInterface(2, &table)); }

    // `fields` works both ways: on entry it names the fields that the monitor asks for, on return
    // those that the record holds.
    STATUS_RESPONSE_2 Interpret(DWORD needed = 0) {
        STATUS_RESPONSE_2 record{};
        record.fields = needed;
        table.InterpretResponse(&context, "reply", 5, &record);
        return record;
    }

    MONITOR_INTERFACE_2 table{};
    ScriptedPlugIn plugIn;
    // The cast comes before the conversion to `void*`, so that the context holds the address of
    // the CommunicationInterface part and not just that of the derived object.
    Context context{static_cast<CommunicationInterface*>(&plugIn)};
};

}  // namespace

TEST(QueryResponse, ReadsOnlyInsideTheReply) {
    QueryResponse reply;
    reply.SetResponse("aaa,42", 6);
    // Matches may overlap: "aa" begins at 0 and at 1. The empty text matches at each position from
    // 0 to 6, the end included.
    EXPECT_EQ(reply.Count("aa"), 2);
    EXPECT_EQ(reply.Count(""), 7);
    EXPECT_FALSE(reply.IsLast("xaaa,42"));
    // A field that runs past the end is cut to what is there, so 99 characters from 4 give "42".
    // IsNumericField is stricter: 3 characters from 4 would end at 7, past the 6 that there are,
    // and it says no.
    EXPECT_EQ(reply.NumericField(4, 99), 42);
    EXPECT_EQ(reply.StringField(-1, 3), "");
    EXPECT_TRUE(reply.IsNumericField(4, 2));
    EXPECT_FALSE(reply.IsNumericField(4, 3));
    OStringArray parts;
    // Both the comma and the 4 separate, and they stand side by side, hence the empty part between
    // "aaa" and "2".
    reply.SplitRegex("[,4]", parts, 0);
    EXPECT_EQ(parts, (OStringArray{"aaa", "", "2"}));
    // A malformed pattern counts as no match, and no exception reaches the caller.
    EXPECT_FALSE(reply.MatchRegex("(", 0));
}

TEST_F(StatusTable, OtherLevelsAndEmptyContextsAreRefused) {
    PROTOCOL_INTERFACE protocol{};
    EXPECT_FALSE(CommunicationInterface::MonitorInterface(3, &table));
    EXPECT_FALSE(ProtocolInterface::InitializeProtocolInterface(2, &protocol));
    // The sum is 2 when the refused calls leave both tables alone: the 2 from SetUp in one, the 0
    // of its initialization in the other.
    EXPECT_EQ(table.version + protocol.version, 2u);

    Context empty(nullptr);
    // These two have no result to check; the test is that a null context, and one without a
    // plug-in, are passed over without a crash.
    table.Event(nullptr, kEventCreate);
    table.Event(&empty, kEventDestroy);
    EXPECT_EQ(table.GetStatusCommand(&empty, nullptr, 0), 0u);
}

TEST_F(StatusTable, PutsErrorsFirstAndWarningsLast) {
    // Each case pairs the codes given with those reported, in order. In the last, 5 was given
    // twice and comes once, 10 and 0x02000001 move behind the others, and 11 is left out. In the
    // third, a 1 that nobody gave comes ahead of 0x00020000.
    const std::pair<std::vector<DWORD>, std::vector<DWORD>> cases[] = {
        {{}, {}},
        {{3, 7}, {7}},
        {{0x00020000}, {1, 0x00020000}},
        {{0x00020000, 0x00010001}, {0x00010001}},
        {{0x20000000, 0x10000005, 0x20020002}, {0x10000005, 0x20020002}},
        {{10, 5, 20, 5, 0x02000001, 0x01000001, 0x20010000, 11}, {5, 20, 0x01000001, 0x20010000, 10, 0x02000001}}};
    for (const auto& [given, expected] : cases) {
        plugIn.codes = given;
        const STATUS_RESPONSE_2 record = Interpret();
        std::vector<DWORD> reported;
        if (record.fields & kFieldPrimaryStatus)
            reported.push_back(record.primaryStatus);
        // Each further status has its own bit, one higher than the last: i = 1 tests
        // `kFieldSecondStatus << 1` and reads `furtherStatus[1]`. The loop ends at the first clear
        // bit, so the statuses must be filled without gaps.
        for (int i = 0; record.fields & (kFieldSecondStatus << i); ++i)
            reported.push_back(record.furtherStatus[i]);
        EXPECT_EQ(reported, expected);
    }
}

TEST_F(StatusTable, GivesWhatWasAskedForAndCutsLongTexts) {
    plugIn.message = std::string(200, 'x');
    const STATUS_RESPONSE_2 record = Interpret(kFieldCardsAfterCleaning);
    // The custom message comes without being asked for, while the card count comes only on
    // request, as the call without one shows below.
    EXPECT_EQ(record.fields, kFieldCardsAfterCleaning | kFieldCustomMessage);
    // The length counts the terminating null: 200 characters are cut to 127 and the null.
    EXPECT_EQ(record.customMessage.length, 128u);
    EXPECT_EQ(record.customMessage.text, std::string(127, 'x'));
    EXPECT_EQ(Interpret().fields, kFieldCustomMessage);
    plugIn.claimed = 0;
    // When the plug-in claims nothing, its message isn't reported either, and `fields` comes back
    // as it went in.
    EXPECT_EQ(Interpret(kFieldBatchCount).fields, kFieldBatchCount);
}

TEST_F(StatusTable, StaysInsideTheMonitorsBuffers) {
    char buffer[] = "........";
    // The result is the length needed, whether or not the command fits. At 6 bytes nothing is
    // written, not even a part; at 7 the command fills the space without a terminating null, so
    // the eighth dot stays.
    EXPECT_EQ(table.GetStatusCommand(&context, buffer, 6), 7u);
    EXPECT_STREQ(buffer, "........");
    EXPECT_EQ(table.GetStatusCommand(&context, buffer, 7), 7u);
    EXPECT_STREQ(buffer, "STATUS?.");

    plugIn.claimed = 999;
    STATUS_RESPONSE_2 record{};
    // A claim of 999 is cut to the 5 bytes that the monitor passed, and the plug-in sees only
    // "reply" of the longer text.
    EXPECT_EQ(table.InterpretResponse(&context, "reply and more", 5, &record), 5u);
    table.Event(&context, kEventPostQuery);
    EXPECT_EQ(plugIn.lastQuery, "STATUS?||reply");
}

TEST_F(StatusTable, AQueryCarriesItsCommandFromEventToEvent) {
    context.lastCommand = "ASK";
    context.lastCommandLength = 3;
    context.queryParameters = "slow";
    table.Event(&context, kEventPreQuery);
    // The parameters must have been taken at the pre-query event, since the monitor's pointer is
    // gone by the time the query ends.
    context.queryParameters = nullptr;
    table.Event(&context, kEventQueryCommandSent);
    table.IsQueryComplete(&context, "OK", 2);
    table.Event(&context, kEventPostQuery);
    EXPECT_EQ(plugIn.lastQuery, "ASK|slow|OK");
}

TEST_F(StatusTable, APlugInReachesTheMonitor) {
    const SamplePrinter printer;
    plugIn.Initialize(PrinterInfo(printer.Name()));
    // The third member is the day of the week, which SYSTEMTIME puts before the day of the month:
    // this is 24 December, 18:30:05.
    const SYSTEMTIME time{2031, 12, 0, 24, 18, 30, 5, 0};
    // The command's name is matched by case, and its data must be a whole SYSTEMTIME: one byte
    // less is refused as well. The accepted call returns 1 even though this context's Write
    // reports failure.
    EXPECT_EQ(table.SendDriverCommand(&context, "SetClock", &time, sizeof time, nullptr), 0u);
    EXPECT_EQ(table.SendDriverCommand(&context, "setclock", &time, sizeof time - 1, nullptr), 0u);
    EXPECT_EQ(table.SendDriverCommand(&context, "setclock", &time, sizeof time, nullptr), 1u);
    EXPECT_EQ(context.written, "^CLOCK 2031-12-24 18:30:05\r\n");

    // One piece for each expected version: with nothing after the semicolon the part before it
    // counts, otherwise the part after it, and without a semicolon there is no version.
    context.arriving = {"7.0;", "7.0;8.1", "7.0"};
    for (const char* version : {"7.0", "8.1", ""})
        EXPECT_EQ(plugIn.GetMonitorVersion(), version);

    printer.Registry().SetDWORD("Settings:TcpIp Status Port", 9200);
    // The printer's own setting wins over the 9100 that the monitor suggests.
    EXPECT_EQ(table.GetTCPStatusPortNumber(&context, 9100), 9200u);
}

TEST_F(StatusTable, CapabilitiesFollowTheModelAndThePort) {
    const SamplePrinter printer(
        "Label",
        {{"StatusPortFlags", "0x5"}, {"NoVerifyCompleteFlags", "0x100"}, {"SimultaneousStatusPortFlags", "0x105"}});
    for (const auto& [kind, features] : {std::pair{kPortUsb, 0x58u}, {kPortSerial, 0x40u}}) {
        // Starts without a plug-in: the create event finds one by the context's printer name,
        // which is the sample printer's, and the destroy event sets the pointer back to null.
        Context real(nullptr, kind);
        MONITOR_CAPABILITIES_2 capabilities{};
        table.Event(&real, kEventCreate);
        ASSERT_TRUE(table.GetMonitorCapabilities(&real, &capabilities));
        EXPECT_EQ(capabilities.features, features);
        EXPECT_EQ(capabilities.ports, 0x105u);
        table.Event(&real, kEventDestroy);
        EXPECT_EQ(real.plugIn, nullptr);
    }
}

TEST(Level1Table, FindsTheFamilysPlugInOrElseThePlainOne) {
    const SamplePrinter printer;
    MONITOR_INTERFACE_1 table{};
    ASSERT_TRUE(CommunicationInterface::MonitorInterface(1, &table));
    // The literal is in two parts because a hex escape takes in every hex digit that follows: in
    // one piece, the 1 would become part of the escape.
    const std::string_view outOfPaper = "\x02"
                                        "1,0,0,0,\x03";
    for (const auto& [name, status] : {std::pair{L"Label", 0x00010001u}, {L"No such printer", 0u}}) {
        // At level 1 the table makes the context itself, from the printer's name. Even an unknown
        // name gets one that works, whose plug-in reads no status from the same reply.
        void* context = table.CreatePrinterContext(name);
        STATUS_RESPONSE_1 record{};
        table.InterpretResponse(context, nullptr, outOfPaper.data(), outOfPaper.size(), &record);
        EXPECT_EQ(record.primaryStatus, status);
        MONITOR_CAPABILITIES_1 capabilities{};
        EXPECT_TRUE(table.GetMonitorCapabilities(context, &capabilities));
        EXPECT_EQ(capabilities.features, 0u);
        table.DestroyPrinterContext(context);
    }
}

TEST(ProtocolTable, FindsTheAddressOfAStandardTcpPort) {
    struct TcpPlugIn : ProtocolInterface {
        using ProtocolInterface::GetTcpIpPortAddress;
    } plugIn;
    PROTOCOL_INTERFACE table{};
    ASSERT_TRUE(ProtocolInterface::InitializeProtocolInterface(1, &table));
    Context context(static_cast<ProtocolInterface*>(&plugIn), kPortTcpIp);
    // GetTcpIpPortAddress takes no context, so the plug-in has to have met its port through an
    // event first.
    table.Event(&context, kEventStartJob);

    // The key's last part is the context's port name, by which the address is looked up.
    const wchar_t* port =
        L"System\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\Test Port";
    // Removes the key however the test ends, so that no port is left behind in the machine's
    // registry.
    const ScopeExit forget([&] { RegDeleteKeyW(HKEY_LOCAL_MACHINE, port); });
    OString host, address;
    // The size includes the terminating null, as REG_SZ data should. A host name without an
    // address isn't enough for success.
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, port, L"HostName", REG_SZ, L"bench", sizeof L"bench");
    EXPECT_FALSE(plugIn.GetTcpIpPortAddress(host, address));
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, port, L"IPAddress", REG_SZ, L"10.0.0.5", sizeof L"10.0.0.5");
    EXPECT_TRUE(plugIn.GetTcpIpPortAddress(host, address));
    EXPECT_EQ(host + " " + address, "bench 10.0.0.5");
}

TEST(ProtocolTable, ReadsUntilItHasEnoughTimesOutOrIsStopped) {
    PROTOCOL_INTERFACE table{};
    ASSERT_TRUE(ProtocolInterface::InitializeProtocolInterface(1, &table));
    ProtocolInterface plugIn;
    Context context(&plugIn);
    DWORD flags = 9;
    // The flags are cleared even though the query fails, so a caller never reads its old value.
    EXPECT_FALSE(table.QueryFlags(&context, &flags));
    EXPECT_EQ(flags, 0u);

    // Gives back all that ReadBytes reports. Both flags start without a value, so ReadBytes has to
    // set them on every path.
    const auto readFive = [&](std::deque<std::string> pieces, DWORD timeout) {
        context.arriving = std::move(pieces);
        unsigned char buffer[5];
        unsigned long received = 0;
        bool stopped, timedOut;
        const bool whole = plugIn.ReadBytes(buffer, 5, &received, stopped, timedOut, timeout);
        return std::tuple(whole, std::string(buffer, buffer + received), stopped, timedOut);
    };
    // "ab" leaves 3 bytes to come, the empty piece doesn't end the wait, and the last piece fills
    // the buffer.
    EXPECT_EQ(readFive({"ab", "", "cdefg"}, INFINITE), std::tuple(true, "abcde", false, false));
    // A timeout still hands over the 3 bytes that came before it.
    EXPECT_EQ(readFive({"abc"}, 60), std::tuple(false, "abc", false, true));
    // Stays set, so this case must come last. It ends even a wait without a time limit.
    context.stopping = true;
    EXPECT_EQ(readFive({}, INFINITE), std::tuple(false, "", true, false));
}

TEST(PlugInClasses, KeepTheOrderOfTheirVirtualOperations) {
    using C = CommunicationInterface;
    using P = ProtocolInterface;
    // A caller built against these classes calls by slot number, so a virtual operation added or
    // moved shifts those after it: one put in after GetStatusCommand would make InterpretResponse
    // 6 instead of 5.
    const std::vector<ptrdiff_t> status = {SlotOf(&C::Initialize),
                                           SlotOf(&C::GetStatusCapabilities),
                                           SlotOf(&C::GetTCPStatusPortNumber),
                                           SlotOf(&C::GetStatusCommand),
                                           SlotOf(&C::InterpretResponse),
                                           SlotOf(&C::IsQueryComplete),
                                           SlotOf(&C::RequestStatus),
                                           SlotOf(&C::SmartCardEncode),
                                           SlotOf(&C::SendDriverCommand),
                                           SlotOf(&C::OnStartJob),
                                           SlotOf(&C::OnEndJob),
                                           SlotOf(&C::OnLastJob),
                                           SlotOf(&C::OnStartPage),
                                           SlotOf(&C::OnEndPage),
                                           SlotOf(&C::OnPreStatus),
                                           SlotOf(&C::OnPostStatus),
                                           SlotOf(&C::OnPreQuery),
                                           SlotOf(&C::OnQueryCommandSent),
                                           SlotOf(&C::OnPostQuery),
                                           SlotOf(&C::OnReadTimeout)};
    EXPECT_THAT(status, testing::ElementsAre(0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20));

    // The order isn't that of the other class: here the status events follow the query events, and
    // there they come before them.
    const std::vector<ptrdiff_t> data = {
        SlotOf(&P::Initialize),        SlotOf(&P::Send),        SlotOf(&P::Receive),     SlotOf(&P::SmartCardEncode),
        SlotOf(&P::SendDriverCommand), SlotOf(&P::OnStartJob),  SlotOf(&P::OnEndJob),    SlotOf(&P::OnLastJob),
        SlotOf(&P::OnStartPage),       SlotOf(&P::OnEndPage),   SlotOf(&P::OnPreQuery),  SlotOf(&P::OnQueryCommandSent),
        SlotOf(&P::OnPostQuery),       SlotOf(&P::OnPreStatus), SlotOf(&P::OnPostStatus)};
    EXPECT_THAT(data, testing::ElementsAre(0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}
