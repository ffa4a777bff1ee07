/*
 * Gives the string, control and menu IDs their numbers; no value occurs twice across the three
 * groups, so a new ID needs a free one.
 */
#pragma once

#define IDS_IN_BOTH 17
#define IDS_IN_SECOND 18
#define IDS_PEAR 32

#define IDC_EDIT 101
#define IDC_COMBO 102
#define IDC_DROP_DOWN 103
#define IDC_LIST 104
#define IDC_MULTI_LIST 105
#define IDC_VIEW 106
#define IDC_RADIO_A 107
#define IDC_RADIO_B 108
#define IDC_SLIDER 109
#define IDC_READOUT 110
#define IDC_POP 111
#define IDC_GRID 112
#define IDC_RICH 113
#define IDC_ADDRESS 114
#define IDC_PICTURE 115
#define IDC_ABSENT 199

#define IDM_FIRST 501
#define IDM_NESTED 502
