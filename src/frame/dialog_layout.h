#pragma once

// For resource scripts: what all templates share. Sizes are in dialog units.

#include "frame/common_ids.h"

// The size of the pages of a sheet.
#define PAGE_WIDTH 252
#define PAGE_HEIGHT 218

#define PAGE_STYLE DS_SHELLFONT | WS_CHILD | WS_DISABLED | WS_CAPTION
#define DIALOG_STYLE DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU
#define DROP_LIST_STYLE CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
