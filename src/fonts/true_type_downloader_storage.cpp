// Naming a downloaded font in the printer's storage.

#include "fonts/true_type_downloader.h"

#include "frame/prtui.h"

#include <algorithm>
#include <set>

namespace {

OString FreeFileID(prtui& ui, const DownloadedFontManager& manager, const DownloadedFont& font) {
    FontDownloadValidateParameters next{.Type = font.GetType(), .Location = font.GetLocation()};
    std::set<OString> seen;
    do {
        ui.FontDownload_GetNextID(next);
        if (next.FileID.IsEmpty() || !seen.insert(next.FileID).second)
            throw NoAvailableIDException();
    } while (manager.IsReservedFileID(next.FileID));
    return next.FileID;
}

OString NameWithStyle(const DownloadedFont& font) {
    const int weight = font.GetWeight();
    return font.GetFaceName() +
           (weight == FW_LIGHT    ? L" Light"
            : weight == FW_MEDIUM ? L" Medium"
            : weight == FW_BOLD   ? L" Bold"
                                  : L"") +
           (font.IsItalic() ? L" Italic" : L"");
}

OString StyleSuffix(const DownloadedFont& font) {
    OString suffix;
    if (font.GetType() == kBitmapFont)
        suffix << font.GetPointSize() / 10;
    if (const int weight = font.GetWeight(); weight % 100 == 0 && weight >= FW_THIN && weight <= FW_HEAVY)
        suffix << (weight <= FW_LIGHT ? L'L' : weight <= FW_MEDIUM ? L'R' : L'B');
    return font.IsItalic() ? suffix + L'I' : suffix;
}

OString CapitalLetters(OString face) {
    if (std::ranges::any_of(face, [](wchar_t character) { return character > 0x7F; }))
        return L"FONT";
    std::wstring letters(face.MakeUpper().View());
    std::erase_if(letters, [](wchar_t character) { return character < L'A' || character > L'Z'; });
    return letters;
}

OString FreeFileName(const DownloadedFontManager& manager, const DownloadedFont& font, int maxLength) {
    constexpr int kLastCandidate = 999;
    const OString letters = CapitalLetters(font.GetFaceName());
    for (int candidate = 1;; ++candidate) {
        OString suffix = StyleSuffix(font);
        if (candidate > 1)
            suffix << candidate;
        const OString name = letters.Left(std::max(maxLength - suffix.GetLength(), 0)) + suffix;
        if (!manager.IsReservedFileName(name) || candidate == kLastCandidate)
            return name;
    }
}

}  // namespace

void TrueTypeDownloader::AssignStorage(const DownloadedFontManager& manager, DownloadedFont& font) const {
    FontDownloadParameters parameters{.Type = font.GetType()};
    owner->FontDownload_GetParameters(parameters);

    FontDownloadValidateParameters storage{.Type = font.GetType(), .Location = font.GetLocation()};
    if (parameters.UseFileID)
        storage.FileID = FreeFileID(*owner, manager, font);
    if (parameters.FileIDFromFontName)
        storage.FileID << NameWithStyle(font);
    if (parameters.UseFileName)
        storage.FileName = FreeFileName(manager, font, parameters.MaxFileNameLength);

    if (!owner->FontDownload_ValidateParameters(storage))
        return;
    font.SetFileID(storage.FileID);
    font.SetFileName(storage.FileName);
    font.SetFilePath(storage.FilePath);
}
