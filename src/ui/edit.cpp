#include "ui/edit.h"

#include "ui/activation_context.h"
#include "ui/dialog.h"
#include "ui/locale.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <string>

namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr UINT kFirstPrintable = L' ';
constexpr UINT kLastPrintable = L'~';
constexpr int kTwipsPerPoint = 20;
constexpr int kTwipsPerInch = 1440;

const wchar_t* UnitOf(const OString& typedUnit, int localeUnits) {
    switch (std::towlower(typedUnit[0])) {
    case L'c':
        return L"cm";
    case L'i':
        return L"in";
    case L'm':
        return L"mm";
    default:
        return UnitAbbreviation(localeUnits);
    }
}

}  // namespace

HWND CreateSpinFor(HWND edit, long minimum, long maximum, long position) {
    constexpr DWORD kStyle =
        WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    constexpr int kSize = 10;  // The control then fits itself to the edit.
    if (!edit)
        return nullptr;
    const ActivationContextScope context(true);
    const DWORD editStyle = GetWindowLongW(edit, GWL_STYLE);
    const HWND spin = CreateUpDownControl(kStyle | (editStyle & WS_DISABLED), 0, 0, kSize, kSize, GetParent(edit),
                                          GetDlgCtrlID(edit) | kSpinIdBit, nullptr, edit, maximum, minimum, position);
    if (minimum < SHRT_MIN || maximum > SHRT_MAX) {
        SendMessageW(spin, UDM_SETRANGE32, minimum, maximum);
        SendMessageW(spin, UDM_SETPOS32, 0, position);
    }
    if (!(editStyle & WS_VISIBLE))
        ShowWindow(spin, SW_HIDE);
    return spin;
}

void UEdit::FilterAllowed(const OString& characters) {
    filter = characters;
    filterAllows = true;
}

void UEdit::FilterRestricted(const OString& characters) {
    filter = characters;
    filterAllows = false;
}

void UEdit::FilterHexadecimal() {
    FilterAllowed(L"0123456789ABCDEF");
    ForceUppercase(true);
}

bool UEdit::IsCharacterFiltered(wchar_t character) const {
    if (filter.IsEmpty())
        return false;
    const bool listed = filter.Find(character) >= 0;
    return listed != filterAllows;
}

void UEdit::AddSpin(long minimum, long maximum) {
    if (spin)
        SendMessageW(spin, UDM_SETRANGE32, minimum, maximum);
    else
        spin = CreateSpinFor(GetHwnd(), minimum, maximum, GetInt());
    LimitText(static_cast<int>(std::max(std::to_wstring(minimum).size(), std::to_wstring(maximum).size())));
    FilterAllowed(minimum < 0 ? L"0123456789-" : L"0123456789");
}

void UEdit::BindSpin(UDialog* owner, int id, long minimum, long maximum) {
    Bind(owner, id);
    AddSpin(minimum, maximum);
}

void UEdit::SetSpinStep(unsigned step) {
    UDACCEL always{0, step};
    SetSpinAcceleration(1, &always);
}

void UEdit::SetSpinAcceleration(int count, UDACCEL* table) {
    if (spin)
        SendMessageW(spin, UDM_SETACCEL, count, reinterpret_cast<LPARAM>(table));
}

long UEdit::GetInt() const {
    const long number = GetText().ToLong();
    if (!spin)
        return number;
    int minimum = 0;
    int maximum = 0;
    SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
    return std::min<long>(std::max<long>(number, minimum), maximum);
}

void UEdit::SetInt(long number) {
    if (spin)
        SendMessageW(spin, UDM_SETPOS32, 0, number);
    SetText(OString::FromNumber(number));
}

long UEdit::ClampInt() {
    return ShowIfDifferent(GetInt());
}

long UEdit::ClampInt(long minimum, long maximum) {
    return ShowIfDifferent(MathUtility::FitRangeS(GetInt(), minimum, maximum));
}

long UEdit::ShowIfDifferent(long number) {
    if (GetText() != OString::FromNumber(number))
        SetInt(number);
    return number;
}

OString UEdit::GetLine(int line) const {
    const int start = GetLineIndex(line);
    const int length = start < 0 ? 0 : std::min(GetLineLength(start), int{USHRT_MAX});
    if (length < 1)
        return {};
    std::wstring buffer(length + 1, L'\0');
    buffer[0] = static_cast<wchar_t>(length);
    buffer.resize(std::clamp(SendInt(EM_GETLINE, line, buffer.data()), 0, length));
    return buffer.c_str();
}

void UEdit::SetRect(const ORect& rect, bool redraw) {
    Send(redraw ? EM_SETRECT : EM_SETRECTNP, 0, static_cast<const RECT*>(&rect));
}

void UEdit::GetSel(int& start, int& end) const {
    const DWORD selection = GetSel();
    start = LOWORD(selection);
    end = HIWORD(selection);
}

void UEdit::GetSel(WORD& start, WORD& end) const {
    const DWORD selection = GetSel();
    start = LOWORD(selection);
    end = HIWORD(selection);
}

void UEdit::ExGetSel(int& start, int& end) const {
    CHARRANGE range{};
    ExGetSel(range);
    start = range.cpMin;
    end = range.cpMax;
}

bool UEdit::IsRichEdit() const {
    return ClassName().MakeLower().Contains(L"rich");
}

