/*
 * Drives the access layer along two paths: requests sent over a named pipe to a rundll32 process,
 * and direct calls within the test's own process. The Proxy fixture owns the server end of the
 * pipe, so it creates the pipe, starts the process and then waits for it to connect. A request
 * goes out as its name followed by its arguments, and Ask then reads one 64-bit reply. The tests
 * judge the outcome by the bytes at a sample printer's port, an emulated printer's job list, the
 * log or the process's exit code.
 */
#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/base/process_utility.h"
#include "core/printer/printer_handle.h"
#include "core/printer/spooler_interface.h"
#include "core/proxy/driver_dll_proxy.h"
#include "family/emulator/emulated_printer.h"
#include "frame/access_layer.h"
#include "frame/printer_action.h"
#include "support/logged_events.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace {

// The comma and the entry point follow the built command line unquoted, as rundll32 expects
// "dll,entry arguments". True tells that the process started, not that it could open the pipe: the
// alias test below gets true for names that must fail.
bool StartProxy(const OString& pipeName, UniqueHandle& process) {
    const OString line =
        ProcessUtility::BuildCommandLine({FileUtility::JoinPath(FileUtility::SystemDirectory(), "rundll32.exe"),
                                          DriverUtility::GetDriverFile("Corvane_ConfigBase.dll")});
    return ProcessUtility::RunCommandLine(line + ",_DAL_Proxy " + pipeName, SW_HIDE, process.put());
}

// The other end of a proxy that rundll32 runs.
struct Proxy : testing::Test {
    void SetUp() override {
        const OString name = "\\\\.\\pipe\\CorvaneProxyTest";
        // The pipe must exist before the process starts, or its client end would find nothing to
        // open.
        pipe.reset(CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 4096, 4096,
                                    0, nullptr));
        ASSERT_TRUE(StartProxy(name, process));
        // This blocks until the proxy connects. The result goes unchecked, since a client that
        // came first gives FALSE with ERROR_PIPE_CONNECTED.
        ConnectNamedPipe(pipe.get(), nullptr);
    }

    template <class... Values>
    void Send(const OString& request, const Values&... values) {
        // The comma fold runs from left to right, so the arguments follow the request in the order
        // of the call. Each keeps the caller's type, so a plain int would not go out as a
        // uint64_t.
        DriverDLLProxy::PutPipeData(pipe.get(), request);
        (DriverDLLProxy::PutPipeData(pipe.get(), values), ...);
    }

    template <class... Values>
    uint64_t Ask(const OString& request, const Values&... values) {
        Send(request, values...);
        uint64_t reply = 0;
        DriverDLLProxy::GetPipeData(pipe.get(), reply);
        return reply;
    }

    bool EndsCleanly() {
        DWORD code = STILL_ACTIVE;
        // The exit code is read only after the process has ended; before that it would be
        // STILL_ACTIVE.
        return WaitForSingleObject(process.get(), 20000) == WAIT_OBJECT_0 && GetExitCodeProcess(process.get(), &code) &&
               code == 0;
    }

    SamplePrinter printer;
    UniqueHandle pipe, process;
};

}  // namespace

TEST_F(Proxy, ServesAPrinterUntilItIsClosed) {
    const TempFolder folder;
    EXPECT_EQ(Ask("DAL_Printer_Open", OString("No such printer")), 0u);
    // The lower-case name must get no reply. If one came, the next Ask would take it for its own
    // and every later reply would be one behind.
    Send("dal_printer_open");
    const uint64_t context = Ask("DAL_Printer_Open", printer.Name());
    ASSERT_NE(context, 0u);

    // The reply is awaited, though not looked at, so that the file is read after the proxy has
    // answered.
    Ask("DAL_Settings_Export", context, folder.Path("all.kds"), uint64_t{0xFFFFFFFF});
    EXPECT_THAT(folder.Read("all.kds"), testing::HasSubstr("Name=4 x 6"));
    EXPECT_EQ(Ask("DAL_Printer_ActionFlag", context, uint64_t{kActionSendPrinterCommand}),
              kActionAvailable | kActionOpensWindow | kActionNeedsRights);
    // A context that no open returned gives 0, and the empty port on the next line shows that
    // nothing was printed.
    EXPECT_EQ(Ask("DAL_Printer_Action", uint64_t{0xDEADBEEF}, uint64_t{kActionPrintTestLabel}), 0u);
    EXPECT_EQ(printer.PortBytes(), "");
    EXPECT_EQ(Ask("DAL_Printer_Action", context, uint64_t{kActionPrintTestLabel}), 1u);
    EXPECT_THAT(printer.PortBytes(), testing::HasSubstr("^TEXT Corvane Label"));

    EXPECT_EQ(Ask("DAL_Printer_Close", context), 0u);
    // The test's end of the pipe is still open here, so it is the close request that ends the
    // process.
    EXPECT_TRUE(EndsCleanly());
}

