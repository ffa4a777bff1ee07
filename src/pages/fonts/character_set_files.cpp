#include "pages/fonts/character_set_files.h"

#include "core/base/ofile.h"
#include "frame/common_ids.h"
#include "pages/fonts/font_ids.h"
#include "ui/common_dialogs.h"

std::optional<CharacterSetFile> CharacterSetFiles::Import() {
    const auto path = Choose(UChooseFile::kOpen);
    const auto bytes = path ? OFile::ReadAll(*path) : std::nullopt;
    return bytes ? CharacterSetFile::Parse(*bytes) : std::nullopt;
}

bool CharacterSetFiles::Export(const CharacterSetFile& file) {
    const auto path = Choose(UChooseFile::kSave);
    if (!path)
        return false;
    if (OFile::WriteAll(*path, file.ToBytes()))
        return true;
    page.Message(page.FormatString(IDS_FONT_CANNOT_WRITE_FILE, {*path}), IDS_FONT_CHARACTER_SET_FILE, MB_ICONERROR);
    return false;
}

std::optional<OString> CharacterSetFiles::Choose(int mode) {
    UChooseFile chooser(&page);
    chooser.SetTitle(IDS_FONT_CHARACTER_SET_FILE);
    chooser.SetType(IDS_FONT_CHARACTER_SET_FILE);
    chooser.AddFilter(IDS_FONT_CHARACTER_SET_FILE, L"*.kcs");
    chooser.AddFilter(IDS_ALL_FILES, L"*.*");
    chooser.SetPath(folder);
    if (!chooser.Choose(mode))
        return std::nullopt;
    folder = chooser.GetPath();
    name = chooser.GetFileName();
    if (const int dot = name.ReverseFind(L'.'); dot >= 0)
        name.Truncate(dot);
    return chooser.GetFilePath();
}
