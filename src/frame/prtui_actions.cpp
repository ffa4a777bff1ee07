// The printer actions: what each is called, when it is offered, and what it does.

#include "comm/policy/network_policy.h"
#include "core/base/data_set.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_diagnostics.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/printer/prtstream.h"
#include "frame/action_ids.h"
#include "frame/cache_parameters.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"
#include "frame/prop_sheet.h"
#include "frame/prtui.h"
#include "ui/activation_context.h"
#include "ui/common_dialogs.h"
#include "ui/window.h"
#include "comm/pages/clock/clock_test_page.h"

namespace {

using Condition = std::function<bool(prtui&)>;
using Runner = std::function<void(prtui&, prtpage&)>;

// An action with only a name is left to the driver's UI module.
struct Action {
    printer_action number;
    // Zero stands for no name, and PrinterActionName then returns an empty string, as it does for
    // status monitoring, driver settings and logging.
    int nameId;
    // Zero keeps PrinterActionSupported from reporting the action, even where the row has a
    // condition and a runner, as kActionManagePrinterFiles does.
    unsigned long flags = 0;
    ActionNeeds needs = ActionNeeds::kAnyone;
    // Left empty in rows that have only a name. Calling an empty std::function throws, so flags
    // must be tested before this is called.
    Condition isOffered = {};
    Runner run = {};

    // Joins how the action is offered with who may run it, so that callers can pass a single value
    // on to MayRunAction.
    unsigned long Flags() const { return ActionFlags(flags, needs); }
};

// A window action still needs kActionAvailable: both DAL_Action and prtpage::PrinterAction turn
// away an action whose flags lack it.
constexpr unsigned long kWindow = kActionAvailable | kActionOpensWindow;
constexpr ActionNeeds kAnyone = ActionNeeds::kAnyone;
constexpr ActionNeeds kRight = ActionNeeds::kSharedRight;

bool Always(prtui&) {
    return true;
}

// Turns a yes-or-no method of PrinterModel into a condition for the table. The returned lambda
// keeps the member pointer by value and uses GetModel() without a null test, as do other
// conditions here, so PrinterActionSupported has to check the model before it calls one.
Condition Model(bool (PrinterModel::*fact)() const) {
    return [fact](prtui& ui) { return (ui.GetModel()->*fact)(); };
}

// One kind of cache is enough. Clearing asks for no more than this, while the cache sheet also
// needs a location.
bool HasCache(prtui& ui) {
    return ui.GetModel()->CanCacheFormats() || ui.GetModel()->CanCacheGraphics();
}

// A model that can cache but has no cache location configured gets the clear action and not the
// sheet.
bool HasCacheLocations(prtui& ui) {
    CacheParameters cache;
    ui.GetCacheParameters(cache);
    return HasCache(ui) && !cache.cacheLocationIds.IsEmpty();
}

// The stream may be null, so that test stands first. A stream whose status support covers cleaning
// alone doesn't count, as the status sheet would have nothing more to watch.
bool HasStatusMonitor(prtui& ui) {
    prtstream* stream = ui.GetPrinterStream();
    return stream && stream->IsMonitorSupported() && !stream->IsStatusCleaningSupportOnly();
}

bool HasSpotColors(prtui& ui) {
    return ui.GetModel()->ColorSupport(PrinterModel::kSpotColors);
}

// There is no direct question for a clock, so this asks the model for the command that would set
// one. The current time is just a sample value; an empty command means that the clock actions are
// not offered.
bool HasClock(prtui& ui) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return !ui.GetModel()->GetSetClockCommand(now).IsEmpty();
}

// On a client the answer depends on whether the configuration is shared; elsewhere it depends on
// whether the printer's bidirectional support is on.
bool CanLog(prtui& ui) {
    return ui.GetRegistry().IsClient() ? ui.GetNetworkPolicy().IsConfigurationShared()
                                       : PrinterInfo::IsBidirectionalEnabled(ui.GetPrinterName());
}

// Makes a runner that opens one dialog by name. The lambda keeps the pointer and not a copy of the
// text, so the name must outlive the table. The string literals passed there do.
Runner Dialog(const char* name) {
    return [name](prtui&, prtpage& page) { page.DialogModal(name); };
}

