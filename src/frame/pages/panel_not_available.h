#pragma once

#include "frame/prtpage.h"
#include "ui/simple_controls.h"

// Takes the place of a card side's coverage page when the ribbon has no such panel for that side.
class CONFIGBASE_API ppPanelNotAvailable : public prtpage {
public:
    DECLARE_PAGE(ppPanelNotAvailable)

private:
    void Init() override;

    UText notice;
};
