#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/drag_drop_list_view.h"
#include "ui/menu.h"

// The order in which the driver tries the printer's encodings.
class ppFontEncoding : public prtpage {
    void Init() override;
    bool Command(WORD id, WORD code, long window) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Encoding.html"; }

    void LoadEncodingOrder();
    void SaveEncodingOrder();
    void FillList(const OStringArray& keys);
    void MoveItem(int from, int to);
    void RestoreDefaults();
    void UpdateContextMenu(UMenu& menu) const;
    void ShowProperties();

    UDragDropListView list;
    URadioButton_Data<int> selectLogic;
    UMenu contextMenu;
    OStringArray storedOrder;
    bool defaultsRestored = false;
};
