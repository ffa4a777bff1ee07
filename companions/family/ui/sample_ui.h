#pragma once

#include "family/family_api.h"
#include "frame/prtui.h"

// The UI object of every printer of the sample family.
class FAMILY_API SampleUI : public prtui {
public:
    bool IsPrintTicketImplemented() override { return true; }

protected:
    void CreatePrtConfigDependencies() override;
    void DeclareControlsExt(ConfigurationType type) override;
};
