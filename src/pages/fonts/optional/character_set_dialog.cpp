#include "core/fonts/custom_char_set.h"
#include "fonts/code_page_table.h"
#include "frame/common_ids.h"
#include "pages/fonts/character_table_page.h"
#include "pages/fonts/font_dialogs.h"
#include "pages/fonts/optional/optional_font_ids.h"

namespace {

constexpr char kInfoKey[] = "ModifyCharacterSetInfo";
constexpr char kManagerKey[] = "CustomCharSetManager";
constexpr char kNameKey[] = "CustomCharSetName";

// The name under which a custom set is listed and stored.
OString Suffixed(const UDialog& dialog, const OString& name) {
    const OString suffix = L" [" + dialog.GetString(IDS_CUSTOM) + L']';
    return name.Contains(suffix) ? name : name + suffix;
}

class ppCreateCharacterSet : public prtpage {
    void Init() override {
        prtpage::Init();
        name.Bind(this, IDC_NEW_CHARACTER_SET_NAME);
        name.SetText(*UserData<OString>(kNameKey));
    }

    void Refresh(bool) override { WM_Enable(IDOK, !name.GetText().IsEmpty()); }
    bool Command(WORD, WORD code, long) override { return code == EN_UPDATE ? kRefresh : kNoRefresh; }

    bool VerifyOkay() override {
        if (UserData<CustomCharSetManager>(kManagerKey)->FindItem(Suffixed(*this, name.GetText())) < 0)
            return true;
        const OString question = FormatString(IDS_CHARACTER_SET_CONFIRM_REPLACE, {name.GetText()});
        return Message(question, IDS_FONT_WARNING_CAPTION, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }

    void Apply() override { *UserData<OString>(kNameKey) = name.GetText(); }
    const char* HelpTopic() override { return "/base/CreateCharacterSet.html"; }

    UEdit name;
};

class ppCharacterSet : public CharacterTablePage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool VerifyOkay() override;
    void Apply() override;

    int IndexOf(const OString& name) const;
    CharacterSetChoice Current() const;
    void Unlist(const OString& name);
    void Register(const OString& name, uint16_t sourceCodePage, const EncodingTable& characters);
    void SelectFallback();

    void ChooseSet();
    void KeepAsPending();
    bool CreateCustomCharacterSet();
    void SettlePending();
    void ImportCharacterSet();
    void ExportCharacterSet();
    void DeleteCurrent();

