#include "pages/fonts/character_table_page.h"

#include "fonts/code_page_table.h"
#include "pages/fonts/font_dialogs.h"
#include "ui/locale.h"

void CharacterTablePage::BindTable(const Items& items, const LOGFONTW& font) {
    grid.Bind(this, items.grid);
    grid.SetColumns(16);
    grid.SetStartCharacter(kFirstPrintable);
    grid.SetEndCharacter(kEncodingTableSize - 1);
    grid.SetHeaderFont(GridFont(L"Arial"));
    grid.SetGridFont(font);
    grid.SetSelectedTextColor(RGB(0, 0, 0));
    grid.SetSelectedBackGroundColor(RGB(255, 255, 255));

    buttonMenu.Attach(GetLocale()->GetMenu(items.buttonMenu));
    contextMenu.Attach(GetLocale()->GetMenu(items.contextMenu));
    button.Bind(this, items.button);
    button.BindMenu(buttonMenu.GetSubMenu(0), items.direction);
}

bool CharacterTablePage::Notify(WORD id, UINT code, NMHDR* header) {
    if (id != grid.GetID() || code != UCharacterGrid::kRightDown)
        return kNoRefresh;
    const auto& click = *reinterpret_cast<const CharacterGridNotification*>(header);
    clickedPosition = click.row < 0 ? -1 : grid.GetPosition(click.row, click.column);
    if (UMenu* menu = contextMenu.GetSubMenu(0))
        TrackContextMenu(*this, *menu);
    return kNoRefresh;
}

bool CharacterTablePage::ChangeClickedCharacter() {
    if (!table.IsValidIndex(clickedPosition))
        return false;
    unsigned short character = table[clickedPosition];
    if (!EditCharacter(*this, character) || character == table[clickedPosition])
        return false;
    table[clickedPosition] = character;
    grid.SetElement(clickedPosition, character);
    grid.Invalidate();
    return true;
}
