#pragma once

#include "core/base/win32.h"

// What prtui::PrinterAction can be asked to do. The access layer reaches only those below 1000, and a driver's UI
// module supplies the ones that depend on the printer's language.
enum printer_action : int {
    kActionPrintTestLabel = 1,
    kActionPrintBlankLabel = 2,
    kActionCut = 3,
    kActionFormFeed = 4,
    kActionPrinterCache = 5,
    kActionClearPrinterCache = 6,
    kActionPausePrinter = 7,
    kActionResumePrinter = 8,
    kActionCalibrateMediaSensor = 9,
    kActionPrintConfiguration = 10,
    kActionSetPrintMode = 11,
    kActionSetTearOffPosition = 12,
    kActionSetUpCutter = 13,
    kActionStatusMonitoring = 14,
    kActionReprintLastLabel = 15,
    kActionSendPrinterCommand = 16,
    kActionSetMediaType = 17,
    kActionPrintBarCodeSamples = 18,
    kActionPrintFontList = 19,
    kActionPrintFormatList = 20,
    kActionPrintGraphicsList = 21,
    kActionPrintFileList = 22,
    kActionPrintHeadTestPattern = 23,
    kActionPrintSensorProfile = 24,
    kActionCalibrateRibbonSensor = 25,
    kActionMeasureLabelLength = 26,
    kActionCancelAllJobs = 27,
    kActionCancelQueuedJobs = 28,
    kActionPrinterCleaning = 29,
    kActionPrintFontSamples = 1001,
    kActionStartDiagnosticMode = 1002,
    kActionBackfeed = 1003,
    kActionFeedAndCut = 1004,
    kActionPrintNetworkConfiguration = 1005,
    kActionResetPrinter = 1006,
    kActionSendFileToPrinter = 1007,
    kActionSetUpSerialPort = 1008,
    kActionStopDiagnosticMode = 1009,
    kActionSetControlCharacters = 1010,
    kActionRestoreFactoryDefaults = 1011,
    kActionSetUpNetworkInterface = 1012,
    kActionSetDisplayLanguage = 1013,
    kActionCalibrateRfidEncoder = 1014,
    kActionDriverSettings = 1015,
    kActionPrinterOptions = 1016,
    kActionSetUpRfid = 1017,
    kActionSetUpMagneticStripeEncoder = 1018,
    kActionSetUpSmartCardEncoders = 1019,
    kActionColorSetup = 1020,
    kActionColorRegistration = 1021,
    kActionSetUpMemory = 1022,
    kActionSetUpApplicator = 1023,
    kActionAdjustMediaSensor = 1024,
    kActionManagePrinterFiles = 1025,
    kActionFormatPrinterMemory = 1026,
    kActionUpdateFirmware = 1027,
    kActionFontSettings = 1028,
    kActionLogging = 1029,
    kActionLockControlPanel = 1030,
    kActionSetPowerSaving = 1031,
    kActionSetBuzzerVolume = 1032,
    kActionEjectCard = 1033,
    kActionClearError = 1034,
    kActionSetUpPrinthead = 1035,
    kActionAdjustHeatRate = 1036,
    kActionSetPrinterClock = 1037,
    kActionPrintClockTest = 1038,
    kActionPrintTestCard = 1039,
    kActionStartCleaning = 1040,
    kActionRunCleaning = 1041,
    kActionAdvancedCleaningSettings = 1042,
    kActionReleaseCardHopper = 1043,
    kActionSetUpPeeler = 1044,
    kActionSetUpLaminator = 1045,
    kActionCalibratePrinthead = 1046,
    kActionSaveSettingsInPrinter = 1047,
    kActionFeedToPrintPosition = 1048,
    kActionSetCutterType = 1049,
    kActionPrintSpotColorSamples = 1050,
};

// The answer of prtui::PrinterActionSupported; 0 when the action isn't available.
enum PrinterActionFlag : unsigned long {
    kActionAvailable = 0x01,
    kActionOpensWindow = 0x02,
    kActionNeedsRights = 0x10,
    kActionNeedsReadablePort = 0x20,
};

// Who may run an action: anyone, or only a user with the right to change the shared settings, who is told otherwise.
// Each table of actions, the library's and a UI module's, gives it in a column of its own.
enum class ActionNeeds { kAnyone, kSharedRight };

// The PrinterActionFlag bits of an action offered as `offered`, with kActionNeedsRights for one that needs the right.
constexpr unsigned long ActionFlags(unsigned long offered, ActionNeeds needs) {
    return needs == ActionNeeds::kSharedRight ? offered | kActionNeedsRights : offered;
}

// The thread's last error after prtui::IsPortReadable has said no.
enum PortProblem : DWORD {
    kPortDisconnected = 0x20000001,
    kPortNotReadable = 0x20000002,
    kPortBidirectionalOff = 0x20000003,
    kPortNotBidirectional = 0x20000004,
};
