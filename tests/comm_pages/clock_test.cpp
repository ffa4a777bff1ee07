#include "comm/pages/clock/clock_format.h"
#include "comm/pages/clock/clock_ids.h"
#include "comm_pages/management_test.h"
#include "core/printer/spooler_interface.h"
#include "support/api_redirect.h"

using Clock = ManagementTest;

TEST(ClockFormat, BecomesWhatTheClockCanPrint) {
    const std::tuple<const char*, UTClockCapabilities, const char*> cases[] = {
        {"dd/MM/yyyy", {0x222, 0}, "%d/%m/%y"},
        {"M/d/yyyy", {0x228, 0}, "%#m/%#d/%Y"},
        {"h:mm:ss tt", {0, 0x102}, "%H:%M "},
        {"h:mm:ss tt", {0, 0x10118}, "%I:%M:%S %p"},
        {"dddd, MMMM d, yyyy", {0x228, 0}, " %m d, %Y"},
        {"dMyy", {0x22, 0}, "%#m%y"}};
    for (const auto& [picture, capabilities, expected] : cases) {
        OString format = picture;
        ConvertClockFormat(format, &capabilities);
        EXPECT_EQ(format, expected);
    }
}

TEST_F(Clock, IsSetThroughTheMonitorOrElseDirectly) {
    const auto setTo = [&](WORD year) {
        RunAction(kActionSetPrinterClock, [&](DialogDriver& dialog) {
            EXPECT_FALSE(dialog.IsEnabled(IDC_CLOCK_DATE));
            dialog.Check(IDC_CLOCK_EACH_JOB);
            dialog.Click(IDC_CLOCK_GIVEN);
            dialog.CheckLayout("set_clock");
            const SYSTEMTIME date{year, 12, 0, 24, 1, 1, 1, 0}, time{2001, 1, 0, 1, 18, 30, 5, 0};
            dialog.Send(IDC_CLOCK_DATE, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
            dialog.Send(IDC_CLOCK_TIME, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
            NMDATETIMECHANGE change{{dialog.Item(IDC_CLOCK_TIME), IDC_CLOCK_TIME, DTN_DATETIMECHANGE}, GDT_VALID, time};
            SendMessageW(dialog.Window(), WM_NOTIFY, IDC_CLOCK_TIME, reinterpret_cast<LPARAM>(&change));
            dialog.Ok();
        });
    };
    setTo(2031);
    StartMonitor();
    NextUI();
    setTo(2032);
    EXPECT_EQ(Machine().Received(), "^CLOCK 2031-12-24 18:30:05\r\n^CLOCK 2032-12-24 18:30:05\r\n");
    EXPECT_FALSE(Printer().Registry().GetBool("UserSettings:Clock/Set Each Job"));

    RunAction(kActionSetPrinterClock, [](DialogDriver& dialog) {
        dialog.Check(IDC_CLOCK_EACH_JOB);
        dialog.Ok();
    });
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_NEAR(Machine().Memory().GetString(EmulatedPrinter::kClock).ToLong(), now.wYear, 1);
    EXPECT_TRUE(Printer().Registry().GetBool("UserSettings:Clock/Set Each Job"));
}

TEST_F(Clock, ARestrictedUserSetsNothing) {
    RestrictUser();
    ExpectDialog([](DialogDriver& dialog) { dialog.Ok(); });
    prtpage::DialogModal(&UI(), nullptr, "*:TOOLS/^SET_PRINTER_CLOCK");
    EXPECT_TRUE(Machine().Jobs().IsEmpty());
}

TEST_F(Clock, ItsTestPageHasClockFieldsInAFontOfThePrinter) {
    static OStringArray lines;
    static OString typeface;
    const ApiRedirect textOut(
        L"gdi32.dll", "TextOutW", +[](HDC dc, int, int, const wchar_t* text, int length) -> BOOL {
            LOGFONTW font{};
            GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
            typeface = font.lfFaceName;
            lines.Add(OString(text, length));
            return TRUE;
        });
    prtpage(&UI(), nullptr).PrinterAction(kActionPrintClockTest);
    EXPECT_EQ(typeface, "Corvane Mono");
    ASSERT_EQ(lines.GetSize(), 5);
    EXPECT_TRUE(lines[1].StartsWith(L"¶[Clock:Format(\"%") && lines[2].Contains("%M"));
    EXPECT_EQ(Machine().Jobs(), OStringArray{"Print Clock Test"});
    EXPECT_THAT(Machine().Escapes(kEscapeJobKind), testing::ElementsAre(ByteVector{2, 0, 0, 0}));
    EXPECT_THAT(Printer().PortBytes(), testing::HasSubstr("showpage"));
}
