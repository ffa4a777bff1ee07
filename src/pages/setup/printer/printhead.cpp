#include "pages/setup/printer/printhead.h"

#include "pages/setup/printer/printer_setup_ids.h"

void ppPrintheadSetup::Init() {
    prtpage::Init();
    const PrinterModel& model = *GetModel();
    BindNumber(xResolution, IDC_PRINTHEAD_X_RESOLUTION, IDC_PRINTHEAD_X_RESOLUTION_LABEL,
               model.GetVariablePrintheadXResolutionMinimum(), model.GetVariablePrintheadXResolutionMaximum());
    BindNumber(yResolution, IDC_PRINTHEAD_Y_RESOLUTION, IDC_PRINTHEAD_Y_RESOLUTION_LABEL,
               model.GetVariablePrintheadYResolutionMinimum(), model.GetVariablePrintheadYResolutionMaximum());
    BindNumber(quantity, IDC_PRINTHEAD_QUANTITY, IDC_PRINTHEAD_QUANTITY_LABEL,
               model.GetVariablePrintheadQuantityMinimum(), model.GetVariablePrintheadQuantityMaximum());
    headWidth.Bind(this, IDC_PRINTHEAD_WIDTH);
    totalWidth.Bind(this, IDC_PRINTHEAD_TOTAL_WIDTH);
    WM_Enable({IDC_PRINTHEAD_WIDTH_LABEL, IDC_PRINTHEAD_WIDTH},
              model.GetVariablePrintheadBaseWidthMinimum() < model.GetVariablePrintheadBaseWidthMaximum());

    PrintheadSettings stored(&model);
    stored.Validate(&model);
    xResolution.SetInt(stored.GetHorizontalResolution());
    yResolution.SetInt(stored.GetVerticalResolution());
    quantity.SetInt(stored.GetPrintheadQuantity());
    headWidth.SetMeasurement(stored.GetBaseHeadWidth());
}

void ppPrintheadSetup::BindNumber(UEdit& edit, int id, int labelId, int minimum, int maximum) {
    edit.BindSpin(this, id, minimum, maximum);
    WM_Enable({labelId, id}, minimum < maximum);
}

PrintheadSettings ppPrintheadSetup::Typed() const {
    PrintheadSettings settings(GetModel());
    settings.SetHorizontalResolution(xResolution.GetInt());
    settings.SetVerticalResolution(yResolution.GetInt());
    settings.SetPrintheadQuantity(quantity.GetInt());
    settings.SetBaseHeadWidth(headWidth.GetMeasurement());
    settings.Validate(GetModel());
    return settings;
}

void ppPrintheadSetup::Refresh(bool) {
    const PrintheadSettings settings = Typed();
    totalWidth.SetMicrons(
        MathUtility::MulDivS(settings.GetBaseHeadWidth().Microns(), settings.GetPrintheadQuantity(), 1));
}

bool ppPrintheadSetup::Command(WORD id, WORD code, long) {
    if (code == EN_KILLFOCUS && id == IDC_PRINTHEAD_WIDTH) {
        headWidth.SetMeasurement(Typed().GetBaseHeadWidth());
    } else if (code == EN_KILLFOCUS) {
        for (UEdit* number : {&xResolution, &yResolution, &quantity})
            number->ClampInt();
    }
    return code == EN_UPDATE ? kRefresh : kNoRefresh;
}

void ppPrintheadSetup::Apply() {
    Typed().Save(GetModel());
}