TEST_F(Proxy, EndsWhenItsClientGoesAway) {
    EXPECT_NE(Ask("DAL_Printer_Open", printer.Name()), 0u);
    pipe.reset();
    EXPECT_TRUE(EndsCleanly());
}

// Such names reach the pipe too, and their kind could reach files and devices.
TEST(ProxyPipe, OpensNoNameThatLeavesThePipesFolder) {
    // PIPE_NOWAIT makes ConnectNamedPipe return at once below, so it can ask whether a client has
    // come.
    const UniqueHandle pipe(CreateNamedPipeW(L"\\\\.\\pipe\\CorvaneProxyAlias", PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_NOWAIT, 1, 4096, 4096, 0,
                                             nullptr));
    for (const char* alias : {"\\\\.\\pipe\\..\\pipe\\CorvaneProxyAlias", "\\\\.\\pipe\\.\\CorvaneProxyAlias",
                              "\\\\.\\pipe\\\\CorvaneProxyAlias", "\\\\.\\pipe/CorvaneProxyAlias",
                              "\\\\.\\pipe\\.. \\pipe\\CorvaneProxyAlias", "\\\\.\\pipe\\CorvaneProxyAlias."}) {
        UniqueHandle process;
        ASSERT_TRUE(StartProxy(alias, process));
        const bool ended = WaitForSingleObject(process.get(), 5000) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(process.get(), 1);
        EXPECT_TRUE(ended) << alias;
        EXPECT_FALSE(ConnectNamedPipe(pipe.get(), nullptr));
        // ERROR_PIPE_LISTENING means that no client came. One still there would give
        // ERROR_PIPE_CONNECTED, and one that came and left ERROR_NO_DATA.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING)) << alias;
        DisconnectNamedPipe(pipe.get());
    }
}

TEST(AccessLayer, RunsOnlyTheAvailablePublicActions) {
    const SamplePrinter printer;
    const EmulatedPrinter machine(printer.Name());
    const auto ui = MakeUI(printer);
    // Two kinds of no: -2 without a UI object, 0 for an action that is not on offer.
    EXPECT_EQ(_DAL_Printer_ActionFlag(nullptr, kActionPrintTestLabel), -2);
    EXPECT_EQ(_DAL_Printer_ActionFlag(ui.get(), kActionDriverSettings), 0);
    EXPECT_FALSE(_DAL_Printer_Action(ui.get(), kActionReprintLastLabel));

    EXPECT_TRUE(_DAL_Printer_Action(ui.get(), kActionClearPrinterCache));
    EXPECT_TRUE(_DAL_Printer_Action(ui.get(), kActionCancelAllJobs));
    ui->SetCutterType(1);
    _DAL_Printer_SendFile(ui.get(), L"C:\\no such file.prn");
    // The refused reprint and the missing file leave no job behind; only the two actions and the
    // cutter setting do.
    EXPECT_EQ(machine.Jobs(), (OStringArray{"Clear Printer Cache", "Cancel All Jobs", "Set Cutter Type"}));
    EXPECT_THAT(machine.EscapeOrder(), testing::ElementsAre(kEscapeCacheAction, kEscapeCancelBatch));
    EXPECT_EQ(machine.Received(), "^D1,230\r\n");

    SampleUI withoutModel;
    EXPECT_FALSE(_DAL_Printer_Action(&withoutModel, kActionPrintTestLabel));
}

// A program that saves through the access layer has nobody to ask about a stock that another program changed too: the
// other's stays, however often the program saves, and the log tells it once. What the program alone changed is stored.
TEST(AccessLayer, ASaveKeepsAndLogsWhatAnotherProgramChangedToo) {
    const SamplePrinter printer;
    const LoggedEvents events;
    DriverDLLProxy proxy;
    PrinterHandle handle;
    ASSERT_TRUE(handle.Open(printer.Name()));
    const uint64_t context = proxy.DAL_Printer_Open(handle);
    ASSERT_NE(context, 0u);
    auto* const program = static_cast<prtui*>(proxy.GetUIObject(context));
    const auto other = MakeUI(printer);
    program->GetStocks().Find("4 x 4")->SetWidth(50000);
    program->GetStocks().Find("4 x 6")->SetWidth(70000);
    other->GetStocks().Find("4 x 4")->SetWidth(60000);
    // The program looked up its stocks before this save, so it still holds the old list when it
    // saves. "4 x 4" then has 50000 against a stored 60000, while "4 x 6" has 70000 from the
    // program alone.
    other->Settings_Save();

    proxy.DAL_Settings_Save(context);
    proxy.DAL_Settings_Save(context);
    EXPECT_THAT(events.Containing("kept"),
                testing::ElementsAre(
                    "kept stock \"4 x 4\" as another program changed it; this program's change was not stored"));
    const auto after = MakeUI(printer);
    EXPECT_EQ(after->GetStocks().Find("4 x 4")->GetWidth(), 60000);
    EXPECT_EQ(after->GetStocks().Find("4 x 6")->GetWidth(), 70000);
    proxy.DAL_Printer_Close(context);
}
