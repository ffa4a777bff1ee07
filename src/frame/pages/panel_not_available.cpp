#include "frame/pages/panel_not_available.h"

#include "frame/pages/panel_not_available_ids.h"

// Without the base Init the page has no configuration, so it never applies or cancels anything.
void ppPanelNotAvailable::Init() {
    notice.Bind(this, IDC_PANEL_NOT_AVAILABLE_TEXT);
    if (GetModel()->SupportsInhibitorPanel())
        notice.SetText(IDS_INHIBITOR_PANEL_NOT_AVAILABLE);
}
