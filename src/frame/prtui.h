#pragma once

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/base/containers.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"
#include "core/media/stock_list.h"
#include "core/registry/value_baseline.h"
#include "frame/prtlocale.h"
#include "frame/user_rights.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AliasFontManager;
class CardCoverageSettings;
class CustomCharSetManager;
class DataFontManager;
class DevMode;
class DownloadedFontManager;
class DriverSettings;
class FileSystem;
class MifareSecurity;
class NetworkPolicy;
class OEventLog;
class OFile;
class OptionalFontManager;
class PresetList;
class PrinterInfo;
class PrinterModel;
class PrinterRegistry;
class PrintPropertyControlFactory;
class prtpage;
class prtstream;
class RFIDSettings;
class RFIDSettingsFeliCa;
class RFIDSettingsISO14443;
class RFIDSettingsISO15693;
class RFIDSettingsPJM;
class RibbonSettings;
class TransferFilmSettings;
struct _PROPSHEETUI_INFO;
struct _PROPSHEETUI_INFO_HEADER;
struct _SETRESULT_INFO;
struct CacheParameters;
struct DEVICEPROPERTYHEADER;
struct DOCUMENTPROPERTYHEADER;
struct DitherSettings;
struct FontDownloadParameters;
struct FontDownloadValidateParameters;
struct HeatRateData;
struct KDSettingsResult;
struct SettingsExport;
struct SettingsImport;
struct prtconfig;
struct PrtConfigDependencies;
struct UTDownloadBitmapChar;
struct UTDownloadedFontInfo;
enum printer_action : int;

namespace Corvane::PrintTicketLib {
class DevmodeWrapper;
class PropertyBag;
class TraceLog;
class XmlDocument;
class XmlReader;
class XmlString;
namespace Types {
enum class PrintTicketCommand;
enum class PrintTicketCommandDisposition;
}  // namespace Types
}  // namespace Corvane::PrintTicketLib

namespace VisabiltyOptionEnumNS {
enum VisabiltyOptionEnum : int { kVisible = 0, kHidden = 1, kUnchanged = 2 };
}

// One printer as its user interface sees it: the model, the DEVMODE that the pages edit and the stored settings.
// Every driver's UI module derives its own class from this one. An object belongs to one thread at a time.
class CONFIGBASE_API prtui {
public:
    using XmlDocument = Corvane::PrintTicketLib::XmlDocument;

    enum ConfigurationType : int { kInstall = 0, kOnline = 1, kAutomation = 2, kInteractive = 3 };

    // The flags of init. The low ones are those of DocumentProperties.
    static constexpr unsigned long kMergeCallerDevMode = DM_IN_BUFFER;
    static constexpr unsigned long kDefaultDevMode = 0x40;
    static constexpr unsigned long kNoSheet = 0x80000000;

    prtui();
    prtui(const prtui&) = delete;
    prtui& operator=(const prtui&) = delete;
    virtual ~prtui();

    // GetModel() stays null when the printer isn't one of the family's, and the object may then only be destroyed.
    void init(void* printer, DEVMODEW* callerDevMode, unsigned long initFlags, ConfigurationType type);
    // The model stays the caller's.
    void PrinterlessInit(PrinterModel* printerModel);
    virtual void InitEx();

    PrinterModel* GetModel() const { return model; }
    PrinterRegistry& GetRegistry() const;
    prtlocale& GetLocale() const { return locale; }
    OString GetString(int id) const;
    OString GetPrinterName() const { return printerName; }
    HANDLE GetPrinterHandle() const { return printerHandle; }
    ConfigurationType GetConfigurationType() const { return configurationType; }
    std::shared_ptr<OEventLog> GetPrtUILog() const { return log; }
    // Null until the UI module has set it.
    prtstream* GetPrinterStream() const { return printerStream; }
    bool is_default_dm() const { return (flags & (DM_OUT_DEFAULT | kDefaultDevMode)) != 0; }

    DEVMODEW* GetWorkingDevMode() const { return workingDevMode; }
    // Has the controls read another DEVMODE for a while. Returns the one to put back.
    DEVMODEW* ExchangeWorkingDevMode(DEVMODEW* devMode) { return std::exchange(workingDevMode, devMode); }
    // A view, through which the working DEVMODE can be changed.
    DevMode GetWorkingSettings();
    const DEVMODEW* GetAcceptedDevMode() const;
    const PrtConfigDependencies& GetPrtConfigDependencies();
    const prtconfig* GetPrtConfig() const;

