// Corvane_Driver_Status COMMAND "PRINTER" [-i]
//
//     open      runs the printer's status window, unless it runs already; with -i it stays invisible
//     show      the same, and always shows it
//     hide      hides the window
//     close     ends it
//     cleanup   ends it, and forgets how the user had set it up

#include "core/base/exception.h"
#include "core/base/locks.h"
#include "frame/status_window_settings.h"
#include "core/printer/printer_info.h"
#include "monitor/status/status_window.h"

#include <optional>

namespace {

enum ExitCode { kSuccess, kFailure, kWrongUsage };

std::optional<StatusWindow::Command> ParseCommand(const OString& word, bool invisible) {
    if (word == "open" || word == "show")
        return word == "open" && invisible ? StatusWindow::kKeep : StatusWindow::kShow;
    if (word == "close" || word == "cleanup")
        return StatusWindow::kClose;
    if (word == "hide")
        return StatusWindow::kHide;
    return std::nullopt;
}

int Run(const OStringArray& words) {
    const auto command = words.GetSize() >= 2 ? ParseCommand(words[0], words.Contains("-i")) : std::nullopt;
    if (!command)
        return kWrongUsage;
    const OString& printerName = words[1];
    if (words[0] == "cleanup")
        StatusWindowSettings::Forget(PrinterRegistry(printerName));

    // Held until there is a window, so that a printer never gets two.
    OMutex mutex("Corvane Status Window", LockScope::kSession);
    OAutoLock starting(mutex);
    if (StatusWindow::Send(StatusWindow::Find(printerName), *command) || *command == StatusWindow::kHide ||
        *command == StatusWindow::kClose)
        return kSuccess;
    if (!PrinterInfo(printerName).IsValid())
        return kFailure;
    StatusWindow window(printerName);
    if (!StatusWindow::Send(window.Get(), *command))
        return kFailure;
    starting.Unlock();

    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
        if (!IsDialogMessageW(window.Get(), &message))
            DispatchMessageW(&message);
    }
    return kSuccess;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    OStringArray words;
    for (int index = 1; index < __argc; ++index)
        words.Add(__wargv[index]);
    return ExceptionBoundary("Corvane_Driver_Status", kFailure, [&] { return Run(words); });
}
