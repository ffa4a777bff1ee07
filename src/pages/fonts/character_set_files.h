#pragma once

#include "fonts/character_set_file.h"
#include "frame/prtpage.h"

// Lets the user pick a .kcs file to read or write, starting in the folder of the last one.
class CharacterSetFiles {
public:
    explicit CharacterSetFiles(prtpage& page) : page(page) {}

    // Nothing when the user cancels, or the file is no character set.
    std::optional<CharacterSetFile> Import();
    // False when the user cancels, or has been told that the file can't be written.
    bool Export(const CharacterSetFile& file);
    // Of the file that was chosen last, without its extension.
    const OString& GetName() const { return name; }

private:
    std::optional<OString> Choose(int mode);

    prtpage& page;
    OString folder;
    OString name;
};
