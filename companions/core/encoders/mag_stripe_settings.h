#pragma once

#include "core/printer/printer_model.h"

struct MagStripeSettings {
    enum Coercivity { kHighCoercivity, kLowCoercivity };
    enum Location { kFront, kBack };

    explicit MagStripeSettings(const PrinterModel* model)
        : coercivity(model->GetRegistry().GetInt(kCoercivity, kHighCoercivity)),
          location(model->GetRegistry().GetInt(kLocation, kBack)),
          dataVerification(model->GetRegistry().GetBool(kVerification, true)) {}

    void Save(const PrinterModel* model) const {
        model->GetRegistry().SetInt(kCoercivity, coercivity);
        model->GetRegistry().SetInt(kLocation, location);
        model->GetRegistry().SetBool(kVerification, dataVerification);
    }

    int coercivity;
    int location;
    bool dataVerification;

private:
    static constexpr const wchar_t* kCoercivity = L"Settings:Encoders/Magnetic Stripe:: Coercivity";
    static constexpr const wchar_t* kLocation = L"Settings:Encoders/Magnetic Stripe:: Location";
    static constexpr const wchar_t* kVerification = L"Settings:Encoders/Magnetic Stripe:: Verify Data";
};
