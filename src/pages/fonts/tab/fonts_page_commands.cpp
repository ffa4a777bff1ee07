/*
 * Carries out the commands of the tab's menus, buttons and keys. Command tries a view switch first
 * and then RunCommand, which passes the work to a function for each task. Those functions mostly
 * open a dialog, change one of the font managers and then call ShowNext or set listDirty, so that
 * the following Refresh rebuilds the rows. Until then a row may point to a font that is gone, so
 * what is needed after a dialog is copied beforehand.
 */
#include "pages/fonts/tab/fonts_page.h"

#include "core/fonts/alias_font.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"
#include "core/fonts/optional_font.h"
#include "core/printer/prtstream.h"
#include "fonts/true_type_downloader.h"
#include "frame/printer_action.h"
#include "frame/prtui.h"
#include "pages/fonts/font_dialogs.h"
#include "pages/fonts/tab/fonts_tab_ids.h"

bool ppFonts::Command(WORD id, WORD code, long) {
    // A command that either function knows leads to a refresh, even if the user cancelled its
    // dialog.
    return ToggleView(id) || RunCommand(id, code) ? kRefresh : kNoRefresh;
}

bool ppFonts::RunCommand(int command, WORD code) {
    // The dialogs opened this way can change what the list shows, so it is read anew however they
    // end.
    const auto runAction = [&](printer_action action) {
        PrinterAction(action);
        listDirty = true;
    };
    switch (command) {
    case IDM_FONTS_DOWNLOAD:
        Download();
        break;
    case IDM_FONTS_NEW_BAR_CODE:
        // Menu choices and button clicks come with code 0. Other notifications under this ID open
        // no dialog.
        if (code == 0)
            NewDataFont<DataFont_BarCode>(EditBarCodeFont);
        break;
    case IDM_FONTS_NEW_RFID:
        NewDataFont<DataFont_RFID>(EditRFIDFont);
        break;
    case IDM_FONTS_NEW_MAG_STRIPE:
        NewDataFont<DataFont_MagStripe>(EditMagStripeFont);
        break;
    case IDM_FONTS_NEW_SUBSTITUTION:
        NewAlias(EditFontSubstitution);
        break;
    case IDM_FONTS_NEW_ALIAS:
        NewAlias(EditFontAlias);
        break;
    case IDM_FONTS_NEW_OPTIONAL:
        NewOptionalFont(ChooseOptionalFont);
        break;
    case IDM_FONTS_NEW_CUSTOM:
        NewOptionalFont(EditCustomFont);
        break;
    case IDM_FONTS_PROPERTIES:
        EditSelected();
        break;
    case IDM_FONTS_DELETE:
        DeleteSelected();
        break;
    case IDM_FONTS_RESEND:
        Resend();
        break;
    case IDM_FONTS_VERIFY:
        // The outcome is saved only when VerifyFonts returns true, but the list is rebuilt either
        // way.
        if (ui->VerifyFonts(this))
            ui->SaveDownloadedFonts();
        listDirty = true;
        break;
    case IDM_FONTS_SETTINGS:
        runAction(kActionFontSettings);
        break;
    case IDM_FONTS_SET_UP_RFID:
        runAction(kActionSetUpRfid);
        break;
    case IDM_FONTS_ADMINISTRATION:
        runAction(kActionDriverSettings);
        break;
    default:
        return false;
    }
    // A downloaded font that another writer changed too is asked about once the command is done; keeping the other's
    // reads the list anew.
    if (!ui->GetSaveConflicts().empty()) {
        SettleSaveConflicts();
        listDirty = true;
    }
    return true;
}

// Has the next refill list and select the font.
void ppFonts::ShowNext(ListedFont font) {
    pendingSelection = font;
    // The kind is switched on if it was hidden, or the font would get no row to select. With only
    // resident fonts shown, 0x01, a new bar code makes it 0x05. The bit stays on afterwards.
    viewType |= FontDisplay::KindOf(font);
    listDirty = true;
}

// Starts from a copy of the selected font, when that is one of the kind.
template <class Font>
void ppFonts::NewDataFont(bool (*edit)(prtpage&, DataFont&)) {
    // Both casts give null for a font of another type, so a selected RFID font is no pattern for a
    // bar code and the new font starts from its defaults.
    const Font* pattern =
        list.GetSelCount() == 1 ? dynamic_cast<Font*>(SelectedRows().front()->As<DataFont>()) : nullptr;
    auto font = pattern ? std::make_unique<Font>(*pattern) : std::make_unique<Font>();
    // The manager gets the font only once the dialog is accepted. Otherwise it is destroyed at the
    // end of this function.
    if (edit(*this, *font))
        ShowNext(ui->GetDataFontManager().AddTail(std::move(font)));
}

void ppFonts::NewAlias(bool (*edit)(prtpage&, AliasFont&)) {
    auto font = std::make_unique<AliasFont>();
    // ShowNext reads the type of the font after the dialog has run, so it sees whether an alias or
    // a substitution came out.
    if (edit(*this, *font))
        ShowNext(ui->GetAliasFontManager().Add(std::move(font)));
}

void ppFonts::NewOptionalFont(bool (*edit)(prtpage&, OptionalFontInfo&)) {
    auto font = std::make_unique<OptionalFontInfo>();
    // A font without a name is dropped, even if the dialog was accepted.
    if (edit(*this, *font) && font->HasFontName())
        ShowNext(ui->GetOptionalFontManager().Add(std::move(font)));
}

