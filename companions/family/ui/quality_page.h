#pragma once

#include "controls/binding/dialog_page.h"
#include "frame/prtpage.h"
#include "ui/simple_controls.h"

// The family's own page. It knows its settings only as property controls, so tickets and the page always agree.
class ppQuality : public prtpage {
public:
    static constexpr const char* kName = "CVS:QUALITY";
    DECLARE_PAGE(ppQuality)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;

    PrintTicketDialogPage bridge;
    UComboBox_Data<int> speed;
    USlider darkness;
    UText darknessValue;
    URadioButton_Data<int> method;
    PrintPropertyControl_DropList* speedControl = nullptr;
    PrintPropertyControl_Range* darknessControl = nullptr;
    PrintPropertyControl_Radio* methodControl = nullptr;
};