// True when the sheet was closed with OK.
bool ShowSheet(prtui& ui, prtpage& page, int captionId, const OStringArray& dialogNames) {
    // The pages are added in the order of dialogNames, and the caption comes from the string table
    // through ui.
    prtPropSheet sheet(&ui, ui.GetString(captionId));
    for (const OString& name : dialogNames)
        sheet.AddPage(name);
    return sheet.Display(page.GetDialog()) == IDOK;
}

// The window name includes the printer's name, so sheets of two printers don't stand in for each
// other. A new sheet is opened only when no shared window of that name could be displayed.
void ShowCacheSheet(prtui& ui, prtpage& page) {
    if (!WindowUtility::DisplaySharedWindow(ui.GetPrinterName() + ":ManageCache"))
        ShowSheet(ui, page, IDS_ACTION_PRINTER_CACHE, {"*:CACHE/SETTINGS", "*:CACHE/CONTENTS"});
}

// The pages of this sheet reach the driver settings through data lent under a name, so the
// settings have to be loaded and lent before the sheet is shown.
void ShowStatusSheet(prtui& ui, prtpage& page) {
    if (WindowUtility::DisplaySharedWindow(ui.GetPrinterName() + ":StatusMonitoring"))
        return;
    DriverSettings settings;
    settings.Load(ui.GetRegistry());
    // The loan holds the address of a local. Being declared after settings, it is destroyed first,
    // and both last until ShowSheet has returned. It needs a name of its own: an unnamed temporary
    // would end at this line.
    const UserDataLoan loan(ui, "DriverSettings", &settings);
    ShowSheet(ui, page, IDS_SHEET_STATUS_MONITORING,
              {"*:STATUS/STATUS", "*:STATUS/JOB_VERIFICATION", "*:STATUS/COMMUNICATION"});
}

// These settings can change what the open pages show, so they are refreshed after OK. Closing the
// sheet in another way leaves them as they are.
void ShowDriverSheet(prtui& ui, prtpage& page) {
    if (ShowSheet(ui, page, IDS_SHEET_DRIVER_SETTINGS,
                  {"*:DRIVER/ADMINISTRATION", "*:DRIVER/NETWORK_SETTINGS", "*:DRIVER/REGIONAL_OPTIONS",
                   "*:DRIVER/SPECIFICATIONS"}))
        page.RefreshPages();
}

void ShowFontSheet(prtui& ui, prtpage& page) {
    OStringArray pages{"*:FONT_SETTINGS/RESIDENT"};
    // The page for downloaded fonts needs both the model's ability and the OEM dataset's consent.
    // If either says no, the sheet goes from resident fonts straight to utility and encoding.
    if (ui.GetModel()->CanDownloadFont() && ui.GetModel()->GetOEMDataset().GetBool("Feature.Fonts.Downloaded", true))
        pages.Add("*:FONT_SETTINGS/DOWNLOADED");
    pages.Append({"*:FONT_SETTINGS/UTILITY", "*:FONTS/^FONT_OPTIONS/ENCODING"});
    ShowSheet(ui, page, IDS_ACTION_FONT_SETTINGS, pages);
}

void ShowLoggingSheet(prtui& ui, prtpage& page) {
    DriverSettings settings;
    settings.Load(ui.GetRegistry());
    // This must be a variable and not a passing result, since its address is lent to the pages
    // below.
    bool isClient = PrinterInfo(ui.GetPrinterName()).IsClient();
    const UserDataLoan settingsLoan(ui, "DriverSettings", &settings), clientLoan(ui, "IsClient", &isClient);
    ShowSheet(ui, page, IDS_SHEET_LOGGING, {"*:TOOLS/^LOGGING/LOGGING", "*:TOOLS/^LOGGING/PRINTER_CODE"});
}

void PrintTestLabel(prtui& ui, prtpage&) {
    ui.PrintStandardTestLabel(nullptr);
}

// Serves two rows of the table, the blank label and the form feed, so a change here alters both
// actions.
void PrintBlankLabel(prtui& ui, prtpage&) {
    PrinterDiagnostics::PrintTest(ui.GetPrinterName(), PrinterDiagnostics::kBlankLabel, nullptr);
}