    ModifyCharacterSetInfo* info = nullptr;
    CustomCharSetManager* callerSets = nullptr;
    CustomCharSetManager customSets;
    std::vector<CharacterSetChoice> sets;
    OString initialName;
    OString currentName;
    // A changed table that has no name yet. It is always the current set.
    std::optional<CustomCharSetInfo> pending;
    UComboBox_Data<int> list;
};

void ppCharacterSet::Init() {
    prtpage::Init();
    info = UserData<ModifyCharacterSetInfo>(kInfoKey);
    callerSets = UserData<CustomCharSetManager>(kManagerKey);
    customSets = *callerSets;
    sets = info->sets;
    if (info->selected < std::ssize(sets))
        currentName = initialName = sets[info->selected].name;

    BindTable({IDC_CHARACTER_SET_GRID, IDC_CHARACTER_SET_MANAGE, "*:FONTS/CUSTOMFONTS/MODIFY/MANAGE",
               "*:FONTS/CUSTOMFONTS/MODIFY/CONTEXT", UPopButton::kToTheRight},
              GridFont(info->face, info->style));
    grid.SetSelectionMode(UCharacterGrid::kSelectNothing);
    grid.SetNotification(UCharacterGrid::kNotifyRightAndDraw);
    list.Bind(this, IDC_CHARACTER_SET_LIST);
}

void ppCharacterSet::Refresh(bool) {
    ListEntries<int> entries;
    for (const CharacterSetChoice& set : sets)
        entries.push_back({set.name, static_cast<int>(entries.size())});
    Offer(list, entries, IndexOf(currentName));

    table = pending ? pending->Table : Current().GetTable(customSets);
    grid.SetCharacterTable(table);
    grid.Invalidate(false);
    buttonMenu.EnableItem(IDM_CHARACTER_SET_DELETE, Current().codePage == 0);
}

bool ppCharacterSet::Command(WORD id, WORD code, long) {
    if (id == IDC_CHARACTER_SET_LIST && code == CBN_SELCHANGE)
        ChooseSet();
    else if (id == IDM_CHARACTER_SET_CHANGE && ChangeClickedCharacter())
        KeepAsPending();
    else if (id == IDM_CHARACTER_SET_IMPORT)
        ImportCharacterSet();
    else if (id == IDM_CHARACTER_SET_EXPORT)
        ExportCharacterSet();
    else if (id == IDM_CHARACTER_SET_DELETE)
        DeleteCurrent();
    else
        return kNoRefresh;
    return kRefresh;
}

bool ppCharacterSet::VerifyOkay() {
    SettlePending();
    return true;
}

void ppCharacterSet::Apply() {
    *callerSets = customSets;
    info->sets = sets;
    info->selected = std::max(IndexOf(currentName), 0);
}

int ppCharacterSet::IndexOf(const OString& name) const {
    const auto found =
        std::ranges::find_if(sets, [&](const CharacterSetChoice& set) { return set.name.EqualsNoCase(name); });
    return found == sets.end() ? -1 : static_cast<int>(found - sets.begin());
}

CharacterSetChoice ppCharacterSet::Current() const {
    const int index = IndexOf(currentName);
    return index < 0 ? CharacterSetChoice() : sets[index];
}

void ppCharacterSet::Unlist(const OString& name) {
    if (const int index = IndexOf(name); index >= 0)
        sets.erase(sets.begin() + index);
}

void ppCharacterSet::Register(const OString& name, uint16_t sourceCodePage, const EncodingTable& characters) {
    currentName = Suffixed(*this, name);
    Unlist(currentName);
    sets.push_back({currentName, 0, sourceCodePage});
    customSets.AddOrReplace(std::make_unique<CustomCharSetInfo>(currentName, sourceCodePage, characters));
}

void ppCharacterSet::SelectFallback() {
    const auto ansi = std::ranges::find(sets, GetACP(), &CharacterSetChoice::codePage);
    if (IndexOf(initialName) >= 0)
        currentName = initialName;
    else
        currentName = ansi != sets.end() ? ansi->name : sets.empty() ? OString() : sets.front().name;
}

void ppCharacterSet::ChooseSet() {
    const OString chosen = list.GetCurSelString();
    if (chosen == currentName)
        return;
    CreateCustomCharacterSet();
    currentName = chosen;
}

void ppCharacterSet::KeepAsPending() {
    pending.emplace(Suffixed(*this, GetString(IDS_CHARACTER_SET_UNSAVED)), Current().sourceCodePage, table);
    currentName = pending->Name;
    Unlist(currentName);
    sets.push_back({currentName, 0, pending->SourceCodePage});
}

// Offers to save the pending set, which is gone afterwards either way. A saved set becomes the current one.
bool ppCharacterSet::CreateCustomCharacterSet() {
    const std::optional<CustomCharSetInfo> changed = std::exchange(pending, std::nullopt);
    if (!changed)
        return false;
    Unlist(changed->Name);
    OString caption = GetString(IDS_SAVE_CAPTION);
    caption.Replace(L"%s", GetString(IDS_FONT_CHARACTER_SET_FILE));
    if (Message(FormatString(IDS_CHARACTER_SET_CONFIRM_SAVE, {changed->Name}), caption,
                MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;

    OString name;
    const UserDataLoan manager(*ui, kManagerKey, &customSets);
    if (!EditInDialog<ppCreateCharacterSet>(*this, "*:FONTS/^CHARACTERSET/CREATE", kNameKey, &name))
        return false;
    Register(name, changed->SourceCodePage, changed->Table);
    return true;
}

void ppCharacterSet::SettlePending() {
    if (pending && !CreateCustomCharacterSet())
        SelectFallback();
}

void ppCharacterSet::ImportCharacterSet() {
    SettlePending();
    if (const auto file = files.Import())
        Register(files.GetName(), file->sourceCodePage, file->table);
}

void ppCharacterSet::ExportCharacterSet() {
    const uint16_t sourceCodePage = Current().sourceCodePage;
    if (!files.Export({sourceCodePage, table}))
        return;
    if (pending)
        Unlist(std::exchange(pending, std::nullopt)->Name);
    Register(files.GetName(), sourceCodePage, table);
}

void ppCharacterSet::DeleteCurrent() {
    if (Current().codePage != 0 || Message(FormatString(IDS_CONFIRM_DELETE_NAMED, {currentName}),
                                           IDS_CHARACTER_SET_DELETE_CAPTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    Unlist(currentName);
    if (!std::exchange(pending, std::nullopt))
        customSets.DeleteItem(currentName);
    SelectFallback();
}

}  // namespace

EncodingTable CharacterSetChoice::GetTable(const CustomCharSetManager& customSets) const {
    if (codePage == 0)
        return customSets.GetEncodingTable(name);
    EncodingTable table;
    BuildCodePageEncodingTable(codePage, table);
    return table;
}

bool EditCharacterSets(prtpage& parent, ModifyCharacterSetInfo& info, CustomCharSetManager& customSets) {
    const UserDataLoan manager(*parent.GetUI(), kManagerKey, &customSets);
    return EditInDialog<ppCharacterSet>(parent, "*:FONTS/^CHARACTERSET", kInfoKey, &info);
}
