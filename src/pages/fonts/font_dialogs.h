#pragma once

// The modal dialogs behind the Fonts tab. Each edits what it is given and answers whether it ended with OK.

#include "fonts/character_set_file.h"
#include "fonts/font_enumerator.h"

class CustomCharSetManager;
class DataFont;
class DownloadedFont;
class prtpage;
struct AliasFont;
struct OptionalFontInfo;

// These change their object even when they are cancelled, so give them a new one or a copy.
bool EditDownloadedFont(prtpage& parent, DownloadedFont& font);
bool EditFontSubset(prtpage& parent, DownloadedFont& font, CharacterSelection& selection);
bool EditFontAlias(prtpage& parent, AliasFont& font);
bool EditFontSubstitution(prtpage& parent, AliasFont& font);

// Each of these three may delete another font of the same name, after asking.
bool EditBarCodeFont(prtpage& parent, DataFont& font);
bool EditRFIDFont(prtpage& parent, DataFont& font);
bool EditMagStripeFont(prtpage& parent, DataFont& font);

bool EditFontStorage(prtpage& parent, DownloadedFont& font);
bool EditCharacter(prtpage& parent, unsigned short& character);
// Leaves the record without a name when there was no font to choose.
bool ChooseOptionalFont(prtpage& parent, OptionalFontInfo& font);
// Where the printer keeps an optional font, and under which name and ID.
bool EditDownloadStorage(prtpage& parent, OptionalFontInfo& font);
bool EditCustomFont(prtpage& parent, OptionalFontInfo& font);

struct ScreenFontSelect {
    bool hideCancel = false;
    unsigned long kindFilter = FontEnumerator::kScalableOnly;
    unsigned long directionFilter = FontEnumerator::kHorizontal;
    FontEnumerator::CharSets charSets = {};
    FontEnumerator::CharSets excludedCharSets = {};
    int sampleDecipoints = 240;
    OString face = {};
    FontStyle style = {};
    double widthPercent = 100;
};
bool ChooseScreenFont(prtpage& parent, ScreenFontSelect& font);

// An entry of a list of character sets: one of Windows' code pages, or a custom set that was made from one.
struct CharacterSetChoice {
    OString name;
    // 0 for a custom set.
    uint16_t codePage = 0;
    uint16_t sourceCodePage = 0;

    EncodingTable GetTable(const CustomCharSetManager& customSets) const;
};

struct ModifyCharacterSetInfo {
    OString face;
    FontStyle style;
    std::vector<CharacterSetChoice> sets = {};
    int selected = 0;
};
bool EditCharacterSets(prtpage& parent, ModifyCharacterSetInfo& info, CustomCharSetManager& customSets);
