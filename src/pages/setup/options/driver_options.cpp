/*
 * Edits line substitution, the copy count and the paper sizes on offer, and holds the edits in the
 * controls until Apply. Init reads the three registry options, a full Refresh reads the document's
 * values, and Apply writes both. Some options limit others, so LimitCopies and
 * EnablePaperSizeOptions run again when the user changes what they depend on.
 */
#include "pages/setup/options/driver_options.h"

#include "core/base/crc32.h"
#include "core/printer/driver_settings.h"
#include "pages/setup/options/options_ids.h"

namespace {

// The DEVMODE holds the copy count in a signed 16-bit field.
constexpr int kMostCopies = SHRT_MAX;

}  // namespace

void ppAdvancedDriver::Init() {
    prtpage::Init();
    lineSubstitution.Bind(this, IDC_OPTIONS_LINE_SUBSTITUTION);
    lineLength.Bind(this, IDC_OPTIONS_LINE_LENGTH);
    noCopiesLimit.Bind(this, IDC_OPTIONS_NO_COPIES_LIMIT);
    copies.Bind(this, IDC_OPTIONS_COPIES);
    noUserSize.Bind(this, IDC_OPTIONS_NO_USER_SIZE);
    noSharedSizes.Bind(this, IDC_OPTIONS_NO_SHARED_SIZES);

    DriverSettings settings;
    settings.Load(registry);
    noCopiesLimit.SetCheck(settings.GetDisableCopiesLimit());
    // The box also shows as ticked when the model has no such size, and EnablePaperSizeOptions
    // then keeps it disabled.
    noUserSize.SetCheck(!GetModel()->SupportsUserDefinedPageSize() || settings.GetDisableUserDefinedPaperSize());
    noSharedSizes.SetCheck(!GetModel()->SupportsPageSizeSharing() || settings.GetDisableSharedPaperSizes());
}

void ppAdvancedDriver::Refresh(bool full) {
    if (!config)
        return;
    if (full) {
        lineSubstitution.SetCheck(config->GetLineSubstitution());
        lineLength.SetMicrons(MathUtility::FitRangeS(config->lineSubstitutionLength, 0, LONG_MAX));
        noCopiesLimit.Enable(GetModel()->GetOwnMaxCopies() < kMostCopies);
        copies.SetInt(devMode.GetCopies());
        LimitCopies();
        EnablePaperSizeOptions();
    }
    const bool canSubstitute = !config->DeviceDrawPaths() && GetModel()->SupportsLineSubstitution();
    lineSubstitution.Enable(canSubstitute);
    WM_Enable({IDC_OPTIONS_LINE_LENGTH_LABEL, IDC_OPTIONS_LINE_LENGTH}, canSubstitute && lineSubstitution.GetCheck());
    // Comes last, so that no Enable call above can undo it.
    DisableIfRestricted();
}

void ppAdvancedDriver::LimitCopies() {
    // For a model that allows 99, the range is 1 to 99, or 1 to 32767 with the box ticked.
    // Clearing the box again brings a count of 150 down to 99.
    copies.AddSpin(1, noCopiesLimit.GetCheck() ? kMostCopies : std::min(GetModel()->GetOwnMaxCopies(), kMostCopies));
    copies.ClampInt();
}

// The user-defined size can't be hidden when it is the only one.
void ppAdvancedDriver::EnablePaperSizeOptions() {
    const PrinterModel& model = *GetModel();
    const bool needed = noSharedSizes.GetCheck() && HasOnlyUserStocks(StockList::kPrinterSpecific);
    if (needed)
        noUserSize.SetCheck(false);
    noUserSize.Enable(!needed && model.SupportsUserDefinedPageSize() && model.DisplayUserDefinedPageStock());
    noSharedSizes.Enable(model.SupportsPageSizeSharing());
}

// Only looks: the list in use changes when the page is applied.
bool ppAdvancedDriver::HasOnlyUserStocks(StockList::typeStock type) {
    // Remembers the list in use before the switch, and puts it back after the result has been
    // worked out.
    const ScopeExit restore([this, inUse = ui->GetActiveStockList()] { ui->SetActiveStockList(inUse); });
    ui->SetActiveStockList(type);
    OTypedArray<Stock*> valid;
    ui->GetStocks().GetValidStocks(valid);
    // all_of is true for an empty list, which must not count as one of user stocks.
    return !valid.IsEmpty() && std::ranges::all_of(valid, &Stock::is_user);
}

bool ppAdvancedDriver::Command(WORD id, WORD code, long) {
    // Refresh fills the controls, and their notifications would otherwise come back here as the
    // user's edits.
    if (IsRefreshing())
        return kNoRefresh;
    // Shows the length as Apply will store it. While the user types, EN_CHANGE just refreshes;
    // rewriting and clamping wait until the box loses focus.
    if (id == IDC_OPTIONS_LINE_LENGTH && code == EN_KILLFOCUS)
        lineLength.SetMicrons(LineLength());
    else if ((id == IDC_OPTIONS_COPIES && code == EN_KILLFOCUS) || id == IDC_OPTIONS_NO_COPIES_LIMIT)
        LimitCopies();
    else if (id == IDC_OPTIONS_NO_SHARED_SIZES || id == IDC_OPTIONS_NO_USER_SIZE)
        EnablePaperSizeOptions();
    else if (code != EN_CHANGE && id != IDC_OPTIONS_LINE_SUBSTITUTION)
        return kNoRefresh;
    return kRefresh;
}

void ppAdvancedDriver::Apply() {
    config->SetLineSubstitution(lineSubstitution.GetCheck());
    config->lineSubstitutionLength = LineLength();
    devMode.SetCopies(copies.GetInt());
    if (GetModel()->SupportsPageSizeSharing()) {
        ui->SetActiveStockList(noSharedSizes.GetCheck() ? StockList::kPrinterSpecific : StockList::kShared);
        ui->SaveStocks();
    }

    // Loaded afresh, because another page of the sheet may just have saved its own part.
    DriverSettings settings;
    settings.Load(registry);
    settings.SetDisableCopiesLimit(noCopiesLimit.GetCheck());
    settings.SetDisableUserDefinedPaperSize(noUserSize.GetCheck());
    settings.SetDisableSharedPaperSizes(noSharedSizes.GetCheck());
    settings.Save(registry);
    GetModel()->FlushDataCache();
    prtpage::Apply();
}

unsigned long ppAdvancedDriver::GetCurrentCRC32() const {
    // Takes the six values that Apply stores from the controls, so edits count before they are
    // saved.
    return CRC32Of(lineSubstitution.GetCheck(), LineLength(), copies.GetInt(), noCopiesLimit.GetCheck(),
                   noUserSize.GetCheck(), noSharedSizes.GetCheck());
}
