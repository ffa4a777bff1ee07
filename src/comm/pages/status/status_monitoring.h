#pragma once

#include <array>

#include "frame/status_window_settings.h"
#include "core/printer/driver_settings.h"
#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/edit.h"

// A page of the status monitoring sheet. They all edit the DriverSettings that is lent as "DriverSettings", and each
// saves it whole.
class StatusMonitoringPage : public prtpage {
protected:
    void Init() override;
    void Apply() override;

    DriverSettings* settings = &ownSettings;

private:
    // For a page that is opened without a loan.
    DriverSettings ownSettings;
};

// When the printer is asked for its status, and how the status window shows it.
class ppStatusMonitoring_Status : public StatusMonitoringPage {
public:
    DECLARE_PAGE(ppStatusMonitoring_Status)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    void Destroy() override;
    bool CheckChanged() override;
    unsigned long GetCurrentCRC32() const override;
    void Timer(WORD id) override;
    const char* HelpTopic() override { return "/base/StatusMonitoring_Status.html"; }

    OString SharedWindowName() const { return ui->GetPrinterName() + ":StatusMonitoring"; }
    bool StoredShowIcon() const;
    void EditAppearance();

    URadioButton modeChoice;
    StatusWindowSettings statusWindow;
    bool visible = false;
    // What the status program had when the page last looked, so that the page follows only its changes.
    bool seenShowIcon = false;
    bool seenVisible = false;
};

// Whether a job, or each page, waits until the printer has finished it.
class ppStatusMonitoring_JobVerification : public StatusMonitoringPage {
public:
    DECLARE_PAGE(ppStatusMonitoring_JobVerification)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/StatusMonitoring_JobVerification.html"; }

    bool PortSupportsVerification() const;

    bool supported = true;
};

// The port monitor's time-outs and polling intervals.
class ppStatusMonitoring_Communication : public StatusMonitoringPage {
public:
    DECLARE_PAGE(ppStatusMonitoring_Communication)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/StatusMonitoring_Communication.html"; }

    std::array<UEdit, 4> edits;
};

// The status window's appearance. On OK it changes the flags that are lent as "Display:AlwaysOnTop" and
// "Display:HideTitlebar".
class ppStatusMonitoring_Display : public prtpage {
public:
    DECLARE_PAGE(ppStatusMonitoring_Display)

private:
    void Refresh(bool full) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/StatusMonitoring_Display.html"; }
};
