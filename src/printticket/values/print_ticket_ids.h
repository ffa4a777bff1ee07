#pragma once

// The strings of the print-ticket resource module.
#define IDS_PTX_INCHES 32101
#define IDS_PTX_MILLIMETERS 32102
#define IDS_PTX_CENTIMETERS 32103
#define IDS_PTX_DOTS 32104
#define IDS_PTX_MICRONS 32105
#define IDS_PTX_MICROMETERS 32106
#define IDS_PTX_INCHES_SHORT 32107
#define IDS_PTX_CENTIMETERS_SHORT 32108
#define IDS_PTX_MILS 32109
#define IDS_PTX_MILLIMETERS_SHORT 32110
#define IDS_PTX_MICROMETERS_SHORT 32111
// Marks a module that holds these strings: a language module that defines it can stand in for the print-ticket one.
#define IDS_PRINT_TICKET_MODULE_MARK 32112
