/*
 * Drives XmlTicketProcessor, and the API::Interface that runs requests on a worker, against a
 * sample printer and its module. Most tests attach first, then load, change, validate or convert
 * tickets and read single settings back. The tests of queued requests gather notifications in a
 * callback and wait for a promise that the last expected one fulfils. The program also exports the
 * module functions itself, so that one test can load it as a module.
 */
#include "core/base/file_utility.h"
#include "family/setup/sample_printers.h"
#include "printticket/values/ticket_interface.h"
#include "support/temp_folder.h"
#include "tickets/ticket_fixture.h"

#include <future>

using API::TicketNotification;
using Kind = TicketNotification::Kind;
using testing::ElementsAre;

namespace {

// An upper limit for waiting on a worker, so that a notification that never comes fails the test
// and doesn't hang it.
constexpr std::chrono::seconds kPatience(30);

class Client : public testing::Test {
protected:
    // Attaching fails on a processor that wasn't initialized, as SaysWhyItCannotAttach checks.
    Client() { processor.Initialize(); }

    bool Attach(XmlTicketProcessor& client) { return client.AttachToDriver(printer.Name().View(), kSampleModule); }

    // Declared before the processor and so destroyed after it: the printer is still there when the
    // processor lets go of it.
    SamplePrinter printer;
    XmlTicketProcessor processor;
};

// A window procedure that keeps its count in the window's user data, where it can be read after
// the client is gone. The record comes as a raw pointer that the receiver owns, so it's deleted
// here.
LRESULT CALLBACK CountNotifications(HWND window, UINT message, WPARAM record, LPARAM detail) {
    if (message != API::kTicketNotificationMessage)
        return DefWindowProcW(window, message, record, detail);
    delete reinterpret_cast<TicketNotification*>(record);
    SetWindowLongPtrW(window, GWLP_USERDATA, GetWindowLongPtrW(window, GWLP_USERDATA) + 1);
    return 0;
}

}  // namespace

// A module that, as the request contract allows, sets every result before it looks at the request.
extern "C" __declspec(dllexport) void* CreatePrinterInstanceContext(const wchar_t*) {
    // Any address but null will do as a context, since the other two functions ignore theirs.
    static int context;
    return &context;
}

extern "C" __declspec(dllexport) void DestroyPrinterInstanceContext(void*) {}

extern "C" __declspec(dllexport) int ExecutePrinterInstancePrintTicketRequest(void*, unsigned short code,
                                                                              unsigned long* status, const wchar_t*,
                                                                              wchar_t** ticketOut, const unsigned char*,
                                                                              unsigned long, unsigned char** devmodeOut,
                                                                              unsigned long* devmodeOutSize) {
    *ticketOut = nullptr;
    *devmodeOut = nullptr;
    *devmodeOutSize = 0;
    // Other requests go unanswered: the results are cleared by now, but the status stays as the
    // caller set it.
    if (code != kRequestDefaultTicket)
        return 0;
    // The array includes the closing null. Its sizeof gives the bytes to allocate and its
    // std::size the characters to copy, so the null goes along in both.
    constexpr wchar_t kTicket[] = L"<psf:PrintTicket/>";
    *ticketOut = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, sizeof kTicket));
    std::copy_n(kTicket, std::size(kTicket), *ticketOut);
    *status = kRequestSucceeded;
    return 1;
}

