/*
 * Shows a printer's status in a dialog that asks the monitor again and again and obeys commands
 * from other processes. A timer drives it: each tick applies the user's settings, shows an answer
 * that has come in and starts the next asking. Other processes find the window by its shared name
 * and send a command along with their own start time. The worker thread only uses a policy object
 * of its own and returns its answer through a future, so members and controls are touched on the
 * window's thread alone.
 */
#include "monitor/status/status_window.h"

#include "comm/monitor/status_response.h"
#include "comm/policy/network_policy.h"
#include "frame/status_window_settings.h"
#include "core/printer/driver_settings.h"
#include "monitor/status/status_ids.h"
#include "ui/window.h"

#include <shellapi.h>

namespace {

constexpr UINT kCommandMessage = WM_APP, kIconMessage = WM_APP + 1;
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTickMs = 500, kCommandTimeoutMs = 5000;

constexpr const char* kRequests = "<state name='Status Details' action='get' language='sys'/>;"
                                  "<state name='Status Code' action='get'/>;"
                                  "<state name='Batch Count' action='get'/>;"
                                  "<state name='Total Count' action='get'/>";
// Answers are told apart by position only, so this order must stay that of kRequests.
enum Answer { kDetails, kCode, kBatch, kTotal, kAnswerCount };
constexpr const char* kNotReported = "4294967295";

OString SharedName(const OString& printerName) {
    return printerName + ":Status";
}

OString LoadText(UINT id) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW hands out a pointer to the resource itself, which
    // needn't end in a zero, so the length has to go along with it.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return {text, length};
}

LPARAM ProcessStartTime() {
    FILETIME created{}, unused{};
    GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
    return static_cast<LPARAM>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

bool IsErrorCode(const OString& code) {
    return CommunicationLayer::StatusResponse::IsErrorCode(std::wcstoul(code, nullptr, 10));
}

HICON StatusIcon(bool inError) {
    return LoadIconW(nullptr, inError ? IDI_WARNING : IDI_INFORMATION);
}

}  // namespace

HWND StatusWindow::Find(const OString& printerName) {
    return WindowUtility::GetSharedWindow(SharedName(printerName));
}

// True means that the window handled the message in time, not that it did as told: a command that
// Obey drops as outdated gives true as well. The timeout keeps a hung window from blocking the
// sender for good.
bool StatusWindow::Send(HWND window, Command command) {
    return window && SendMessageTimeoutW(window, kCommandMessage, command, ProcessStartTime(), SMTO_NORMAL,
                                         kCommandTimeoutMs, nullptr);
}

StatusWindow::StatusWindow(const OString& printerName) : registry(printerName) {
    window = CreateDialogW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_STATUS), nullptr, Procedure);
    if (!window)
        return;
    // Messages sent while the dialog is being created come before this, and Procedure leaves them
    // to the default handling.
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    SetWindowTextW(window, printerName);
    SetTimer(window, kTimer, kTickMs, nullptr);
    Tick();
    // Published last, so that other processes find the window only once its settings have been
    // applied.
    WindowUtility::SetSharedWindow(SharedName(printerName), window);
}

INT_PTR CALLBACK StatusWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const self = reinterpret_cast<StatusWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return self && self->Handle(message, wParam, lParam);
}

bool StatusWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kCommandMessage:
        Obey(static_cast<Command>(wParam), lParam);
        return true;
    case kIconMessage:
        // A click has no start time of its own. Reusing the last command's passes the test in Obey
        // and leaves the order of commands as it was.
        if (lParam == WM_LBUTTONUP)
            Obey(kShow, lastCommandAt);
        return true;
    case WM_TIMER:
        Tick();
        return true;
    case WM_LBUTTONDOWN:
        // Without a title bar, the window is moved by any part of it.
        SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return true;
    case WM_COMMAND:
        // Cancelling only hides the window; the timer and the icon go on until kClose destroys it.
        if (LOWORD(wParam) == IDCANCEL)
            ShowWindow(window, SW_HIDE);
        return true;
    case WM_DESTROY:
        // The icon is tied to this window's handle, so it is removed while the handle still
        // exists.
        SetIcon(false);
        WindowUtility::ClearSharedWindow(SharedName(registry.GetPrinterName()));
        PostQuitMessage(0);
        return true;
    }
    return false;
}

