#pragma once

#include "configbase_api.h"

class prtui;

// Prints a page on which the printer writes the date and the time of its own clock, in one of its own fonts.
CONFIGBASE_API void PrintClockTest(prtui* ui);