// The job takes the action's display name as its title. The callback captures nothing and builds
// the cache action itself, so it doesn't depend on locals of this function.
void ClearCache(prtui& ui, prtpage&) {
    ui.SendJob(ui.PrinterActionName(kActionClearPrinterCache), [](prtstream& stream) {
        const UTCacheAction clear{UTCacheAction::kClear};
        stream.CacheAction(&clear);
    });
}

// Purging through the spooler needs full access to the printer. When the handle can't be opened,
// for example because the user lacks that access, the cancel command goes through the network
// policy instead, provided bidirectional support is on. If neither way is open, nothing happens
// and no message appears.
void CancelQueuedJobs(prtui& ui, prtpage&) {
    // With level 0 and no printer data, SetPrinterW carries out the control code in its last
    // argument, here deleting the printer's queued jobs.
    if (PrinterHandle printer; printer.Open(ui.GetPrinterName(), PRINTER_ALL_ACCESS))
        SetPrinterW(printer, 0, nullptr, PRINTER_CONTROL_PURGE);
    else if (PrinterInfo::IsBidirectionalEnabled(ui.GetPrinterName()))
        ui.GetNetworkPolicy().XPML_Command("<job action='cancel'/>");
}

// Goes further than CancelQueuedJobs by also telling the printer to drop the batch it already
// holds. The purge comes first, because a purge that followed could remove the cancel job itself
// from the queue.
void CancelAllJobs(prtui& ui, prtpage& page) {
    CancelQueuedJobs(ui, page);
    ui.SendJob(ui.PrinterActionName(kActionCancelAllJobs),
               [](prtstream& stream) { stream.Escape(kEscapeCancelBatch); });
}

void SendChosenFile(prtui& ui, prtpage& page) {
    UChooseFile chooser(&page);
    chooser.SetTitle(IDS_CHOOSE_PRINTER_FILE);
    chooser.AddFilter(IDS_FILTER_PRINTER_FILES, "*.prn");
    chooser.AddFilter(IDS_ALL_FILES, "*.*");
    // Closing the chooser without a file sends nothing. The chosen file goes out whatever its
    // extension, as the second filter admits other names than *.prn.
    if (chooser.Choose(UChooseFile::kOpen))
        ui.SendFileToPrinter(chooser.GetFilePath());
}

// The action is offered to models that support cleaning, but not all of these need be able to
// start it on command. For the others the user gets a message about cleaning by hand.
void StartCleaning(prtui& ui, prtpage& page) {
    if (ui.GetModel()->CanStartCleaning())
        page.DialogModal("*:TOOLS/^CLEANING/START_CLEANING_PROMPT");
    else
        page.Message(IDS_CLEANING_BY_HAND, IDS_CLEANING_BY_HAND_CAPTION, MB_OK);
}

