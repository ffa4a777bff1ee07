/*
 * Builds and holds the state behind one printer's user interface. Opening runs in a fixed order:
 * the model, the registry guard and locale, the default DEVMODE, the network's settings, the merge
 * of the DEVMODEs, and last the controls and fonts. The working DEVMODE is what pages edit, while
 * the accepted bytes and a CRC record the state that was last agreed. Closing commits the settings
 * shadow while the model and policy still exist.
 */
#include "frame/prtui.h"

#include "comm/policy/network_policy.h"
#include "controls/base/control_factory.h"
#include "controls/features/standard_controls.h"
#include "core/base/crc32.h"
#include "core/base/exception.h"
#include "core/base/process_utility.h"
#include "core/encoders/mifare_security.h"
#include "core/encoders/rfid_settings.h"
#include "core/fonts/alias_font.h"
#include "core/fonts/custom_char_set.h"
#include "core/fonts/data_font.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "core/media/card_coverage.h"
#include "core/media/card_ribbon.h"
#include "core/media/preset.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "frame/module/module.h"
#include "printticket/values/trace_log.h"
#include "comm/storage/file_system.h"

// Only members that need no model are made here. The process name is lowered before the
// comparison, so "Explorer.EXE" counts as the shell too.
prtui::prtui()
    : inShell(ProcessUtility::GetCurrentProcessName().MakeLower().Contains("explorer.exe")),
      log(OEventLog::NewOEventLog("Corvane Print UI V3")),
      networkPolicy(std::make_unique<NetworkPolicy>()),
      presets(std::make_unique<PresetList>()),
      aliasFonts(std::make_unique<AliasFontManager>()),
      customCharSets(std::make_unique<CustomCharSetManager>()),
      dataFonts(std::make_unique<DataFontManager>()),
      downloadedFonts(std::make_unique<DownloadedFontManager>()),
      optionalFonts(std::make_unique<OptionalFontManager>()),
      printTicketLog(std::make_unique<TraceLog>()),
      controlFactory(std::make_unique<PrintPropertyControlFactory>()) {}

prtui::~prtui() {
    PrinterPropertiesHookState::Get().Release(this);
    // An object that was lent its model, as by PrinterlessInit, commits nothing. The work runs
    // inside a boundary because an exception that leaves a destructor ends the process.
    if (ownedModel && !shadowDisabled) {
        ExceptionBoundary("prtui::~prtui", [this] {
            ValidateNetworkConnection(inShell);
            networkPolicy->BlockShadow(false);
            networkPolicy->CommitShadow();
        });
    }
    // Destroyed here by hand: it is declared before the private members, so it would otherwise
    // outlive the model, the policy and the rest.
    moduleObject.reset();
    controlFactory->Release();
}

void prtui::init(void* printer, DEVMODEW* callerDevMode, unsigned long initFlags, ConfigurationType type) {
    flags = initFlags;
    printerHandle = printer;
    const PrinterInfo information(printerHandle);
    if (!printerless)
        printerName = information.GetPrinterName();
    // What the object reads as it opens is what its pages show, the model's facts among them.
    ResetShownValues();
    const ValueBaseline::Scope shown(&shownValues);
    if (!printerless) {
        ownedModel.reset(PrinterModel::Create(information));
        model = ownedModel.get();
    }
    if (!model)
        return;
    GuardRegistry();

    log->SetTag(OEventLog::kPrinterNameTag, [name = printerName] { return name; });
    log->LogEvent(OEventLog::kTrace, "prtui::init: ");
    if (!model->SupportsStocksImportExport())
        activeStockList = StockList::kPrinterSpecific;
    // Replaces the constructor's list, which was made without the dependencies: they come from a
    // pure virtual function, which a base constructor can't call.
    presets = std::make_unique<PresetList>(GetPrtConfigDependencies());
    locale.Init(model);

    workingBytes.resize(DevMode::GetDefaultDevModeSize(GetPrtConfigDependencies()));
    // Points into the vector, so resizing `workingBytes` later would leave this pointer dangling.
    workingDevMode = reinterpret_cast<DEVMODEW*>(workingBytes.data());
    LoadDefaultDevMode();
    if (!printerless) {
        networkPolicy->SetPrinterName(printerName);
        networkPolicy->ShareOwnKeys(GetRegistry());
        if (networkPolicy->GetNetworkEnabled())
            ValidateNetworkConnection(information, inShell);
        networkPolicy->BlockShadow(false);
        // The shadow comes before the merge below, which asks the same policy for the shared
        // DEVMODE.
        networkPolicy->CreateShadow();
        // The settings just pulled may override the model's answers.
        if (GetRegistry().IsClient())
            model->FlushDataCache();
        MergeDevModes(information, callerDevMode);
    }

    // Must follow the merge, since these settings are read for the DEVMODE as it finally stands.
    InitializeCardPrinterSettings(GetWorkingSettings());
    configurationType = type;
    InitControls();
    InitEx();
}

void prtui::PrinterlessInit(PrinterModel* printerModel) {
    if (!printerModel)
        return;
    // The model comes first because GetRegistry goes through it. `printerless` and the name must
    // also be set before init, which then neither creates a model nor asks the printer for its
    // name.
    model = printerModel;
    printerless = model->IsPrinterlessMode();
    printerName = model->GetModelName();
    GetRegistry().SetPrinterName(printerName);
    GetRegistry().SetOEM(model->GetOEM());
    init(nullptr, nullptr, kNoSheet | kDefaultDevMode, kAutomation);
}

