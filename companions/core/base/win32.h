#pragma once

// The one way in to the Windows headers, so that every file sees the same declarations and the same macros.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>
#include <winspool.h>

// These are also names of our own members, which must not grow a "W". Call the Windows functions with their suffix.
#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef ExtractIcon
#undef GetCurrentDirectory
#undef MoveFile
#undef RemoveDirectory
#undef SetCurrentDirectory
