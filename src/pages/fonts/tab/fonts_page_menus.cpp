/*
 * Decides which commands of the fonts page's menus are present, enabled and checked.
 * RemoveUnusableItems deletes what the printer model cannot offer and then tidies the separators,
 * while UpdateMenu works out the enabled state and the check marks from things such as the access
 * rights, the selection and the listed rows. Both go through tables that pair a command id with a
 * condition. The kinds of font on view are bits in viewType, which ToggleView flips and UpdateMenu
 * reads back for the check marks.
 */
#include "pages/fonts/tab/fonts_page.h"

#include "core/base/data_set.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"
#include "frame/prtui.h"
#include "pages/fonts/tab/fonts_tab_ids.h"

namespace {

// Each kind serves as a bit of viewType, so a kind added here needs a bit of its own. ToggleView
// and UpdateMenu share this table, which keeps the commands and their check marks in step.
constexpr std::pair<int, FontDisplay::Kind> kViewCommands[] = {
    {IDM_FONTS_SHOW_RESIDENT, FontDisplay::kResident},
    {IDM_FONTS_SHOW_DOWNLOADED, FontDisplay::kDownloaded},
    {IDM_FONTS_SHOW_BAR_CODE, FontDisplay::kBarCode},
    {IDM_FONTS_SHOW_RFID, FontDisplay::kRfid},
    {IDM_FONTS_SHOW_SUBSTITUTIONS, FontDisplay::kSubstitution},
    {IDM_FONTS_SHOW_OPTIONAL, FontDisplay::kOptional},
    {IDM_FONTS_SHOW_ALIASES, FontDisplay::kAlias},
    {IDM_FONTS_SHOW_MAG_STRIPE, FontDisplay::kMagStripe},
};

// Removes the separators that no longer stand between two items.
void TidySeparators(UMenu& menu) {
    // The submenu test comes first, so an entry that opens a submenu never counts as a separator,
    // whatever id it reports.
    const auto isSeparator = [&](int position) { return !menu.GetSubMenu(position) && menu.GetItemID(position) == 0; };
    // Going backwards keeps the positions still to be visited valid after a deletion. It also
    // clears a run at the end: in item, separator, separator, position 2 goes as the last entry,
    // which makes position 1 the last, so it goes too.
    for (int position = menu.GetItemCount() - 1; position >= 0; --position) {
        if (UMenu* subMenu = menu.GetSubMenu(position))
            TidySeparators(*subMenu);
        else if (isSeparator(position) &&
                 (position == 0 || position == menu.GetItemCount() - 1 || isSeparator(position - 1)))
            menu.DeleteItem(position, true);
    }
}

}  // namespace

// The name is the tail of a data set key: L"Substitution" looks up Feature.Fonts.Substitution.
bool ppFonts::HasFeature(const wchar_t* name) const {
    return GetModel()->GetOEMDataset().GetBool(OString(L"Feature.Fonts.") + name, true);
}

// Compares numbers only, not the fonts themselves: with 5 fonts offered over all providers, 4
// predefined ones give true and 5 give false.
bool ppFonts::HasUndeclaredOptionalFonts() const {
    size_t offered = 0;
    for (const OString& provider : GetModel()->GetFontProviders())
        offered += GetModel()->GetFontOptions(provider).GetCount();
    return GetModel()->SupportsOptionalFonts() &&
           ui->GetOptionalFontManager().GetPredefinedOptionalFonts().size() < offered;
}

void ppFonts::RemoveUnusableItems(UMenu& menu) {
    const PrinterModel& model = *GetModel();
    const std::pair<int, bool> usable[] = {
        {IDM_FONTS_NEW_ALIAS, false},
        {IDM_FONTS_SHOW_ALIASES, false},
        {IDM_FONTS_DOWNLOAD, model.CanDownloadFont()},
        {IDM_FONTS_NEW_OPTIONAL, HasUndeclaredOptionalFonts()},
        {IDM_FONTS_NEW_CUSTOM, model.SupportsCustomFonts()},
        {IDM_FONTS_NEW_BAR_CODE, model.HasBarCodes()},
        {IDM_FONTS_NEW_RFID, model.HasRFID()},
        {IDM_FONTS_SHOW_RFID, model.HasRFID()},
        {IDM_FONTS_NEW_MAG_STRIPE, model.HasMagStripe()},
        {IDM_FONTS_SHOW_MAG_STRIPE, model.HasMagStripe()},
        {IDM_FONTS_SET_UP_RFID, PrinterActionSupported(kActionSetUpRfid) != 0},
    };
    // An entry that is false in the table is deleted for good from this menu object; UpdateMenu
    // only enables and disables.
    for (const auto& [id, isUsable] : usable) {
        if (!isUsable)
            menu.DeleteItem(id);
    }
    // Has to follow the deletions, since they are what leaves separators next to each other or at
    // an end.
    TidySeparators(menu);

    if (model.IsCardPrinter()) {
        menu.SetItemText(IDM_FONTS_NEW_RFID, GetString(IDS_FONTS_NEW_SMART_CARD));
        menu.SetItemText(IDM_FONTS_SHOW_RFID, GetString(IDS_FONTS_SHOW_SMART_CARD));
    }
    // Restricted users can still open a font's properties, but the item then reads as viewing, not
    // editing.
    menu.SetItemText(IDM_FONTS_PROPERTIES, GetString(IsRestricted() ? IDS_VIEW_BUTTON : IDS_EDIT_BUTTON));
}

