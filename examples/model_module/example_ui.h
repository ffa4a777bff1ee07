#pragma once

#include "frame/prtui.h"

class ExampleUI : public prtui {
public:
    static constexpr const char* kPeelerPage = "EXM:PEELER";

    bool IsPrintTicketImplemented() override { return true; }
    long AddPages(unsigned long pageBits) override;

protected:
    void CreatePrtConfigDependencies() override;
    void DeclareControlsExt(ConfigurationType type) override;
};
