/*
 * Lets the user pick, on a grid of character positions, which characters of a bitmap font are
 * kept, and change single characters of its encoding table. The state lies in three places that
 * must agree: the table, the grid's selection and the list of named subsets. Choosing a name sets
 * the selection, and clicking in the grid looks for a name that fits the selection. Importing a
 * file or changing a character alters the table, so the subsets are computed again. The table and
 * selection are handed back in Apply, but names and character set go into the font at once.
 */
#include "core/fonts/char_sets.h"
#include "core/fonts/downloaded_font.h"
#include "pages/fonts/character_table_page.h"
#include "pages/fonts/download/download_ids.h"
#include "pages/fonts/font_dialogs.h"

namespace {

constexpr char kFontKey[] = "DownloadedFont:Subset";
constexpr char kSelectionKey[] = "SelectedSubset";

struct PredefinedSubset {
    int textId;
    // Pairs of a first and a last character.
    std::string_view ranges;
};

// In "  ,.09", for example, the pairs are space to space, comma to full stop and 0 to 9. A single
// character is written twice, and each string needs an even length.
constexpr PredefinedSubset kSubsets[] = {
    {IDS_SUBSET_DIGITS, "  ,.09"},
    {IDS_SUBSET_DIGITS_AND_SYMBOLS, "  \"%(:<>"},
    {IDS_SUBSET_CAPITALS, "  AZ"},
    {IDS_SUBSET_CAPITALS_AND_PUNCTUATION, " #&'**,.:;??AZ_`"},
    {IDS_SUBSET_CAPITALS_AND_DIGITS, "  ,.09AZ"},
    {IDS_SUBSET_CAPITALS_DIGITS_AND_SYMBOLS, " ?AZ_`"},
    {IDS_SUBSET_ASCII, " \x7F"},
};

// Finds the positions whose character lies in one of the ranges. The table's characters are
// compared, not the position numbers, so a digit is found wherever the code page puts it, and the
// result is valid only for this table.
CharacterSelection PositionsOf(const PredefinedSubset& subset, const EncodingTable& table) {
    CharacterSelection positions;
    for (size_t pair = 0; pair < subset.ranges.size(); pair += 2) {
        for (int position = 0; position < kEncodingTableSize; ++position) {
            if (table[position] >= subset.ranges[pair] && table[position] <= subset.ranges[pair + 1])
                positions.set(position);
        }
    }
    return positions;
}

class ppDownloadFontSubset : public CharacterTablePage {
    void Init() override;
    bool Command(WORD id, WORD code, long window) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;

    CharacterSelection GetSelection() const;
    void SetSelection(const CharacterSelection& selection);
    void ComputeSubsets();
    // With namesFont false the list shows the name but the font's character set name stays as it
    // is.
    void ShowList(const OString& selectedName, bool namesFont = true);
    void NameSelection(const OString& name);
    void ChooseSubset();
    void MatchSubset();
    void Import();
    void Export();

    struct Subset {
        OString name;
        CharacterSelection positions;
    };

