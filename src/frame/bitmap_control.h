#pragma once

#include "configbase_api.h"
#include "core/base/win32.h"

// The window class "prtbitmap": a centred picture or a colour swatch that reports clicks as WM_COMMAND.
namespace BitmapControl {

// wParam: whether the colour of the top-left pixel is transparent. lParam: a packed DIB, which stays the sender's.
constexpr UINT kSetDib = WM_USER + 1;
// lParam: a COLORREF.
constexpr UINT kSetColor = WM_USER + 2;
// wParam as for kSetDib. lParam: an HBITMAP, which becomes the control's.
constexpr UINT kSetBitmap = WM_USER + 3;

// A left click is BN_CLICKED.
constexpr WORD kDoubleClicked = 0x65;
constexpr WORD kRightClicked = 0x66;

// Counted: the class exists from the first Register to the last Unregister.
CONFIGBASE_API void Register();
CONFIGBASE_API void Unregister();

}  // namespace BitmapControl
