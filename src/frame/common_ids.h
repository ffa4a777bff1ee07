#pragma once

// Strings that several areas use.
#define IDS_YES 135
#define IDS_NO 136
#define IDS_UNKNOWN 140
#define IDS_MONOCHROME 1401
#define IDS_COLOR 1402
#define IDS_FLAG_CLEAR 1979
#define IDS_FLAG_SET 1981
