#include "pages/tools/information/report_writers.h"

#include "core/fonts/char_sets.h"
#include "pages/tools/information/report_markup.h"

using OCore::endl;

namespace {

constexpr int kRuleLength = 75;
constexpr int kValueColumn = 29;

void WriteLines(OCore::OStream& out, const OStringArray& lines) {
    for (const OString& line : lines)
        out << line << endl;
}

// Bold text is written in capitals.
OString PlainLine(const OString& line) {
    OString plain;
    bool bold = false;
    for (const MarkupToken& token : TokenizeMarkup(line)) {
        if (token.kind == MarkupToken::kBoldOn || token.kind == MarkupToken::kBoldOff) {
            bold = token.kind == MarkupToken::kBoldOn;
        } else if (token.kind == MarkupToken::kTab) {
            plain << std::wstring(std::max(kValueColumn - token.position, 0), L' ');
        } else if (token.kind == MarkupToken::kText) {
            for (const wchar_t character : token.text)
                plain << (bold && character >= L'a' && character <= L'z' ? static_cast<wchar_t>(character - L'a' + L'A')
                                                                         : character);
        }
    }
    return plain;
}

// How a file format with markup of its own says what a line's tokens do.
struct Dialect {
    const char* boldOn;
    const char* boldOff;
    const char* tab;
    // Replaced in this order, so the escape character comes first.
    std::span<const std::pair<const char*, const char*>> escapes;

    OString Escape(OString text) const {
        for (const auto& [character, escaped] : escapes)
            text.Replace(character, escaped);
        return text;
    }

    OString Translate(const OString& line) const {
        OString translated;
        for (const MarkupToken& token : TokenizeMarkup(line)) {
            if (token.kind == MarkupToken::kText)
                translated << Escape(token.text);
            else if (token.kind == MarkupToken::kTab)
                translated << tab;
            else if (token.kind == MarkupToken::kBoldOn || token.kind == MarkupToken::kBoldOff)
                translated << (token.kind == MarkupToken::kBoldOn ? boldOn : boldOff);
        }
        return translated;
    }
};

constexpr std::pair<const char*, const char*> kRichTextEscapes[] = {{"\\", "\\\\"}, {"{", "\\{"}, {"}", "\\}"}};
constexpr std::pair<const char*, const char*> kHtmlEscapes[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}};
// The blank ends a control word, and isn't shown.
constexpr Dialect kRichText{"\\b ", "\\b0 ", "\\tab ", kRichTextEscapes};
constexpr Dialect kHtml{"<b>", "</b>", "</td><td>", kHtmlEscapes};

OString HtmlRow(const OString& line) {
    if (line.IsEmpty())
        return "<tr><td height='10'></td></tr>";
    return (line.Contains("\t") ? "<tr><td valign='top'>" : "<tr><td valign='top' colspan='2'>") +
           kHtml.Translate(line) + "</td></tr>";
}

}  // namespace

void WriteReportText(OCore::OStream& out, std::span<const TextPanel> report, unsigned codePage) {
    out.SetCodePage(codePage);
    for (const TextPanel& tab : report) {
        WriteLines(out, {OString(tab.title).MakeUpper(), std::wstring(kRuleLength, L'-'), ""});
        for (const OString& line : tab)
            out << PlainLine(line) << endl;
        out << endl;
    }
}

void WriteReportRichText(OCore::OStream& out, std::span<const TextPanel> report, unsigned codePage) {
    const OString charSet = OString::FromNumber(int{LocaleUtility::CodePageToCharSet(codePage)});
    out.SetCodePage(codePage);
    WriteLines(out, {R"({\rtf1\ansi\ansicpg)" + OString::FromNumber(codePage) + R"(\deff0)", R"({\fonttbl)",
                     R"({\f0\fswiss\fprq2\fcharset)" + charSet + " Verdana;}",
                     R"({\f1\fswiss\fprq2\fcharset)" + charSet + " Arial;}", "}"});
    out << R"(\viewkind4\uc1)";
    for (const TextPanel& tab : report) {
        out << R"(\pard\fi-2880\li2880\tx2880\tx8640\ul\b\f1\fs24 )" << kRichText.Escape(tab.title)
            << R"(\tab\tab\ulnone\b0\f0\fs20\par\pard\fi-2880\li2880\tx2880\fs8\par\fs20 )" << endl;
        for (const OString& line : tab)
            out << kRichText.Translate(line) << "\\par" << endl;
        out << "\\par" << endl;
    }
    out << "}" << endl;
}

void WriteReportHtml(OCore::OStream& out, std::span<const TextPanel> report) {
    out.SetCodePage(CP_UTF8);
    WriteLines(
        out, {"<html>", "<head>", "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>",
              "<title>Driver Information</title>", "<style type='text/css'>",
              "h1 { font-family: Tahoma; font-size: 18pt; color: teal; margin-bottom: 2pt; }",
              "table { font-family: Verdana; font-size: 10pt; }", "</style>", "</head>", "<body>",
              "<table width='100%' cellspacing='0' cellpadding='0' border='0'>", "<col width='35%'><col width='65%'>"});
    for (const TextPanel& tab : report) {
        WriteLines(out, {"<tr>", "<td colspan='2'><h1>" + kHtml.Escape(tab.title) + "</h1></td>", "</tr>",
                         "<tr><td colspan='2' height='2' bgcolor='black'></td></tr>",
                         "<tr><td colspan='2' height='10'></td></tr>"});
        for (const OString& line : tab)
            out << HtmlRow(line) << endl;
        out << "<tr><td>&nbsp;</td></tr>" << endl;
    }
    WriteLines(out, {"</table>", "</body>", "</html>"});
}
