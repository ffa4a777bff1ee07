#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/list_view.h"
#include "ui/simple_controls.h"

// Which user blocks of a FeliCa tag are locked. OK changes the UI object's settings; saving them is left to the page.
class ppFeliCaBlockSettings : public prtpage {
public:
    DECLARE_PAGE(ppFeliCaBlockSettings)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/FeliCa_BlockSettings.html"; }

    void FillBlockList(unsigned checkedBlocks);
    // The dialog grows and shrinks with the list.
    void ShowBlockList(bool show);

    URadioButton_Data<int> modes;
    UListView_Data<int> blocks;
    UGroupBox frame;
    UButton ok, cancel, help;
    unsigned mode = 0;
};
