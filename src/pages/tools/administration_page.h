#pragma once

#include "core/fonts/data_font.h"
#include "core/media/preset.h"
#include "frame/prtpage.h"
#include "frame/settings_file.h"
#include "ui/button.h"
#include "ui/list_view.h"
#include "ui/menu.h"

// Exports, imports and resets the groups of settings that the user checks.
class ppAdministration : public prtpage {
public:
    DECLARE_PAGE(ppAdministration)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    void Cancel() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Advanced_Administration.html"; }

    void RememberLists();
    void CheckGroups(int mask);
    int CheckedGroups() const;
    void ShowContextMenu();
    void Export();
    void Import();
    void Reset();
    // `refused` is what an import refused, and is empty after an export.
    // The security settings travel with the network settings on export; an import tells them apart.
    void ShowSummary(const KDSettingsResult& result, bool security, int captionId, const KdsRefusals& refused = {});

    UListView_Data<int> groupList;
    UButton exportButton, importButton, resetButton;
    UMenu contextMenu;

    std::vector<UChoice<int>> offeredGroups;
    int offered = 0;
    int filter = 0;

    // What Cancel puts back.
    StockList stocks;
    StockList::typeStock stockType = StockList::kShared;
    PresetList presets;
    DataFontManager dataFonts;
};
