/*
 * Tests the contexts that stand for an open printer or model, both at the two context managers and
 * through PrintTicketXmlProxy. A context is an opaque handle tied to a UI object that the test
 * owns: requests go in with the handle, and destroying it gives the UI pointer back. The return
 * value tells whether a request was handled, the status how it went, so the tests compare the two
 * as a pair.
 */
#include "controls/automation/printer_instance_context_manager.h"
#include "controls/automation/printer_model_context_manager.h"
#include "family/setup/sample_printers.h"
#include "printticket/values/xml_ticket_processor.h"
#include "tickets/ticket_fixture.h"

#include <future>

namespace {

// Preset in the status before each request: if it's still there afterwards, the manager wrote no
// status.
constexpr unsigned long kUntouched = 77;

PrinterInstanceContextManager& Instances() {
    return *PrinterInstanceContextManager::GetInstance();
}

// What the call returned, and the status.
using Outcome = std::pair<int, unsigned long>;

// Sends one request and frees its answer. It passes no pointers for a resulting DEVMODE, so it
// can't receive one.
template <class Manager>
Outcome Request(Manager& manager, void* context, unsigned short code, const wchar_t* ticket = nullptr,
                ByteSpan devmode = {}) {
    unsigned long status = kUntouched;
    UniqueHeap<wchar_t> answer;
    const int handled = manager.ExecutePrintTicketRequest(context, code, &status, ticket, answer.put(), devmode.data(),
                                                          devmode.size(), nullptr, nullptr);
    // A ticket text must be handed out exactly when the status reports success, so a failure
    // leaves nothing to free.
    EXPECT_EQ(static_cast<bool>(answer), status == kRequestSucceeded);
    return {handled, status};
}

}  // namespace

// A known request code returns 1 even when the request fails. An unknown code returns 0 with a
// status that says so, and a destroyed context returns 0 and leaves the status alone.
TEST(Contexts, ReportBadRequestsByResultAndStatus) {
    const SamplePrinter printer;
    SampleUI ui;
    void* context = Instances().CreatePrinterInstanceContext(printer.Name(), &ui);
    const DevmodeWrapper devmode(ui.GetWorkingDevMode());
    const ByteSpan bytes = AsBytes(devmode.GetConstDevmode(), devmode.GetSize());

    EXPECT_EQ(Request(Instances(), context, kRequestDevmodeToTicket, nullptr, bytes), Outcome(1, kRequestSucceeded));
    // Having no DEVMODE at all is no error, unlike the cut ones that follow.
    EXPECT_EQ(Request(Instances(), context, kRequestDevmodeToTicket), Outcome(1, kRequestSucceeded));
    // Cut once inside the device name at the front and once a single byte short of the end.
    for (const size_t size : {size_t{10}, bytes.size() - 1})
        EXPECT_EQ(Request(Instances(), context, kRequestDevmodeToTicket, nullptr, bytes.first(size)),
                  Outcome(1, kRequestFailed));
    EXPECT_EQ(Request(Instances(), context, kRequestCapabilities), Outcome(1, kRequestFailed));
    EXPECT_EQ(Request(Instances(), context, kRequestTicketToDevmode, L"<a/>"), Outcome(1, kRequestFailed));
    // Text that isn't XML still counts as a validation carried out, so success here doesn't mean
    // that the ticket was good.
    EXPECT_EQ(Request(Instances(), context, kRequestValidation, L"not XML"), Outcome(1, kRequestSucceeded));
    EXPECT_EQ(Request(Instances(), context, 7), Outcome(0, kRequestUnknown));

    unsigned long needed = 0;
    // Asked without a buffer, the call returns 0 and states the size needed; the second call
    // passes a buffer of that size, which lives until the statement ends.
    EXPECT_EQ(Instances().GetSupportedPrinterFeatures(context, nullptr, 0, &needed), 0);
    EXPECT_EQ(Instances().GetSupportedPrinterFeatures(context, ByteVector(needed).data(), needed, &needed), 1);
    EXPECT_EQ(Instances().DestroyPrinterInstanceContext(context), &ui);
    EXPECT_EQ(Instances().DestroyPrinterInstanceContext(context), nullptr);
    EXPECT_EQ(Request(Instances(), context, kRequestDefaultTicket), Outcome(0, kUntouched));
}

