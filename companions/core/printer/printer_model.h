#pragma once

#include "core/base/containers.h"
#include "core/base/measurement.h"
#include "core/base/ostring.h"
#include "core/base/ostring_array.h"
#include "core/base/win32.h"
#include "core/core_api.h"
#include "core/encoders/rfid_tags.h"
#include "core/fonts/symbology.h"
#include "core/printer/dither_settings.h"
#include "core/registry/printer_registry.h"
#include "core/printer/clock_capabilities.h"
#include "core/printer/printer_cleaning.h"

#include <memory>
#include <vector>

class DownloadedFont;
class ODataSet;
class OEventLog;
class OResourceFile;
class PrinterInfo;

struct UTDriverInfo {
    // Of the model's description.
    long majorVersion, minorVersion;
    OString family;
};

struct UTManufacturerInfo {
    OString name, model, language;
};

// What a printer can do. Every answer is a fact from the model's description, "<model name>.model" in the family's
// archive, unless the printer's settings override it. A fact that isn't stated is false, 0 or empty.
class CORE_API PrinterModel {
public:
    enum ModuleType : int { kUserInterface = 0 };
    enum Tracking : int { kTrackLeft = 0, kTrackRight = 1, kTrackCenter = 2 };
    enum ColorBits : int {
        kTwoSpotColors = 0x01,
        kThreeSpotColors = 0x02,
        kFourSpotColors = 0x04,
        kSpotColors = 0x07,
        kProcessCmyk = 0x08,
        kProcessKcmy = 0x10,
        kColor16Bit = 0x20,
        kColor24Bit = 0x40,
        kColor32Bit = 0x80,
        kAnyColor = 0xFF
    };
    enum StatusPort : unsigned long {
        kStatusSerial = 0x1,
        kStatusParallel = 0x2,
        kStatusUsb = 0x4,
        kStatusTcp = 0x8,
        kStatusCleaningOnly = 0x80
    };
    enum StatusDisplay : int { kShowStatusWindow = 0x1, kShowStatusIcon = 0x2 };
    enum DataFontKind : int { kBarCodeFont = 0, kRfidFont = 1, kMagStripeFont = 3 };

    // Values under this key restate facts for one printer, such as a cutter that was fitted later. Only administrators
    // may write it, since the facts decide what is sent to the printer and which files are opened.
    static constexpr const wchar_t* kRestatedFactsKey = L"ADMIN:Model Facts";

    // Null when the family has no such model.
    static PrinterModel* Create(const PrinterInfo& printer, ModuleType type = kUserInterface);
    // A model without an installed printer. An empty OEM code stands for the model's own.
    static PrinterModel* Create(const wchar_t* family, const wchar_t* oem, const wchar_t* modelName,
                                ModuleType type = kUserInterface);
    static void Destroy(PrinterModel** model);
    // How many descriptions the process keeps: one for each family and model that it has read, however spelt.
    static size_t KeptDescriptionCount();

    PrinterModel(const PrinterModel&) = delete;
    PrinterModel& operator=(const PrinterModel&) = delete;
    ~PrinterModel();

    // Facts by name; one in a section is "Section.Name".
    bool Flag(const OString& fact) const;
    long Number(const OString& fact, long fallback = 0) const;
    Measurement Length(const OString& fact) const;
    OString Text(const OString& fact) const;
    OStringArray List(const OString& fact) const;
    std::vector<long> Numbers(const OString& fact) const;
    // The names in a section, in the order in which they are stated.
    OStringArray FactsIn(const OString& section) const;
    OString GetPropertyString(const OString& section, const OString& name, const OString& fallback = OString()) const;

    // Answers are cached: call this after changing a setting that overrides one.
    void FlushDataCache() const;
    // Whether the family's archive and the facts that the administrators restated are still those that the model was
    // made from. A model that a process keeps for long is made again when they are not.
    bool IsCurrent() const;
    // The facts alone, which an object that stays open reads again (FlushDataCache) when they changed.
    bool AreRestatedFactsCurrent() const;