    // Objects that pages lend to the dialogs they open. The map owns none of them.
    void SetUserData(const OString& name, void* data);
    void* GetUserData(const OString& name) const;
    void RemoveUserData(const OString& name);

    bool IsUserAdmin() const;
    bool IsRestricted() const;
    // False, with ERROR_ACCESS_DENIED as the thread's last error, for a user who lacks the right.
    bool Permits(UserRight right) const;
    // Whether an action with these PrinterActionFlag bits may run for this user; refused as Permits is.
    bool MayRunAction(unsigned long actionFlags) const;
    OString GetDriverVersion() const;
    long GetCopyrightStart();
    long GetCopyrightEnd();

    NetworkPolicy& GetNetworkPolicy() const { return *networkPolicy; }
    void ValidateNetworkConnection(bool interactive);
    void DisableShadowRegistry() { shadowDisabled = true; }

    // Property sheets. A UI module passes the print system's calls on to the four functions that take its record.
    enum PageBits : unsigned long { kDevicePages = 0x1, kGraphicsPage = 0x2, kPageSetupPage = 0x4, kCachePages = 0x8 };
    long InitDevSheets(_PROPSHEETUI_INFO* info, LPARAM, DEVICEPROPERTYHEADER*);
    long InitDocSheets(_PROPSHEETUI_INFO* info, LPARAM, DOCUMENTPROPERTYHEADER*);
    long ReasonGetInfoHeader(_PROPSHEETUI_INFO*, _PROPSHEETUI_INFO_HEADER* header, wchar_t* title);
    // The header is null for the printer's properties.
    long ReasonSetResult(_PROPSHEETUI_INFO* info, _SETRESULT_INFO* result, DOCUMENTPROPERTYHEADER* header);
    // Returns how many pages it tried to add.
    virtual long AddPages(unsigned long pageBits);
    bool AddPropertyPage(const OString& dialogName, DLGPROC procedure);
    bool AddPage(const OString& dialogName, DLGPROC procedure) { return AddPropertyPage(dialogName, procedure); }
    bool AddAboutPage();
    // Whether the sheet is to open on its About page.
    bool ShowSplash() const;
    void DisableSplash() { splashEnabled = false; }
    // Accepts the working DEVMODE; or, for a restricted user of shared settings, puts the accepted one back.
    void Apply(HWND sheet);
    void Cancel();
    bool HasFontsPage() const { return hasFontsPage; }

    // Stored settings, each loaded on first use. Saving writes only what was loaded.
    PresetList& GetPresets();
    void SetPresets(const PresetList& list);
    void LoadPresets();
    void SavePresets();
    void AddStandardPresets();
    StockList& GetStocks();
    void SetStocks(const StockList& list);
    void LoadStocks();
    void SaveStocks();
    // Whether the active list holds changes that it hasn't been loaded or saved with.
    bool HasUnsavedStocks();
    void SetActiveStockList(StockList::typeStock type) { activeStockList = type; }
    StockList::typeStock GetActiveStockList() const { return activeStockList; }
    bool LoadDefaultDevMode();
    void SaveDefaultDevMode();
    void Settings_Load();
    void Settings_Save();
    // An administrator may restate the model's facts while this object is open: each request of a ticket context and
    // each save answers from the facts as they are stored now.
    void KeepModelCurrent();
    // The font lists that the Fonts page shows.
    void SaveFonts();
    // The printer's downloaded fonts, which the Fonts page saves at each download, removal or check.
    void SaveDownloadedFonts();
    // A page's or dialog's Apply is a save: it decides the user's rights by the printer's level as stored now.
    void DecideRightsNow() const { DecideRights(true); }
    // A save stores what this object changed, merged into what other windows and processes stored meanwhile. What
    // another writer changed that this object changed too keeps the other's, and is listed here until it is settled:
    // by keeping this object's changes, which saves them again, or the other's, which reads those lists anew.
    KdsConflicts GetSaveConflicts() const;
    void SettleSaveConflicts(bool keepOwn);
    // Runs a save for a caller that has nobody to ask: each conflict that it finds keeps the other's, as ever, and is
    // logged as a warning, as a closing page logs those that it leaves unsettled. `whose` names the change that lost.
    void SaveUnasked(const std::function<void()>& save, const OString& whose);
    // The values that this object read since it opened, its model's facts among them, as they were stored and as it
    // has them, or as a page last read them afresh: while a page handles a message, a value that it saves is written
    // only when it changed it, and one that another writer changed too is a conflict of the saves, as a list's item
    // is.
    ValueBaseline& GetShownValues() { return shownValues; }
    // Begins what a page or dialog reads as it loads: it saves by that first, and by what this object read after.
    // Its conflicts are told among the saves' until it closes; those that it leaves unsettled keep the other's.
    // `labelOf` names a value by the label that the page shows beside it, or gives nothing.
    void WatchValues(ValueBaseline& values, std::function<OString(const OString& path)> labelOf = {});
    void ForgetValues(const ValueBaseline& values);
    // The first page that opens while none is shows the printer as it is now: the model's facts are read again, and
    // what they and the pages read anew takes the place of what was kept of it.
    void PageOpened();
    void PageClosed() { --openPages; }