void ppFonts::UpdateMenu(UMenu& menu) {
    const PrinterModel& model = *GetModel();
    const bool mayChange = !IsRestricted();
    const bool substitutions = model.HasDeviceFonts() && HasFeature(L"Substitution");
    const std::vector<const FontDisplay*> selected = SelectedRows();
    const auto canResend = [](const FontDisplay& row) {
        return row.As<DownloadedFont>() && row.As<DownloadedFont>()->CanResend();
    };
    // The size test guards the call to front(), and the test for an empty selection is needed
    // because all_of is true for an empty range. Resending looks at all rows, not just the
    // selected ones.
    const std::pair<int, bool> enabled[] = {
        {IDM_FONTS_DOWNLOAD, mayChange && HasFeature(L"Downloaded")},
        {IDM_FONTS_NEW_BAR_CODE, mayChange},
        {IDM_FONTS_NEW_RFID, mayChange},
        {IDM_FONTS_NEW_MAG_STRIPE, mayChange},
        {IDM_FONTS_NEW_SUBSTITUTION, mayChange && substitutions},
        {IDM_FONTS_NEW_OPTIONAL, mayChange},
        {IDM_FONTS_NEW_CUSTOM, mayChange && HasFeature(L"UserDefined")},
        {IDM_FONTS_SHOW_DOWNLOADED,
         model.CanDownloadFont() || (ui->GetDownloadedFontManager().GetCount() > 0 && HasFeature(L"Downloaded"))},
        {IDM_FONTS_SHOW_BAR_CODE, model.HasBarCodes()},
        {IDM_FONTS_SHOW_SUBSTITUTIONS, substitutions},
        {IDM_FONTS_SHOW_OPTIONAL, HasFeature(L"UserDefined")},
        {IDM_FONTS_PROPERTIES, selected.size() == 1 && CanEdit(*selected.front())},
        {IDM_FONTS_DELETE,
         mayChange && !selected.empty() && std::ranges::all_of(selected, [](auto row) { return CanDelete(*row); })},
        {IDM_FONTS_VERIFY, mayChange && ui->CanVerifyFonts()},
        {IDM_FONTS_RESEND, mayChange && std::ranges::any_of(rows, canResend)},
        {IDM_FONTS_SETTINGS, PrinterActionSupported(kActionFontSettings) != 0},
        {IDM_FONTS_ADMINISTRATION, PrinterActionSupported(kActionDriverSettings) != 0},
    };
    for (const auto& [id, isEnabled] : enabled)
        menu.EnableItem(id, isEnabled);
    for (const auto& [id, kind] : kViewCommands)
        menu.CheckItem(id, viewType & kind);
}

// Optional fonts follow one page-wide flag; for other kinds the type of the font behind the row
// decides.
bool ppFonts::CanEdit(const FontDisplay& row) const {
    return row.kind == FontDisplay::kOptional ? optionalFontsEditable : row.As<DataFont>() || row.As<AliasFont>();
}

// A row of kind kDownloaded must hold a DownloadedFont, as the result of As is used unchecked
// here. Such a font may still report itself resident, and then it cannot be deleted.
bool ppFonts::CanDelete(const FontDisplay& row) {
    return row.kind == FontDisplay::kDownloaded ? !row.As<DownloadedFont>()->IsResident()
                                                : row.kind != FontDisplay::kResident;
}

// Returns false and changes nothing when the command is not a view command, so the caller can try
// it elsewhere.
bool ppFonts::ToggleView(int command) {
    const auto found = std::ranges::find(kViewCommands, command, &std::pair<int, FontDisplay::Kind>::first);
    if (found == std::end(kViewCommands))
        return false;
    // Exclusive or flips just this kind's bit, so the same command shows the kind and hides it
    // again.
    viewType ^= found->second;
    listDirty = true;
    return true;
}
