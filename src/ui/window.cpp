/*
 * Shares values between processes as desktop window properties, places windows and tells whether
 * controls are drawn with visual styles. The shared window functions are a thin layer over the
 * global data ones and add a prefix of their own, so a window and a plain value of the same name
 * don't collide. Placement goes through GetBoundsIn, which turns screen rectangles into the
 * coordinates that a move needs.
 */
#include "ui/window.h"

#include "core/base/handles.h"
#include "ui/activation_context.h"
#include "ui/visual_styles.h"

#include <shlwapi.h>

namespace {

constexpr DWORD kThemedControlsVersion = 6;

OString PropertyName(const OString& name) {
    return OString(L"Corvane:Drivers:") + name;
}

OString SharedWindowName(const OString& name) {
    return OString(L"Window:") + name;
}

bool HasThemedControls() {
    // The scope is entered before the load, since the active context decides which comctl32.dll
    // the plain name resolves to.
    const ActivationContextScope context(true);
    const UniqueModule controls(LoadLibraryW(L"comctl32.dll"));
    const auto getVersion = GetProcedure<DLLGETVERSIONPROC>(controls.get(), "DllGetVersion");
    DLLVERSIONINFO version{};
    // DllGetVersion reads the size to learn which structure it was given, so it is set before the
    // call.
    version.cbSize = sizeof(version);
    return getVersion && SUCCEEDED(getVersion(&version)) && version.dwMajorVersion >= kThemedControlsVersion;
}

}  // namespace

namespace WindowUtility {

void* GetGlobalData(const OString& name) {
    return GetPropW(GetDesktopWindow(), PropertyName(name));
}

void SetGlobalData(const OString& name, void* value) {
    SetPropW(GetDesktopWindow(), PropertyName(name), value);
}

void ClearGlobalData(const OString& name) {
    RemovePropW(GetDesktopWindow(), PropertyName(name));
}

HWND GetSharedWindow(const OString& name) {
    return static_cast<HWND>(GetGlobalData(SharedWindowName(name)));
}

void SetSharedWindow(const OString& name, HWND window) {
    SetGlobalData(SharedWindowName(name), window);
}

void ClearSharedWindow(const OString& name) {
    ClearGlobalData(SharedWindowName(name));
}

HWND DisplaySharedWindow(const OString& name) {
    const HWND window = GetSharedWindow(name);
    // A property outlives the window it names, so a handle that was not cleared may be stale by
    // now.
    if (!window || !IsWindow(window))
        return nullptr;
    SetForegroundWindow(window);
    return window;
}

HWND GetVisibleParent(HWND window) {
    HWND parent = GetParent(window);
    while (parent && !IsWindowVisible(parent))
        parent = GetParent(parent);
    return parent;
}

void CenterOnWindow(HWND window, HWND reference) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const RECT own = GetBoundsIn(window, HWND_DESKTOP);
    const RECT around = GetBoundsIn(reference, HWND_DESKTOP);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int x = around.left + (around.right - around.left - width) / 2;
    int y = around.top + (around.bottom - around.top - height) / 2;
    // A 400 wide window over a reference from 0 to 200 gets x = 0 + (200 - 400) / 2 = -100, so
    // both coordinates are taken from the screen instead.
    if (x < 0 || y < 0 || x + width > screenWidth || y + height > screenHeight) {
        x = (screenWidth - width) / 2;
        y = (screenHeight - height) / 2;
    }
    MoveWindow(window, x, y, width, height, TRUE);
}

void MoveWindowRelative(HWND window, int dx, int dy, int dw, int dh) {
    // MoveWindow expects a child's position in its parent's client area. GA_PARENT gives the true
    // parent, where GetParent may give the owner.
    const RECT old = GetBoundsIn(window, GetAncestor(window, GA_PARENT));
    MoveWindow(window, old.left + dx, old.top + dy, old.right - old.left + dw, old.bottom - old.top + dh, TRUE);
}

RECT GetBoundsIn(HWND window, HWND container) {
    RECT bounds{};
    if (!window || !GetWindowRect(window, &bounds))
        return {};
    // Passing exactly two points makes the system treat them as a rectangle, which keeps left
    // below right in a mirrored container.
    MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

OString GetText(HWND window) {
    OString text;
    // The count for GetWindowTextW includes the terminator, hence one more than the length.
    if (const int length = GetWindowTextLengthW(window); length > 0)
        GetWindowTextW(window, text.GetBuffer(length), length + 1);
    return text;
}

bool IsThemed() {
    if (!HasThemedControls())
        return false;
    const VisualStyles styles;
    return styles.isAppThemed && styles.isThemeActive && styles.isAppThemed() && styles.isThemeActive();
}

}  // namespace WindowUtility
