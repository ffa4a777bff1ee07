/*
 * Connects the speed, darkness and print method controls of the quality page with the settings
 * behind them. Init binds the window's controls and looks up their partners in controlGroup, so it
 * must run before Refresh and Command, which use those pointers. Refresh carries settings to the
 * window, and Command carries a user's change back through the bridge.
 */
#include "family/ui/quality_page.h"

#include "family/ui/sample_config.h"
#include "family/ui/sample_controls.h"
#include "family/ui/sample_ids.h"

void ppQuality::Init() {
    prtpage::Init();
    speed.Bind(this, IDC_QUALITY_SPEED);
    darkness.Bind(this, IDC_QUALITY_DARKNESS);
    darknessValue.Bind(this, IDC_QUALITY_DARKNESS_VALUE);
    darkness.LinkControl(&darknessValue);
    method.Bind(this, {{IDC_QUALITY_DIRECT_THERMAL, SampleConfig::kDirectThermal},
                       {IDC_QUALITY_THERMAL_TRANSFER, SampleConfig::kThermalTransfer}});

    speedControl = &controlGroup->dropList[SampleControls::kSpeed];
    darknessControl = &controlGroup->range[SampleControls::kDarkness];
    methodControl = &controlGroup->radio[SampleControls::kPrintMethod];
}

// A preset, or a refused apply, may have replaced the DEVMODE, so the controls read it afresh.
void ppQuality::Refresh(bool full) {
    if (!full)
        return;
    // Filling the controls can set off the same notifications as a user's change, and Command
    // would commit them. ScopeExit turns commits on again on every way out, exceptions included.
    bridge.DisableCommits(controlGroup.get());
    const ScopeExit enable([this] { bridge.EnableCommits(controlGroup.get()); });
    // The settings side is read anew before the window is filled from it; the other way round, the
    // window would show the old values.
    speedControl->ReInitialize();
    darknessControl->ReInitialize();
    methodControl->ReInitialize();
    PrintTicketDialogPage::InitializeDialogControl(speed, speedControl);
    PrintTicketDialogPage::InitializeDialogControl(darkness, darknessControl);
    PrintTicketDialogPage::InitializeDialogControl(method, methodControl);
}

bool ppQuality::Command(WORD id, WORD code, long) {
    // The drop list sends other notifications too, such as opening, so just a new selection
    // commits.
    if (id == IDC_QUALITY_SPEED && code == CBN_SELCHANGE)
        bridge.CommitFromDialog(speed, speedControl);
    else if (id == IDC_QUALITY_DARKNESS)
        bridge.CommitFromDialog(darkness, darknessControl);
    else if (id == IDC_QUALITY_DIRECT_THERMAL || id == IDC_QUALITY_THERMAL_TRANSFER)
        bridge.CommitFromDialog(method, methodControl);
    else
        return kNoRefresh;
    return kRefresh;
}
