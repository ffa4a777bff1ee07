#pragma once

#include "comm/policy/network_policy.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_cleaning.h"
#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/combo_box.h"

// What the printer says about its cleaning, and whether and how often the user is reminded of it.
class ppPrinterCleaning : public prtpage {
public:
    DECLARE_PAGE(ppPrinterCleaning)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    void Destroy() override;
    unsigned long GetCurrentCRC32() const override;
    void Timer(WORD) override { WM_Refresh(false); }
    const char* HelpTopic() override { return "/base/PrinterCleaningSettings.html"; }

    void Load();
    bool IsBidirectional() const { return !ui->GetNetworkPolicy().IsLanguageMonitorDisabled(); }
    bool IsCounting() const { return cleaning.GetUsageDataSource() != UsageCountSourceNS::kNone; }
    void ShowSettings();
    void ShowStatus();
    std::pair<OString, OString> MessageAndCount() const;
    void OpenAdvancedSettings();

    URadioButton_Data<bool> countingChoice;
    URadioButton_Data<bool> reminderChoice;
    UComboBox_Data<int> frequencyList;
    DriverSettings driverSettings;
    PrinterCleaningSettings cleaning;
    unsigned long savedCrc = 0;
};

// Who counts, when cleaning is due, and whether the printer halts for it.
class ppPrinterCleaning_Advanced : public prtpage {
public:
    DECLARE_PAGE(ppPrinterCleaning_Advanced)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/PrinterCleaningAdvancedSettings.html"; }

    bool OffersBlock() const { return GetModel()->SupportsCleaningBlock() && !GetModel()->HidesCleaningBlock(); }
    bool CountingNeedsBlock() const;
    void HideBlock();
    void ShowSources();
    void TakeReminderCount();
    bool ConfirmNoBlock();

    UEdit reminderCount;
    UComboBox_Data<int> sourceList;
    PrinterCleaningSettings cleaning;
};

// Asks the user to prepare the printer, and starts the cleaning on OK.
class ppPrinterCleaning_StartCleaning : public prtpage {
public:
    DECLARE_PAGE(ppPrinterCleaning_StartCleaning)

private:
    void Apply() override;
};
