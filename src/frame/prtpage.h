#pragma once

#include "core/base/containers.h"
#include "core/base/exception.h"
#include "core/base/handles.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_model.h"
#include "core/registry/printer_registry.h"
#include "frame/prtui.h"
#include "ui/dialog.h"
#include "ui/string_resource.h"

#include <initializer_list>
#include <memory>

class PrintPropertyControlGroup;
class UMenu;

// Gives a page class its creation procedure, Page::WinProc. Put it in the class's public part.
#define DECLARE_PAGE(Page)                                                                     \
    static INT_PTR CALLBACK WinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) { \
        return PageProc<Page>(window, message, wParam, lParam);                                \
    }

// Lends an object to the dialogs that are opened until the scope ends. They ask for it with prtpage::UserData.
class [[nodiscard]] UserDataLoan {
public:
    UserDataLoan(prtui& ui, const OString& name, const void* data) : ui(ui), name(name), earlier(ui.GetUserData(name)) {
        ui.SetUserData(name, const_cast<void*>(data));
    }
    UserDataLoan(const UserDataLoan&) = delete;
    UserDataLoan& operator=(const UserDataLoan&) = delete;
    ~UserDataLoan() { earlier ? ui.SetUserData(name, earlier) : ui.RemoveUserData(name); }

private:
    prtui& ui;
    OString name;
    void* earlier;
};

// Base of every property page and driver dialog. A page belongs to its window, and is deleted with it.
//
// Init binds the controls, Refresh shows the settings in them, Command reads the user's changes back, and Apply stores
// them. A page of a sheet counts as changed while GetCurrentCRC32 differs from what it was at the start or last Apply.
class CONFIGBASE_API prtpage : public UDialog {
public:
    // What Command and Notify return: whether Refresh(false) and the change check are to follow.
    static constexpr bool kRefresh = false;
    static constexpr bool kNoRefresh = true;

    // The wParam of PSM_QUERYSIBLINGS. kRefreshPages refreshes fully when lParam is not 0.
    enum SiblingRequest : WPARAM { kRefreshPages = 7000, kRefreshPagesFully = 7001, kUpdatePages = 7002 };

    prtpage();
    // A page without a dialog of its own, through which code outside the sheets shows messages and dialogs.
    prtpage(prtui* ui, HWND owner);
    prtpage(const prtpage&) = delete;
    prtpage& operator=(const prtpage&) = delete;
    ~prtpage() override;

    static LRESULT CALLBACK WinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Hands the page to its dialog.
    static void Create(HWND dialog, prtpage* page);

    // Disables the page when the working DEVMODE isn't this model's. An override calls this first.
    virtual void Init();
    virtual void Help();
    // On a sheet, has the UI object accept the working DEVMODE and takes a new baseline. An override calls this last.
    virtual void Apply();
    virtual void Cancel();
    virtual void Destroy() {}
    virtual void OnClose() {}
    virtual bool CheckChanged();
    // Of the working DEVMODE. A page with settings of its own returns CRC32Of(those).
    virtual unsigned long GetCurrentCRC32() const;
    virtual void Timer(WORD /*id*/) {}
    // Asked before OK, and before the user leaves a page of a sheet.
    virtual bool VerifyOkay() { return true; }
    virtual bool VerifyCancel() { return true; }
    virtual bool SetActive() { return true; }
    virtual bool KillActive() { return true; }
    virtual bool PaletteChange(UINT, WPARAM, LPARAM) { return false; }
    virtual void OnUpdatePage(LPARAM) {}
    virtual const char* HelpTopic() { return nullptr; }

    LRESULT DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool WM_Command(WORD id, WORD code, long control);
    bool WM_Notify(WORD id, UINT code, NMHDR* header);
    // Runs Refresh, unless it is running already, and marks the bound controls as refreshed.
    void WM_Refresh(bool full);
    void WM_SetChanged(bool changed);
    // To every page of the sheet, or to this dialog alone.
    bool WM_QuerySiblings(WPARAM request, LPARAM value);
    void RefreshPages(bool full = true) { WM_QuerySiblings(kRefreshPages, full); }
    void UpdatePages(LPARAM value) { WM_QuerySiblings(kUpdatePages, value); }
    bool Forward(int id, UINT message, WPARAM wParam, LPARAM lParam) {
        return SendTo(id, message, wParam, lParam) != 0;
    }

