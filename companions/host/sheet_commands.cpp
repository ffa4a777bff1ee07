#include "host/commands.h"
#include "host/sheets/common_sheet.h"

void ShowPreferences(const Invocation& invocation) {
    ShowPrintingPreferences(UsePrinter(invocation));
}

void ShowProperties(const Invocation& invocation) {
    ShowPrinterProperties(UsePrinter(invocation));
}
