#pragma once

// The pages of the wizard that makes a new log. They change the lent definition and store nothing. Finishing sets the
// flag that was lent as "LogApply".

#include "pages/tools/logging/log_page.h"

class ppLoggingWizard_Welcome : public LogPage {
public:
    DECLARE_PAGE(ppLoggingWizard_Welcome)

private:
    bool SetActive() override;
};

class ppLoggingWizard_LogType : public LogPage {
public:
    DECLARE_PAGE(ppLoggingWizard_LogType)

private:
    void Init() override;
    bool SetActive() override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;

    void ChangeType();
    void ProposeName();
    // False when the definition doesn't get the name that is typed.
    bool TakeName();

    URadioButton type;
    UEdit name;
    bool asking = false;
};

class ppLoggingWizard_Format : public LogPage {
public:
    DECLARE_PAGE(ppLoggingWizard_Format)

private:
    void Init() override;
    bool SetActive() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;

    URadioButton format;
};

class ppLoggingWizard_FileSetup : public LogFilesPage {
public:
    DECLARE_PAGE(ppLoggingWizard_FileSetup)

private:
    bool SetActive() override;
    void Apply() override;
};