    // Saving these is the business of their pages.
    RFIDSettings& GetRFIDSettings();
    RFIDSettingsPJM& GetRFIDSettingsPJM();
    RFIDSettingsISO15693& GetRFIDSettingsISO15693();
    RFIDSettingsISO14443& GetRFIDSettingsISO14443();
    RFIDSettingsFeliCa& GetRFIDSettingsFeliCa();
    MifareSecurity& GetMifareSecurity();

    // Loaded by InitEx.
    AliasFontManager& GetAliasFontManager() const { return *aliasFonts; }
    CustomCharSetManager& GetCustomCharSetManager() const { return *customCharSets; }
    DataFontManager& GetDataFontManager() const { return *dataFonts; }
    DownloadedFontManager& GetDownloadedFontManager() const { return *downloadedFonts; }
    OptionalFontManager& GetOptionalFontManager() const { return *optionalFonts; }

    // Settings files. A filter is a set of KDSettingsFilter bits, and `result` and `refusals` may be null. An import
    // adds to `refusals` what it refused and why, in the file's order; a refused group keeps what it had.
    void Settings_Export(const wchar_t* path, int filter, KDSettingsResult* result);
    void Settings_Import(const wchar_t* path, int filter, KDSettingsResult* result);
    void Settings_Import(const wchar_t* path, int filter, KDSettingsResult* result, KdsRefusals* refusals);
    // As above, and whether the security settings came in.
    SettingsImport ImportSettings(const wchar_t* path, int filter);
    void Settings_LoadDefaults();
    void Settings_Reset(int filter);
    // Nothing, and no file, when it can't be written.
    std::optional<SettingsExport> ExportSettingsFile(const OString& path, int filter);
    void ExportCurrentDevmode(OFile& file);
    bool ImportCurrentDevmode(OFile& file, const PrinterModel* printerModel, KdsRefusals* refusals = nullptr);
    bool ExportNetworkSettings(OFile& file);
    bool ImportNetworkSettings(OFile& file, KdsRefusals* refusals = nullptr);
    bool ExportSecuritySettings(OFile& file);
    bool ImportSecuritySettings(OFile& file, KdsRefusals* refusals = nullptr);

    // Printer actions. The page owns whatever window an action opens, and the answer is a set of PrinterActionFlag.
    virtual void PrinterAction(prtpage* page, printer_action action);
    virtual unsigned long PrinterActionSupported(prtpage* page, printer_action action);
    virtual OString PrinterActionName(printer_action action);
    bool DAL_Action(HWND owner, int action);
    unsigned long DAL_ActionFlag(int action);
    // Refused, with ERROR_ACCESS_DENIED, as the action that sends a file would be.
    void DAL_SendFile(const wchar_t* path);

    // Talking to the printer. Without a printer stream, a job is not sent.
    void SendJob(const OString& jobName, const std::function<void(prtstream&)>& write);
    void SendFileToPrinter(const OString& path);
    void PrintStandardTestLabel(const DEVMODEW* devMode);
    void SetCutterType(unsigned char type);
    // When it isn't, the thread's last error is a PortProblem.
    bool IsPortReadable() const;
    // Tells the user why not, and tries again for as long as they ask.
    bool ValidatePortReadable(prtpage* page, const OString& extraText);
    bool DisableBidirectionalSupport();

    // The status monitor
    void StatusMonitor_Start(bool show) { StatusMonitorCommand("open", show); }
    void StatusMonitor_Stop() { StatusMonitorCommand("close", false); }
    void StatusMonitor_Cleanup() { StatusMonitorCommand("cleanup", false); }
    void StatusMonitor_Show() { StatusMonitorCommand("show", true); }
    void StatusMonitor_Hide() { StatusMonitorCommand("hide", false); }
    HWND StatusMonitor_GetStatusWindow() const;
    bool StatusMonitor_IsStatusWindowVisible() const;
    void StatusMonitor_UpdateFromSettings(PrinterRegistry& registry, DriverSettings* settings,
                                          VisabiltyOptionEnumNS::VisabiltyOptionEnum option);