void prtui::MergeDevModes(const PrinterInfo& printer, const DEVMODEW* callerDevMode) {
    DevMode settings = GetWorkingSettings();
    // Later merges win: the printer's DEVMODE, the shared one, then the caller's if it was passed
    // in and is valid. Where documents share settings, the caller contributes its document
    // settings only. `settings` is a view, so each merge writes straight into the working DEVMODE.
    settings.Merge(printer.GetDevMode(), model);
    networkPolicy->MergeSharedDevMode(settings, model);
    if ((flags & kMergeCallerDevMode) && DevMode::IsValid(GetPrtConfigDependencies(), callerDevMode)) {
        if (networkPolicy->GetShareSettingsBetweenDocuments())
            settings.MergeDocumentSettings(callerDevMode, model);
        else
            settings.Merge(callerDevMode, model);
    }
    // When defaults are being edited, the shared settings are laid on once more, over what the
    // caller brought.
    if (is_default_dm())
        networkPolicy->MergeSharedDevMode(settings, model);
}

void prtui::InitControls() {
    controlFactory->SetConfigDependencies(&GetPrtConfigDependencies());
    controlFactory->SetModel(model);
    controlFactory->SetConfig(prtconfig::get_cfg(workingDevMode, model));
    controlFactory->SetLocale(&locale);
    controlFactory->SetPrinterRegistry(GetRegistry());
    controlFactory->SetPrtUi(this);
    controlFactory->SetLog(printTicketLog.get());
    // The factory has its model, configuration, locale and registry by now; resources and then
    // controls build on them.
    controlFactory->InitializeResources();
    DeclareControls(configurationType);
}

// A replaced archive brings a new description, which a new object reads; the facts that administrators restate are
// read again here.
void prtui::KeepModelCurrent() {
    if (!model || model->AreRestatedFactsCurrent())
        return;
    model->FlushDataCache();
    // The controls took their ranges from the facts. A sheet's pages hold theirs until the sheet closes.
    if (flags & kNoSheet)
        DeclareControls(configurationType);
}

void prtui::InitEx() {
    // A repeated call keeps the DEVMODE accepted earlier, but takes the CRC anew from the working
    // one.
    if (acceptedBytes.empty())
        AcceptWorkingDevMode();
    baselineCRC = CRC32(workingDevMode, DevModeSize(workingDevMode));
    if (printerless || !model)
        return;
    downloadedFonts->Load(model);
    dataFonts->Load(model);
    aliasFonts->Load(model);
    optionalFonts->Load(model);
    customCharSets->Load(model);
}

// The bytes and the CRC are taken from the same span, so the two always describe one state.
void prtui::AcceptWorkingDevMode() {
    const ByteSpan working = DevModeBytes(workingDevMode);
    acceptedBytes.assign(working.begin(), working.end());
    baselineCRC = CRC32(working.data(), working.size());
}

// Needs a model: before init has found one, or when it found none, this dereferences null.
PrinterRegistry& prtui::GetRegistry() const {
    return model->GetRegistry();
}

OString prtui::GetString(int id) const {
    return locale.GetString(id);
}

DevMode prtui::GetWorkingSettings() {
    return {GetPrtConfigDependencies(), workingDevMode};
}

const DEVMODEW* prtui::GetAcceptedDevMode() const {
    return AsDevMode(acceptedBytes);
}

// Created on first use, so a derived class's CreatePrtConfigDependencies first runs when something
// asks for them, and must leave the pointer filled.
const PrtConfigDependencies& prtui::GetPrtConfigDependencies() {
    if (!configDependencies)
        CreatePrtConfigDependencies();
    return *configDependencies;
}

// Looked up at each call, so the result follows ExchangeWorkingDevMode and shouldn't be kept
// across an exchange.
const prtconfig* prtui::GetPrtConfig() const {
    return prtconfig::get_cfg(workingDevMode, model);
}

void prtui::SetUserData(const OString& name, void* data) {
    userData.SetAt(name, data);
}

void* prtui::GetUserData(const OString& name) const {
    return userData.Lookup(name);
}

void prtui::RemoveUserData(const OString& name) {
    userData.RemoveKey(name);
}

// The standard controls come first, so a module's extension can build on them. KeepModelCurrent
// may run this again on the same factory, so an extension must bear repetition.
void prtui::DeclareControls(ConfigurationType type) {
    DeclareControlsBase(type);
    DeclareControlsExt(type);
}

void prtui::DeclareControlsBase(ConfigurationType) {
    RegisterStandardControls(*controlFactory);
}

// One snapshot is held at a time; a second save destroys the first.
void prtui::SaveDriverPrintTicketControlSettings() {
    savedControlSettings.reset(controlFactory->SaveControlSettings());
}

// Hands the snapshot over and keeps nothing, so each save serves one restore; another without a
// new save passes null.
void prtui::RestoreDriverPrintTicketControlSettings() {
    controlFactory->RestoreControlSettings(savedControlSettings.release());
}

void prtui::DiscardDriverPrintTicketControlSettings() {
    savedControlSettings.reset();
}

void prtui::PrintTicketDebugCheck() {
    controlFactory->DebugCheck();
}
