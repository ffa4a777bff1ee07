#pragma once

class prtui;

// Waits for the system's printer-properties dialog, and has its test-page button print the driver's test label.
// The UI object must outlive the dialog. Only one object of a process can wait at a time.
void WatchForPrinterProperties(prtui* owner);