    // Print tickets
    PrintPropertyControlFactory* GetControlFactory() const { return controlFactory.get(); }
    Corvane::PrintTicketLib::TraceLog* GetPrintTicketLog() const { return printTicketLog.get(); }
    void SaveDriverPrintTicketControlSettings();
    void RestoreDriverPrintTicketControlSettings();
    // Keeps what was changed since the save. Commits stay off.
    void DiscardDriverPrintTicketControlSettings();
    void PrintTicketDebugCheck();
    bool HasLoadedOnlinePrintTicketConfig() { return onlineConfigLoaded; }
    bool HasOnlinePrintTicketConfig() { return onlineConfigAvailable; }
    void GetPrintCapabilities(XmlDocument* ticket, XmlDocument* capabilities,
                              Corvane::PrintTicketLib::Types::PrintTicketCommandDisposition& disposition);
    int ValidatePrintTicket(XmlDocument* ticket, XmlDocument* result);
    void ConvertDevmodeToPrintTicket(Corvane::PrintTicketLib::DevmodeWrapper* devMode, XmlDocument* ticket);
    void ConvertPrintTicketToDevmode(XmlDocument* ticket, Corvane::PrintTicketLib::DevmodeWrapper* devMode);
    void RunTicketCommand(XmlDocument* ticket, XmlDocument* result);
    virtual bool IsPrintTicketImplemented() { return false; }
    virtual void RunTicketCommand_Derived(Corvane::PrintTicketLib::Types::PrintTicketCommand, XmlDocument*,
                                          XmlDocument*) {}
    virtual void CommitPrintTicketPrinterConfiguration(HWND) {}
    virtual int LoadOnlineConfiguration(HWND, ConfigurationType) { return 0; }
    virtual void VerifyDevmode(DEVMODEW*) {}
    virtual void RunPrintTicketMetadataQuery(Corvane::PrintTicketLib::XmlReader*,
                                             const Corvane::PrintTicketLib::XmlString&, XmlDocument*) {}
    virtual bool IsPrintTicketStockAllowed(const Corvane::PrintTicketLib::PropertyBag&) { return true; }

    // Page setup and graphics
    virtual void OnStockSelectionChanged() {}
    virtual void ValidatePrinterResolutions(OTypedArray<int>&) {}
    virtual int DeviceDitherSetup(prtpage*, DitherSettings&) { return IDCANCEL; }
    virtual bool HeatRate_isDirectThermalOnly() { return false; }
    virtual void HeatRate_SendData(const HeatRateData&) {}

    // Card printers. The names of a ribbon type are pairs of a string id and a name id.
    virtual void GetCardRibbonNameId(int ribbonType, std::vector<std::pair<int, int>>& names) const;
    // Reads the settings below, which are null unless the model is a thermal card printer. Their pages save them.
    void InitializeCardPrinterSettings(const DevMode& devMode);
    RibbonSettings* GetRibbonSettings() const { return ribbonSettings.get(); }
    TransferFilmSettings* GetTransferFilmSettings() const { return transferFilmSettings.get(); }
    // By CardSide.
    CardCoverageSettings* GetCardCoverageSettings(int side) const { return coverageSettings.at(side).get(); }

    // Cache and storage
    // Both are made on first use and stay this object's. The printer's supports nothing until a UI module supplies one.
    virtual FileSystem* GetPrinterFileSystem();
    virtual FileSystem* GetNativeFileSystem();
    virtual void GetCacheParameters(CacheParameters& parameters) const;
    virtual long GetRealCacheLocationID(long id) { return id; }
    virtual bool ValidateLocationForCaching(long) { return true; }
    virtual bool ValidateLocationForTemporaryStorage(long) { return true; }