// Follows a client's whole path: load, choose, validate and convert.
TEST_F(Client, ChoosesValuesAndHasThemValidated) {
    ASSERT_TRUE(Attach(processor) && processor.LoadPrintCapabilities(nullptr) && processor.LoadDefaultPrintTicket());
    EXPECT_TRUE(processor.DriverNativelySupportsPrintTicket());
    EXPECT_EQ(processor.GetDisplayGroups().front(), L"Page Setup");

    // The choices are made on these local elements, then handed back to the processor and last
    // written into the current ticket, in that order.
    XmlElement orientation = processor.GetElement("Orientation"), darkness = processor.GetElement("Darkness");
    EXPECT_TRUE(orientation.IsAtDefaultValue());
    orientation.SelectOption("Landscape");
    // More than the model can do: validation brings 99 down to 30, as checked below.
    darkness.SetSelectedData("99");
    processor.SetCurrentElementValues({orientation, darkness});
    processor.UpdateCurrentPrintTicketFromElementValues();

    // The copy has to stay attached and keep the chosen settings when the processor that it was
    // made from is released.
    XmlTicketProcessor copy = processor;
    processor.Release();
    // Loading the defaults after the validation must not replace the current ticket: the checks
    // below still find the corrected darkness and the landscape page.
    ASSERT_TRUE(copy.ValidatePrintTicket() && copy.LoadDefaultPrintTicket());
    EXPECT_TRUE(copy.GetCurrentPrintTicketDocument()->IsValidated());
    EXPECT_EQ(copy.GetElement("Darkness").GetSelectedData(), L"30");
    EXPECT_EQ(copy.GetElement("MediaSize").GetSelectedData(), L"Stock4_x_6");
    EXPECT_EQ(copy.PrintTicketToDevmode(copy.GetCurrentPrintTicketDocument()).GetDevmode()->dmOrientation,
              DMORIENT_LANDSCAPE);
}

// A configuration set on a processor that is attached to a model becomes its default ticket, here
// with 4 copies. The installed printer of the same model must still have 1.
TEST_F(Client, AModelNeedsNoPrinterAndChangesNone) {
    const SamplePrinter namesake("Label", {}, "Corvane Label");
    ASSERT_TRUE(processor.AttachToModel("", SamplePrinters::kFamily, "Corvane Label", kSampleModule));
    EXPECT_TRUE(processor.SetPrinterConfiguration(TicketText(Copies(4))));
    ASSERT_TRUE(processor.LoadDefaultPrintTicket());
    EXPECT_EQ(Setting(*processor.GetDefaultPrintTicketDocument(), "CopiesAllDocuments"), "4");
    EXPECT_EQ(MakeUI(namesake)->GetWorkingDevMode()->dmCopies, 1);
}

TEST_F(Client, SaysWhyItCannotAttach) {
    EXPECT_FALSE(Attach(*std::make_unique<XmlTicketProcessor>())) << "not initialized";
    // Each case gets one step further than the last: the library isn't found, it loads but lacks
    // the exports (version.dll belongs to Windows), or it's the right module but refuses the
    // printer.
    const struct {
        const char *printer, *library, *error;
    } cases[] = {{"Any", "missing.dll", "Unable to load DLL library. Please make sure"},
                 {"Any", "version.dll", "Unable to import functions."},
                 {"No such printer", "Corvane_Sample.dll", "Unable to create a context."}};
    for (const auto& c : cases) {
        EXPECT_FALSE(processor.AttachToDriver(c.printer, c.library));
        // A failed attempt must leave nothing half attached.
        EXPECT_FALSE(processor.IsAttached() || processor.LoadDefaultPrintTicket());
        EXPECT_THAT(processor.GetAndClearLastError().GetAsStdString(), testing::StartsWith(c.error));
    }
    // The system's own words end the text as they come, line end and all.
    EXPECT_FALSE(processor.AttachToDriver("Any", "missing.dll"));
    EXPECT_THAT(processor.GetAndClearLastError().GetAsStdString(), testing::EndsWith(".\r\n"));
    EXPECT_FALSE(processor.AttachToPrinter("No such printer"));
    // 0x8007 starts an HRESULT made from a Win32 error. The four digits after it tell the cause
    // and are left open here.
    EXPECT_TRUE(processor.GetLastError().StartsWith("Unable to attach to printer (0x8007"));
}

