#include "pages/tools/tools_page.h"

#include "comm/policy/network_policy.h"
#include "pages/tools/tools_ids.h"

namespace {

constexpr printer_action kSeparator{};

constexpr printer_action kPrintActions[] = {
    kActionPrintTestLabel,
    kActionPrintBarCodeSamples,
    kActionPrintFontSamples,
    kActionPrintBlankLabel,
    kActionPrintTestCard,
    kActionPrintSpotColorSamples,
    kSeparator,
    kActionPrintConfiguration,
    kActionPrintNetworkConfiguration,
    kActionPrintFontList,
    kActionPrintGraphicsList,
    kActionPrintFileList,
    kActionPrintFormatList,
    kSeparator,
    kActionPrintHeadTestPattern,
    kActionPrintSensorProfile,
    kActionPrintClockTest,
};

constexpr printer_action kControlActions[] = {
    kActionFormFeed,
    kActionBackfeed,
    kActionCut,
    kActionFeedAndCut,
    kActionEjectCard,
    kActionFeedToPrintPosition,
    kSeparator,
    kActionReprintLastLabel,
    kActionManagePrinterFiles,
    kActionFormatPrinterMemory,
    kActionUpdateFirmware,
    kSeparator,
    kActionCalibrateMediaSensor,
    kActionMeasureLabelLength,
    kActionCalibrateRfidEncoder,
    kActionCalibrateRibbonSensor,
    kActionCalibratePrinthead,
    kSeparator,
    kActionCancelAllJobs,
    kActionResetPrinter,
    kActionPausePrinter,
    kActionResumePrinter,
    kActionClearError,
    kActionRestoreFactoryDefaults,
    kActionSaveSettingsInPrinter,
    kActionStartDiagnosticMode,
    kActionStopDiagnosticMode,
    kActionReleaseCardHopper,
    kSeparator,
    kActionSendPrinterCommand,
    kActionSendFileToPrinter,
};

constexpr printer_action kConfigureActions[] = {
    kActionPrinterOptions,
    kActionSetUpLaminator,
    kActionSetUpRfid,
    kActionSetUpMagneticStripeEncoder,
    kActionSetUpSmartCardEncoders,
    kActionSetUpCutter,
    kSeparator,
    kActionSetMediaType,
    kActionSetPrintMode,
    kActionSetTearOffPosition,
    kActionAdjustHeatRate,
    kActionAdjustMediaSensor,
    kSeparator,
    kActionSetUpSerialPort,
    kActionSetUpNetworkInterface,
    kActionSetControlCharacters,
    kActionSetDisplayLanguage,
    kActionSetUpMemory,
    kActionSetUpApplicator,
    kActionLockControlPanel,
    kActionSetPowerSaving,
    kActionSetBuzzerVolume,
    kActionSetUpPrinthead,
    kActionSetPrinterClock,
    kActionSetUpPeeler,
    kActionSetCutterType,
};

constexpr std::pair<int, printer_action> kButtonActions[] = {
    {IDC_TOOLS_DRIVER_SETTINGS, kActionDriverSettings},
    {IDC_TOOLS_STATUS, kActionStatusMonitoring},
    {IDC_TOOLS_LOGGING, kActionLogging},
    {IDC_TOOLS_CACHE, kActionPrinterCache},
    {IDC_TOOLS_CLEANING, kActionPrinterCleaning},
};

constexpr WORD kActionBits = 0x0FFF;
constexpr int kCutterAccessory = 1;

}  // namespace

void ppTools::Init() {
    prtpage::Init();
    printMenu.Bind(this, IDC_TOOLS_PRINT_MENU);
    actionMenu.Bind(this, IDC_TOOLS_ACTION_MENU);
    configureMenu.Bind(this, IDC_TOOLS_CONFIGURE_MENU);
    driverSettings.Bind(this, IDC_TOOLS_DRIVER_SETTINGS);
    statusMonitoring.Bind(this, IDC_TOOLS_STATUS);
    logging.Bind(this, IDC_TOOLS_LOGGING);
    cache.Bind(this, IDC_TOOLS_CACHE);
    cleaning.Bind(this, IDC_TOOLS_CLEANING);
    printerGroup.Bind(this, IDC_TOOLS_PRINTER_GROUP);
    driverGroup.Bind(this, IDC_TOOLS_DRIVER_GROUP);
    cleaningGroup.Bind(this, IDC_TOOLS_CLEANING_GROUP);
    FitToTab();
}

// The system's own pages may make the sheet wider than this one.
void ppTools::FitToTab() {
    constexpr int kRightMargin = 6;
    ResizeToFillTab();
    ORect client;
    GetClientRect(GetDialog(), &client);
    const int extra = client.Width() - kRightMargin - GetCombinedControlBounds().right;
    for (UGroupBox* group : {&printerGroup, &driverGroup, &cleaningGroup})
        group->TranslateBounds(0, 0, extra, 0);
    for (UButton* left : {&driverSettings, &statusMonitoring, &cleaning})
        left->TranslateBounds(0, 0, extra / 2, 0);
    for (UButton* right : {&logging, &cache})
        right->TranslateBounds(extra / 2, 0, extra / 2, 0);
}

bool ppTools::SetActive() {
    ui->GetNetworkPolicy().InvalidateNetworkState();
    WM_Refresh(true);
    return true;
}

void ppTools::Refresh(bool full) {
    if (!full)
        return;
    BuildToolsMenu(printMenu, kPrintActions);
    BuildToolsMenu(actionMenu, kControlActions);
    BuildToolsMenu(configureMenu, kConfigureActions);
    for (const auto& [id, action] : kButtonActions)
        WM_Enable(id, PrinterActionSupported(action) & kActionAvailable);
    WM_Show({IDC_TOOLS_CLEANING, IDC_TOOLS_CLEANING_GROUP}, cleaning.IsEnabled());
}

void ppTools::BuildToolsMenu(UPopButton& button, std::span<const printer_action> actions) {
    button.CreateMenu();
    UMenu& menu = *button.GetMenu();
    bool separatorPending = false;
    for (const printer_action action : actions) {
        if (action == kSeparator) {
            separatorPending = menu.GetItemCount() > 0;
            continue;
        }
        const unsigned long flags = PrinterActionSupported(action);
        if (!(flags & kActionAvailable) ||
            (action == kActionSetUpCutter && !GetModel()->SupportsAccessory(kCutterAccessory, 0)))
            continue;
        if (std::exchange(separatorPending, false))
            menu.AppendItem({}, 0);
        OString text = ui->PrinterActionName(action);
        if (!text.IsEmpty() && (flags & kActionOpensWindow))
            text << "...";
        menu.AppendItem(text, IDM_TOOLS_FIRST_ACTION + action);
    }
    button.Enable(menu.GetItemCount() > 0);
}

bool ppTools::Command(WORD id, WORD code, long) {
    const auto button = std::ranges::find(kButtonActions, id, &std::pair<int, printer_action>::first);
    if (button != std::end(kButtonActions) && code == BN_CLICKED) {
        PrinterAction(button->second);
        return kRefresh;
    }
    if ((id & ~kActionBits) == IDM_TOOLS_FIRST_ACTION) {
        PrinterAction(static_cast<printer_action>(id & kActionBits));
        return kRefresh;
    }
    if (id == IDM_TOOLS_REFRESH)
        WM_Refresh(true);
    return kNoRefresh;
}
