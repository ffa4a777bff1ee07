#pragma once

#include "core/imaging/color_settings.h"
#include "frame/prtpage.h"
#include "ui/combo_box.h"

// Here the name is a member's, not the Windows function's.
#undef ChooseColor

// The color mode of a printer with several heads, and the ribbon color on each.
class ppColorSetup : public prtpage {
public:
    DECLARE_PAGE(ppColorSetup)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override { settings.SaveChanges(GetModel()); }
    const char* HelpTopic() override { return "/base/Graphics_ColorSetup.html"; }

    void SwapLocationLabels();
    void ReverseRows();
    void FillLists();
    void ShowHead(int head);
    bool ChangeHead(int head, WORD id, WORD code);
    void ChooseColor(int head);

    UComboBox_Data<int> modeList;
    std::array<UComboBox_Data<COLORREF>, ColorSettings::kMaxHeads> colorLists;
    ColorSettings settings;
};