// The table is built at the first call and lasts until the program ends, so callers may keep the
// returned pointer. The search runs from the top, so the first row wins if a number is entered
// twice. A number that isn't listed gives null, which each caller here tests.
const Action* FindAction(printer_action number) {
    // Action, name, how it is offered, who may run it, when it is offered, what it does.
    // clang-format off
    static const Action actions[] = {
        {kActionPrintTestLabel, IDS_ACTION_PRINT_TEST_LABEL, kActionAvailable, kAnyone, Always, PrintTestLabel},
        {kActionPrintBlankLabel, IDS_ACTION_PRINT_BLANK_LABEL, kActionAvailable, kAnyone, Always, PrintBlankLabel},
        {kActionCut, IDS_ACTION_CUT},
        {kActionFormFeed, IDS_ACTION_FORM_FEED, kActionAvailable, kAnyone, Always, PrintBlankLabel},
        {kActionPrinterCache, IDS_ACTION_PRINTER_CACHE, kWindow, kRight, HasCacheLocations, ShowCacheSheet},
        {kActionClearPrinterCache, IDS_ACTION_CLEAR_PRINTER_CACHE, kActionAvailable, kAnyone, HasCache, ClearCache},
        {kActionPausePrinter, IDS_ACTION_PAUSE_PRINTER},
        {kActionResumePrinter, IDS_ACTION_RESUME_PRINTER},
        {kActionCalibrateMediaSensor, IDS_ACTION_CALIBRATE_MEDIA_SENSOR},
        {kActionPrintConfiguration, IDS_ACTION_PRINT_CONFIGURATION},
        {kActionSetPrintMode, IDS_ACTION_SET_PRINT_MODE},
        {kActionSetTearOffPosition, IDS_ACTION_SET_TEAR_OFF_POSITION},
        {kActionSetUpCutter, IDS_ACTION_SET_UP_CUTTER},
        {kActionStatusMonitoring, 0, kWindow, kRight, HasStatusMonitor, ShowStatusSheet},
        {kActionReprintLastLabel, IDS_ACTION_REPRINT_LAST_LABEL},
        {kActionSendPrinterCommand, IDS_ACTION_SEND_PRINTER_COMMAND, kWindow, kRight, Always, Dialog("*:^SEND_COMMAND")},
        {kActionSetMediaType, IDS_ACTION_SET_MEDIA_TYPE},
        {kActionPrintBarCodeSamples, IDS_ACTION_PRINT_BAR_CODE_SAMPLES},
        {kActionPrintFontList, IDS_ACTION_PRINT_FONT_LIST},
        {kActionPrintFormatList, IDS_ACTION_PRINT_FORMAT_LIST},
        {kActionPrintGraphicsList, IDS_ACTION_PRINT_GRAPHICS_LIST},
        {kActionPrintFileList, IDS_ACTION_PRINT_FILE_LIST},
        {kActionPrintHeadTestPattern, IDS_ACTION_PRINT_HEAD_TEST_PATTERN},
        {kActionPrintSensorProfile, IDS_ACTION_PRINT_SENSOR_PROFILE},
        {kActionCalibrateRibbonSensor, IDS_ACTION_CALIBRATE_RIBBON_SENSOR},
        {kActionMeasureLabelLength, IDS_ACTION_MEASURE_LABEL_LENGTH},
        {kActionCancelAllJobs, IDS_ACTION_CANCEL_ALL_JOBS, kActionAvailable, kRight, Model(&PrinterModel::CanCancelBatch),
         CancelAllJobs},
        {kActionCancelQueuedJobs, IDS_ACTION_CANCEL_ALL_JOBS, kActionAvailable, kRight, Model(&PrinterModel::CanCancelBatch),
         CancelQueuedJobs},
        {kActionPrinterCleaning, IDS_ACTION_PRINTER_CLEANING, kWindow, kAnyone, Model(&PrinterModel::SupportsCleaning),
         Dialog("*:TOOLS/^CLEANING/STATUS_AND_SETTINGS")},
        {kActionPrintFontSamples, IDS_ACTION_PRINT_FONT_SAMPLES},
        {kActionStartDiagnosticMode, IDS_ACTION_START_DIAGNOSTIC_MODE},
        {kActionBackfeed, IDS_ACTION_BACKFEED},
        {kActionFeedAndCut, IDS_ACTION_FEED_AND_CUT},
        {kActionPrintNetworkConfiguration, IDS_ACTION_PRINT_NETWORK_CONFIGURATION},
        {kActionResetPrinter, IDS_ACTION_RESET_PRINTER},
        {kActionSendFileToPrinter, IDS_ACTION_SEND_FILE_TO_PRINTER, kWindow, kRight, Always, SendChosenFile},
        {kActionSetUpSerialPort, IDS_ACTION_SET_UP_SERIAL_PORT},
        {kActionStopDiagnosticMode, IDS_ACTION_STOP_DIAGNOSTIC_MODE},
        {kActionSetControlCharacters, IDS_ACTION_SET_CONTROL_CHARACTERS},
        {kActionRestoreFactoryDefaults, IDS_ACTION_RESTORE_FACTORY_DEFAULTS},
        {kActionSetUpNetworkInterface, IDS_ACTION_SET_UP_NETWORK_INTERFACE},
        {kActionSetDisplayLanguage, IDS_ACTION_SET_DISPLAY_LANGUAGE},
        {kActionCalibrateRfidEncoder, IDS_ACTION_CALIBRATE_RFID_ENCODER},
        {kActionDriverSettings, 0, kWindow, kRight, Always, ShowDriverSheet},
        {kActionPrinterOptions, IDS_ACTION_PRINTER_OPTIONS},
        {kActionSetUpRfid, IDS_ACTION_SET_UP_RFID},
        {kActionSetUpMagneticStripeEncoder, IDS_ACTION_SET_UP_MAGNETIC_STRIPE_ENCODER},
        {kActionSetUpSmartCardEncoders, IDS_ACTION_SET_UP_SMART_CARD_ENCODERS},
        {kActionColorSetup, IDS_ACTION_COLOR_SETUP, kWindow, kRight, HasSpotColors, Dialog("*:GRAPHICS/^COLOR_SETUP")},
        {kActionColorRegistration, IDS_ACTION_COLOR_REGISTRATION},
        {kActionSetUpMemory, IDS_ACTION_SET_UP_MEMORY},
        {kActionSetUpApplicator, IDS_ACTION_SET_UP_APPLICATOR},
        {kActionAdjustMediaSensor, IDS_ACTION_ADJUST_MEDIA_SENSOR},
        {kActionManagePrinterFiles, IDS_ACTION_MANAGE_PRINTER_FILES, 0, kAnyone, Always, Dialog("*:TOOLS/^MANAGE_FILES")},
        {kActionFormatPrinterMemory, IDS_ACTION_FORMAT_PRINTER_MEMORY},
        {kActionUpdateFirmware, IDS_ACTION_UPDATE_FIRMWARE},
        {kActionFontSettings, IDS_ACTION_FONT_SETTINGS, kWindow, kRight, Always, ShowFontSheet},
        {kActionLogging, 0, kWindow, kRight, CanLog, ShowLoggingSheet},
        {kActionLockControlPanel, IDS_ACTION_LOCK_CONTROL_PANEL},
        {kActionSetPowerSaving, IDS_ACTION_SET_POWER_SAVING},
        {kActionSetBuzzerVolume, IDS_ACTION_SET_BUZZER_VOLUME},
        {kActionEjectCard, IDS_ACTION_EJECT_CARD},
        {kActionClearError, IDS_ACTION_CLEAR_ERROR},
        {kActionSetUpPrinthead, IDS_ACTION_SET_UP_PRINTHEAD, kWindow, kRight, Model(&PrinterModel::SupportsPrintheadSetup),
         Dialog("*:TOOLS/^CONFIGURE/PRINTHEAD")},
        {kActionAdjustHeatRate, IDS_ACTION_ADJUST_HEAT_RATE},
        {kActionSetPrinterClock, IDS_ACTION_SET_PRINTER_CLOCK, kWindow, kRight, HasClock, Dialog("*:TOOLS/^SET_PRINTER_CLOCK")},
        {kActionPrintClockTest, IDS_ACTION_PRINT_CLOCK_TEST, kActionAvailable, kAnyone, HasClock, [](prtui& ui, prtpage&) { PrintClockTest(&ui); }},
        {kActionPrintTestCard, IDS_ACTION_PRINT_TEST_CARD},
        {kActionStartCleaning, IDS_ACTION_START_CLEANING, kWindow, kRight, Model(&PrinterModel::SupportsCleaning), StartCleaning},
        {kActionRunCleaning, IDS_ACTION_RUN_CLEANING},
        {kActionAdvancedCleaningSettings, IDS_ACTION_ADVANCED_CLEANING_SETTINGS, kWindow, kRight, Model(&PrinterModel::SupportsCleaning),
         Dialog("*:TOOLS/^CLEANING/ADVANCED_SETTINGS")},
        {kActionReleaseCardHopper, IDS_ACTION_RELEASE_CARD_HOPPER},
        {kActionSetUpPeeler, IDS_ACTION_SET_UP_PEELER},
        {kActionSetUpLaminator, IDS_ACTION_SET_UP_LAMINATOR},
        {kActionCalibratePrinthead, IDS_ACTION_CALIBRATE_PRINTHEAD},
        {kActionSaveSettingsInPrinter, IDS_ACTION_SAVE_SETTINGS_IN_PRINTER},
        {kActionFeedToPrintPosition, IDS_ACTION_FEED_TO_PRINT_POSITION},
        {kActionSetCutterType, IDS_ACTION_SET_CUTTER_TYPE},
        {kActionPrintSpotColorSamples, IDS_ACTION_PRINT_SPOT_COLOR_SAMPLES},
    };
    // clang-format on
    const auto found = std::ranges::find(actions, number, &Action::number);
    return found == std::end(actions) ? nullptr : found;
}

}  // namespace

