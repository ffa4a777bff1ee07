#pragma once

// A family's strings start at 50000, clear of the library's.
#define IDS_PEEL 50000

#define IDC_PEEL 101