// A context that couldn't be opened leaves requests unhandled and their status untouched, but its
// handle must still lead back to the UI object, or the caller couldn't get that back.
TEST(Contexts, ThatCannotBeOpenedStillHaveAHandle) {
    auto& models = *PrinterModelContextManager::GetInstance();
    SampleUI instanceUi, modelUi;
    void* instance = Instances().CreatePrinterInstanceContext("No such printer", &instanceUi);
    void* model = models.CreatePrinterModelContext(SamplePrinters::kFamily, L"", L"No such model", &modelUi);
    unsigned long needed = 0;
    EXPECT_EQ(Request(Instances(), instance, kRequestDefaultTicket), Outcome(0, kUntouched));
    EXPECT_EQ(Request(models, model, kRequestDefaultTicket), Outcome(0, kUntouched));
    EXPECT_EQ(Instances().GetSupportedPrinterFeatures(instance, nullptr, 0, &needed), 0);
    EXPECT_EQ(models.GetSupportedPrinterFeatures(model, nullptr, 0, &needed), 0);
    EXPECT_EQ(Instances().DestroyPrinterInstanceContext(instance), &instanceUi);
    EXPECT_EQ(models.DestroyPrinterModelContext(model), &modelUi);
}

TEST(Contexts, AnswerAlikeOnFourThreadsWhileOthersComeAndGo) {
    const SamplePrinter printer;
    // A full round with a proxy of its own: capabilities, ticket to DEVMODE and back. The proxy
    // goes at the end, so contexts open and close while other threads are using theirs.
    const auto ask = [&] {
        PrintTicketXmlProxy proxy;
        const XmlDocument ticket(TicketText(Copies(3) + Feature("psk:PageOrientation", "psk:Landscape")));
        XmlDocument capabilities, back;
        DevmodeWrapper devmode;
        EXPECT_TRUE(proxy.AttachToDriver(printer.Name().View(), kSampleModule) &&
                    proxy.GetPrintCapabilities(capabilities, ticket) && proxy.PrintTicketToDevmode(ticket, devmode) &&
                    proxy.DevmodeToPrintTicket(devmode.GetConstDevmode(), devmode.GetSize(), back));
        return Timeless(capabilities) + Timeless(back);
    };
    // One run without rivals sets the text that the 20 runs on four threads must match.
    const std::string alone = ask();

    // A future from std::async waits for its thread when destroyed. These are declared last, so
    // the printer and the expected text outlive the threads.
    std::array<std::future<void>, 4> threads;
    for (auto& thread : threads) {
        thread = std::async(std::launch::async, [&] {
            for (int round = 0; round < 5; ++round)
                EXPECT_EQ(ask(), alone);
        });
    }
}

// An administrator restates a fact of the model while an application's context is open: the open context answers its
// next request from the fact as it is now, as a new context does.
TEST(Contexts, AnswerFromTheModelAsItIsNow) {
    SamplePrinter printer;
    // Asks for 500 copies and returns how many are granted: 500 at first, 7 once MaxCopies is 7.
    const auto copiesOf = [&](PrintTicketXmlProxy& proxy) {
        DevmodeWrapper devmode;
        EXPECT_TRUE(proxy.PrintTicketToDevmode(XmlDocument(TicketText(Copies(500))), devmode));
        return devmode.GetConstDevmode()->dmCopies;
    };
    PrintTicketXmlProxy open;
    ASSERT_TRUE(open.AttachToDriver(printer.Name().View(), kSampleModule));
    EXPECT_EQ(copiesOf(open), 500);

    printer.SetFact("MaxCopies", "7");
    PrintTicketXmlProxy fresh;
    ASSERT_TRUE(fresh.AttachToDriver(printer.Name().View(), kSampleModule));
    EXPECT_EQ(copiesOf(fresh), 7);
    EXPECT_EQ(copiesOf(open), 7);
}