    // Identity
    const OString& GetPrinterName() const;
    const OString& GetModelName() const;
    const OString& GetFamilyName() const;
    const char* GetPrefix() const;
    const char* GetOEM() const;
    bool IsPrinterlessMode() const;
    PrinterRegistry& GetRegistry() const;
    OResourceFile& GetResource() const;
    const ODataSet& GetOEMDataset() const;
    OString GetDriverName() const { return GetModelName(); }
    OString GetManufacturerName() const { return Text("ManufacturerName"); }
    UTDriverInfo GetDriverInfo() const { return {Number("MajorVersion"), Number("MinorVersion"), GetFamilyName()}; }
    UTManufacturerInfo GetManufacturerInfo() const {
        return {GetManufacturerName(), GetModelName(), Text("PrinterLanguage")};
    }
    bool IsPelvoConnectorDriver() const { return Flag("IsPelvoConnectorDriver"); }
    bool ShouldReplaceQuillmarkTrademark() const { return Flag("ShouldReplaceQuillmarkTrademark"); }
    // Copies a UTF-8 document of the model's facts when the buffer holds it. `needed` gets its size either way.
    bool GetSupportedPrinterFeaturesXml(unsigned char* buffer, unsigned long size, unsigned long* needed) const;

    // Installation
    void InitializeDriverSettings() const;
    // The model lists them as "ColorProfiles"; they are members of the family's archive.
    void InstallColorProfiles(const std::shared_ptr<OEventLog>& log) const;
    static constexpr const char* kInitializedPath = "DATA:Initialized";
    void SetDriverDataInitialized() const;
    void SetDriverDisablePageSizeSharing(bool disable) const;
    bool DisableOemPageSizeSharingByDefault() const { return Flag("DisableOemPageSizeSharingByDefault"); }
    bool NeedsCPX3Files() const { return Flag("NeedsCPX3Files"); }
    bool NeedsCPX7Files() const { return Flag("NeedsCPX7Files"); }

    // Printhead. GetResolutions fills in x, y pairs and returns how many.
    int GetResolutions(OTypedArray<int>& pairs) const;
    int GetXResolution() const { return Number("XResolution"); }
    int GetYResolution() const { return Number("YResolution"); }
    int GetMapResolution() const { return Number("MapResolution"); }
    int GetTracking() const { return Number("Tracking"); }
    Measurement GetPrintableWidth() const { return Length("PrintableWidth"); }
    Measurement GetUnprintableWidthDefault() const { return Length("UnprintableWidthDefault"); }
    Measurement GetUnprintableTop() const { return Length("UnprintableTop"); }
    Measurement GetUnprintableBottom() const { return Length("UnprintableBottom"); }
    Measurement GetUnprintableWidth() const;
    bool IsCenterTracked() const { return GetTracking() == kTrackCenter; }
    bool SupportsPrintheadSetup() const { return Flag("SupportsPrintheadSetup"); }
    int GetVariablePrintheadXResolutionMinimum() const { return Number("VariablePrintheadXResolutionMinimum"); }
    int GetVariablePrintheadXResolutionMaximum() const { return Number("VariablePrintheadXResolutionMaximum"); }
    int GetVariablePrintheadYResolutionMinimum() const { return Number("VariablePrintheadYResolutionMinimum"); }
    int GetVariablePrintheadYResolutionMaximum() const { return Number("VariablePrintheadYResolutionMaximum"); }
    int GetVariablePrintheadQuantityMinimum() const { return Number("VariablePrintheadQuantityMinimum"); }
    int GetVariablePrintheadQuantityMaximum() const { return Number("VariablePrintheadQuantityMaximum"); }
    Measurement GetVariablePrintheadBaseWidthMinimum() const { return Length("VariablePrintheadBaseWidthMinimum"); }
    Measurement GetVariablePrintheadBaseWidthMaximum() const { return Length("VariablePrintheadBaseWidthMaximum"); }