// Each command is a process of its own, so one can overtake another. The one that was started last counts.
void StatusWindow::Obey(Command command, LPARAM givenAt) {
    if (givenAt < lastCommandAt)
        return;
    // Recorded for kKeep too. If a "show" started after a "hide" but arrives first, the late
    // "hide" has the smaller time and is dropped.
    lastCommandAt = givenAt;
    if (command == kClose)
        DestroyWindow(window);
    else if (command != kKeep)
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (command == kShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// A silent printer keeps the monitor waiting, so the asking is done on another thread.
void StatusWindow::Tick() {
    // This comes before the new answers are shown, so the notification icon follows a change of
    // error state one tick later.
    ApplySettings();
    // A wait of zero only looks whether the answer is there. Taking it with get makes the future
    // invalid, so the next asking starts in the same tick, and there is never more than one under
    // way. The destructor of a future from std::async waits for its thread, so closing the window
    // may wait for a last answer.
    if (poll.valid() && poll.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        ShowAnswers(poll.get());
    if (!poll.valid())
        poll = std::async(std::launch::async,
                          [policy = NetworkPolicy(registry.GetPrinterName())] { return policy.XPML_Ask(kRequests); });
}

void StatusWindow::ShowAnswers(const OStringArray& reply) {
    OStringArray answers = reply;
    // Answers that are lacking read as empty from here on. The unpadded `reply` is still needed
    // below to tell that no answer came at all.
    answers.SetSize(kAnswerCount);
    const auto show = [&](int item, const OString& answer, UINT otherwise) {
        const OString text = answer.IsEmpty() || answer == kNotReported ? LoadText(otherwise) : answer;
        // Setting a text repaints the control, so an unchanged one is left alone.
        if (text != WindowUtility::GetText(GetDlgItem(window, item)))
            SetDlgItemTextW(window, item, text);
    };
    show(IDC_STATUS_DETAILS, answers[kDetails], reply.IsEmpty() ? IDS_STATUS_NO_MONITOR : IDS_STATUS_UNKNOWN);
    show(IDC_STATUS_BATCH, answers[kBatch], IDS_STATUS_NOT_COUNTED);
    show(IDC_STATUS_TOTAL, answers[kTotal], IDS_STATUS_NOT_COUNTED);

    const bool wasInError = std::exchange(inError, IsErrorCode(answers[kCode]));
    SendDlgItemMessageW(window, IDC_STATUS_ICON, STM_SETICON, reinterpret_cast<WPARAM>(StatusIcon(inError)), 0);
    // Only the change from no error to error brings the window up, so a user who hides it during
    // an error isn't interrupted again by each answer.
    if (inError && !wasInError && showOnError)
        Obey(kShow, lastCommandAt);
}

void StatusWindow::ApplySettings() {
    DriverSettings settings;
    settings.Load(registry);
    const auto chosen = StatusWindowSettings::Load(registry, settings);
    showOnError = chosen.showOnError;
    SetIcon(chosen.showIcon);

    constexpr UINT kStayPut = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // Set only when it differs, since setting it at each tick would keep raising the window above
    // its neighbours.
    if (chosen.alwaysOnTop != ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0))
        SetWindowPos(window, chosen.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kStayPut);

    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so clearing WS_DLGFRAME alone takes away
    // the title bar and leaves a thin border.
    const LONG wanted = chosen.hideTitleBar ? style & ~WS_DLGFRAME : style | WS_CAPTION;
    if (wanted != style) {
        SetWindowLongW(window, GWL_STYLE, wanted);
        // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it work
        // out the frame anew.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, kStayPut | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

void StatusWindow::SetIcon(bool wanted) {
    if (!wanted && !hasIcon)
        return;
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    icon.uCallbackMessage = kIconMessage;
    icon.hIcon = StatusIcon(inError);
    lstrcpynW(icon.szTip, registry.GetPrinterName(), std::size(icon.szTip));
    // If a change is refused, for instance because the taskbar restarted and lost the icon,
    // hasIcon turns false and the next tick adds the icon again.
    hasIcon = Shell_NotifyIconW(!wanted ? NIM_DELETE : hasIcon ? NIM_MODIFY : NIM_ADD, &icon) && wanted;
}
