#include "frame/bitmap_control.h"
#include "frame_pages/probe.h"
#include "support/api_redirect.h"
#include "support/temp_folder.h"
#include "support/window_tools.h"
#include "ui/gdi.h"

using testing::ElementsAre;

class PageControls : public ProbeTest {
protected:
    COLORREF PixelOfPicture(int dx = 0) {
        const HWND picture = user.Item(IDC_PROBE_PICTURE);
        UpdateWindow(picture);
        const OPoint centre = ClientRectOf(picture).CenterPoint();
        return GetPixel(WindowDC(picture).get(), centre.x + dx, centre.y - 1);
    }

    TestSheet& user = OpenProbes();
    Probe& page = Probe::Of(user);
};

TEST_F(PageControls, NumbersAreReadWithinTheirLimits) {
    page.EM_SetInt(IDC_PROBE_EDIT, -40000);
    EXPECT_EQ(page.EM_GetShort(IDC_PROBE_EDIT), -32767);
    EXPECT_EQ(page.EM_GetInt(IDC_PROBE_ABSENT), 0);
    EXPECT_TRUE(page.EM_AddUpDownInt(IDC_PROBE_EDIT, 0, 100));
    EXPECT_FALSE(page.EM_AddUpDownInt(IDC_PROBE_EDIT, 0, 200));
    page.EM_SetDots(IDC_PROBE_EDIT, page.GetDPI() * 2);
    EXPECT_EQ(page.EM_GetMM10(IDC_PROBE_EDIT), 508);
    OString text;
    EXPECT_EQ(page.WM_GetText(IDC_PROBE_ACTION, text), 4);

    page.WM_EnableAll(false, IDC_PROBE_ACTION, IDC_PROBE_EDIT);
    EXPECT_TRUE(user.IsEnabled(IDC_PROBE_MIRROR) && user.IsEnabled(IDC_PROBE_COMBO));
    EXPECT_FALSE(user.IsEnabled(IDC_PROBE_EDIT) || user.IsEnabled(IDC_PROBE_EDIT | kSpinIdBit));
}

TEST_F(PageControls, AComboBoxKeepsItsSelectionForUnknownData) {
    page.CB_AddStringID(IDC_PROBE_COMBO, 0);
    page.CB_AddStringID(IDC_PROBE_COMBO, IDS_PROBE_FORMAT);
    page.CB_AddSpeed(IDC_PROBE_COMBO, 50800, -7);
    EXPECT_THAT(user.Values(IDC_PROBE_COMBO), ElementsAre(IDS_PROBE_FORMAT, -7));
    EXPECT_TRUE(page.CB_SetCurSelData(IDC_PROBE_COMBO, -7));
    EXPECT_FALSE(page.CB_SetCurSelData(IDC_PROBE_COMBO, 9));
    EXPECT_EQ(user.Text(IDC_PROBE_COMBO), "2.00 in/s");
}

TEST_F(PageControls, ALinkedScrollBarReportsItsValue) {
    page.SBM_LinkText(IDC_PROBE_SCROLL, IDC_PROBE_EDIT, prtpage::kScrollBar);
    page.SBM_SetRange(IDC_PROBE_SCROLL, 0, 500, 10);
    page.SBM_SetPos(IDC_PROBE_SCROLL, 470);
    page.events.clear();
    for (const WPARAM code : {SB_PAGEDOWN, SB_LINEDOWN, SB_PAGEUP})
        SendMessageW(user.Page(), WM_HSCROLL, code, reinterpret_cast<LPARAM>(user.Item(IDC_PROBE_SCROLL)));
    EXPECT_THAT(page.events, ElementsAre("3:500", "2:450"));
    EXPECT_EQ(user.Text(IDC_PROBE_EDIT), "450");
}

