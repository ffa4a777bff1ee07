#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"
#include "ui/list_box.h"
#include "ui/pop_button.h"

#include <array>
#include <vector>

// Where the escape sequences of a command are. A line break counts as one character, as it does in a rich edit.
CONFIGBASE_API std::vector<CHARRANGE> FindEscapeSequences(OString command, wchar_t escape);

// The printer commands that the driver sends at the start and end of each job and label.
class ppAdvanced : public prtpage {
public:
    DECLARE_PAGE(ppAdvanced)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Advanced.html"; }

    void FillLists();
    void ShowCommand();
    void ColorEscapes();
    void TakeText();
    void Insert(wchar_t controlCharacter);
    void ReferToFile();
    OString& SelectedCommand() { return commands.at(commandList.GetCurSelData()); }

    UListBox_Data<int> commandList;
    UEdit text;
    UComboBox_Data<char> escapeList;
    UMenu insertMenu;
    UPopButton insertButton;

    std::array<OString, prtconfig::kUserCommandCount> commands;
    // 0 for none.
    wchar_t escape = 0;
};
