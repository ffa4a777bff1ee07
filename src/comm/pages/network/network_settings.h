#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"

// Whether the printer's configuration is shared over the network, and who may change it.
class ppNetworkSettings : public prtpage {
public:
    DECLARE_PAGE(ppNetworkSettings)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    void Timer(WORD id) override;
    bool SetActive() override;
    bool KillActive() override;
    void OnUpdatePage(LPARAM groups) override;
    const char* HelpTopic() override { return "/base/NetworkSettings.html"; }

    NetworkPolicy& Policy() const { return ui->GetNetworkPolicy(); }
    void LoadValues();
    void ShowAccessLevels();
    void UpdateStatusText();
    void OpenSetup();

    UComboBox_Data<int> localLevelList;
    UComboBox_Data<int> networkLevelList;
    bool networkEnabled = false;
    bool appliedNetworkEnabled = false;
    bool shared = false;
    bool sharedAtLoad = false;
    bool sharingChanged = false;
    bool betweenUsers = false;
    bool betweenDocuments = false;
    short localLevel = 0;
    short networkLevel = 0;
    bool isAdministrator = false;
};
