#pragma once

// Switches that other components of the driver read, and timing tests. They are for the driver's developers.

#include "frame/prtpage.h"
#include "ui/edit.h"
#include "ui/pop_button.h"

#include <span>

void ShowDevelopmentOptions(prtui* ui, HWND owner);

// A stored flag, and the check box or menu item that shows it.
struct DevelopmentSwitch {
    int id;
    const char* path;
    bool byDefault = false;
};

class ppDevelopment : public prtpage {
public:
    DECLARE_PAGE(ppDevelopment)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    bool IsChecked(int id) const { return menu.GetItemState(id) & MF_CHECKED; }

    UMenu menu;
    UPopButton switches;
};

// A page with a check box for each of some switches.
class DevelopmentSwitchPage : public prtpage {
protected:
    explicit DevelopmentSwitchPage(std::span<const DevelopmentSwitch> switches) : switches(switches) {}

    void Init() override;
    void Apply() override;

private:
    std::span<const DevelopmentSwitch> switches;
};

class ppDevelopmentOutput : public DevelopmentSwitchPage {
public:
    DECLARE_PAGE(ppDevelopmentOutput)
    ppDevelopmentOutput();

private:
    void Init() override;
    void Apply() override;

    UEdit address, port, stopAtCall;
};

class ppDevelopmentMonitor : public DevelopmentSwitchPage {
public:
    DECLARE_PAGE(ppDevelopmentMonitor)
    ppDevelopmentMonitor();
};

class ppDevelopmentPerformance : public prtpage {
public:
    DECLARE_PAGE(ppDevelopmentPerformance)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;

    // In milliseconds; nothing for a command that is no test.
    std::optional<long> RunTest(WORD id);
    void PrintEmptyJob() const;
    void PrintTextJob() const;

    UMenu menu;
    UPopButton driverTests, systemTests, tools;
    UEdit results;
};