    DownloadedFont* font = nullptr;
    UComboBox list;
    // The predefined ones, then the one that came with the font or with a file.
    std::vector<Subset> subsets;
    // The selection as it was last given a name. ComputeSubsets adds it to the subsets unless one
    // of them already has that name.
    Subset named;
};

void ppDownloadFontSubset::Init() {
    prtpage::Init();
    font = UserData<DownloadedFont>(kFontKey);
    table = font->GetEncodingTable();
    // The loops over the positions read up to kEncodingTableSize, so the table must have that many
    // entries.
    table.SetSize(kEncodingTableSize);

    const FontStyle style{font->GetWeight(), font->IsItalic()};
    FontEnumerator screenFonts;
    const FontEnumeration* screenFont = screenFonts.FindFont(font->GetFaceName(), style);
    BindTable({IDC_SUBSET_GRID, IDC_SUBSET_FILE, "*:FONTS/DOWNLOADED/SUBSET/FILE", "*:FONTS/DOWNLOADED/SUBSET/CONTEXT",
               UPopButton::kBelow},
              GridFont(font->GetFaceName(), style, screenFont ? screenFont->logFont.lfCharSet : ANSI_CHARSET));
    list.Bind(this, IDC_SUBSET_LIST);

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    grid.SetBackGroundColor(UColor::Blend(face, 1, RGB(255, 255, 255), 1));
    grid.SetHeaderBackGroundColor(UColor::Blend(face, 3, RGB(0, 0, 0), 1));
    grid.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    grid.SetSelectionMode(UCharacterGrid::kSelectToggle);
    grid.SetNotification(UCharacterGrid::kNotifyLeftUp | UCharacterGrid::kNotifyRightAndDraw);
    grid.SetCharacterTable(table);

    const auto* selection = UserData<CharacterSelection>(kSelectionKey);
    // If no selection was lent, every position starts selected. This must come before
    // NameSelection, which reads the selection back from the grid.
    SetSelection(selection ? *selection : ~CharacterSelection());
    NameSelection(font->GetCharSetName());
}

bool ppDownloadFontSubset::Command(WORD id, WORD code, long) {
    if (id == IDC_SUBSET_LIST && code == CBN_SELCHANGE)
        ChooseSubset();
    else if (id == IDM_SUBSET_IMPORT)
        Import();
    else if (id == IDM_SUBSET_EXPORT)
        Export();
    else if (id == IDM_CHANGE_CHARACTER && ChangeClickedCharacter())
        NameSelection(GetString(IDS_SUBSET_CUSTOM));
    // The list and the grid are already updated by the branches above, so no refresh is asked for.
    // A changed character goes through NameSelection because the predefined subsets depend on the
    // table.
    return kNoRefresh;
}

bool ppDownloadFontSubset::Notify(WORD id, UINT code, NMHDR* header) {
    // A click toggles positions, so the name is looked up again when the button is released.
    if (id == IDC_SUBSET_GRID && code == UCharacterGrid::kLeftUp)
        MatchSubset();
    return CharacterTablePage::Notify(id, code, header);
}

void ppDownloadFontSubset::Apply() {
    font->SetEncodingTable(table);
    if (auto* selection = UserData<CharacterSelection>(kSelectionKey))
        *selection = GetSelection();
}

CharacterSelection ppDownloadFontSubset::GetSelection() const {
    CharacterSelection selection;
    for (int position = 0; position < kEncodingTableSize; ++position)
        selection.set(position, grid.IsSelected(position));
    return selection;
}

void ppDownloadFontSubset::SetSelection(const CharacterSelection& selection) {
    for (int position = 0; position < kEncodingTableSize; ++position)
        grid.Select(position, selection.test(position));
    grid.Invalidate(false);
}

void ppDownloadFontSubset::ComputeSubsets() {
    subsets.clear();
    for (const PredefinedSubset& subset : kSubsets)
        subsets.push_back({GetString(subset.textId), PositionsOf(subset, table)});
    if (std::ranges::count(subsets, named.name, &Subset::name) == 0)
        subsets.push_back(named);
}

// A name that no subset has is listed only while it is selected.
void ppDownloadFontSubset::ShowList(const OString& selectedName, bool namesFont) {
    // Entries beyond the subsets are names added by earlier calls. Removing them from the end
    // works because the list holds the subsets first, in the same order as the vector.
    while (list.GetCount() > std::ssize(subsets))
        list.DeleteString(list.GetCount() - 1);
    if (list.FindString(selectedName) < 0)
        list.AddString(selectedName);
    list.SetCurSelString(selectedName);
    if (namesFont)
        font->SetCharSetName(selectedName);
}

// Gives the present selection a name and rebuilds everything that depends on it or on the table.
// The grid and the table must be up to date before the call.
void ppDownloadFontSubset::NameSelection(const OString& name) {
    named = {name, GetSelection()};
    ComputeSubsets();
    list.ResetContent();
    for (const Subset& subset : subsets)
        list.AddString(subset.name);
    ShowList(name);
}

void ppDownloadFontSubset::ChooseSubset() {
    const int index = list.GetCurSel();
    // The extra name at the end of the list has no stored positions, so choosing it leaves the
    // grid alone.
    if (index < 0 || index >= std::ssize(subsets))
        return;
    SetSelection(subsets[index].positions);
    ShowList(subsets[index].name);
}

void ppDownloadFontSubset::MatchSubset() {
    const CharacterSelection selection = GetSelection();
    const auto matches = [&](const Subset& subset) {
        // The exclusive or leaves the positions that differ, and the mask drops those outside the
        // printable ones. Two selections that differ only there count as equal.
        return ((subset.positions ^ selection) & PrintablePositions()).none();
    };
    const auto match = std::ranges::find_if(subsets, matches);
    // The named selection wins over a predefined subset with the same positions, so toggling a
    // character off and on again brings back the name the user started with.
    if (matches(named) || match != subsets.end())
        ShowList(matches(named) ? named.name : match->name, false);  // a match leaves the font's name as it was
    else
        ShowList(GetString(IDS_SUBSET_CUSTOM));
}

void ppDownloadFontSubset::Import() {
    const auto file = files.Import();
    if (!file)
        return;
    font->SetCharSet(LocaleUtility::CodePageToCharSet(file->sourceCodePage));
    // The table and the selection must both be replaced before NameSelection, which computes the
    // subsets from the one and reads the other. A file without a selection selects the printable
    // positions.
    table = file->table;
    grid.SetCharacterTable(table);
    SetSelection(file->selection.value_or(PrintablePositions()));
    NameSelection(files.GetName());
}

void ppDownloadFontSubset::Export() {
    const auto codePage = static_cast<uint16_t>(LocaleUtility::CharSetToCodePage(font->GetCharSet()));
    // After a successful export the selection bears the file's name, just as after an import.
    if (files.Export({codePage, table, GetSelection()}))
        NameSelection(files.GetName());
}

}  // namespace

bool EditFontSubset(prtpage& parent, DownloadedFont& font, CharacterSelection& selection) {
    // Lends the selection to the dialog under its key. The loan has to live until EditInDialog
    // returns, as Init and Apply both look the selection up.
    const UserDataLoan loan(*parent.GetUI(), kSelectionKey, &selection);
    return EditInDialog<ppDownloadFontSubset>(parent, "*:FONTS/^DOWNLOAD/SUBSET", kFontKey, &font);
}
