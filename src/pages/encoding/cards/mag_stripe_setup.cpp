#include "pages/encoding/cards/mag_stripe_setup.h"

#include "frame/common_ids.h"
#include "pages/encoding/cards/card_encoder_ids.h"

void ppStandardMagStripeSetup::Init() {
    prtpage::Init();
    const PrinterModel* model = GetModel();
    settings.emplace(model);

    location.Bind(this, IDC_STRIPE_LOCATION);
    location.Fill({{IDS_FRONT, MagStripeSettings::kFront}, {IDS_BACK, MagStripeSettings::kBack}});
    location.SetCurSelData(settings->location);
    if (!model->MagStripeSupportsFrontBackLocations())
        WM_Enable({IDC_STRIPE_LOCATION_LABEL, IDC_STRIPE_LOCATION}, false);

    coercivity.Bind(this, IDC_STRIPE_COERCIVITY);
    coercivity.Fill({{IDS_STRIPE_HIGH_COERCIVITY, MagStripeSettings::kHighCoercivity},
                     {IDS_STRIPE_LOW_COERCIVITY, MagStripeSettings::kLowCoercivity}});
    coercivity.SetCurSelData(settings->coercivity);
    const bool coercivityShown = !model->MagStripeCoercivityFromCardSpecifications();
    WM_Show({IDC_STRIPE_COERCIVITY_LABEL, IDC_STRIPE_COERCIVITY}, coercivityShown);

    verification.Bind(this, IDC_STRIPE_VERIFY);
    verification.SetCheck(settings->dataVerification);
    verification.Show(model->MagStripeSupportsDataVerification());

    frame.Bind(this, IDC_STRIPE_GROUP);
    const long noteGap = WM_GetBounds(IDC_STRIPE_NOTE).top - frame.GetBounds().bottom;
    CloseUpRows(coercivityShown, model->MagStripeSupportsDataVerification());
    ExplainFixedChoices(!model->MagStripeSupportsFrontBackLocations(), !coercivityShown, noteGap);
}

// What the encoder decides itself is said below the group, so that a disabled list or a missing row has its reason.
void ppStandardMagStripeSetup::ExplainFixedChoices(bool sideFixed, bool coercivityFixed, long gap) {
    OString note = sideFixed ? GetString(IDS_STRIPE_ONE_SIDE) : OString();
    if (coercivityFixed)
        note << (note.IsEmpty() ? "" : "\n") << GetString(IDS_STRIPE_COERCIVITY_OF_CARD);
    ORect bounds = WM_GetBounds(IDC_STRIPE_NOTE);
    bounds.OffsetRect(0, frame.GetBounds().bottom + gap - bounds.top);
    WM_SetBounds(IDC_STRIPE_NOTE, bounds);
    WM_SetText(IDC_STRIPE_NOTE, note);
    WM_Show({IDC_STRIPE_NOTE}, !note.IsEmpty());
}

void ppStandardMagStripeSetup::CloseUpRows(bool coercivityShown, bool verificationShown) {
    const int margin = frame.GetBounds().bottom - verification.GetBounds().bottom;
    int bottom = (coercivityShown ? coercivity : location).GetBounds().bottom;
    if (verificationShown) {
        if (!coercivityShown)
            verification.TranslateBounds(0, coercivity.GetBounds().top - verification.GetBounds().top, 0, 0);
        bottom = verification.GetBounds().bottom;
    }
    frame.TranslateBounds(0, 0, 0, bottom + margin - frame.GetBounds().bottom);
}

bool ppStandardMagStripeSetup::Command(WORD id, WORD code, long) {
    if (id == IDC_STRIPE_LOCATION && code == CBN_SELCHANGE)
        settings->location = location.GetCurSelData();
    else if (id == IDC_STRIPE_COERCIVITY && code == CBN_SELCHANGE)
        settings->coercivity = coercivity.GetCurSelData();
    else if (id == IDC_STRIPE_VERIFY && code == BN_CLICKED)
        settings->dataVerification = verification.GetCheck();
    else
        return kNoRefresh;
    return kRefresh;
}

void ppStandardMagStripeSetup::Apply() {
    settings->Save(GetModel());
    prtpage::Apply();
}