void UEdit::SetPlainText(const OString& text) {
    if (!IsRichEdit())
        return SetText(text);
    // Setting the text the usual way would read it as RTF when it starts like RTF.
    struct Source {
        std::wstring_view rest;
    } source{text.View()};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = [](DWORD_PTR cookie, BYTE* buffer, LONG capacity, LONG* given) -> DWORD {
        auto& from = *reinterpret_cast<Source*>(cookie);
        const size_t count = std::min(from.rest.size(), static_cast<size_t>(capacity) / sizeof(wchar_t));
        std::memcpy(buffer, from.rest.data(), count * sizeof(wchar_t));
        from.rest.remove_prefix(count);
        *given = static_cast<LONG>(count * sizeof(wchar_t));
        return 0;
    };
    Send(EM_STREAMIN, SF_TEXT | SF_UNICODE, &stream);
}

void UEdit::SetTabStops(const OTypedArray<int>& stops) {
    if (!IsRichEdit()) {
        Send(EM_SETTABSTOPS, stops.GetSize(), stops.GetData());
        return;
    }
    PARAFORMAT format{};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_TABSTOPS | PFM_OFFSET;
    format.cTabCount = MAX_TAB_STOPS;
    for (int i = 0; i < MAX_TAB_STOPS; ++i) {
        if (i < stops.GetSize())
            format.rgxTabs[i] = stops[i] * kTwipsPerPoint;
        else if (i > 0)
            format.rgxTabs[i] = format.rgxTabs[i - 1] + kTwipsPerInch;
    }
    format.dxOffset = format.rgxTabs[0];
    ExSetSel(0, -1);
    SetParaFormat(format);
    ExSetSel(0, 0);
}

bool UEdit::OnMessage(UINT& message, WPARAM& wParam, LPARAM&) {
    if (message == WM_CHAR && forceUppercase && wParam >= L'a' && wParam <= L'z')
        wParam -= L'a' - L'A';
    return false;
}

// A rich edit answers Escape by closing its parent, which would take just the page out of its sheet.
bool UEdit::OnKeyDown(UINT key, UINT, UINT) {
    if (key != VK_ESCAPE || !IsRichEdit())
        return false;
    const HWND page = GetParent(GetHwnd());
    if ((GetWindowLongW(page, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        return false;
    const HWND sheet = GetParent(page);
    if (!sheet || !IsWindow(PropSheet_GetTabControl(sheet)))
        return false;
    PostMessageW(sheet, WM_CLOSE, 0, 0);
    return true;
}

bool UEdit::OnChar(UINT character, UINT, UINT) {
    if (character < kFirstPrintable || !IsCharacterFiltered(static_cast<wchar_t>(character)))
        return false;
    MessageBeep(kSimpleBeep);
    return true;
}

UINT UEdit::OnGetDialogCode(UINT code, const MSG*) {
    return autoSelect ? code : code & ~DLGC_HASSETSEL;
}

void UEdit::OnPaste() {
    const OString pasted = GetText();
    OString candidate = pasted;
    if (forceUppercase)
        candidate.MakeUpper();
    WORD start = 0;
    WORD end = 0;
    GetSel(start, end);
    std::wstring kept;
    for (const wchar_t character : candidate.View()) {
        if (!IsCharacterFiltered(character)) {
            kept += character;
            continue;
        }
        start -= kept.size() < start;
        end -= kept.size() < end;
    }
    if (kept == pasted.View())
        return;
    SetText(kept.c_str());
    SetSel(start, end);
}

void UEdit::OnShow(bool show) {
    UControl::OnShow(show);
    if (spin)
        ShowWindow(spin, show ? SW_SHOW : SW_HIDE);
}

void UEdit::OnEnable(bool enable) {
    UControl::OnEnable(enable);
    if (spin)
        EnableWindow(spin, enable);
}

bool UEdit_Alt::OnChar(UINT character, UINT repeat, UINT flags) {
    if (UEdit::OnChar(character, repeat, flags))
        return true;
    const bool printable = character >= kFirstPrintable && character <= kLastPrintable;
    if (printable || character == L'\b' || character == L'\n' || character == L'\r')
        return false;
    const int length = GetWindowTextLengthW(GetHwnd());
    Send(EM_SETSEL, length, length);
    ReplaceSel(std::wstring(repeat, static_cast<wchar_t>(character)).c_str());
    return true;
}

void UEdit_Measurement::SetMeasurement(const Measurement& length) {
    value = length;
    ShowMeasurement();
}

void UEdit_Measurement::SetMicrons(long microns) {
    value.SetMicrons(microns);
    ShowMeasurement();
}

void UEdit_Measurement::SetMM(long millimetres) {
    value.SetMM(millimetres);
    ShowMeasurement();
}

void UEdit_Measurement::SetMM10(long tenths) {
    value.SetMM10(tenths);
    ShowMeasurement();
}

Measurement UEdit_Measurement::GetMeasurement() const {
    Measurement typed;
    const bool read = Input(typed);
    return displaying || !read || typed == shown ? value : typed;
}

long UEdit_Measurement::ClampMicrons(long minimum, long maximum) {
    const long microns = MathUtility::FitRangeS(GetMicrons(), minimum, maximum);
    SetMicrons(microns);
    return microns;
}

void UEdit_Measurement::ShowMeasurement() {
    const int units = UnitsOf(GetDialog());
    const OString format = OString(units == kUnitsMillimetres ? L"0.1 " : L"0.2 ") + UnitAbbreviation(units);
    const ScopedValue guard(displaying, true);
    SetText(value.Text(format));
    Input(shown);
}

bool UEdit_Measurement::Input(Measurement& length) const {
    OString number;
    OString unit;
    Measurement::ParseTextMeasurement(GetText(), number, unit);
    if (number.IsEmpty() && unit.IsEmpty())
        number = L"0";
    return length.SetText(number + L" " + UnitOf(unit, UnitsOf(GetDialog())), true);
}
