#pragma once

#include "frame/prtpage.h"
#include "ui/image.h"

// Says that a networked printer's port monitor doesn't answer, and offers to try again or to turn networking off.
class ppNetworkError : public prtpage {
public:
    DECLARE_PAGE(ppNetworkError)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    const char* HelpTopic() override { return "/base/NetworkSettings.html"; }

    UImage icon;
};