    // Media
    Measurement GetPaperWidthMin() const { return Length("PaperWidthMin"); }
    Measurement GetPaperWidthMax() const { return Length("PaperWidthMax"); }
    Measurement GetPaperLengthMin() const { return Length("PaperLengthMin"); }
    Measurement GetPaperLengthMax() const { return Length("PaperLengthMax"); }
    Measurement GetDefaultPaperWidth() const { return Length("DefaultPaperWidth"); }
    Measurement GetDefaultPaperLength() const { return Length("DefaultPaperLength"); }
    Measurement GetDefaultSideMargin() const { return Length("DefaultSideMargin"); }
    OString GetDefaultPredefinedStock() const { return Text("DefaultPredefinedStock"); }
    OString GetDefaultPrinterSpecificStock() const { return GetDefaultPredefinedStock(); }
    bool GetStockDefinesResolution() const { return Flag("StockDefinesResolution"); }
    bool IsCassetteTapeMedia() const { return Flag("IsCassetteTapeMedia"); }
    bool IsCartridgeRollMedia() const { return Flag("IsCartridgeRollMedia"); }
    bool IsLineMedia() const { return Flag("IsLineMedia"); }
    bool IsDirectMarking() const { return Flag("IsDirectMarking"); }
    bool SupportsAdjustableStockWidth() const { return Flag("SupportsAdjustableStockWidth"); }
    bool SupportsFixedPageLength() const { return Flag("SupportsFixedPageLength"); }
    bool SupportsVariablePageLength() const { return Flag("SupportsVariablePageLength"); }
    bool SupportsUserDefinedPageSize() const { return Flag("SupportsUserDefinedPageSize"); }
    bool DisplayUserDefinedPageStock() const { return Flag("DisplayUserDefinedPageStock"); }
    bool SupportsPageSizeSharing() const { return Flag("SupportsPageSizeSharing"); }
    bool SupportsStocksImportExport() const { return Flag("SupportsStocksImportExport"); }
    // These two take the printer's settings into account.
    bool SharesPageSizes() const { return SupportsPageSizeSharing() && !Flag("DisableSharedPaperSizes"); }
    bool OffersUserDefinedStock() const {
        return SupportsUserDefinedPageSize() && DisplayUserDefinedPageStock() && !Flag("DisableUserDefinedPaperSize");
    }
    bool RequiresFormName() const { return Flag("RequiresFormName"); }

    // Page. The mask has a bit for each of portrait, landscape and the two turned by 180 degrees; the default counts
    // from 1.
    unsigned char GetSupportedPageOrientations() const {
        return static_cast<unsigned char>(Number("SupportedPageOrientations"));
    }
    int GetDefaultPageOrientation() const { return Number("DefaultPageOrientation", 1); }
    bool GetIsLandscapeCapable() const { return (GetSupportedPageOrientations() & 0x2) != 0; }
    bool GetIsPortrait180Capable() const { return (GetSupportedPageOrientations() & 0x4) != 0; }
    bool GetIsLandscape180Capable() const { return (GetSupportedPageOrientations() & 0x8) != 0; }
    int GetNaturalOrientation() const { return Number("NaturalOrientation"); }
    int GetDefaultOrientationAdjustment() const { return Number("DefaultOrientationAdjustment"); }
    int GetOrientationAdjustment() const { return Number("OrientationAdjustment", GetDefaultOrientationAdjustment()); }
    Measurement GetDefaultHorizontalOffset() const { return Length("DefaultHorizontalOffset"); }
    Measurement GetDefaultVerticalOffset() const { return Length("DefaultVerticalOffset"); }
    int GetMaxCopies() const { return Number("MaxCopies"); }
    // Even when the printer's settings lift the limit.
    int GetOwnMaxCopies() const { return Number("OwnMaxCopies", GetMaxCopies()); }
    int GetMaxExtendedCopies() const { return Number("MaxExtendedCopies"); }
    int GetMaxLineThickness() const { return Number("MaxLineThickness"); }
    int GetMaxBoxThickness() const { return Number("MaxBoxThickness"); }
    bool CanMirror() const { return Flag("CanMirror"); }
    bool CanNegative() const { return Flag("CanNegative"); }
    bool DuplexSupport() const { return Flag("DuplexSupport"); }
    bool SupportsAdvancedPageSetup() const { return Flag("SupportsAdvancedPageSetup"); }
    bool SupportsLineSubstitution() const { return Flag("SupportsLineSubstitution"); }
    OString GetDefaultPassthroughStartingEscapeSequence() const {
        return Text("DefaultPassthroughStartingEscapeSequence");
    }
    OString GetDefaultPassthroughEndingEscapeSequence() const { return Text("DefaultPassthroughEndingEscapeSequence"); }

    // Graphics
    bool ColorSupport(int anyOfBits) const { return (Number("ColorSupport") & anyOfBits) != 0; }
    void GetDitherCapabilities(DitherCapabilities& capabilities) const;
    bool SupportsDeviceDithering() const { return Flag("SupportsDeviceDithering"); }
    bool ReverseHeadLocationLabelText() const { return Flag("ReverseHeadLocationLabelText"); }

    // Cards
    bool IsCardPrinter() const { return Flag("IsCardPrinter"); }
    bool IsThermalCardPrinter() const { return Flag("IsThermalCardPrinter"); }
    bool SupportsInhibitorPanel() const { return Flag("SupportsInhibitorPanel"); }
    int GetDefaultCardRibbonType() const { return Number("DefaultCardRibbonType"); }
    void GetSupportedCardRibbons(OStringArray& ribbons) const { ribbons = List("SupportedCardRibbons"); }
    void GetSupportedCardTransferFilms(OStringArray& films) const { films = List("SupportedCardTransferFilms"); }

