/*
 * Helpers for tests that look at windows: they compare a window's class, fetch its client area and
 * gather its visible children.
 */
#pragma once

#include "core/base/geometry.h"
#include "core/base/ostring.h"

#include <vector>

inline bool IsOfClass(HWND window, const wchar_t* className) {
    wchar_t name[MAX_PATH] = {};
    GetClassNameW(window, name, MAX_PATH);
    return lstrcmpiW(name, className) == 0;
}

inline bool IsDialog(HWND window) {
    /* The class name that Windows gives its own dialog boxes. */
    return IsOfClass(window, L"#32770");
}

inline ORect ClientRectOf(HWND window) {
    ORect client;
    GetClientRect(window, &client);
    return client;
}

inline std::vector<HWND> VisibleChildrenOf(HWND window) {
    std::vector<HWND> children;
    /* Direct children only, from the top of the Z order down. */
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child))
            children.push_back(child);
    }
    return children;
}
