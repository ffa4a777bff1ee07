#include "frame/common_ids.h"
#include "frame/prtpage.h"
#include "ui/menu.h"

#include <cwctype>

// In one pass, so that a value which itself holds "%2" stays as it is.
OString prtpage::FormatString(int id, const OStringArray& values) const {
    const OString format = GetString(id);
    OString text;
    for (int i = 0; i < format.GetLength(); ++i) {
        // "%1" gives index 0 and takes the first value. A "%" whose next character names no given
        // value is copied as it stands. Only one digit is read, so "%10" is the first value
        // followed by "0".
        if (const int index = format[i + 1] - L'1'; format[i] == L'%' && values.IsValidIndex(index)) {
            text << values[index];
            ++i;
        } else {
            text << format[i];
        }
    }
    return text;
}

OString prtpage::GetString_CharSet(BYTE charSet) const {
    static constexpr std::pair<BYTE, int> kNames[] = {
        {ANSI_CHARSET, IDS_CHARSET_WESTERN},          {EASTEUROPE_CHARSET, IDS_CHARSET_CENTRAL_EUROPEAN},
        {RUSSIAN_CHARSET, IDS_CHARSET_CYRILLIC},      {GREEK_CHARSET, IDS_CHARSET_GREEK},
        {TURKISH_CHARSET, IDS_CHARSET_TURKISH},       {HEBREW_CHARSET, IDS_CHARSET_HEBREW},
        {ARABIC_CHARSET, IDS_CHARSET_ARABIC},         {BALTIC_CHARSET, IDS_CHARSET_BALTIC},
        {VIETNAMESE_CHARSET, IDS_CHARSET_VIETNAMESE}, {THAI_CHARSET, IDS_CHARSET_THAI},
        {SHIFTJIS_CHARSET, IDS_CHARSET_JAPANESE},     {GB2312_CHARSET, IDS_CHARSET_SIMPLIFIED_CHINESE},
        {HANGEUL_CHARSET, IDS_CHARSET_KOREAN},        {CHINESEBIG5_CHARSET, IDS_CHARSET_TRADITIONAL_CHINESE},
    };
    const auto found = std::ranges::find(kNames, charSet, &std::pair<BYTE, int>::first);
    // A character set outside the table, such as SYMBOL_CHARSET, gets an empty name.
    return found != std::end(kNames) ? GetString(found->second) : OString();
}

// The placeholder may restate the first year, the last, or both: "C=2001", "C=-2010", "C=2001-2010".
OString prtpage::CopyrightNotice(const OString& placeholder) {
    constexpr int kYearLength = 4;
    long first = ui->GetCopyrightStart();
    long last = ui->GetCopyrightEnd();
    if (placeholder[1] == L'=') {
        OString years = placeholder.Mid(2);
        // "2001-2010" gives 2001 and leaves "-2010", from which the last year is read past the
        // dash. "-2010" skips this step and keeps the printer's first year; "2001" leaves nothing,
        // which keeps its last year. Equal years are shown once.
        if (years[0] == L'1' || years[0] == L'2') {
            first = years.Left(kYearLength).ToLong();
            years.Delete(0, kYearLength);
        }
        if (!years.IsEmpty())
            last = years.Mid(1).ToLong();
    }
    OString notice = OString(GetLocale()->GetCopyright()) << " " << first;
    return last != first ? notice << "-" << last : notice;
}

bool prtpage::ReplaceSpecialStrings(OString& text) {
    OString replaced;
    int done = 0;
    int open = text.Find(L'{');
    // `done` is the end of the last closed placeholder, and each search starts there, so inserted
    // text is never scanned again. A kind other than C, R or T, in either case, is removed without
    // a substitute.
    for (int close = 0; open >= 0 && (close = text.Find(L'}', open)) >= 0; open = text.Find(L'{', done)) {
        replaced << text.Mid(done, open - done);
        const OString placeholder = text.Mid(open + 1, close - open - 1);
        const wchar_t kind = std::towupper(placeholder[0]);
        if (kind == L'C')
            replaced << CopyrightNotice(placeholder);
        else if (kind == L'R')
            replaced << GetLocale()->GetRegistered();
        else if (kind == L'T')
            replaced << GetLocale()->GetTrademark();
        done = close + 1;
    }
    if (done == 0)
        return false;
    // Once a placeholder has been closed, a later brace that stays open ends the text: "a{R}b{T"
    // keeps "b" and drops "{T". With no closed placeholder at all, the text was returned untouched
    // above.
    text = replaced + (open >= 0 ? text.Mid(done, open - done) : text.Mid(done));
    return true;
}

bool prtpage::ReplaceSpecialStrings(HWND window) {
    OString text = WindowUtility::GetText(window);
    return ReplaceSpecialStrings(text) && SetWindowTextW(window, text);
}

// The caller's object holds the loaded menu because the popup is its first submenu, and Windows
// destroys submenus with their parent. It must therefore outlive the use of the result.
UMenu* prtpage::LoadPopupMenu(UMenu& menu, const OString& name) const {
    menu.Attach(GetLocale()->GetMenu(name));
    return menu.GetSubMenu(0);
}

// Results are whole numbers, so a round trip may not restore the input: at 300 DPI, 100 microns
// are 1 dot, and 1 dot is about 85 microns.
long prtpage::microns_to_dots(long microns) const {
    return MathUtility::MulDivS(microns, GetDPI(), Measurement::kMicronsPerInch);
}

long prtpage::dots_to_microns(long dots) const {
    return MathUtility::MulDivS(dots, Measurement::kMicronsPerInch, GetDPI());
}
