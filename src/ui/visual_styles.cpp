/*
 * Binds the theme functions of the system's own uxtheme.dll by name when an object is built.
 */
#include "ui/visual_styles.h"

// The module must come first, because the later initialisers read its handle; the order of the
// member declarations decides this, not the order written here.
VisualStyles::VisualStyles()
    : module(LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)),
      isAppThemed(GetProcedure<decltype(isAppThemed)>(module.get(), "IsAppThemed")),
      isThemeActive(GetProcedure<decltype(isThemeActive)>(module.get(), "IsThemeActive")),
      openThemeData(GetProcedure<decltype(openThemeData)>(module.get(), "OpenThemeData")),
      closeThemeData(GetProcedure<decltype(closeThemeData)>(module.get(), "CloseThemeData")),
      drawThemeParentBackground(
          GetProcedure<decltype(drawThemeParentBackground)>(module.get(), "DrawThemeParentBackground")),
      drawThemeEdge(GetProcedure<decltype(drawThemeEdge)>(module.get(), "DrawThemeEdge")),
      drawThemeBackground(GetProcedure<decltype(drawThemeBackground)>(module.get(), "DrawThemeBackground")) {}
