#include "frame/page_table.h"

#include "comm/pages/network_error.h"
#include "frame/pages/panel_not_available.h"
#include "frame/pages/regional.h"
#include "pages/fonts/settings/encoding_page.h"
#include "pages/fonts/settings/font_settings_pages.h"
#include "pages/fonts/tab/fonts_page.h"
#include "pages/setup/page_setup.h"
#include "pages/setup/duplex.h"
#include "pages/setup/presets.h"
#include "pages/setup/stock/paper_stock.h"
#include "pages/setup/stock/paper_stock_advanced.h"
#include "pages/setup/stock/cassette_tape_stock.h"
#include "pages/setup/options/printing_position.h"
#include "pages/setup/options/user_commands.h"
#include "pages/setup/options/driver_options.h"
#include "pages/setup/options/passthrough.h"
#include "pages/setup/printer/specifications.h"
#include "pages/setup/printer/printhead.h"
#include "pages/setup/cards/card_graphics_page.h"
#include "pages/setup/cards/coverage_page.h"
#include "pages/setup/cards/transfer_film.h"
#include "pages/setup/graphics/color_adjustment.h"
#include "pages/setup/graphics/color_setup.h"
#include "pages/setup/graphics/dithering_setup.h"
#include "pages/setup/graphics/graphics_page.h"
#include "pages/tools/administration_page.h"
#include "pages/tools/tools_page.h"
#include "comm/pages/cache/cache_contents.h"
#include "comm/pages/cache/cache_settings.h"
#include "comm/pages/cleaning/printer_cleaning_pages.h"
#include "comm/pages/clock/set_clock.h"
#include "comm/pages/command/send_command.h"
#include "comm/pages/files/file_manager.h"
#include "comm/pages/files/file_properties.h"
#include "comm/pages/network/network_settings.h"
#include "comm/pages/network/network_setup.h"
#include "comm/pages/status/status_monitoring.h"
#include "pages/tools/about/about.h"
#include "pages/tools/development/development.h"
#include "pages/tools/information/driver_report.h"
#include "pages/tools/logging/log_field_dialogs.h"
#include "pages/tools/logging/log_fields.h"
#include "pages/tools/logging/log_list.h"
#include "pages/tools/logging/log_names.h"
#include "pages/tools/logging/log_options.h"
#include "pages/tools/logging/log_wizard.h"
#include "pages/tools/logging/printer_code.h"

#include <algorithm>

