#include "frame/page_table.h"

#include "comm/pages/network_error.h"
#include "frame/pages/panel_not_available.h"
#include "frame/pages/regional.h"
#include "pages/tools/administration_page.h"
#include "pages/tools/tools_page.h"

#include <algorithm>

namespace {

// clang-format off
const PageTableEntry kPages[] = {
    // The frame's own
    {"*:DRIVER/REGIONAL_OPTIONS", ppRegional::WinProc},
    {"*:GRAPHICS_CARD/^PANEL_NOT_AVAILABLE", ppPanelNotAvailable::WinProc},

    // Printer management
    {"*:^NETWORK_ERROR/UI_CLIENT", ppNetworkError::WinProc},
    {"*:^NETWORK_ERROR/UI_SERVER", ppNetworkError::WinProc},

    // Page setup and driver options

    // Graphics and cards

    // Fonts

    // Encoders

    // Tools, logging and information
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
