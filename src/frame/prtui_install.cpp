// What the driver's setup code runs for a new printer, and for one whose driver was upgraded.

#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "core/base/process_utility.h"
#include "core/base/resource_file.h"
#include "core/fonts/downloaded_font.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/setup/driver_setup.h"
#include "fonts/display_font_installer.h"
#include "frame/prtui.h"

namespace {

constexpr const char* kStatusArchive = "Corvane_V3_Status.ddz";
constexpr const char* kCPX3Files[] = {"ZUzizuToCPX3.exe", "CPXPrinter.dll"};
constexpr const char* kCPX7Files[] = {"CardSCReader.dll", "Vuraravuv.dll", "VOZARAvavor.dll", "Ziviru.dll",
                                      "RAzeroVidiToCPX7.Managed.exe"};

void Trace(const std::shared_ptr<OEventLog>& log, const OString& step, const OString& text = {}) {
    if (log)
        log->LogEvent(OEventLog::kTrace, "prtui::" + step + ": " + text);
}

// A file in use during an upgrade stays as it was: that is told, as for the colour profiles.
void ExtractIfChanged(const std::shared_ptr<OEventLog>& log, const PrinterModel& model, const OString& member) {
    const OResourceFile& archive = model.GetResource();
    const OString target = DriverUtility::GetDriverFile(member);
    if (archive.Find(member) && !archive.ExtractFile(member, target, OResourceFile::kIfChanged) && log)
        log->LogWarningEvent("prtui::ExtractExternalDriverFiles: Could not install " + target);
}

void RegisterAutomationLibrary() {
    const OString registrar = FileUtility::JoinPath(FileUtility::SystemDirectory(), "regsvr32.exe");
    if (const OString library = DriverUtility::GetAutomationFile(); OFile::Exists(library))
        ProcessUtility::RunCommandLine(ProcessUtility::BuildCommandLine({registrar, "/s", "/c", library}), SW_HIDE);
}

void RegisterWithSystem(const std::shared_ptr<OEventLog>& log, const PrinterModel& model) {
    model.InstallColorProfiles(log);
    OEventLogBase::PopulateEventSourceRegKeys();
}

}  // namespace

void prtui::InitializeDefaultSettings(std::shared_ptr<OEventLog> setupLog, void* printer, bool disableShadow) {
    Trace(setupLog, "InitializeDefaultSettings");
    init(printer, nullptr, 0, kInstall);
    if (!model)
        return;
    OFile::CreateDirectoryHelper(FileUtility::GetCommonApplicationPath() + "\\Corvane\\Drivers", 2);
    GetRegistry().SetKeySecurity("LOCAL:", ORegistry::kUsersWrite);
    GetRegistry().SetKeySecurity("DATA:", ORegistry::kUsersRead);
    GetRegistry().ProtectKeys();
    if (disableShadow)
        DisableShadowRegistry();

    model->InitializeDriverSettings();
    Settings_LoadDefaults();
    SaveUnasked([this] { Settings_Save(); }, "the installation's default");
    ExtractExternalDriverFiles(setupLog, printer, model);
    DisplayFontInstaller(setupLog).InstallCustomDisplayFonts(model);
    RegisterWithSystem(setupLog, *model);
    StartDriverComponents(setupLog, printer, model);
}

void prtui::UpdateDriverSettings(std::shared_ptr<OEventLog> setupLog, void* printer) {
    Trace(setupLog, "UpdateDriverSettings");
    init(printer, nullptr, 0, kInstall);
    if (!model)
        return;
    // A driver from before the administrators' keys leaves them to inherit what their parent grants. The shared
    // settings get the install's list again too: whoever the monitor let write them asks again while the right holds.
    {
        // As the monitor's unrestrict does, so that the two never leave a tree of mixed lists.
        const OAutoLock lock(GetRegistry().GetMutex());
        GetRegistry().ProtectKeys();
        GetRegistry().SetKeySecurity("DATA:", ORegistry::kUsersRead);
    }
    ExtractExternalDriverFiles(setupLog, printer, model);
    RegisterWithSystem(setupLog, *model);
    StartDriverComponents(setupLog, printer, model);
}

void prtui::ExtractExternalDriverFiles(std::shared_ptr<OEventLog> setupLog, void* printer, PrinterModel* printerModel) {
    if (!printerModel)
        return;
    const auto extractAll = [&](std::span<const char* const> members, const char* announcement) {
        for (const char* member : members) {
            Trace(setupLog, "ExtractExternalDriverFiles", announcement + DriverUtility::GetDriverFile(member));
            ExtractIfChanged(setupLog, *printerModel, member);
        }
    };
    ExtractIfChanged(setupLog, *printerModel, kStatusArchive);
    RegisterAutomationLibrary();
    if (printerModel->NeedsCPX3Files())
        extractAll(kCPX3Files, "Extracting CPX3 file if changed: ");
    if (printerModel->NeedsCPX7Files())
        extractAll(kCPX7Files, "Extracting CPX7 file if changed: ");

    const PrinterInfo information(printerName);
    DriverFileUtility::SetDALInterface(
        printer, FileUtility::JoinPath(information.GetDriverDirectory(), information.GetConfigFile()));
}

void prtui::StartDriverComponents(std::shared_ptr<OEventLog> setupLog, void* printer, PrinterModel* printerModel) {
    if (!model || !printerModel)
        return;
    DriverFileUtility::SetStatusMonitorInterface(printer,
                                                 FileUtility::CollapsePathVariables(GetPrinterStatusExeFile()));
    DefaultStatusMonitorState();
    InitializeDriver();
    printerModel->SetDriverDataInitialized();
    NetworkDispatcherCommand(setupLog).StartXPMLServer(printer);
}

void prtui::SetMCSCMPath() {
    ORegistry().SetString("Global:Smart Card/MCSCM Path", DriverUtility::GetDriverFile("MCSCM.dll"));
}

void prtui::InstallDownloadedFonts() {
    if (model && downloadedFonts->LoadPreDownloadedPrinterFonts(model) > 0)
        SaveUnasked([this] { SaveDownloadedFonts(); }, "the installation's font");
}