// Works without a model too, since the table's names don't depend on one. An unlisted action gives
// an empty string.
OString prtui::PrinterActionName(printer_action action) {
    // Card printers share the cutter's action number but call it a flipper. This has to come
    // before the lookup, which would find the cutter's name.
    if (action == kActionSetUpCutter && model && model->IsCardPrinter())
        return GetString(IDS_ACTION_SET_UP_FLIPPER);
    const Action* found = FindAction(action);
    return found && found->nameId ? GetString(found->nameId) : OString();
}

unsigned long prtui::PrinterActionSupported(prtpage*, printer_action action) {
    const Action* found = FindAction(action);
    // The order matters: the conditions need a model, and rows with only a name have zero flags
    // and an empty condition that must not be called. A result of 0 means not offered.
    return model && found && found->flags && found->isOffered(*this) ? found->Flags() : 0;
}

// Tests neither availability nor rights. DAL_Action and prtpage::PrinterAction do that before they
// call this.
void prtui::PrinterAction(prtpage* page, printer_action action) {
    const Action* found = FindAction(action);
    if (!model || !found || !found->run)
        return;
    // Runners take the page by reference, so a caller without one gets this page, which has no
    // window and lasts for the call.
    prtpage standIn(this, nullptr);
    found->run(*this, page ? *page : standIn);
}

