/*
 * Keeps the resolution, number and width of a printer's fitted printheads in the registry. The
 * constructor reads each stored value or takes a default, Validate brings the values into the
 * model's limits, and Save writes them back. Save checks nothing itself, so Validate has to come
 * first after a change. The model pointer is used unchecked throughout and must not be null.
 */
#include "core/printer/printhead_settings.h"

#include "core/printer/printer_model.h"

namespace {

constexpr auto kHorizontalResolution = L"Settings:Printhead/Horizontal Resolution";
constexpr auto kVerticalResolution = L"Settings:Printhead/Vertical Resolution";
constexpr auto kQuantity = L"Settings:Printhead/Quantity";
constexpr auto kBaseHeadWidth = L"Settings:Printhead/Base Head Width";

}  // namespace

PrintheadSettings::PrintheadSettings(const PrinterModel* model)
    : horizontalResolution(model->GetRegistry().GetLong(kHorizontalResolution, model->GetXResolution())),
      verticalResolution(model->GetRegistry().GetLong(kVerticalResolution, model->GetYResolution())),
      quantity(model->GetRegistry().GetLong(kQuantity, 1)),
      baseHeadWidth(model->GetRegistry().GetLong(kBaseHeadWidth, model->GetPrintableWidth().Microns())) {}

bool PrintheadSettings::AreStored(const PrinterModel* model) {
    // The quantity alone tells whether settings exist, so a stored 0 counts as none.
    return model->GetRegistry().GetLong(kQuantity, 0) != 0;
}

void PrintheadSettings::Validate(const PrinterModel* model) {
    using MathUtility::FitRangeS;
    horizontalResolution = FitRangeS(horizontalResolution, model->GetVariablePrintheadXResolutionMinimum(),
                                     model->GetVariablePrintheadXResolutionMaximum());
    verticalResolution = FitRangeS(verticalResolution, model->GetVariablePrintheadYResolutionMinimum(),
                                   model->GetVariablePrintheadYResolutionMaximum());
    quantity =
        FitRangeS(quantity, model->GetVariablePrintheadQuantityMinimum(), model->GetVariablePrintheadQuantityMaximum());
    baseHeadWidth.SetMicrons(FitRangeS(baseHeadWidth.Microns(), model->GetVariablePrintheadBaseWidthMinimum().Microns(),
                                       model->GetVariablePrintheadBaseWidthMaximum().Microns()));
}

void PrintheadSettings::Save(const PrinterModel* model) const {
    PrinterRegistry& registry = model->GetRegistry();
    registry.SetLong(kHorizontalResolution, horizontalResolution);
    registry.SetLong(kVerticalResolution, verticalResolution);
    registry.SetLong(kBaseHeadWidth, baseHeadWidth.Microns());
    // AreStored looks at this value alone. Written last, it keeps a first save that stops halfway
    // from counting as stored.
    registry.SetLong(kQuantity, quantity);
    // Has to follow the writes, or the model could cache the old values again.
    model->FlushDataCache();
}