    // Fonts
    // These send one step of a download, and answer whether the driver took it. A glyph's bits follow its header.
    bool DownloadFont(const UTDownloadedFontInfo& info);
    bool DownloadFontData(const void* data, unsigned long length);
    bool DownloadBitmapData(const UTDownloadBitmapChar& character);
    virtual bool OnFontDownloadEvent(int, int) { return true; }
    virtual void FontDownload_GetParameters(FontDownloadParameters&) {}
    virtual bool FontDownload_ValidateParameters(FontDownloadValidateParameters&) { return true; }
    virtual void FontDownload_GetNextID(FontDownloadValidateParameters&) {}
    virtual void OptionalFont_GetParameters(FontDownloadParameters& parameters) {
        FontDownload_GetParameters(parameters);
    }
    virtual bool OptionalFont_ValidateParameters(FontDownloadValidateParameters& parameters) {
        return FontDownload_ValidateParameters(parameters);
    }
    virtual bool VerifyFonts(prtpage*) { return false; }
    virtual bool CanVerifyFonts() const { return false; }

    // Installation. The first two initialize a new object themselves, and stop when GetModel() stays null.
    void InitializeDefaultSettings(std::shared_ptr<OEventLog> setupLog, void* printer, bool disableShadow);
    void UpdateDriverSettings(std::shared_ptr<OEventLog> setupLog, void* printer);
    void ExtractExternalDriverFiles(std::shared_ptr<OEventLog> setupLog, void* printer, PrinterModel* printerModel);
    void StartDriverComponents(std::shared_ptr<OEventLog> setupLog, void* printer, PrinterModel* printerModel);
    void InstallDownloadedFonts();
    virtual void InitializeDriver() {}

protected:
    // A base for whatever a UI module wants destroyed together with this object.
    struct ModuleObject {
        virtual ~ModuleObject() = default;
    };

    // Must fill configDependencies.
    virtual void CreatePrtConfigDependencies() = 0;
    void DeclareControls(ConfigurationType type);
    void DeclareControlsBase(ConfigurationType type);
    virtual void DeclareControlsExt(ConfigurationType) {}
    // For a module's OptionalFont_ValidateParameters: accepts a decimal ID in the range, or words the refusal.
    bool OptionalFont_ValidateFontIDRange(FontDownloadValidateParameters& parameters, long lowest, long highest) const;
    bool IsPrinterlessMode() const { return printerless; }

    virtual void OnSendFileToPrinterBegin() {}
    virtual void OnSendFileToPrinterEnd() {}
    // Gives the printer's port, when that is a serial one, the model's speed and framing.
    void InitializeSerialPortSettings();
    OString GenerateSerialPortRegistrySettings() const;
    void StatusMonitorCommand(const OString& command, bool show);
    virtual void RunStatusMonitor(const OString& commandLine, int show);

    std::unique_ptr<PrtConfigDependencies> configDependencies;
    std::unique_ptr<ModuleObject> moduleObject;
    std::unique_ptr<FileSystem> printerFileSystem;
    std::unique_ptr<FileSystem> nativeFileSystem;
    prtstream* printerStream = nullptr;
    bool onlineConfigLoaded = false;
    bool onlineConfigAvailable = false;

private:
    struct StockSlot {
        bool loaded = false;
        StockList list;
        // The list's CRC as it was last loaded or saved.
        unsigned long storedCrc = 0;
    };

    struct ConflictingList {
        KdsConflicts conflicts;
        std::function<void()> keepOwn, takeTheirs;
        // The values of a page, which settle with it.
        const ValueBaseline* values = nullptr;
    };
    void Told(KdsConflicts found, std::function<void()> keepOwn, std::function<void()> takeTheirs,
              const ValueBaseline* values = nullptr);
    // Forgets what this object read, and keeps what it reads from now on.
    void ResetShownValues();
    template <class Fonts>
    void SaveFontList(Fonts& fonts);

    void MergeDevModes(const PrinterInfo& printer, const DEVMODEW* callerDevMode);
    // As the public form once networking is on, for what the spooler has just told of the printer.
    void ValidateNetworkConnection(const PrinterInfo& printer, bool interactive);
    // Has every change of the shared settings, through the registry that this object hands out and its copies, ask
    // Permits first: the one place where a road that has no check of its own is still refused.
    void GuardRegistry();
    // Fills isAdmin and isRestricted: the user's level once, the printer's as it is stored now, when first asked and
    // then at each decision made `afresh`.
    void DecideRights(bool afresh) const;
    // As Permits, or by the last decision for all but one made `afresh`.
    bool Granted(UserRight right, bool afresh) const;
    void InitControls();
    // Makes the working DEVMODE the accepted one.
    void AcceptWorkingDevMode();
    void GetCopyrightYears();

