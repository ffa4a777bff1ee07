#include "comm/pages/clock/clock_test_page.h"

#include "comm/pages/clock/clock_format.h"
#include "comm/pages/clock/clock_ids.h"
#include "core/printer/printer_model.h"
#include "core/printer/spooler_interface.h"
#include "fonts/font_enumerator.h"
#include "frame/action_ids.h"
#include "frame/prtspool.h"
#include "frame/prtui.h"

namespace {

constexpr int kPointsPerInch = 72;
constexpr uint32_t kClockTestJob = 2;

struct ChosenFont {
    LOGFONTW font{};
    bool isFallback = false;
};

ChosenFont FindTestFont(const OString& printerName, const ClockTestFormatData& data, int dpi) {
    ChosenFont chosen;
    if (data.points == 0)
        return chosen;
    FontEnumerator enumerator(printerName, FontEnumerator::kDeviceOnly);
    const auto distance = [&](const FontEnumeration* font) {
        return std::abs(MulDiv(font->metrics.tmHeight - font->metrics.tmInternalLeading, kPointsPerInch, dpi) -
                        data.points);
    };
    if (const FontEnumerations named = enumerator.GetTypefaceFonts(data.typeface); !named.IsEmpty())
        chosen.font = (*std::ranges::min_element(named, {}, distance))->logFont;
    if (data.useTypeface)
        return chosen;

    OStringArray typefaces = enumerator.GetTypefaceNames();
    typefaces.Sort();
    for (const OString& typeface : typefaces) {
        for (const FontEnumeration* font : enumerator.GetTypefaceFonts(typeface)) {
            if (!typeface.Contains("OCR") && distance(font) == 0)
                return {font->logFont, true};
        }
    }
    return chosen;
}

// A line that the driver turns into a field of the printer's clock.
OString ClockField(LCTYPE picture, const UTClockCapabilities& capabilities) {
    constexpr int kLongestPicture = 80;
    OString format;
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, picture, format.GetBuffer(kLongestPicture), kLongestPicture);
    ConvertClockFormat(format, &capabilities);
    return L"\u00B6[Clock:Format(\"" + format + "\");]";
}

void PrintLines(HDC dc, const LOGFONTW& logFont, POINT at, const OStringArray& lines) {
    SetMapMode(dc, MM_TEXT);
    const UniqueFont font(CreateFontIndirectW(&logFont));
    const ScopedSelect selected(dc, font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    for (const OString& line : lines) {
        TextOutW(dc, at.x, at.y, line, line.GetLength());
        at.y += metrics.tmHeight;
    }
}

}  // namespace

void PrintClockTest(prtui* ui) {
    prtspool spool(ui);
    if (spool.StartDoc(ui->GetString(IDS_ACTION_PRINT_CLOCK_TEST)) <= 0)
        return;
    spool.StartPage();
    PrinterDevice& device = *spool.GetDevice();
    device.Escape(kEscapeJobKind, sizeof kClockTestJob, &kClockTestJob, 0, nullptr);

    ClockTestFormatData data;
    ui->GetModel()->GetClockTestFormatData(data);
    const ChosenFont chosen = FindTestFont(ui->GetPrinterName(), data, device.GetDeviceCaps(LOGPIXELSY));
    OStringArray lines{ui->GetString(IDS_CLOCK_TEST_HEADING)};
    if (const auto clock = ui->GetModel()->GetClockCapabilities())
        lines.Append({ClockField(LOCALE_SSHORTDATE, *clock), ClockField(LOCALE_STIMEFORMAT, *clock)});
    if (chosen.isFallback)
        lines.Append({ui->GetString(IDS_CLOCK_TEST_NOTE_1), ui->GetString(IDS_CLOCK_TEST_NOTE_2)});
    PrintLines(spool.GetDC(), chosen.font, {data.x, data.y}, lines);
    spool.EndPage();
    spool.EndDoc();
}