// A bare name is never looked for in the current folder, and a path that names a folder must name it in full.
TEST_F(Client, LoadsAModuleOnlyFromAFullPathOrTheProgramsFolders) {
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const OString folder = FileUtility::PathPart(program);
    const TempFolder current;
    // A copy of the working module, so that a refusal is due to where the file lies and not to
    // what it holds.
    ASSERT_TRUE(CopyFileW(FileUtility::JoinPath(folder, kSampleModule), current.Path("Planted.dll"), FALSE));
    wchar_t before[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(current.Path()));
    for (const OString& refused : {OString("Planted.dll"), OString(".\\Planted.dll"), OString("..\\Planted.dll")}) {
        EXPECT_FALSE(processor.AttachToDriver(printer.Name().View(), refused.View())) << refused.ToUTF8();
        EXPECT_THAT(processor.GetAndClearLastError().GetAsStdString(), testing::StartsWith("Unable to load DLL"));
    }
    // The current folder belongs to the whole process, and Windows doesn't remove a folder while
    // it's current. It must be put back before TempFolder's destructor runs.
    SetCurrentDirectoryW(before);
    EXPECT_TRUE(processor.AttachToDriver(printer.Name().View(), FileUtility::JoinPath(folder, kSampleModule).View()));
}

// Attaches by the printer's name alone, without naming a module, and expects the 3 copies to
// survive both a conversion and a validation.
TEST_F(Client, ReachesAPrinterThroughTheSystem) {
    ASSERT_TRUE(processor.AttachToPrinter(printer.Name().View()));
    ASSERT_TRUE(processor.LoadDefaultPrintTicket());
    const XmlDocument ticket(TicketText(Copies(3)));
    const DevmodeWrapper devmode = processor.PrintTicketToDevmode(&ticket);
    ASSERT_GT(devmode.GetSize(), 0);
    EXPECT_EQ(devmode.GetConstDevmode()->dmCopies, 3);

    processor.SetCurrentPrintTicket(&ticket);
    ASSERT_TRUE(processor.ValidatePrintTicket());
    EXPECT_EQ(Setting(*processor.GetCurrentPrintTicketDocument(), "CopiesAllDocuments"), "3");
}

// Each of the two requests reports Busy, Progress and Idle and then its own result, which makes
// the eight notifications.
TEST_F(Client, QueuedRequestsReportInOrder) {
    std::vector<Kind> kinds;
    std::promise<void> created;
    API::Interface client(API::Interface::kQueued, nullptr, [&](TicketNotification* record) {
        // The callback owns the record: the temporary unique_ptr deletes it as soon as its kind
        // has been read.
        kinds.push_back(std::unique_ptr<TicketNotification>(record)->kind);
        // The last notification expected. The vector is complete before the promise is set, so the
        // test can read it after the wait without a lock.
        if (kinds.back() == Kind::DevmodeCreated)
            created.set_value();
    });
    ASSERT_TRUE(client.WithProcessor([&](auto& held) { return Attach(held); }));

    // The printer has no speed of 190; the request ends up at opt200, as the last check shows.
    API::TicketRequest request{{}, {}, {{"Ptxcn_PrintSpeed", "190", Types::CommonValueType::MmPerSec}}};
    client.RetrievePrinterDefaults();
    client.CreateDevmode(request);
    ASSERT_EQ(created.get_future().wait_for(kPatience), std::future_status::ready);
    EXPECT_THAT(kinds, ElementsAre(Kind::Busy, Kind::Progress, Kind::Idle, Kind::DefaultsLoaded, Kind::Busy,
                                   Kind::Progress, Kind::Idle, Kind::DevmodeCreated));

    // From here on requests run within the call itself, so the number of notifications must stay
    // at 8.
    client.SetMode(API::Interface::kImmediate);
    const DevmodeWrapper devmode = client.GetLastDevmode();
    client.ConvertDevmode(&devmode);
    EXPECT_EQ(kinds.size(), 8u) << "a request that runs at once doesn't report";
    EXPECT_EQ(
        client.WithProcessor([](auto& held) { return Setting(*held.GetCurrentPrintTicketDocument(), "PrintSpeed"); }),
        "opt200");
}

