/*
 * Runs the graphics tab of a card printer, adding the ribbon, the black panel and the panel
 * coverage to what DitheringPage does. Choices go straight into the ribbon settings and the
 * dithering settings, and Apply then saves the ribbon before it hands over to the base page.
 * Command changes the data and asks for a refresh, and Refresh brings the controls into line with
 * it. The coverage button opens a sheet with one page for each side of the card.
 */
#include "pages/setup/cards/card_graphics_page.h"

#include "core/base/crc32.h"
#include "frame/common_ids.h"
#include "frame/prop_sheet.h"
#include "pages/setup/cards/card_ids.h"
#include "pages/setup/graphics/graphics_ids.h"

void ppGraphics_Card::Init() {
    DitheringPage::Init();
    ribbonList.Bind(this, IDC_CARD_RIBBON);
    blackPanel.Bind(this, IDC_CARD_BLACK_PANEL);
    ribbon = ui->GetRibbonSettings();

    OStringArray ribbons, films;
    GetModel()->GetSupportedCardRibbons(ribbons);
    supportedRibbons.LoadSupportedRibbons(ribbons);
    GetModel()->GetSupportedCardTransferFilms(films);
    // With one film or none there is nothing to choose, so the button stays hidden.
    WM_Show(IDC_CARD_TRANSFER_FILM, films.GetSize() > 1);

    inhibitorModel = GetModel()->SupportsInhibitorPanel();
    if (inhibitorModel)
        WM_SetText(IDC_CARD_COVERAGE, GetString(IDS_INHIBITOR_SETUP) + "...");
}

void ppGraphics_Card::Refresh(bool full) {
    if (!config)
        return;
    if (full)
        FillRibbonList();
    // Has to run before the controls are disabled for restricted users, because ShowRibbonOptions
    // may enable the coverage button again.
    if (full || ribbonList.RefreshSelection())
        ShowRibbonOptions();
    // These are stored for the printer, and so for all its users.
    if (IsRestricted())
        WM_Enable({IDC_CARD_RIBBON, IDC_CARD_COVERAGE, IDC_CARD_TRANSFER_FILM}, false);
    DitheringPage::Refresh(full);
}

void ppGraphics_Card::FillRibbonList() {
    ribbonList.ResetContent();
    OTypedArray<int> ribbonIds;
    supportedRibbons.GetSupportedRibbons(ribbonIds);
    // One ribbon id can yield several list entries, each carrying its own type as data. A string
    // id of 0 gives an entry with empty text.
    for (const int ribbonId : ribbonIds) {
        std::vector<std::pair<int, int>> names;
        ui->GetCardRibbonNameId(ribbonId, names);
        for (const auto& [stringId, type] : names)
            ribbonList.AddString(stringId != 0 ? GetString(stringId) : OString(), type);
    }
    ribbonList.SetCurSelData(ribbon->GetRibbonType());
}

void ppGraphics_Card::ShowRibbonOptions() {
    WM_Enable(IDC_CARD_COVERAGE,
              inhibitorModel ? ribbon->HasInhibitorPanel_EitherSide() : ribbon->HasOverlay_EitherSide());

    // Relies on the order of the ribbon types: those up to and including kPremiumBlack count as
    // all black. For them the box is checked but disabled, as there is no choice to make.
    const bool allBlack = ribbon->GetRibbonType() <= RibbonSettings::kPremiumBlack;
    const bool optional = !allBlack && ribbon->HasBlackResinPanel_EitherSide();
    blackPanel.Enable(optional);
    blackPanel.SetCheck(allBlack ||
                        (optional && !ribbon->IsMonochromeRibbon() && Dither().Has(DitherSettings::kBlackPanel)));
}

void ppGraphics_Card::EnableDitheringButtons() {
    WM_Enable(IDC_GRAPHICS_DITHERING_SETUP, Dither().method != DitherSettings::kNone);
}

// Asks about a single side, whereas the coverage button is enabled when either side has the panel.
// The sheet can therefore open with one side lacking it.
bool ppGraphics_Card::HasCoveragePanel(CardSide side) const {
    return inhibitorModel ? ribbon->HasInhibitorPanel(side) : ribbon->HasOverlay(side);
}

bool ppGraphics_Card::Command(WORD id, WORD code, long control) {
    if (id == IDC_CARD_RIBBON && code == CBN_SELCHANGE) {
        ribbon->SetRibbonType(ribbonList.GetCurSelData());
        ribbonList.InvalidateSelection();
    } else if (id == IDC_CARD_BLACK_PANEL && code == BN_CLICKED) {
        Dither().Set(DitherSettings::kBlackPanel, blackPanel.GetCheck());
    } else if (id == IDC_CARD_COVERAGE && code == BN_CLICKED) {
        EditCoverage();
    } else if (id == IDC_CARD_TRANSFER_FILM && code == BN_CLICKED) {
        DialogModal("*:GRAPHICS/^ADVANCED_RIBBON_SETUP");
    } else {
        // Other notifications of this page's own controls also end up here, not just those of the
        // base page.
        return DitheringPage::Command(id, code, control);
    }
    return kRefresh;
}

void ppGraphics_Card::EditCoverage() {
    prtPropSheet sheet(ui, GetString(inhibitorModel ? IDS_INHIBITOR_SETUP : IDS_OVERLAY_SETUP),
                       prtPropSheet::kNoContextHelp);
    const OString titles[] = {GetString(IDS_FRONT), GetString(IDS_BACK)};
    // The order matters: ppCardCoverageSetup takes the first tab for the front. A side without the
    // panel still gets a placeholder page, so the back stays on the second tab.
    for (const CardSide side : {kCardFront, kCardBack}) {
        const char* page =
            HasCoveragePanel(side) ? "*:GRAPHICS_CARD/^CARD_COVERAGE_SETUP" : "*:GRAPHICS_CARD/^PANEL_NOT_AVAILABLE";
        sheet.AddPage(page, nullptr, titles[side]);
    }
    sheet.Display(GetDialog());
}

void ppGraphics_Card::Apply() {
    ribbon->Save(GetModel());
    DitheringPage::Apply();
}

unsigned long ppGraphics_Card::GetCurrentCRC32() const {
    // Mixes the ribbon type into the base page's checksum, so that a change of ribbon alone alters
    // the result.
    return CRC32Of(DitheringPage::GetCurrentCRC32(), ribbon->GetRibbonType());
}
