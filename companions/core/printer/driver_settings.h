#pragma once

#include "core/base/ostring.h"
#include "core/core_api.h"
#include "core/printer/kds.h"
#include "core/registry/printer_registry.h"

class OFile;
class PrinterModel;

// The settings of a printer that are no part of a document: everything under "Settings:" that has no owner of its own.
// Times are in milliseconds and lengths in microns.
class CORE_API DriverSettings {
public:
    static constexpr const char* kSectionTag = "settings";
    // Where the tracking of the overridden specifications lies. While none is stored there, the model's own holds.
    static constexpr const char* kTrackingPath = "Settings:Specifications/Tracking";

    void Load(const PrinterRegistry& registry);
    // False when a value that it had to write was not stored: the registry refused it, or the view's keys are not
    // this printer's to change.
    bool Save(const PrinterRegistry& registry) const;

    // These carry the whole "Settings:" tree of the registry given to Load. An import takes effect there at once. The
    // export writes the tracking as `model` reads it while the override is off, so that turning it on in the file
    // keeps the tracking where it is.
    void Export(OFile& file, const PrinterModel& model) const;
    bool Import(OFile& file, const OString& modelName, const OString& prefix);
    // As above, where the model's description decides which other models' sections come in. A section of another
    // model, and a damaged value, go to `refusals`.
    bool Import(OFile& file, const PrinterModel& model, KdsRefusals* refusals);

    bool MonitorStatus() const { return statusMonitoringMode != 0; }
    int GetStatusMonitoringMode() const { return statusMonitoringMode; }
    void SetStatusMonitoringMode(int value) { statusMonitoringMode = value; }
    bool AdvancedStatusComment() const { return advancedStatusComment; }
    void SetAdvancedStatusComment(bool value) { advancedStatusComment = value; }
    bool IsMonitorDisplayShowIcon() const { return monitorDisplayShowIcon; }
    void SetMonitorDisplayShowIcon(bool value) { monitorDisplayShowIcon = value; }
    bool IsMonitorDisplayShowOnError() const { return monitorDisplayShowOnError; }
    void SetMonitorDisplayShowOnError(bool value) { monitorDisplayShowOnError = value; }
    bool VerifyJobComplete() const { return verifyJobComplete; }
    void SetVerifyJobComplete(bool value) { verifyJobComplete = value; }
    bool VerifyPageComplete() const { return verifyPageComplete; }
    void SetVerifyPageComplete(bool value) { verifyPageComplete = value; }
    long GetSendTimeout() const { return sendTimeout; }
    void SetSendTimeout(long value) { sendTimeout = value; }
    long GetResponseTimeout() const { return responseTimeout; }
    void SetResponseTimeout(long value) { responseTimeout = value; }
    long GetActivePollingInterval() const { return activePollingInterval; }
    void SetActivePollingInterval(long value) { activePollingInterval = value; }
    long GetIdlePollingInterval() const { return idlePollingInterval; }
    void SetIdlePollingInterval(long value) { idlePollingInterval = value; }

    bool GetDisableCopiesLimit() const { return disableCopiesLimit; }
    void SetDisableCopiesLimit(bool value) { disableCopiesLimit = value; }
    bool GetDisableSharedPaperSizes() const { return disableSharedPaperSizes; }
    void SetDisableSharedPaperSizes(bool value) { disableSharedPaperSizes = value; }
    bool GetDisableUserDefinedPaperSize() const { return disableUserDefinedPaperSize; }
    void SetDisableUserDefinedPaperSize(bool value) { disableUserDefinedPaperSize = value; }
    bool GetFixBarFontsInOffice() const { return fixBarFontsInOffice; }
    void SetFixBarFontsInOffice(bool value) { fixBarFontsInOffice = value; }
    wchar_t GetEscapeCharacter() const { return escapeCharacter; }
    void SetEscapeCharacter(wchar_t value) { escapeCharacter = value; }

    bool GetGenerateFile() const { return generateFile; }
    void SetGenerateFile(bool value) { generateFile = value; }
    bool GetOverwriteFile() const { return overwriteFile; }
    void SetOverwriteFile(bool value) { overwriteFile = value; }
    const OString& GetLogDir() const { return logDir; }
    void SetLogDir(const OString& value) { logDir = value; }

    // The specifications below replace the model's only while this is on.
    bool OverrideSpecifications() const { return overrideSpecifications; }
    void OverrideSpecifications(bool value) { overrideSpecifications = value; }
    long GetXResolution() const { return xResolution; }
    void SetXResolution(long value) { xResolution = value; }
    long GetYResolution() const { return yResolution; }
    void SetYResolution(long value) { yResolution = value; }
    long GetPrintableWidth() const { return printableWidth; }
    void SetPrintableWidth(long value) { printableWidth = value; }
    long GetTracking() const { return tracking; }
    void SetTracking(long value) { tracking = value; }
    long GetPaperWidthMin() const { return paperWidthMin; }
    void SetPaperWidthMin(long value) { paperWidthMin = value; }
    long GetPaperWidthMax() const { return paperWidthMax; }
    void SetPaperWidthMax(long value) { paperWidthMax = value; }
    long GetPaperLengthMin() const { return paperLengthMin; }
    void SetPaperLengthMin(long value) { paperLengthMin = value; }
    long GetPaperLengthMax() const { return paperLengthMax; }
    void SetPaperLengthMax(long value) { paperLengthMax = value; }

private:
    template <typename Self, typename Visitor>
    static void ForEachValue(Self& self, Visitor visit);

    PrinterRegistry source;

    int statusMonitoringMode = 0;
    bool advancedStatusComment = false;
    bool monitorDisplayShowIcon = false;
    bool monitorDisplayShowOnError = true;
    bool verifyJobComplete = false;
    bool verifyPageComplete = false;
    long sendTimeout = 30000;
    long responseTimeout = 5000;
    long activePollingInterval = 500;
    long idlePollingInterval = 2000;

    bool disableCopiesLimit = false;
    bool disableSharedPaperSizes = false;
    bool disableUserDefinedPaperSize = false;
    bool fixBarFontsInOffice = false;
    wchar_t escapeCharacter = L'\\';

    bool generateFile = false;
    bool overwriteFile = false;
    OString logDir;

    bool overrideSpecifications = false;
    long xResolution = 0;
    long yResolution = 0;
    long printableWidth = 0;
    long tracking = 0;
    long paperWidthMin = 0;
    long paperWidthMax = 0;
    long paperLengthMin = 0;
    long paperLengthMax = 0;
};