// Takes a plain number from outside, so the range is checked before the cast: 0 and 1000 both give
// 0, while 1 and 999 are looked up.
unsigned long prtui::DAL_ActionFlag(int action) {
    constexpr int kLastPublicAction = 999;
    if (!model || action < 1 || action > kLastPublicAction)
        return 0;
    prtpage page(this, nullptr);
    // Hands out the low 16 bits only. A value of 0x00010003 would come back as 0x0003.
    return LOWORD(PrinterActionSupported(&page, static_cast<printer_action>(action)));
}

// False means that the action was not offered or not permitted, and no message is shown for
// either. True means that it was run, not that it succeeded: cancelling the file chooser still
// gives true.
bool prtui::DAL_Action(HWND owner, int action) {
    const unsigned long flags = DAL_ActionFlag(action);
    if (!(flags & kActionAvailable) || !MayRunAction(flags))
        return false;
    // Stays in force until the function returns, so it covers the windows the action opens.
    const ActivationContextScope context;
    prtpage page(this, owner);
    PrinterAction(&page, static_cast<printer_action>(action));
    return true;
}

// Raw bytes reach the printer unread, so a sent file always needs the rights, whatever flags a module gives the action.
void prtui::DAL_SendFile(const wchar_t* path) {
    prtpage page(this, nullptr);
    if (MayRunAction(PrinterActionSupported(&page, kActionSendFileToPrinter) | kActionNeedsRights))
        SendFileToPrinter(path);
}

namespace {

// Has the ui watch a set of values for as long as this object lives. The destructor ends the watch
// even when an action leaves by an exception. Copying is barred because the ui is given this
// object's own values, and a copy would ask it to forget values it was never told to watch.
struct ActionValues {
    explicit ActionValues(prtui& ui) : ui(ui) { ui.WatchValues(values); }
    ~ActionValues() { ui.ForgetValues(values); }
    ActionValues(const ActionValues&) = delete;
    ActionValues& operator=(const ActionValues&) = delete;

    prtui& ui;
    ValueBaseline values;
};

}  // namespace

// The way in from a page. An action that isn't offered is dropped silently, and one the user may
// not run gets a message. The port is checked last, and just for actions that need to read from
// it; if that check fails, the action doesn't run.
void prtpage::PrinterAction(printer_action action) {
    const unsigned long flags = PrinterActionSupported(action);
    if (!(flags & kActionAvailable))
        return;
    if (!ui->MayRunAction(flags))
        Message(IDS_ACTION_RESTRICTED, IDS_ACCESS_DENIED, MB_ICONERROR);
    else if (!(flags & kActionNeedsReadablePort) || ui->ValidatePortReadable(this, {})) {
        // What an action's sheet shows is what the action reads now, as its pages' own: their saves go by that
        // first, and then by what this object read.
        ActionValues read(*ui);
        // The scopes point into read, so read must be declared before them. Destruction runs
        // backwards: rereading ends first, then the two scopes, and last the watch on the values.
        const ValueBaseline::Scope shown(&ui->GetShownValues()), own(&read.values);
        const ValueBaseline::Rereading loading;
        ui->PrinterAction(this, action);
    }
}