void ppFonts::EditSelected() {
    // The count is tested first, because front() needs at least one selected row.
    if (list.GetSelCount() != 1 || !CanEdit(*SelectedRows().front()))
        return;
    // A copy of the row, since a refresh while the dialog is open could replace the one in the
    // list.
    const FontDisplay row = *SelectedRows().front();
    // The dialog works on a copy, which is written back only if accepted, so cancelling leaves the
    // font as it was. The font keeps its address, by which ShowNext finds it again.
    const auto editCopy = [&](auto& font, auto edit) {
        auto copy = font;
        const bool accepted = edit(*this, copy);
        if (accepted)
            font = copy;
        return accepted;
    };

    // The last two branches take the font for a DataFont without a test, so CanEdit must have
    // turned downloaded and resident fonts away.
    bool changed = false;
    if (auto* font = row.As<AliasFont>())
        changed = editCopy(*font, row.kind == FontDisplay::kAlias ? EditFontAlias : EditFontSubstitution);
    else if (auto* font = row.As<OptionalFontInfo>())
        changed = editCopy(*font, font->IsCustomFont() ? EditCustomFont : EditDownloadStorage);
    else if (row.kind == FontDisplay::kBarCode)
        changed = EditBarCodeFont(*this, *row.As<DataFont>());
    else
        changed = (row.kind == FontDisplay::kRfid ? EditRFIDFont : EditMagStripeFont)(*this, *row.As<DataFont>());
    if (changed)
        ShowNext(row.font);
}

void ppFonts::DeleteSelected() {
    if (IsRestricted() || list.GetSelCount() == 0)
        return;
    // The model module is asked first, and if it refuses, the user sees no question. Its refusal
    // and the user's No both end in the cancelled event.
    if (!ui->OnFontDownloadEvent(kFontStarting, kFontDelete) ||
        Message(IDS_FONTS_CONFIRM_DELETE, IDS_FONTS_DELETE_CAPTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        ui->OnFontDownloadEvent(kFontCancelled, kFontDelete);
        return;
    }
    // Copies, since a refill may come in between while the model module shows something.
    std::vector<FontDisplay> doomed;
    for (const FontDisplay* row : SelectedRows()) {
        // Fonts that cannot be deleted are passed over, while the rest of the selection still
        // goes.
        if (CanDelete(*row))
            doomed.push_back(*row);
    }
    for (const FontDisplay& row : doomed) {
        DeleteFont(row);
        // Set again after each font, because a refresh during the deletion would have cleared the
        // flag.
        listDirty = true;
    }
}

void ppFonts::DeleteFont(const FontDisplay& row) {
    if (const auto* font = row.As<DownloadedFont>()) {
        // A missing font is not in the printer, so there is nothing to remove there. For the
        // others the removal comes first, as it still needs the font's data.
        if (font->GetStatus() != DownloadedFont::kMissing)
            RemoveFromPrinter(*font);
        ui->GetDownloadedFontManager().Delete(font);
        // Downloaded fonts are saved at once. The deletions below wait for Apply.
        ui->SaveDownloadedFonts();
    } else if (const auto* font = row.As<DataFont>()) {
        ui->GetDataFontManager().Delete(font);
    } else if (const auto* font = row.As<AliasFont>()) {
        ui->GetAliasFontManager().Delete(font);
    } else {
        ui->GetOptionalFontManager().Delete(row.As<OptionalFontInfo>());
    }
}

void ppFonts::RemoveFromPrinter(const DownloadedFont& font) {
    if (!ui->OnFontDownloadEvent(kFontSending, kFontDelete)) {
        ui->OnFontDownloadEvent(kFontSendVetoed, kFontDelete);
        return;
    }
    // The job is a copy of the font's own data with only the command changed, so the printer is
    // told the same font that was downloaded.
    UTDownloadedFontInfo removal = font.GetInfo();
    removal.command = UTDownloadedFontInfo::kRemove;
    ui->SendJob(L"Delete Font", [&](prtstream&) { ui->DownloadFont(removal); });
    ui->OnFontDownloadEvent(kFontDone, kFontDelete);
}

void ppFonts::Download() {
    const auto report = [&](FontEvent event) { return ui->OnFontDownloadEvent(event, kFontDownload); };
    auto font = std::make_unique<DownloadedFont>();
    // Each way out reports its own event. A good download gives starting, sending and done; a
    // cancelled dialog gives starting and cancelled. The sending event is reported only after the
    // dialog is accepted, and nothing is sent if it is refused.
    if (!report(kFontStarting) || !EditDownloadedFont(*this, *font)) {
        report(kFontCancelled);
    } else if (!report(kFontSending)) {
        report(kFontSendVetoed);
    } else if (const unsigned long result = TrueTypeDownloader(ui).Download(*font);
               result != TrueTypeDownloader::kSent) {
        report(kFontFailed);
        Message(result == TrueTypeDownloader::kTooTall         ? IDS_FONTS_TOO_TALL
                : result == TrueTypeDownloader::kGlyphTooLarge ? IDS_FONTS_GLYPH_TOO_LARGE
                                                               : IDS_FONTS_DOWNLOAD_FAILED,
                IDS_FONTS_DOWNLOAD_CAPTION, MB_ICONHAND);
    } else {
        // The font joins the manager only after it was sent, and before the save, which would
        // otherwise miss it.
        ShowNext(ui->GetDownloadedFontManager().Add(std::move(font)));
        ui->SaveDownloadedFonts();
        report(kFontDone);
    }
}

void ppFonts::Resend() {
    TrueTypeDownloader downloader(ui);
    for (DownloadedFont* font : ui->GetDownloadedFontManager().All()) {
        if (!font->CanResend())
            continue;
        // The font loses its earlier status before it is sent, since that no longer tells what the
        // printer holds.
        font->SetStatus(DownloadedFont::kUnverified);
        downloader.Download(*font);
    }
    // One save after the loop covers all the fonts.
    ui->SaveDownloadedFonts();
    listDirty = true;
}
