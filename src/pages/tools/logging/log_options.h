/*
 * Declares property pages that edit one lent log definition. The two option pages add the settings
 * of their format to the folder and file controls of LogFilesPage, while the event page stands on
 * LogPage alone. User changes go straight into the shared definition, so no page holds a working
 * copy of its own.
 */
#pragma once

// Pages of the sheet that edits a log. Each stores the whole definition when it is applied.

#include "pages/tools/logging/log_page.h"
#include "ui/list_view.h"
#include "ui/menu.h"

class ppLoggingEdit_OptionsCSV : public LogFilesPage {
public:
    DECLARE_PAGE(ppLoggingEdit_OptionsCSV)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;

    UCheckBox headerRecord;
};

class ppLoggingEdit_OptionsLinear : public LogFilesPage {
public:
    DECLARE_PAGE(ppLoggingEdit_OptionsLinear)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    // Has to be called after each change of the padding setting.
    void ShowDataOffset();

    UCheckBox padNames, emptyFields;
    UEdit dataOffset;
};

class ppLoggingEdit_EventSelect : public LogPage {
public:
    DECLARE_PAGE(ppLoggingEdit_EventSelect)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;

    unsigned long GetCheckedEvents() const;
    // Expects a valid row whose box has already changed.
    void ReadChecks(int changedRow);

    // Each row's data is the event's bit in the filter.
    UListView_Data<unsigned long> events;
    UMenu contextMenu;
};