TEST_F(PageControls, RichTextTravelsThroughAFile) {
    const TempFolder folder;
    page.WM_SetText(IDC_PROBE_RICH, "Report");
    EXPECT_GT(page.EM_FileStreamOut(IDC_PROBE_RICH, folder.Path("report.rtf")), 0);
    page.WM_SetText(IDC_PROBE_RICH, "");
    EXPECT_EQ(page.EM_FileStreamIn(IDC_PROBE_RICH, folder.Path("absent.rtf")), 0);
    page.EM_FileStreamIn(IDC_PROBE_RICH, folder.Path("report.rtf"));
    EXPECT_TRUE(user.Text(IDC_PROBE_RICH).StartsWith("Report"));
}

TEST_F(PageControls, EscapeInARichEditClosesTheWholeSheet) {
    UEdit rich;
    rich.Bind(&page, IDC_PROBE_RICH);
    user.Press(IDC_PROBE_RICH, VK_ESCAPE);
    user.WaitUntilClosed();
}

TEST(TextFile, OpensInNotepadWhenNoProgramClaimsIt) {
    static OString started;
    const ApiRedirect shell(
        L"shell32.dll", "ShellExecuteW", +[]() -> INT_PTR { return SE_ERR_NOASSOC; });
    const ApiRedirect process(
        L"kernelbase.dll", "CreateProcessW", +[](const wchar_t*, wchar_t* commandLine) -> BOOL {
            started = commandLine;
            return FALSE;
        });
    prtpage::ShowTextFile("C:\\job logs\\may.log");
    EXPECT_TRUE(started.Contains("C:\\windows\\system32\\notepad.exe")) << started.ToUTF8();
    EXPECT_TRUE(started.EndsWith(" \"C:\\job logs\\may.log\"")) << started.ToUTF8();
}

TEST_F(PageControls, PlaceholdersAreReplaced) {
    const OString last = OString::FromNumber(UI().GetCopyrightEnd());
    const std::pair<OString, OString> cases[] = {
        {"{C=2001} us", L"\u00A9 2001-" + last + " us"},
        {"{c=1999-1999}", L"\u00A9 1999"},
        {"a{R}b{TM}{other}", L"a\u00AEb\u2122"},
        {"a{R}b{open", L"a\u00AEb"},
        {"only {open", "only {open"},
    };
    for (auto [text, expected] : cases) {
        const bool changes = text != expected;
        EXPECT_EQ(page.ReplaceSpecialStrings(text), changes);
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(page.FormatString(IDS_PROBE_FORMAT, {"%2", "two"}), "two of %2, 100%");
}

TEST_F(PageControls, ThePictureShowsOneThingAtATimeAndOwnsItsBitmap) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    const struct {
        BITMAPINFOHEADER header{sizeof(header), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        DWORD pixels[4] = {0xFF0000, 0xFF, 0xFF0000, 0xFF};
    } redThenBlue;
    const COLORREF background = PixelOfPicture(-1);
    user.Send(IDC_PROBE_PICTURE, BitmapControl::kSetDib, TRUE, reinterpret_cast<LPARAM>(&redThenBlue));
    EXPECT_EQ(std::pair(PixelOfPicture(-1), PixelOfPicture()), std::pair(background, kBlue));

    const auto show = [&] {
        const HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, redThenBlue.pixels);
        page.BMM_SetBitmapHandle(IDC_PROBE_PICTURE, bitmap, false);
        return bitmap;
    };
    BITMAP info;
    const HBITMAP replaced = show();
    EXPECT_EQ(PixelOfPicture(-1), kRed);
    page.BMM_SetColor(IDC_PROBE_PICTURE, kBlue);
    EXPECT_EQ(GetObjectW(replaced, sizeof(info), &info), 0);
    EXPECT_EQ(PixelOfPicture(-1), kBlue);

    page.events.clear();
    user.Click(IDC_PROBE_PICTURE);
    user.RightClick(IDC_PROBE_PICTURE);
    EXPECT_THAT(page.events, ElementsAre("0:0", "102:0"));
    const HBITMAP last = show();
    user.Cancel();
    EXPECT_EQ(GetObjectW(last, sizeof(info), &info), 0);
}
