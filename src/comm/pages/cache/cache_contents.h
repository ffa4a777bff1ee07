#pragma once

#include <array>
#include <vector>

#include "comm/pages/report_view.h"
#include "core/base/locks.h"
#include "core/printer/cache_records.h"
#include "core/printer/spooler_interface.h"
#include "frame/prtpage.h"
#include "ui/list_view.h"
#include "ui/pop_button.h"

// "1.5 K": tenths below 100 K, and whole numbers from there on.
CONFIGBASE_API OString FormatKilobytes(uint64_t bytes, const OString& decimal, bool leadingZero);

// Lists what the printer holds in its cache, and follows it while the page is showing.
class ppManageCache : public prtpage {
public:
    DECLARE_PAGE(ppManageCache)

private:
    // In the order of the columns.
    enum SortKey { kByNumber, kBySize, kByAge, kByUses, kByName };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    void Timer(WORD id) override;
    bool SetActive() override;
    bool KillActive() override;
    const char* HelpTopic() override { return "/base/Cache_Contents.html"; }

    void ParseCacheInformation(bool force);
    int CompareItems(const UTCacheItemInfo& left, const UTCacheItemInfo& right, SortKey key) const;
    void SortItems();
    void SortBy(int key);
    void FillCacheList();
    void UpdateMenu(UMenu& target) const;
    void UpdateDetails();
    void DescribeItem(const UTCacheItemInfo& item);
    void ShowContextMenu();
    void ToggleKind(bool& kind, bool& otherKind);
    void ActOnSelection(WORD command);
    const UTCacheItemInfo* SelectedItem() const;
    OString KindName(const UTCacheItemInfo& item) const;
    OString Kilobytes(uint64_t bytes) const;

    std::array<UPopButton, 3> menuButtons;
    UMenu menu;
    UMenu contextMenu;
    UListView_Data<unsigned long> list;
    ReportView details;

    // Guards the block's header and items wherever they are parsed, sorted, listed or acted on.
    mutable OCriticalSection lock;
    UTCacheHeader header;
    std::vector<UTCacheItemInfo> items;
    unsigned long informationCrc = 0;
    std::optional<uint32_t> selectedId;
    bool showGraphics = true;
    bool showFormats = true;
    SortKey sortKey = kByNumber;
    bool reversed = false;
    bool listStale = false;
};
