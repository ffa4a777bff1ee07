#pragma once

#include "frame/printer_action.h"
#include "frame/prtpage.h"
#include "ui/pop_button.h"
#include "ui/simple_controls.h"

#include <span>

// The way to every printer action that the model supports. It stores nothing.
class ppTools : public prtpage {
public:
    DECLARE_PAGE(ppTools)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool SetActive() override;
    const char* HelpTopic() override { return "/base/Tools.html"; }

    void FitToTab();
    void BuildToolsMenu(UPopButton& button, std::span<const printer_action> actions);

    UPopButton printMenu, actionMenu, configureMenu;
    UButton driverSettings, statusMonitoring, logging, cache, cleaning;
    UGroupBox printerGroup, driverGroup, cleaningGroup;
};
