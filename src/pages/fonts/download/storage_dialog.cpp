/*
 * Edits where a downloaded or optional font is stored on the printer: its location, file ID and
 * file name. Init copies the font's values into a working structure, Command puts the user's input
 * there, and each Refresh has it checked and corrected before showing it. OK is enabled only while
 * that check succeeds. The font itself changes only in Apply.
 */
#include "core/fonts/downloaded_font.h"
#include "pages/fonts/download/download_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_dialogs.h"

namespace {

constexpr char kFontKey[] = "DownloadedFont:Storage";

class ppDownloadFontStorage : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Fonts_Download_Location.html"; }

    bool Validate();

    DownloadedFont* font = nullptr;
    // Says which of the storage fields the model uses; the checks, the controls and Apply all go
    // by it.
    FontDownloadParameters parameters;
    // The working copy. It can hold invalid input while the user types.
    FontDownloadValidateParameters storage;
    UComboBox_Data<long> location;
    UEdit fileID;
    UEdit fileName;
    UEdit filePath;
};

void ppDownloadFontStorage::Init() {
    prtpage::Init();
    font = UserData<DownloadedFont>(kFontKey);
    location.Bind(this, IDC_STORAGE_LOCATION);
    fileID.Bind(this, IDC_STORAGE_ID);
    fileName.Bind(this, IDC_STORAGE_NAME);
    filePath.Bind(this, IDC_STORAGE_PATH);

    storage = {font->GetType(), font->GetLocation(), font->GetFileID(), font->GetFileName(), font->GetFilePath()};
    parameters.Type = font->GetType();
    font->IsOptionalFont() ? ui->OptionalFont_GetParameters(parameters) : ui->FontDownload_GetParameters(parameters);
    // A location that the model does not offer would have no entry in the list, so the first
    // offered one takes its place.
    if (parameters.HasLocations() && !parameters.LocationIDs.Contains(storage.Location))
        storage.Location = parameters.LocationIDs[0];
}

// Takes over what the model module corrects.
bool ppDownloadFontStorage::Validate() {
    // Fields that the model does not use are passed as empty text, so that leftovers in them do
    // not take part in the check.
    FontDownloadValidateParameters checked{storage.Type, storage.Location,
                                           parameters.UseFileID ? storage.FileID : OString(),
                                           parameters.UseFileName ? storage.FileName : OString()};
    if (!(font->IsOptionalFont() ? ui->OptionalFont_ValidateParameters(checked)
                                 : ui->FontDownload_ValidateParameters(checked))) {
        // A path from an earlier check would no longer fit the input. The empty path also makes
        // Refresh disable its field.
        storage.FilePath.Empty();
        return false;
    }
    // Only the fields that were checked are copied back; the others were blanked for the check and
    // would lose their text.
    if (parameters.UseFileID)
        storage.FileID = checked.FileID;
    if (parameters.UseFileName) {
        storage.FileName = checked.FileName;
        storage.FilePath = checked.FilePath;
    }
    return true;
}

void ppDownloadFontStorage::Refresh(bool full) {
    // Validate must run first, because it corrects the values that the lines below display.
    WM_Enable(IDOK, Validate());
    OfferLocations(location, parameters, storage.Location);
    WM_Enable(IDC_STORAGE_LOCATION_LABEL, parameters.HasLocations());
    // An ID derived from the font's name is shown enabled but read-only, so it can be read and
    // copied but not changed.
    WM_Enable({IDC_STORAGE_ID, IDC_STORAGE_ID_LABEL}, parameters.UseFileID || parameters.FileIDFromFontName);
    WM_Enable({IDC_STORAGE_NAME, IDC_STORAGE_NAME_LABEL}, parameters.UseFileName);
    WM_Enable({IDC_STORAGE_PATH, IDC_STORAGE_PATH_LABEL}, parameters.UseFileName && !storage.FilePath.IsEmpty());
    fileID.SetReadOnly(parameters.FileIDFromFontName);
    ShowText(fileID, storage.FileID, full);
    ShowText(fileName, storage.FileName, full);
    // Forced even without a full refresh, since the path is a result of the check and Command
    // takes no input from it.
    ShowText(filePath, storage.FilePath, true);
    DisableIfRestricted();
}

bool ppDownloadFontStorage::Command(WORD id, WORD code, long) {
    // Setting text in Refresh raises EN_UPDATE again. Without this test, that would be taken as
    // input and start another refresh.
    if (IsRefreshing())
        return kNoRefresh;
    // Every keystroke is stored and leads to a refresh, so the check follows the typing. The text
    // of the focused field is corrected only when EN_KILLFOCUS brings one more refresh.
    if (id == IDC_STORAGE_ID && code == EN_UPDATE)
        storage.FileID = fileID.GetText();
    else if (id == IDC_STORAGE_NAME && code == EN_UPDATE)
        storage.FileName = fileName.GetText();
    else if (id == IDC_STORAGE_LOCATION && code == CBN_SELCHANGE)
        storage.Location = location.GetCurSelData();
    else
        return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    return kRefresh;
}

void ppDownloadFontStorage::Apply() {
    // Settings that the model does not use keep the values the font had.
    if (parameters.HasLocations())
        font->SetLocation(storage.Location);
    if (parameters.UseFileID)
        font->SetFileID(storage.FileID);
    if (parameters.UseFileName) {
        font->SetFileName(storage.FileName);
        font->SetFilePath(storage.FilePath);
    }
}

}  // namespace

bool EditFontStorage(prtpage& parent, DownloadedFont& font) {
    return EditInDialog<ppDownloadFontStorage>(parent, "*:FONTS/^DOWNLOAD/STORAGE", kFontKey, &font);
}
