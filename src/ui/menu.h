#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <map>
#include <memory>

// Items are addressed by command id, or by position when byPosition is set. Copies share the menu.
class CONFIGBASE_API UMenu {
public:
    virtual ~UMenu() = default;

    bool Create();
    bool CreatePopup();
    void Attach(HMENU menu, bool owned = true);
    void Destroy();
    HMENU GetHandle() const { return handle.get(); }

    // An empty text makes a separator.
    bool AppendItem(const OString& text, UINT id);
    bool InsertItem(UINT position, bool byPosition, const OString& text, UINT id);
    void DeleteItem(int item, bool byPosition = false);
    void CheckItem(int item, bool check, bool byPosition = false);
    void EnableItem(int item, bool enable, bool byPosition = false);
    int GetItemCount() const { return GetMenuItemCount(GetHandle()); }
    UINT GetItemState(int item, bool byPosition = false) const;
    UINT GetItemID(int item, bool byPosition = true) const;
    OString GetItemText(int item, bool byPosition = false) const;
    void SetItemText(int item, const OString& text, bool byPosition = false);

    // Null for an item without a pop-up. The wrapper lasts until this one ends or takes another menu.
    UMenu* GetSubMenu(int position);
    bool TrackPopup(UINT flags, int x, int y, HWND owner);

private:
    std::shared_ptr<HMENU__> handle;
    bool ownsHandle = false;
    std::map<int, std::shared_ptr<UMenu>> subMenus;
};