    void BuildSheet(_PROPSHEETUI_INFO& info, unsigned long pageBits);
    LONG_PTR CallSheet(UINT function, LPARAM first, LPARAM second);
    void SetSheetResult(LPARAM result);
    void RefuseChanges(HWND sheet);
    void ShareWorkingDevMode();

    StockList& GetStocksInUse();
    void ExportFonts(OFile& file, int filter, KDSettingsResult& result);
    // Settings_Import without the rights check, for the driver's own defaults.
    SettingsImport ImportSettingsFile(const wchar_t* path, int filter);
    SettingsImport ImportSections(OFile& file, int filter);
    // Why a file of sections must not be read at all; empty when it may.
    static OString WhyNotReadable(OFile& file);
    void ImportFonts(OFile& file, int filter, KDSettingsResult& result, KdsRefusals& refused);
    KDSettingsResult ImportDefaults(int filter);
    void AddInitialPrinterStocks();
    void ClearSettings(int filter);
    void ClearFonts(int filter);
    void RestartNetworkOnNewPort(unsigned long portBefore);

    void GetTestLabelDimensions(const DEVMODEW* devMode, long& length, long& leftMargin, long& rightMargin);
    OString GetPrinterStatusExeFile() const;
    void DefaultStatusMonitorState();
    static void SetMCSCMPath();

    // First, since most of what follows points at it.
    std::unique_ptr<PrinterModel> ownedModel;
    PrinterModel* model = nullptr;
    OString printerName;
    HANDLE printerHandle = nullptr;
    unsigned long flags = 0;
    ConfigurationType configurationType = kInstall;
    bool printerless = false;
    bool inShell = false;
    std::shared_ptr<OEventLog> log;
    mutable prtlocale locale;
    std::unique_ptr<NetworkPolicy> networkPolicy;
    // What the registry's guard asks, and the guard itself, after them: it outlives every member that follows, whose
    // copies of the registry may write as they go, and once it has gone those copies change nothing that it guards.
    mutable std::optional<int> userLevel;
    mutable std::optional<bool> isAdmin, isRestricted;
    std::shared_ptr<const void> registryGuard;
    bool shadowDisabled = false;

    ByteVector workingBytes, acceptedBytes;
    // The printer's default DEVMODE as this object last read or stored it, the model's defaults where none was stored:
    // a save that hasn't changed it leaves what another writer stored since.
    std::optional<ByteVector> defaultDevModeBytes;
    DEVMODEW* workingDevMode = nullptr;
    unsigned long baselineCRC = 0;

    std::array<StockSlot, 2> stockLists;
    StockList::typeStock activeStockList = StockList::kShared;
    std::unique_ptr<PresetList> presets;
    bool presetsLoaded = false;
    std::unique_ptr<RFIDSettings> rfidSettings;
    std::unique_ptr<RFIDSettingsPJM> rfidSettingsPJM;
    std::unique_ptr<RFIDSettingsISO15693> rfidSettingsISO15693;
    std::unique_ptr<RFIDSettingsISO14443> rfidSettingsISO14443;
    std::unique_ptr<RFIDSettingsFeliCa> rfidSettingsFeliCa;
    std::unique_ptr<MifareSecurity> mifareSecurity;
    std::unique_ptr<RibbonSettings> ribbonSettings;
    std::unique_ptr<TransferFilmSettings> transferFilmSettings;
    std::array<std::unique_ptr<CardCoverageSettings>, 2> coverageSettings;
    std::unique_ptr<AliasFontManager> aliasFonts;
    std::unique_ptr<CustomCharSetManager> customCharSets;
    std::unique_ptr<DataFontManager> dataFonts;
    std::unique_ptr<DownloadedFontManager> downloadedFonts;
    std::unique_ptr<OptionalFontManager> optionalFonts;
    std::vector<ConflictingList> conflictingLists;
    ValueBaseline shownValues;
    int openPages = 0;

    std::unique_ptr<Corvane::PrintTicketLib::TraceLog> printTicketLog;
    std::unique_ptr<PrintPropertyControlFactory> controlFactory;
    std::unique_ptr<Corvane::PrintTicketLib::PropertyBag> savedControlSettings;

    OStringMap<void*> userData;
    long copyrightStart = 0, copyrightEnd = 0;

    HANDLE comPropSheet = nullptr;
    LONG_PTR(CALLBACK* comPropSheetCallback)(HANDLE, UINT, LPARAM, LPARAM) = nullptr;
    std::vector<HANDLE> pageHandles;
    bool splashEnabled = true;
    bool hasFontsPage = false;
};
