#pragma once

#include "pages/tools/logging/log_page.h"
#include "ui/list_view.h"
#include "ui/pop_button.h"

// Lists the printer's log definitions. Its commands take effect at once, whether or not the sheet is then applied.
class ppLogging_Logging : public LoggingPage {
public:
    DECLARE_PAGE(ppLogging_Logging)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override { return 0; }

    void EnumerateLogs();
    // Empty without a selection.
    OString GetSelectedLogName() const { return logs.GetCurSelString(); }
    void UpdateLogMenu();
    bool IsValidLogFolder(const Log& definition) const;
    bool RunOnSelectedLog(WORD command);
    void NewLog();
    void EditLog(Log& definition);
    void RenameLog(Log& definition);

    UMenu contextMenu, toolsMenu;
    UPopButton contextButton, toolsButton;
    UListView logs;
};
