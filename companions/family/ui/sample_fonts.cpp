// How the family's printers store fonts: under a number and a name of up to eight characters, in memory or in flash.

#include "family/ui/sample_ui.h"

#include "core/fonts/downloaded_font.h"
#include "family/emulator/font_escapes.h"
#include "family/ui/sample_font_ids.h"

namespace {

constexpr long kMemory = 'R';
constexpr long kFlash = 'F';
constexpr int kLongestName = 8;
// The numbers above those of downloads are for optional fonts.
constexpr long kLastDownloadID = 79;
constexpr long kLastID = 255;

bool ValidateName(const prtui& ui, FontDownloadValidateParameters& parameters) {
    const OString name = parameters.FileName.Trim().MakeUpper();
    if (name.IsEmpty() || name.GetLength() > kLongestName ||
        name.View().find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::wstring_view::npos) {
        parameters.Message = ui.GetString(IDS_SAMPLE_BAD_FONT_NAME);
        return false;
    }
    parameters.FilePath = OString(parameters.Location == kFlash ? L"F:" : L"R:") + name +
                          (parameters.Type == kBitmapFont ? L".FNT" : L".TTF");
    return true;
}

}  // namespace

void SampleUI::FontDownload_GetParameters(FontDownloadParameters& parameters) {
    parameters.UseFileID = parameters.UseFileName = true;
    parameters.MaxFileNameLength = kLongestName;
    parameters.DefaultLocation = kMemory;
    parameters.LocationIDs = {kMemory, kFlash};
    parameters.LocationNames = {GetString(IDS_SAMPLE_FONT_MEMORY), GetString(IDS_SAMPLE_FONT_FLASH)};
}

void SampleUI::FontDownload_GetNextID(FontDownloadValidateParameters& parameters) {
    parameters.FileID = OString::FromNumber(parameters.FileID.ToLong() % kLastDownloadID + 1);
}

bool SampleUI::FontDownload_ValidateParameters(FontDownloadValidateParameters& parameters) {
    return OptionalFont_ValidateFontIDRange(parameters, 1, kLastDownloadID) && ValidateName(*this, parameters);
}

bool SampleUI::OptionalFont_ValidateParameters(FontDownloadValidateParameters& parameters) {
    return OptionalFont_ValidateFontIDRange(parameters, kLastDownloadID + 1, kLastID) &&
           ValidateName(*this, parameters);
}

bool SampleUI::CanVerifyFonts() const {
    return GetModel()->CanDownloadFont();
}

bool SampleUI::VerifyFonts(prtpage*) {
    for (DownloadedFont* font : GetDownloadedFontManager().All()) {
        if (font->IsResident())
            continue;
        const bool held = stream.Escape(kEscapeHoldsFont, sizeof(UTDownloadedFontInfo), &font->GetInfo()) > 0;
        font->SetStatus(held ? DownloadedFont::kPresent : DownloadedFont::kMissing);
    }
    return true;
}
