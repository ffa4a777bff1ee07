#pragma once

#include "core/fonts/font_utility.h"
#include "pages/fonts/character_set_files.h"
#include "pages/fonts/font_dialog_parts.h"
#include "ui/character_grid.h"
#include "ui/menu.h"
#include "ui/pop_button.h"

// A dialog that shows an encoding table on a grid, where a right click offers to change a character, and that has a
// menu button for files.
class CharacterTablePage : public prtpage {
protected:
    struct Items {
        int grid;
        int button;
        const char* buttonMenu;
        const char* contextMenu;
        UPopButton::Direction direction;
    };

    void BindTable(const Items& items, const LOGFONTW& font);
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    const char* HelpTopic() override { return "/base/Fonts_Download_Subset.html"; }

    // Lets the user change the character that was right-clicked. True when the table has changed.
    bool ChangeClickedCharacter();

    EncodingTable table;
    UCharacterGrid grid;
    UMenu buttonMenu;
    CharacterSetFiles files{*this};

private:
    UPopButton button;
    UMenu contextMenu;
    int clickedPosition = -1;
};
