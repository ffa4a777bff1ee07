/*
 * Maps two check boxes to the three duplex settings of the DEVMODE: long edge, short edge or off.
 * Init reads the setting, Refresh allows the short edge only while both sides are checked, and
 * Apply writes the choice back.
 */
#include "pages/setup/duplex.h"

#include "pages/setup/page_setup_ids.h"

void ppDuplex::Init() {
    prtpage::Init();
    bothSides.Bind(this, IDC_DUPLEX_BOTH_SIDES);
    shortEdge.Bind(this, IDC_DUPLEX_SHORT_EDGE);

    const int duplex = devMode.GetDuplex();
    bothSides.SetCheck(duplex == DMDUP_VERTICAL || duplex == DMDUP_HORIZONTAL);
    shortEdge.SetCheck(duplex == DMDUP_HORIZONTAL);
}

void ppDuplex::Refresh(bool) {
    shortEdge.Enable(bothSides.GetCheck());
}

bool ppDuplex::Command(WORD id, WORD code, long) {
    // The short edge box depends on this one alone, so no other command needs a refresh.
    return id == IDC_DUPLEX_BOTH_SIDES && code == BN_CLICKED ? kRefresh : kNoRefresh;
}

void ppDuplex::Apply() {
    const int edge = shortEdge.GetCheck() ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
    // A short edge box that is still checked has no effect once both sides are off.
    devMode.SetDuplex(bothSides.GetCheck() ? edge : DMDUP_SIMPLEX);
    prtpage::Apply();
}
