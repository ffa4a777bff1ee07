#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

class CONFIGBASE_API UWindow {
public:
    virtual ~UWindow() = default;
};

namespace WindowUtility {

// Values and windows are published as properties of the desktop window, where every process can see them.
CONFIGBASE_API void* GetGlobalData(const OString& name);
CONFIGBASE_API void SetGlobalData(const OString& name, void* value);
CONFIGBASE_API void ClearGlobalData(const OString& name);
CONFIGBASE_API HWND GetSharedWindow(const OString& name);
CONFIGBASE_API void SetSharedWindow(const OString& name, HWND window);
CONFIGBASE_API void ClearSharedWindow(const OString& name);
// Brings the published window forward; null when there is none, or it has gone.
CONFIGBASE_API HWND DisplaySharedWindow(const OString& name);

CONFIGBASE_API HWND GetVisibleParent(HWND window);
// Centres on the screen instead when the window would not be wholly visible.
CONFIGBASE_API void CenterOnWindow(HWND window, HWND reference);
CONFIGBASE_API void MoveWindowRelative(HWND window, int dx, int dy, int dw, int dh);
// The window's rectangle in the client coordinates of another; all zero without a window.
CONFIGBASE_API RECT GetBoundsIn(HWND window, HWND container);
CONFIGBASE_API OString GetText(HWND window);
CONFIGBASE_API bool IsThemed();

}  // namespace WindowUtility