    prtlocale* GetLocale() const override { return ui ? &ui->GetLocale() : nullptr; }
    HWND GetDlgHandle() const { return GetDialog(); }
    prtui* GetUI() const { return ui; }
    prtconfig* get_config() const { return config; }
    PrinterModel* GetModel() const { return ui->GetModel(); }
    int GetDPI() const { return GetModel()->GetXResolution(); }
    bool IsUserAdmin() const { return ui->IsUserAdmin(); }
    bool IsRestricted() const { return ui->IsRestricted(); }
    bool is_default_dm() const { return ui->is_default_dm(); }
    bool IsSheetPage() const { return sheetPage != nullptr; }
    // True in Init and Refresh, when the notifications of controls are the page's own doing and not the user's.
    bool IsRefreshing() const { return refreshing; }
    // What a UserDataLoan has lent under the name; null when nothing is.
    template <class T>
    T* UserData(const OString& name) const {
        return static_cast<T*>(ui->GetUserData(name));
    }

    void SetTimer(WORD id, WORD milliseconds) { ::SetTimer(GetDialog(), id, milliseconds, nullptr); }
    void KillTimer(WORD id) { ::KillTimer(GetDialog(), id); }
    void ShowHelp(const OString& topic);
    static void ShowTextFile(const OString& path);

    // Dialogs. Without a procedure, that of the page table is used. A missing template gives IDCANCEL, or null.
    // Cancelling a modal dialog undoes whatever it did to the working DEVMODE.
    static int DialogModal(prtui* ui, HWND parent, const OString& name, DLGPROC procedure = nullptr);
    int DialogModal(const OString& name, DLGPROC procedure = nullptr);
    static HWND DialogModeless(prtui* ui, HWND parent, const OString& name, DLGPROC procedure = nullptr);
    HWND DialogModeless(const OString& name, DLGPROC procedure = nullptr);
    // Runs Cancel for IDCANCEL, but never Apply.
    void CloseDialog(int result);
    int Message(const UStringResource& text, const UStringResource& caption, long type = MB_OK);
    // After a save: asks whether to keep this window's changes of what another writer changed too, or the other's.
    void SettleSaveConflicts();
    // For VerifyOkay: shows the message, puts the focus on the control at fault, and returns false.
    bool Refuse(int id, const UStringResource& text, const UStringResource& caption, long type = MB_ICONHAND);
    bool DoStringRequest(const UStringResource& title, const UStringResource& prompt, OString& value);

    // Printer actions. One that the user may not run, or whose port can't be read, gets a message instead.
    void PrinterAction(printer_action action);
    unsigned long PrinterActionSupported(printer_action action) { return ui->PrinterActionSupported(this, action); }

    // Texts and menus
    // The string with "%1", "%2" and so on replaced.
    OString FormatString(int id, const OStringArray& values) const;
    OString GetString_CharSet(BYTE charSet) const;
    // Replaces "{C}" or "{C=2001-2010}" by a copyright notice, and "{R}" and "{T}" by their signs. False without any.
    bool ReplaceSpecialStrings(OString& text);
    bool ReplaceSpecialStrings(HWND window);
    // Loads a menu of the language module into `menu`, and returns its first pop-up; null when there is none.
    UMenu* LoadPopupMenu(UMenu& menu, const OString& name) const;

    // Lengths. Dots are those of the printer's horizontal resolution.
    long microns_to_dots(long microns) const;
    long dots_to_microns(long dots) const;
    OString microns_to_string(long microns) const { return GetLocale()->microns_to_string(microns); }
    long string_to_microns(const OString& text) const { return GetLocale()->string_to_microns(text); }
    OString xdimension_to_string(int dots, int dpi) const { return GetLocale()->xdimension_to_string(dots, dpi); }
    OString dpi_to_string(int dpi) const { return GetLocale()->dpi_to_string(dpi); }
    OString dpi_to_string(int xDpi, int yDpi) const { return GetLocale()->dpi_to_string(xDpi, yDpi); }

