#pragma once

// The two dialogs that ask for nothing but a log's name.

#include "pages/tools/logging/log_page.h"

// Makes a job log in the layout of earlier drivers.
class ppLogging_AddLegacyLog : public LoggingPage {
public:
    DECLARE_PAGE(ppLogging_AddLegacyLog)

private:
    void Init() override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override { return nullptr; }

    UEdit name;
};

class ppLogging_LogRename : public LogPage {
public:
    DECLARE_PAGE(ppLogging_LogRename)

private:
    void Init() override;
    bool VerifyOkay() override;
    void Apply() override;

    UEdit name;
};
