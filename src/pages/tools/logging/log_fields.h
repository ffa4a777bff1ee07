#pragma once

#include "pages/tools/logging/log_page.h"
#include "ui/drag_drop_list_view.h"
#include "ui/menu.h"

// Chooses, titles and orders the fields of a log. The rows of the list are the working copy.
class ppLoggingEdit_Fields : public LogPage {
public:
    DECLARE_PAGE(ppLoggingEdit_Fields)

private:
    struct Fields {
        OStringArray names, titles;
        bool operator==(const Fields&) const = default;
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    bool VerifyOkay() override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;

    Fields GetFields() const;
    bool CanAdd() const;
    bool CanRemove() const { return list.GetCurSel() >= 0 && list.GetCount() > 1; }
    void UpdateMenu();
    void AddField();
    void RenameField();
    void MoveField(int to);

    UDragDropListView list;
    UButton add, remove;
    UMenu contextMenu;
    Fields stored;
    // The log file that no longer fits the fields, once the user has agreed to lose it.
    OString fileToDelete;
};