    // Controls by id. For a missing control a value is 0, and a bool that only says "done" is false.
    // Showing or enabling an edit does the same to its up-down control.
    bool WM_Show(int id, bool show);
    void WM_Show(std::initializer_list<int> ids, bool show);
    bool WM_Enable(int id, bool enable);
    void WM_Enable(std::initializer_list<int> ids, bool enable);
    // The controls from one id to another, or all of them; never OK, Cancel or Help.
    void WM_EnableAll(bool enable, int fromId = 0, int toId = 0);
    // For the end of Refresh: disables all but OK, Cancel and Help for a restricted user, and says whether it did.
    bool DisableIfRestricted();
    bool WM_IsEnabled(int id) const { return IsWindowEnabled(GetItem(id)); }
    bool WM_SetFocus(int id);
    bool WM_SetText(int id, const OString& text) { return Tell(id, WM_SETTEXT, 0, text.c_str()); }
    int WM_GetText(int id, wchar_t* buffer, int size) const;
    // Returns the length plus 1.
    int WM_GetText(int id, OString& text) const;
    ORect WM_GetBounds(int id) const { return WindowUtility::GetBoundsIn(GetItem(id), GetDialog()); }
    bool WM_SetBounds(int id, const ORect& bounds);

    bool EM_SetText(int id, const OString& text) { return WM_SetText(id, text); }
    bool EM_LimitText(int id, long limit) { return Tell(id, EM_LIMITTEXT, limit); }
    bool EM_SetReadOnly(int id, bool readOnly) { return Tell(id, EM_SETREADONLY, readOnly); }
    bool EM_SetSel(int id, int start, int end) { return Tell(id, EM_SETSEL, start, end); }
    bool EM_ExSetSel(int id, long start, long end);
    long EM_GetInt(int id) const;
    short EM_GetShort(int id) const;
    bool EM_SetInt(int id, long value);
    long EM_GetMicrons(int id) const { return string_to_microns(WindowUtility::GetText(GetItem(id))); }
    long EM_GetDots(int id) const { return microns_to_dots(EM_GetMicrons(id)); }
    long EM_GetMM10(int id) const { return Measurement(EM_GetMicrons(id)).MM10(); }
    bool EM_SetMicrons(int id, long microns) { return EM_SetText(id, microns_to_string(microns)); }
    bool EM_SetDots(int id, long dots) { return EM_SetMicrons(id, dots_to_microns(dots)); }
    bool EM_SetMM10(int id, long tenths);
    // False when the edit has an up-down control already, whose range is then changed.
    bool EM_AddUpDownInt(int id, int minimum, int maximum);
    bool EM_UpDownStep(int id, WORD step);
    bool EM_UpDownSetAccel(int id, DWORD count, UDACCEL* table);
    // These carry RTF. The callback is an EDITSTREAMCALLBACK.
    long EM_StreamIn(int id, DWORD_PTR cookie, void* callback);
    long EM_StreamOut(int id, DWORD_PTR cookie, void* callback);
    long EM_FileStreamIn(int id, const OString& path);
    long EM_FileStreamOut(int id, const OString& path);

    bool BM_SetCheck(int id, int state) { return Tell(id, BM_SETCHECK, state); }
    bool BM_GetCheck(int id) const { return SendTo(id, BM_GETCHECK) != BST_UNCHECKED; }
    bool BMM_SetBitmap(int id, int bitmapId, bool transparent);
    // The control takes the bitmap over.
    bool BMM_SetBitmapHandle(int id, HBITMAP bitmap, bool transparent);
    bool BMM_SetColor(int id, COLORREF color);

    long CB_GetCount(int id) const { return static_cast<long>(SendTo(id, CB_GETCOUNT)); }
    bool CB_ResetContent(int id) { return Tell(id, CB_RESETCONTENT); }
    bool CB_SetCurSel(int id, int index) { return Tell(id, CB_SETCURSEL, index); }
    int CB_GetCurSel(int id) const;
    long CB_GetSelData(int id, int index) const { return static_cast<long>(SendTo(id, CB_GETITEMDATA, index)); }
    long CB_GetCurSelData(int id) const;
    // Keeps the selection when no item has the data.
    bool CB_SetCurSelData(int id, long data);
    int CB_FindString(int id, const OString& start) const;
    bool CB_AddString(int id, const OString& text, long data);
    // With data -1 the item's data is the string id, or the speed.
    bool CB_AddStringID(int id, long stringId, long data = -1);
    bool CB_AddSpeed(int id, long micronsPerSecond, long data = -1);

