#pragma once

#include "frame/prtpage.h"
#include "pages/fonts/tab/font_display.h"
#include "ui/edit.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/pop_button.h"

#include <array>

// The Fonts tab: every font that the driver knows for the printer, in one list. Downloaded fonts are saved as soon as
// they change, the others at Apply.
class ppFonts : public prtpage {
    enum SortColumn : DWORD { kByName = 1, kByType, kByDetails };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    bool SetActive() override;
    bool KillActive() override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Fonts.html"; }

    // The list
    void FillTab();
    void LoadPreferences();
    void LoadResidentFonts();
    void RebuildRows();
    int CompareRows(const FontDisplay& a, const FontDisplay& b, DWORD column) const;
    void FillList();
    void SortBy(DWORD column);
    std::vector<const FontDisplay*> SelectedRows() const;

    // Menus
    bool HasFeature(const wchar_t* name) const;
    bool HasUndeclaredOptionalFonts() const;
    void RemoveUnusableItems(UMenu& menu);
    void UpdateMenu(UMenu& menu);
    bool CanEdit(const FontDisplay& row) const;
    static bool CanDelete(const FontDisplay& row);
    bool ToggleView(int command);

    // Commands
    bool RunCommand(int command, WORD code);
    void ShowNext(ListedFont font);
    template <class Font>
    void NewDataFont(bool (*edit)(prtpage&, DataFont&));
    void NewAlias(bool (*edit)(prtpage&, AliasFont&));
    void NewOptionalFont(bool (*edit)(prtpage&, OptionalFontInfo&));
    void EditSelected();
    void DeleteSelected();
    void DeleteFont(const FontDisplay& row);
    void RemoveFromPrinter(const DownloadedFont& font);
    void Download();
    void Resend();

    std::array<UPopButton, 3> buttons;
    UMenu tabMenu;
    UMenu contextMenu;
    UListView_Data<int> list;
    UEdit description;

    std::vector<ResidentFontInfo> residentFonts;
    // In the order of the list. Its fonts may be gone as soon as a command has changed a manager.
    std::vector<FontDisplay> rows;
    std::optional<FontTexts> texts;
    std::optional<ListedFont> pendingSelection;
    bool listDirty = false;
    // While another page is showing, that may replace the fonts under the rows.
    bool active = false;
    bool optionalFontsEditable = false;
    DWORD viewType = 0;
    DWORD sortColumn = kByName;
    bool sortReverse = false;
};
