/*
 * A setup page for two-sided printing, with one check box for both sides and one for the short
 * edge, whose choice reaches the DEVMODE only in Apply.
 */
#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"

class ppDuplex : public prtpage {
public:
    DECLARE_PAGE(ppDuplex)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Duplex.html"; }

    UCheckBox bothSides;
    UCheckBox shortEdge;
};
