#pragma once

#include "core/base/containers.h"
#include "core/base/measurement.h"
#include "ui/control.h"
#include "ui/gdi.h"

#include <richedit.h>

// An edit's up-down control has the edit's id with this bit set.
constexpr int kSpinIdBit = 0x4000;

// Creates the up-down control that sits inside the right end of an edit.
CONFIGBASE_API HWND CreateSpinFor(HWND edit, long minimum, long maximum, long position);

class CONFIGBASE_API UEdit : public UControl {
public:
    // Filters act on what is typed or pasted from now on. An empty list removes the filter.
    void FilterAllowed(const OString& characters);
    void FilterRestricted(const OString& characters);
    void FilterHexadecimal();
    void ForceUppercase(bool force = true) { forceUppercase = force; }
    void SetAutoSelect(bool select) { autoSelect = select; }
    bool IsCharacterFiltered(wchar_t character) const;

    // Adds an up-down control, or changes its range, and lets only a number of that size be typed.
    void AddSpin(long minimum, long maximum);
    void BindSpin(UDialog* owner, int id, long minimum, long maximum);
    void SetSpinStep(unsigned step);
    void SetSpinAcceleration(int count, UDACCEL* table);
    // Clamped to the range of the up-down control, when there is one.
    long GetInt() const;
    void SetInt(long value);
    // Reads the number, clamps it, and shows the result if the text says something else.
    long ClampInt();
    long ClampInt(long minimum, long maximum);

    void LimitText(int limit) { Send(EM_LIMITTEXT, limit); }
    void SetReadOnly(bool readOnly = true) { Send(EM_SETREADONLY, readOnly); }
    int GetLineCount() const { return SendInt(EM_GETLINECOUNT); }
    int GetLineLength(int characterIndex) const { return SendInt(EM_LINELENGTH, characterIndex); }
    int GetLineFromChar(int characterIndex) const { return SendInt(EM_LINEFROMCHAR, characterIndex); }
    int GetLineIndex(int line) const { return SendInt(EM_LINEINDEX, line); }
    OString GetLine(int line) const;
    int GetFirstVisibleLine() const { return SendInt(EM_GETFIRSTVISIBLELINE); }
    void SetFirstVisibleLine(int line) { Scroll(line - GetFirstVisibleLine(), 0); }
    void Scroll(int lines, int characters) { Send(EM_LINESCROLL, characters, lines); }
    void GetRect(ORect& rect) const { Send(EM_GETRECT, 0, static_cast<RECT*>(&rect)); }
    void SetRect(const ORect& rect, bool redraw);

    DWORD GetSel() const { return static_cast<DWORD>(Send(EM_GETSEL)); }
    void GetSel(int& start, int& end) const;
    void GetSel(WORD& start, WORD& end) const;
    void SetSel(WORD start, WORD end) { Send(EM_SETSEL, start, end); }
    void SelectAll() { Send(EM_SETSEL, 0, -1); }
    void ReplaceSel(const OString& text) { Send(EM_REPLACESEL, FALSE, text.c_str()); }
    void ExSetSel(const CHARRANGE& range) { Send(EM_EXSETSEL, 0, &range); }
    void ExSetSel(int start, int end) { ExSetSel(CHARRANGE{start, end}); }
    void ExGetSel(CHARRANGE& range) const { Send(EM_EXGETSEL, 0, &range); }
    void ExGetSel(int& start, int& end) const;

    wchar_t GetPasswordChar() const { return static_cast<wchar_t>(Send(EM_GETPASSWORDCHAR)); }
    void SetPasswordChar(wchar_t character) { Send(EM_SETPASSWORDCHAR, character); }
    bool CanUndo() const { return Send(EM_CANUNDO) != 0; }
    bool Undo() { return Send(EM_UNDO) != 0; }
    void EmptyUndoBuffer() { Send(EM_EMPTYUNDOBUFFER); }
    void SetLeftMargin(int margin) { Send(EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(margin, 0)); }
    void SetRightMargin(int margin) { Send(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, margin)); }

    bool IsRichEdit() const;
    // Text that came from outside, such as a printer's answer: a rich edit takes even "{\rtf" as it stands.
    void SetPlainText(const OString& text);
    void SetBackgroundColor(const UColor& color) { Send(EM_SETBKGNDCOLOR, 0, static_cast<DWORD>(color)); }
    bool SetCharFormat(const CHARFORMATW& format, WORD flags) { return Send(EM_SETCHARFORMAT, flags, &format) != 0; }
    bool SetParaFormat(const PARAFORMAT& format) { return Send(EM_SETPARAFORMAT, 0, &format) != 0; }
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(Send(EM_SETEVENTMASK, 0, mask)); }
    // Dialog units for a plain edit, points for a rich one.
    void SetTabStops(const OTypedArray<int>& stops);

protected:
    bool OnMessage(UINT& message, WPARAM& wParam, LPARAM& lParam) override;
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    bool OnChar(UINT character, UINT repeat, UINT flags) override;
    UINT OnGetDialogCode(UINT code, const MSG* message) override;
    void OnPaste() override;
    void OnShow(bool show) override;
    void OnEnable(bool enable) override;

private:
    long ShowIfDifferent(long value);

    OString filter;
    bool filterAllows = false;
    HWND spin = nullptr;
    bool autoSelect = true;
    bool forceUppercase = false;
};

// Also takes control characters, and characters from 127 up, literally.
class CONFIGBASE_API UEdit_Alt : public UEdit {
protected:
    bool OnChar(UINT character, UINT repeat, UINT flags) override;
};

// A length in the user's units. While the text is untouched, or can't be read, it reads back exactly as set, not as
// rounded for display.
class CONFIGBASE_API UEdit_Measurement : public UEdit {
public:
    void SetMeasurement(const Measurement& length);
    void SetMicrons(long microns);
    void SetMM(long millimetres);
    void SetMM10(long tenths);

    Measurement GetMeasurement() const;
    long GetMicrons() const { return GetMeasurement().Microns(); }
    long GetMM() const { return GetMeasurement().MM(); }
    long GetMM10() const { return GetMeasurement().MM10(); }
    // Reads the length, clamps it, and shows the result with its unit.
    long ClampMicrons(long minimum, long maximum);

private:
    void ShowMeasurement();
    // False, with `length` untouched, for text that holds no number. Empty text reads as 0.
    bool Input(Measurement& length) const;

    Measurement value;
    Measurement shown;
    bool displaying = false;
};
