#pragma once

#include "core/printer/printhead_settings.h"
#include "frame/prtpage.h"
#include "ui/edit.h"

// The printheads that are fitted to a model which can be built with different ones.
class ppPrintheadSetup : public prtpage {
public:
    DECLARE_PAGE(ppPrintheadSetup)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/PrintheadSetup.html"; }

    void BindNumber(UEdit& edit, int id, int labelId, int minimum, int maximum);
    // What the edits say, within the model's limits.
    PrintheadSettings Typed() const;

    UEdit xResolution;
    UEdit yResolution;
    UEdit quantity;
    UEdit_Measurement headWidth;
    UEdit_Measurement totalWidth;
};
