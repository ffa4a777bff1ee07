#include "pages/tools/information/report_values.h"
#include "pages/tools/information/report_writers.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

struct TextStream : OCore::OStream {
    bool WriteBytes(ByteSpan bytes) override {
        text += AsText(bytes);
        return true;
    }
    std::string text;
};

TEST(ReportFiles, EachFormatSaysALineInItsOwnWay) {
    const struct {
        const wchar_t* line;
        std::string text, richText, html;
    } cases[] = {
        {L"Name:\ta<b&{c}", "Name:" + std::string(24, ' ') + "a<b&{c}", R"(Name:\tab a<b&\{c\})",
         "<td valign='top'>Name:</td><td>a&lt;b&amp;{c}</td>"},
        {L"[B]caf\u00E9[/B]1 up",
         "CAF\xE9"
         "1 up",
         "\\b caf\xE9\\b0 1 up", "colspan='2'><b>caf\xC3\xA9</b>1 up</td>"},
        {L"[i]C:\\[/i][u]\"x\" [open", "C:\\\"x\" [open", R"(C:\\"x" [open)",
         "colspan='2'>C:\\&quot;x&quot; [open</td>"},
    };
    for (const auto& each : cases) {
        std::vector<TextPanel> report(1);
        report[0].title = "R&d {1}";
        report[0].Add(each.line);
        TextStream text, richText, html;
        WriteReportText(text, report, 1252);
        WriteReportRichText(richText, report, 1252);
        WriteReportHtml(html, report);

        EXPECT_EQ(text.text, "R&D {1}\r\n" + std::string(75, '-') + "\r\n\r\n" + each.text + "\r\n\r\n");
        EXPECT_THAT(richText.text, HasSubstr(R"(\fs24 R&d \{1\}\tab)"));
        EXPECT_THAT(richText.text, testing::EndsWith("\r\n" + each.richText + "\\par\r\n\\par\r\n}\r\n"));
        EXPECT_THAT(html.text, HasSubstr("<h1>R&amp;d {1}</h1>"));
        EXPECT_THAT(html.text, HasSubstr(each.html));
    }
}

TEST(ReportValues, AreWordedForPeople) {
    constexpr uint64_t kMegabyte = 1 << 20;
    EXPECT_EQ(FormatMemorySize(900 * kMegabyte - 1), "900 MB");
    EXPECT_EQ(FormatMemorySize(1024 * kMegabyte), "1 GB");
    EXPECT_EQ(FormatMemorySize(1229 * kMegabyte), "1.5 GB");
    EXPECT_EQ(FormatMemorySize(2000 * kMegabyte), "2 GB");
    EXPECT_EQ(ShortHardwareId("x\\USBPRINT\\CorvaneL4"), "corvanel4");
    EXPECT_EQ(TryGetComponentVersion("no such file.dll"), "");
}

}  // namespace
