/*
 * Checks how bytes from a printer become readable text, how typed names of control characters
 * become bytes, and how the send-command dialog joins the two. The first two tests call the
 * functions directly with tables of cases. The dialog tests start the monitor, give the machine an
 * answer for one command, and then drive the dialog by a script passed to RunAction.
 */
#include "comm/pages/command/response_text.h"
#include "comm/pages/command/send_command_ids.h"
#include "comm_pages/management_test.h"
#include "core/base/control_characters.h"
#include "support/temp_folder.h"

using namespace std::string_literals;

using SendCommand = ManagementTest;

TEST(ResponseText, ShowsABulletForWhatCannotBeShown) {
    // In the Utf8 view each byte of a broken sequence gets its own bullet: C0 AF and the
    // unfinished E2 82 at the end make four. The dump sets ten bytes to a row and pads a short
    // row, so that the text column stays aligned.
    const std::tuple<std::string, ResponseView, OString> cases[] = {
        {"A\n\x01\x85\xE9", ResponseView::Text, L"A\n••é"},
        {"\xF0\x9F\x98\x80\xC3\xA9\x01", ResponseView::Utf8, L"😀é•"},
        {"\x80ok\xE2ok\xC0\xAF\xE2\x82", ResponseView::Utf8, L"•ok•ok••••"},
        {"0123456789A\n", ResponseView::Dump,
         L"30 31 32 33 34 35 36 37 38 39  0123456789\n41 0A                          A•        "}};
    for (const auto& [bytes, view, text] : cases)
        EXPECT_EQ(FormatResponse(AsBytes(bytes), view), text);
}

TEST(ControlCharacters, StandForBytesWhenTheyMeanSomething) {
    // Names and hex digits match in either case, and a doubled tilde gives one. Unknown names, bad
    // hex and an unclosed name stay as typed. The s suffix keeps the NUL from ending the expected
    // string.
    const std::pair<const char*, std::string> cases[] = {
        {"a~<esc>~<NUL>~#7f~~", "a\x1B\0\x7F~"s}, {"~<NONE>~#G0~<ESC~", "~<NONE>~#G0~<ESC~"}, {"~?", "?"}};
    for (const auto& [text, expected] : cases) {
        OTypedArray<char> bytes;
        ControlCharacters::InterpretFunctionCharacters(text, bytes, L'~');
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    }
}

TEST_F(SendCommand, SendsWhatIsTypedAndShowsAndSavesTheAnswer) {
    StartMonitor();
    Machine().SetAnswer("PING", "OK\x01\xFF\n");
    const TempFolder folder;
    RunAction(kActionSendPrinterCommand, [&](DialogDriver& dialog) {
        dialog.CheckLayout("send_command");
        dialog.Type(IDC_SEND_COMMAND, "\\<STX>hello\\#0A");
        dialog.Click(IDC_SEND_PRINT);
        EXPECT_EQ(Machine().Received(), "\x02hello\n");
        EXPECT_FALSE(dialog.IsShown(IDC_SEND_RESPONSE));

        dialog.Type(IDC_SEND_COMMAND, "PING");
        dialog.Click(IDC_SEND_QUERY);
        EXPECT_TRUE(dialog.Text(IDC_SEND_RESPONSE).StartsWith(L"OK•ÿ"));
        dialog.Type(IDC_SEND_COMMAND, "<xpml><port action='get' name='type'/>");
        dialog.Click(IDC_SEND_QUERY);
        dialog.Click(IDC_SEND_AS_DUMP);
        // The second answer is added to the first, so the dump holds "OK", 01, FF, 0A and then
        // "USB".
        EXPECT_TRUE(dialog.Text(IDC_SEND_RESPONSE).StartsWith("4F 4B 01 FF 0A 55 53 42 "));
        dialog.CheckLayout("send_command_response");

        ExpectFileChooser({folder.Path("answer.txt")});
        dialog.Click(IDC_SEND_SAVE);
        // The file gets the raw bytes, although the dialog is showing the dump.
        EXPECT_EQ(folder.Read("answer.txt"), "OK\x01\xFF\nUSB");
        ExpectFileChooser({folder.Path("absent\\answer.txt")});
        ExpectMessage("could not be saved");
        dialog.Click(IDC_SEND_SAVE);

        dialog.Click(IDC_SEND_CLEAR);
        EXPECT_EQ(dialog.Text(IDC_SEND_RESPONSE), "");
    });
}

TEST_F(SendCommand, AnAnswerThatLooksLikeRtfIsShownAsItStands) {
    StartMonitor();
    const std::string answer = "{\\rtf1 {\\v hidden}shown}\r\n";
    Machine().SetAnswer("RTF", answer);
    RunAction(kActionSendPrinterCommand, [&](DialogDriver& dialog) {
        dialog.Type(IDC_SEND_COMMAND, "RTF");
        dialog.Click(IDC_SEND_QUERY);
        EXPECT_TRUE(dialog.Text(IDC_SEND_RESPONSE).StartsWith("{\\rtf1 {\\v hidden}shown}"))
            << dialog.Text(IDC_SEND_RESPONSE).Narrow();
    });
}