namespace {

// clang-format off
const PageTableEntry kPages[] = {
    // The frame's own
    {"*:DRIVER/REGIONAL_OPTIONS", ppRegional::WinProc},
    {"*:GRAPHICS_CARD/^PANEL_NOT_AVAILABLE", ppPanelNotAvailable::WinProc},

    // Printer management
    {"*:^SEND_COMMAND", ppSendPrinterCommand::WinProc},
    {"*:TOOLS/^MANAGE_FILES", ppManageFiles::WinProc},
    {"*:TOOLS/^DISK_PROPERTIES", ppFileProperties_Disk::WinProc},
    {"*:TOOLS/^FILE_PROPERTIES", ppFileProperties_File::WinProc},
    {"*:DRIVER/NETWORK_SETTINGS", ppNetworkSettings::WinProc},
    {"*:NETWORK_SETUP/CONNECTION", ppNetworkSetup_Connection::WinProc},
    {"*:NETWORK_SETUP/ADVANCED", ppNetworkSetup_Advanced::WinProc},
    {"*:STATUS/STATUS", ppStatusMonitoring_Status::WinProc},
    {"*:STATUS/JOB_VERIFICATION", ppStatusMonitoring_JobVerification::WinProc},
    {"*:STATUS/COMMUNICATION", ppStatusMonitoring_Communication::WinProc},
    {"*:STATUS/^STATUS_WINDOW", ppStatusMonitoring_Display::WinProc},
    {"*:TOOLS/^CLEANING/STATUS_AND_SETTINGS", ppPrinterCleaning::WinProc},
    {"*:TOOLS/^CLEANING/ADVANCED_SETTINGS", ppPrinterCleaning_Advanced::WinProc},
    {"*:TOOLS/^CLEANING/START_CLEANING_PROMPT", ppPrinterCleaning_StartCleaning::WinProc},
    {"*:TOOLS/^SET_PRINTER_CLOCK", ppSetClock::WinProc},
    {"*:CACHE/SETTINGS", ppCacheSettings::WinProc},
    {"*:CACHE/CONTENTS", ppManageCache::WinProc},
    {"*:^NETWORK_ERROR/UI_CLIENT", ppNetworkError::WinProc},
    {"*:^NETWORK_ERROR/UI_SERVER", ppNetworkError::WinProc},

    // Page setup and driver options
    {"*:PAGE_SETUP", ppPageSetup::WinProc},
    {"*:PAGE_SETUP/^DUPLEX", ppDuplex::WinProc},
    {"*:PAGE_SETUP/^PRESETS", ppPresets::WinProc},
    {"*:PAGE_SETUP/^EDIT_LABEL", ppPaperStock::WinProc},
    {"*:PAGE_SETUP/^EDIT_LABEL/^ADVANCED", ppPaperStockAdvanced::WinProc},
    {"*:PAGE_SETUP/^EDIT_CASSETTE_TAPE", ppCassetteTapeStock::WinProc},
    {"*:ADVANCED/PRINTING_POSITION", ppPrintingPosition::WinProc},
    {"*:ADVANCED/USER_COMMANDS", ppAdvanced::WinProc},
    {"*:ADVANCED/DRIVER_OPTIONS", ppAdvancedDriver::WinProc},
    {"*:ADVANCED/PASSTHROUGH", ppPassthroughOptions::WinProc},
    {"*:DRIVER/SPECIFICATIONS", ppPrinterSpecifications::WinProc},
    {"*:TOOLS/^CONFIGURE/PRINTHEAD", ppPrintheadSetup::WinProc},

    // Graphics and cards
    {"*:GRAPHICS", ppGraphics::WinProc},
    {"*:GRAPHICS/^COLOR_ADJUSTMENT", ppDitherColor::WinProc},
    {"*:GRAPHICS/^DITHERING_SETUP", ppDitherSetup::WinProc},
    {"*:GRAPHICS/^COLOR_SETUP", ppColorSetup::WinProc},
    {"*:GRAPHICS/^ADVANCED_RIBBON_SETUP", ppTransferFilmSetup::WinProc},
    {"*:GRAPHICS_CARD", ppGraphics_Card::WinProc},
    {"*:GRAPHICS_CARD/^CARD_COVERAGE_SETUP", ppCardCoverageSetup::WinProc},

    // Fonts
    {"*:FONTS", PageProc<ppFonts>},
    {"*:FONT_SETTINGS/RESIDENT", PageProc<ppFontSettings_Resident>},
    {"*:FONT_SETTINGS/DOWNLOADED", PageProc<ppFontSettings_Downloaded>},
    {"*:FONT_SETTINGS/UTILITY", PageProc<ppFontSettings_Utility>},
    {"*:FONTS/^FONT_OPTIONS/ENCODING", PageProc<ppFontEncoding>},

    // Tools, logging and information
    {"*:ABOUT", ppAbout::WinProc},
    {"*:^INFORMATION", ppVersion::WinProc},
    {"*:DEVELOPMENT/CONTROL", ppDevelopment::WinProc},
    {"*:DEVELOPMENT/PERFORMANCE", ppDevelopmentPerformance::WinProc},
    {"*:DEVELOPMENT/OUTPUT", ppDevelopmentOutput::WinProc},
    {"*:DEVELOPMENT/MONITOR", ppDevelopmentMonitor::WinProc},
    {"*:TOOLS/^LOGGING/LOGGING", ppLogging_Logging::WinProc},
    {"*:TOOLS/^LOGGING/PRINTER_CODE", ppLogging_PrinterCode::WinProc},
    {"*:TOOLS/^LOGGING/ADD_LEGACY", ppLogging_AddLegacyLog::WinProc},
    {"*:TOOLS/^LOGGING/LOG_RENAME", ppLogging_LogRename::WinProc},
    {"*:TOOLS/^LOGGING/WIZARD_WELCOME", ppLoggingWizard_Welcome::WinProc},
    {"*:TOOLS/^LOGGING/WIZARD_LOG", ppLoggingWizard_LogType::WinProc},
    {"*:TOOLS/^LOGGING/WIZARD_FORMAT", ppLoggingWizard_Format::WinProc},
    {"*:TOOLS/^LOGGING/WIZARD_FILESETUP", ppLoggingWizard_FileSetup::WinProc},
    {"*:TOOLS/^LOGGING/LOG_OPTIONS_CSV", ppLoggingEdit_OptionsCSV::WinProc},
    {"*:TOOLS/^LOGGING/LOG_OPTIONS_LINEAR", ppLoggingEdit_OptionsLinear::WinProc},
    {"*:TOOLS/^LOGGING/LOG_EVENT_SELECT", ppLoggingEdit_EventSelect::WinProc},
    {"*:TOOLS/^LOGGING/LOG_FIELDS", ppLoggingEdit_Fields::WinProc},
    {"*:TOOLS/^LOGGING/FIELD_NEW", ppLoggingEdit_FieldNew::WinProc},
    {"*:TOOLS/^LOGGING/FIELD_RENAME", ppLoggingEdit_FieldRename::WinProc},
    {"*:TOOLS", ppTools::WinProc},
    {"*:DRIVER/ADMINISTRATION", ppAdministration::WinProc},
};
// clang-format on

}  // namespace

std::span<const PageTableEntry> GetPageTable() {
    return kPages;
}

DLGPROC FindPageProcedure(const OString& dialogName) {
    const auto found =
        std::ranges::find_if(kPages, [&](const PageTableEntry& entry) { return dialogName == entry.dialogName; });
    return found != std::end(kPages) ? found->procedure : nullptr;
}