    // Encoders
    bool HasRFID() const { return Flag("HasRFID"); }
    RFIDCapabilities GetRFIDCapabilities() const;
    // All zero for a tag type that the model lacks.
    RFIDTagData GetRFIDTag(long type) const;
    int GetRFIDTagSegments(long type) const { return GetRFIDTag(type).segments; }
    bool RFIDStartBlockEnabled(long type) const { return GetRFIDTag(type).hasStartBlock; }
    bool RFIDWriteProtectEnabled(long type) const { return GetRFIDTag(type).hasWriteProtect; }
    bool HasMagStripe() const { return Flag("HasMagStripe"); }
    bool MagStripeSupportsJIS2() const { return Flag("MagStripeSupportsJIS2"); }
    bool MagStripeSupportsDataVerification() const { return Flag("MagStripeSupportsDataVerification"); }
    bool MagStripeSupportsFrontBackLocations() const { return Flag("MagStripeSupportsFrontBackLocations"); }
    bool MagStripeCoercivityFromCardSpecifications() const { return Flag("MagStripeCoercivityFromCardSpecifications"); }
    OString GetDefaultSmartCardContactEncoder() const { return Text("DefaultSmartCardContactEncoder"); }
    OString GetDefaultSmartCardContactlessEncoder() const { return Text("DefaultSmartCardContactlessEncoder"); }
    unsigned long GetEPCGen2Capabilities() const { return Number("EPCGen2Capabilities"); }
    unsigned long GetISO15693Capabilities() const { return Number("ISO15693Capabilities"); }

    // Fonts
    bool HasDeviceFonts() const { return Flag("HasDeviceFonts"); }
    bool HasBarCodes() const { return Flag("HasBarCodes"); }
    bool CanDownloadTTFont() const { return Flag("CanDownloadTTFont"); }
    bool CanDownloadTTSymbolFont() const { return Flag("CanDownloadTTSymbolFont"); }
    bool CanDownloadBitmapFont() const { return Flag("CanDownloadBitmapFont"); }
    bool CanDownloadFont() const { return CanDownloadTTFont() || CanDownloadBitmapFont(); }
    bool SupportsCustomFonts_Scalable() const { return Flag("SupportsCustomFonts_Scalable"); }
    bool SupportsCustomFonts_Bitmap() const { return Flag("SupportsCustomFonts_Bitmap"); }
    bool SupportsCustomFonts() const { return SupportsCustomFonts_Scalable() || SupportsCustomFonts_Bitmap(); }
    bool SupportsOptionalFonts() const { return Flag("SupportsOptionalFonts"); }
    bool SupportsUnicodeEncoding() const { return Flag("SupportsUnicodeEncoding"); }
    bool SupportsPrinterComandFont() const { return Flag("SupportsPrinterComandFont"); }
    bool QRFontSupportsFunc1() const { return Flag("QRFontSupportsFunc1"); }
    OString GetFontPrefix() const { return Text("FontPrefix"); }
    // The metrics block of a resident font, from the section "Metrics/<font name>". False when there is no such font.
    bool GetPFM(const OString& fontName, OBuffer<unsigned char>& block) const;
    // Bar codes, lines and boxes.
    UTCapabilitiesData GetUTM() const;
    OTypedArray<unsigned char> GetSupportedCharSets() const;
    // Whether bitmap glyphs are needed upright (0) or turned (1).
    bool DownloadFontRotation(int rotation) const;
    // 0 when the printer can take the measured font.
    unsigned long CheckBitmapFont(const DownloadedFont& font) const;
    // The keys of the encodings, in the default order.
    OStringArray GetEncodings() const { return List("Encodings"); }
    OString GetEncodingDescription(const OString& key) const { return GetPropertyString(L"EncodingDescriptions", key); }
    // Optional fonts. Each provider is a section, and so is each "provider/font".
    OStringArray GetFontProviders() const { return List("FontProviders"); }
    OStringArray GetFontOptions(const OString& provider) const { return List(provider.Narrow() + ".Fonts"); }
    OString GetFontPropertyValue(const OString& provider, const OString& font, const OString& property) const {
        return GetPropertyString(provider + L'/' + font, property);
    }
    void SetExpansionFontGroups(const OStringArray& groups) const;
    bool SupportsDataFont(int kind) const { return (Number("DataFontKinds") >> kind & 1) != 0; }

