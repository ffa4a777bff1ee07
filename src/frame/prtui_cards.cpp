// The ribbons and panels of card printers.

#include "core/media/card_coverage.h"
#include "core/media/card_ribbon.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"
#include "frame/ribbon_ids.h"

namespace {

// The values are bits, so that a row can be matched with a printer by a single &. kEither is 1 | 2
// = 3 and matches both kinds.
enum Sides { kSimplex = 1, kDuplex = 2, kEither = kSimplex | kDuplex };

// One way of using a type of ribbon. The rows of a type are offered in this order.
struct RibbonUse {
    // Several rows may share a type, one for each way of using it.
    int ribbonType;
    Sides printers;
    int stringId;
    // Differs in every row, so it tells apart uses of the same type. It follows neither the type
    // nor the row order: type 257 has 0 and type 0 has 2.
    int nameId;
};

// Type 2 gives a simplex printer name 4 alone, and a duplex printer names 5 and 6, in that order.
// Types 3 and 6 have rows for duplex printers only, so a simplex printer gets an empty list for
// them.
constexpr RibbonUse kRibbonUses[] = {
    {0, kEither, IDS_RIBBON_K, 2},
    {1, kEither, IDS_RIBBON_KO, 3},
    {2, kSimplex, IDS_RIBBON_YMCKO, 4},
    {2, kDuplex, IDS_RIBBON_YMCKO_BOTH, 5},
    {2, kDuplex, IDS_RIBBON_YMCO_K, 6},
    {3, kDuplex, IDS_RIBBON_YMCKO_K, 7},
    {4, kSimplex, IDS_RIBBON_YMCK, 8},
    {4, kDuplex, IDS_RIBBON_YMCK_BOTH, 9},
    {4, kDuplex, IDS_RIBBON_YMC_K, 10},
    {4, kDuplex, IDS_RIBBON_K_YMC, 11},
    {5, kSimplex, IDS_RIBBON_YMCKI, 12},
    {5, kDuplex, IDS_RIBBON_YMCKI_BOTH, 13},
    {5, kDuplex, IDS_RIBBON_YMCI_K, 14},
    {5, kDuplex, IDS_RIBBON_YMC_KI, 15},
    {6, kDuplex, IDS_RIBBON_YMCK_K, 16},
    {7, kSimplex, IDS_RIBBON_YMCKH, 17},
    {7, kDuplex, IDS_RIBBON_YMCKH_BOTH, 18},
    {7, kDuplex, IDS_RIBBON_YMCH_K, 19},
    {7, kDuplex, IDS_RIBBON_YMC_KH, 20},
    {8, kSimplex, IDS_RIBBON_YMCUVK, 34},
    {8, kDuplex, IDS_RIBBON_YMCUVK_BOTH, 35},
    {8, kDuplex, IDS_RIBBON_YMCUV_K, 36},
    {8, kDuplex, IDS_RIBBON_YMC_UVK, 37},
    {9, kSimplex, IDS_RIBBON_HALF_YMCKO, 38},
    {9, kDuplex, IDS_RIBBON_HALF_YMCKO_BOTH, 39},
    {9, kDuplex, IDS_RIBBON_HALF_YMCO_K, 40},
    {10, kSimplex, IDS_RIBBON_YMC, 41},
    {10, kDuplex, IDS_RIBBON_YMC_BOTH, 42},
    {11, kSimplex, IDS_RIBBON_YMCKLL, 43},
    {11, kDuplex, IDS_RIBBON_YMCKLL_BOTH, 44},
    {11, kDuplex, IDS_RIBBON_YMCL_KL, 45},
    {11, kDuplex, IDS_RIBBON_YMCKL_L, 46},
    {11, kDuplex, IDS_RIBBON_YMCLL_K, 47},
    {11, kDuplex, IDS_RIBBON_KL_YMCL, 48},
    {13, kSimplex, IDS_RIBBON_SYMCKO, 49},
    {13, kDuplex, IDS_RIBBON_SYMCKO_BOTH, 50},
    {256, kEither, IDS_RIBBON_REWRITABLE, 21},
    {257, kEither, IDS_RIBBON_BLACK_STANDARD, 0},
    {258, kEither, IDS_RIBBON_BLACK_PREMIUM, 1},
    {259, kEither, IDS_RIBBON_RED, 22},
    {260, kEither, IDS_RIBBON_GREEN, 23},
    {261, kEither, IDS_RIBBON_BLUE, 24},
    {262, kEither, IDS_RIBBON_WHITE, 25},
    {263, kEither, IDS_RIBBON_SILVER, 26},
    {264, kEither, IDS_RIBBON_GOLD, 27},
    {265, kEither, IDS_RIBBON_SCRATCH_OFF, 28},
    {266, kEither, IDS_RIBBON_FLUORESCENT, 51},
    {512, kEither, IDS_RIBBON_CLEAR_OVERLAY, 29},
    {513, kEither, IDS_RIBBON_HOLOGRAPHIC_OVERLAY, 30},
    {514, kEither, IDS_RIBBON_CLEAR_LAMINATE, 31},
    {515, kEither, IDS_RIBBON_HOLOGRAPHIC_LAMINATE, 32},
    {516, kEither, IDS_RIBBON_CUSTOM_LAMINATE, 33},
};

}  // namespace

// Fills names with pairs of string and name id. Old contents are cleared first, so an unknown type
// or a missing model leaves the list empty.
void prtui::GetCardRibbonNameId(int ribbonType, std::vector<std::pair<int, int>>& names) const {
    names.clear();
    if (!model)
        return;
    const Sides printer = model->DuplexSupport() ? kDuplex : kSimplex;
    for (const RibbonUse& use : kRibbonUses) {
        // For a simplex printer, a kDuplex row gives 2 & 1 = 0 and is skipped, while a kEither row
        // gives 3 & 1 = 1 and is kept.
        if (use.ribbonType == ribbonType && (use.printers & printer))
            names.emplace_back(use.stringId, use.nameId);
    }
}

// The model must be set before this is called, as it is used without a null test. For other than
// thermal card printers the existing settings stay untouched; otherwise a repeated call replaces
// them with new objects.
void prtui::InitializeCardPrinterSettings(const DevMode& devMode) {
    if (!model->IsThermalCardPrinter())
        return;
    ribbonSettings = std::make_unique<RibbonSettings>(model);
    transferFilmSettings = std::make_unique<TransferFilmSettings>(model);
    // The coverage settings work from the card size in devMode, so it must already hold the paper
    // width and length.
    const OSize cardSize(devMode.GetPaperWidth(), devMode.GetPaperLength());
    // One panel name serves both sides: models with an inhibitor panel use that, and the rest use
    // the overlay.
    const OString panel = model->SupportsInhibitorPanel() ? "Inhibitor" : "Overlay";
    // Front and back get separate objects, so the coverage of one side can differ from the other.
    for (const CardSide side : {kCardFront, kCardBack})
        coverageSettings[side] = std::make_unique<CardCoverageSettings>(panel, side, model, cardSize);
}