TEST_F(Client, AttachesValidatesAndSendsOnItsWorker) {
    std::vector<TicketNotification> results;
    std::promise<void> sent;
    API::Interface client(API::Interface::kQueued, nullptr, [&](TicketNotification* record) {
        const std::unique_ptr<TicketNotification> owned(record);
        // Errors and the signs of a request's progress are left out, so that the list below holds
        // just the outcomes in their order.
        if (record->kind != Kind::Busy && record->kind != Kind::Progress && record->kind != Kind::Idle &&
            record->kind != Kind::Error)
            results.push_back(*record);
        if (record->kind == Kind::PropertiesSent)
            sent.set_value();
    });
    const XmlDocument ticket(TicketText(Copies(3)));
    // All three are queued at once; the later ones rely on the attachment that the first one makes
    // on the worker.
    client.AttachToPrinter(printer.Name().View());
    client.ValidateAndReload(XmlString("no ticket"));
    client.ValidateAndSend(&ticket);
    ASSERT_EQ(sent.get_future().wait_for(kPatience), std::future_status::ready);

    const auto is = [](Kind kind) { return testing::Field(&TicketNotification::kind, kind); };
    ASSERT_THAT(results, ElementsAre(is(Kind::Attached), is(Kind::PropertiesValidated), is(Kind::ValidatedAndReloaded),
                                     is(Kind::PropertiesValidated), is(Kind::DefaultsLoaded), is(Kind::PropertiesSent)))
        << "a refused ticket is not reloaded; a valid one is sent";
    EXPECT_TRUE(results[0].flag);
    // The third result is the ValidatedAndReloaded of the text that is no ticket. Its word carries
    // the validation status, which must be FormatError or a value above it.
    EXPECT_GE(static_cast<Types::ValidationStatus>(results[2].word), Types::ValidationStatus::FormatError);
}

// A message sent from another thread is delivered only when the window's own thread lets it in.
// This test never pumps messages itself, so the client has to do so while it waits for its
// threads, or both sides would wait for each other.
TEST_F(Client, EndsWhileItsThreadsAreSendingToOurWindow) {
    // A message-only window: it's never shown and just receives what is sent to it.
    const UniqueWindow window(CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountNotifications));
    bool wasImmediate = false, completed = false;
    {
        // The inner block ends the client before the counts are checked and while the window still
        // exists.
        API::Interface client(API::Interface::kQueued, window.get());
        client.RetrievePrinterDefaults();
        // Returns as soon as a sent message is waiting but doesn't deliver it, so a worker is held
        // up in its send when the next call is made.
        ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30'000, QS_SENDMESSAGE), WAIT_OBJECT_0);
        client.RunBackgroundJob(
            "Working", [&](uint64_t) { wasImmediate = !client.IsAsynchronous(); }, 0,
            [&](uint64_t) { completed = true; }, 0);
    }
    EXPECT_TRUE(wasImmediate && completed);
    // Fetching the defaults reports four times, as in QueuedRequestsReportInOrder, and the
    // background job three times.
    EXPECT_EQ(GetWindowLongPtrW(window.get(), GWLP_USERDATA), 4 + 3);
}

// Loads this very program as the module. Its exported function writes through each result pointer
// before it looks at the request code, so a null pointer from the processor would crash here.
TEST_F(Client, GivesAModuleEveryResultPointer) {
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_TRUE(processor.AttachToDriver("Any", self));
    EXPECT_TRUE(processor.LoadDefaultPrintTicket());
    // The function above answers 0 to a conversion and hands out no DEVMODE, so the wrapper must
    // come back empty.
    EXPECT_EQ(processor.PrintTicketToDevmode(processor.GetDefaultPrintTicketDocument()).GetSize(), 0);
}