    // Cache
    bool CanCacheFormats() const { return Flag("CanCacheFormats"); }
    bool CanCacheGraphics() const { return Flag("CanCacheGraphics"); }
    bool CanLockCache() const { return Flag("CanLockCache"); }
    bool CanPrintSampleCache() const { return Flag("CanPrintSampleCache"); }

    // Ports and status
    bool IsBidiParallel() const { return Flag("IsBidiParallel"); }
    bool IsBidiUSB() const { return Flag("IsBidiUSB"); }
    int GetSerialPortDefaultBaudRate() const { return Number("SerialPortDefaultBaudRate"); }
    int GetSerialPortDefaultByteSize() const { return Number("SerialPortDefaultByteSize"); }
    OString GetSerialPortDefaultParity() const { return Text("SerialPortDefaultParity"); }
    OString GetSerialPortDefaultStopBits() const { return Text("SerialPortDefaultStopBits"); }
    OString GetSerialPortDefaultFlowControl() const { return Text("SerialPortDefaultFlowControl"); }
    unsigned long GetStatusPortFlags() const { return Number("StatusPortFlags"); }
    unsigned long GetNoVerifyCompleteFlags() const { return Number("NoVerifyCompleteFlags"); }
    unsigned long GetSimultaneousStatusPortFlags() const { return Number("SimultaneousStatusPortFlags"); }
    int GetDefaultStatusDisplayOptions() const { return Number("DefaultStatusDisplayOptions"); }
    int GetDefaultStatusMonitoringMode() const { return Number("DefaultStatusMonitoringMode"); }
    // The status port that goes with a data port; 0 when status comes over the data port.
    int GetTCPStatusPortDefault(int dataPort) const;
    bool AlwaysRunsStatusMonitor() const { return Flag("AlwaysRunsStatusMonitor"); }
    bool HasStatusBatchCount() const { return Flag("HasStatusBatchCount"); }
    bool HasStatusTotalCount() const { return Flag("HasStatusTotalCount"); }
    bool SupportsSelectedJob() const { return Flag("SupportsSelectedJob"); }
    bool StatusAllowsFileUploadIfNoPrinterError() const { return Flag("StatusAllowsFileUploadIfNoPrinterError"); }
    bool SuppressStatusQueryForLastJobInQueue() const { return Flag("SuppressStatusQueryForLastJobInQueue"); }
    bool CanCancelBatch() const { return Flag("CanCancelBatch"); }

    // Upkeep
    bool SupportsCleaning() const { return Flag("SupportsCleaning"); }
    bool CanStartCleaning() const { return Flag("CanStartCleaning"); }
    // The pages between two cleanings that the maker recommends; -1 when it names none.
    long GetCleaningInterval() const { return Number("CleaningInterval", -1); }
    long GetCleaningReminderCountMinimum() const { return Number("CleaningReminderCountMinimum", 1); }
    long GetCleaningReminderCountMaximum() const { return Number("CleaningReminderCountMaximum", 99999); }
    std::vector<UsageCountSourceNS::UsageCountSource> GetUsageDataSources() const;
    UsageCountSourceNS::UsageCountSource GetDefaultUsageDataSource(bool counting) const;
    // The block is the printer's halting when cleaning is overdue by this count.
    long GetCleaningBlockCount() const { return Number("CleaningBlockCount"); }
    bool SupportsCleaningBlock() const { return GetCleaningBlockCount() > 0; }
    bool HidesCleaningBlock() const { return Flag("HidesCleaningBlock"); }
    bool PrinterCountNeedsCleaningBlock() const { return Flag("PrinterCountNeedsCleaningBlock"); }
    // Fits the settings to the model, before they are saved.
    void TakeCleaningSettings(PrinterCleaningSettings& settings) const;
    void ResetCleaningCount() const;
    // Nothing for a model without a clock.
    std::optional<UTClockCapabilities> GetClockCapabilities() const;
    void GetClockTestFormatData(ClockTestFormatData& data) const;
    int OrvexGetSelectedCutterType() const { return Number("SelectedCutterType"); }
    // Whether the printer can be set up for a kind of accessory (1: cutter) in a position, counted from 0.
    bool SupportsAccessory(int kind, int position) const;
    // The printer's own command that sets its clock; empty for a model without a clock.
    OString GetSetClockCommand(const SYSTEMTIME& time) const;

private:
    struct State;
    explicit PrinterModel(std::unique_ptr<State> state);
    static PrinterModel* Load(const OString& family, const OString& modelName, const OString& printerName,
                              const OString& oem);

    std::unique_ptr<State> state;
};