    LRESULT PB_SetRange(int id, WORD low, WORD high) { return SendTo(id, PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
    LRESULT PB_SetPos(int id, WORD position) { return SendTo(id, PBM_SETPOS, position); }
    LRESULT PB_DeltaPos(int id, WORD delta) { return SendTo(id, PBM_DELTAPOS, delta); }
    LRESULT PB_SetStep(int id, WORD step) { return SendTo(id, PBM_SETSTEP, step); }
    LRESULT PB_StepIt(int id) { return SendTo(id, PBM_STEPIT); }

    // A linked scroll bar or trackbar shows its value in a text, and reports it to Command in place of a window.
    enum ScrollType : int { kScrollBar = 0, kTrackbar = 1 };
    bool SBM_LinkText(int scrollId, int textId, int type);
    bool SBM_SetRange(int id, long minimum, long maximum, long divisor);
    bool SBM_SetPos(int id, long value);
    void ScrollBarMessage(HWND control, WORD code, WORD position);

protected:
    // `full` is true the first time, and when the settings were replaced from outside the page.
    virtual void Refresh(bool /*full*/) {}
    virtual bool Command(WORD /*id*/, WORD /*code*/, long /*control*/) { return kNoRefresh; }
    virtual bool Notify(WORD /*id*/, UINT /*code*/, NMHDR*) { return kNoRefresh; }

    // -1 outside a sheet.
    int GetSelectedTabIndex() const;
    // A stored value that this page saves is named, when another writer changed it too, by the text of the control
    // that labels it.
    void NameValue(const OString& path, int labelId) { valueLabels.emplace_back(path, labelId); }

    prtui* ui = nullptr;
    // Known once the page has been active.
    HWND sheetWindow = nullptr;
    PrinterRegistry registry;
    // A view of the UI object's working DEVMODE.
    DevMode devMode;
    // Null in a dialog.
    PROPSHEETPAGEW* sheetPage = nullptr;
    // Null when the working DEVMODE isn't this model's.
    prtconfig* config = nullptr;
    unsigned long baselineCrc = 0;
    std::unique_ptr<PrintPropertyControlGroup> controlGroup;

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void Start(PROPSHEETPAGEW* record);
    OString ValueLabel(const OString& path) const;
    bool HandleSheetNotification(UINT code, const NMHDR* header);
    // Apply, with the user's rights decided by the printer's level as it is stored now (an Apply is a save), and then
    // the question of what another writer changed too.
    void ApplyNow();
    void HandleSiblingRequest(WPARAM request, LPARAM value);
    void RefreshAndCheck();
    void RouteScroll(HWND control, WPARAM request);
    OString CopyrightNotice(const OString& placeholder);
    LRESULT SendTo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessageW(GetDialog(), id, message, wParam, lParam);
    }
    // These say whether the control exists.
    bool Tell(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool Tell(int id, UINT message, WPARAM wParam, const void* lParam) {
        return Tell(id, message, wParam, reinterpret_cast<LPARAM>(lParam));
    }

    bool refreshing = false;
    // A handler may destroy the window. The page is deleted only when the outermost handler has returned.
    int handlersRunning = 0;
    bool windowDestroyed = false;
    // Counted among the UI object's open pages.
    bool counted = false;
    // What this page or dialog read of the printer's values as it loaded, or afresh since.
    ValueBaseline values;
    // Stored values by the controls that label them, as a conflict names them.
    std::vector<std::pair<OString, int>> valueLabels;
};

// The creation procedure of a page class: makes the page at its dialog's first message.
template <class Page>
INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        ExceptionBoundary("prtpage::WinProc", [window] { prtpage::Create(window, new Page); });
    return prtpage::WinProc(window, message, wParam, lParam);
}
