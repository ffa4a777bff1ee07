#pragma once

// Visual styles are looked up at run time, so that the library also loads where uxtheme.dll is absent.

#include "core/base/handles.h"

#include <uxtheme.h>

// The system's own uxtheme.dll for as long as the object lives. A function that the system lacks is null.
struct VisualStyles {
    VisualStyles();

    UniqueModule module;
    decltype(&IsAppThemed) isAppThemed = nullptr;
    decltype(&IsThemeActive) isThemeActive = nullptr;
    decltype(&OpenThemeData) openThemeData = nullptr;
    decltype(&CloseThemeData) closeThemeData = nullptr;
    decltype(&DrawThemeParentBackground) drawThemeParentBackground = nullptr;
    decltype(&DrawThemeEdge) drawThemeEdge = nullptr;
    decltype(&DrawThemeBackground) drawThemeBackground = nullptr;
};
