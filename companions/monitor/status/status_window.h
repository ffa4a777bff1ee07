#pragma once

#include "core/base/handles.h"
#include "core/base/ostring_array.h"
#include "core/registry/printer_registry.h"

#include <future>

// One printer's status, in a window and in the notification area. Closing the window only hides it.
class StatusWindow {
public:
    enum Command : WPARAM { kKeep, kShow, kHide, kClose };

    // The printer's window, in whichever process; null when it has none.
    static HWND Find(const OString& printerName);
    // Has a window obey a command of this process. False when there is no such window any more.
    static bool Send(HWND window, Command command);

    explicit StatusWindow(const OString& printerName);
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    HWND Get() const { return window; }

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Obey(Command command, LPARAM givenAt);
    void Tick();
    void ShowAnswers(const OStringArray& answers);
    void ApplySettings();
    void SetIcon(bool wanted);

    PrinterRegistry registry;
    HWND window = nullptr;
    std::future<OStringArray> poll;
    LPARAM lastCommandAt = 0;
    bool inError = false;
    bool showOnError = false;
    bool hasIcon = false;
};
