#include "ui/menu.h"

namespace {

constexpr UINT kAtEnd = ~0u;

UINT Addressing(bool byPosition) {
    return byPosition ? MF_BYPOSITION : MF_BYCOMMAND;
}

}  // namespace

bool UMenu::Create() {
    Attach(::CreateMenu());
    return GetHandle() != nullptr;
}

bool UMenu::CreatePopup() {
    Attach(CreatePopupMenu());
    return GetHandle() != nullptr;
}

void UMenu::Attach(HMENU menu, bool owned) {
    ownsHandle = menu && owned;
    handle.reset(menu, [owned = ownsHandle](HMENU released) {
        if (owned)
            DestroyMenu(released);
    });
    subMenus.clear();
}

void UMenu::Destroy() {
    if (handle && !ownsHandle)
        DestroyMenu(GetHandle());
    Attach(nullptr);
}

bool UMenu::AppendItem(const OString& text, UINT id) {
    return InsertItem(kAtEnd, true, text, id);
}

bool UMenu::InsertItem(UINT position, bool byPosition, const OString& text, UINT id) {
    if (text.IsEmpty())
        return InsertMenuW(GetHandle(), position, Addressing(byPosition) | MF_SEPARATOR, id, nullptr);
    return InsertMenuW(GetHandle(), position, Addressing(byPosition) | MF_STRING, id, text);
}

void UMenu::DeleteItem(int item, bool byPosition) {
    DeleteMenu(GetHandle(), item, Addressing(byPosition));
}

void UMenu::CheckItem(int item, bool check, bool byPosition) {
    CheckMenuItem(GetHandle(), item, Addressing(byPosition) | (check ? MF_CHECKED : MF_UNCHECKED));
}

void UMenu::EnableItem(int item, bool enable, bool byPosition) {
    EnableMenuItem(GetHandle(), item, Addressing(byPosition) | (enable ? MF_ENABLED : MF_GRAYED));
}

UINT UMenu::GetItemState(int item, bool byPosition) const {
    return GetMenuState(GetHandle(), item, Addressing(byPosition));
}

UINT UMenu::GetItemID(int item, bool byPosition) const {
    return byPosition ? GetMenuItemID(GetHandle(), item) : item;
}

OString UMenu::GetItemText(int item, bool byPosition) const {
    constexpr int kCapacity = 1024;
    wchar_t text[kCapacity] = {};
    GetMenuStringW(GetHandle(), item, text, kCapacity, Addressing(byPosition));
    return text;
}

void UMenu::SetItemText(int item, const OString& text, bool byPosition) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    SetMenuItemInfoW(GetHandle(), item, byPosition, &info);
}

UMenu* UMenu::GetSubMenu(int position) {
    const HMENU popup = position >= 0 ? ::GetSubMenu(GetHandle(), position) : nullptr;
    if (!popup)
        return nullptr;
    std::shared_ptr<UMenu>& wrapper = subMenus[position];
    if (!wrapper)
        wrapper = std::make_shared<UMenu>();
    // Items may have been inserted or deleted since this position was last asked for.
    if (wrapper->GetHandle() != popup)
        wrapper->Attach(popup, false);
    return wrapper.get();
}

bool UMenu::TrackPopup(UINT flags, int x, int y, HWND owner) {
    return TrackPopupMenu(GetHandle(), flags, x, y, 0, owner, nullptr) != 0;
}
