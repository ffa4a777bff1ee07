#pragma once

#include "pages/tools/logging/log_page.h"
#include "ui/list_box.h"

class DriverSettings;

// Switches the recording of printer code on, and lists the recordings. It edits the settings lent as "DriverSettings".
class ppLogging_PrinterCode : public LoggingPage {
public:
    DECLARE_PAGE(ppLogging_PrinterCode)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Timer(WORD id) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;

    bool Click(WORD id);
    OString GetTypedFolder() const;
    void StoreFolder(OString path);
    void Browse();
    void RefreshRecordingList();
    OStringArray GetPaths(bool selectedOnly) const;

    DriverSettings* settings = nullptr;
    UCheckBox generate, overwrite;
    UEdit folder;
    UListBox list;
    // What the list shows, which isn't always the folder that is being typed.
    OString listedFolder;
    OStringArray recordings;
};
