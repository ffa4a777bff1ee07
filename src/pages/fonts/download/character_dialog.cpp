/*
 * Lets the user change one character, either as text or as its code in decimal or hexadecimal, and
 * keeps the two fields in step. EditCharacter passes the caller's variable to the dialog under a
 * key; Init copies it, Command changes the copy while the user types, and Apply alone writes it
 * back. Each field is filled through Write, which blocks the notifications that this sets off.
 */
#include "pages/fonts/download/download_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_dialogs.h"
#include "ui/button.h"

#include <cwchar>

namespace {

constexpr char kCharacterKey[] = "ModifyCharacter";
// Four digits reach FFFF in hexadecimal but only 9999 in decimal.
constexpr int kCodeLength = 4;

class ppModifyCharacter : public prtpage {
    void Init() override;
    bool Command(WORD id, WORD code, long window) override;
    void Apply() override { *UserData<unsigned short>(kCharacterKey) = character; }
    const char* HelpTopic() override { return "/base/Fonts_Download.html"; }

    void SetBase(int newBase);
    void ShowCode();
    void Write(UEdit& edit, const OString& text);

    UEdit characterField;
    UEdit codeField;
    URadioButton_Data<int> baseChoice;
    wchar_t character = 0;
    int base = 0;
    // True while the page itself writes to a field.
    bool updating = false;
};

void ppModifyCharacter::Init() {
    prtpage::Init();
    character = *UserData<unsigned short>(kCharacterKey);
    characterField.Bind(this, IDC_CHARACTER_TEXT);
    codeField.Bind(this, IDC_CHARACTER_CODE);
    baseChoice.Bind(this, {{IDC_CHARACTER_DECIMAL, 10}, {IDC_CHARACTER_HEXADECIMAL, 16}});

    characterField.LimitText(1);
    codeField.LimitText(kCodeLength);
    // The base must be set before ShowCode, which formats by it.
    SetBase(16);
    Write(characterField, OString(&character, 1));
    ShowCode();
}

bool ppModifyCharacter::Command(WORD id, WORD code, long) {
    // Without the updating flag, filling one field would raise EN_UPDATE and make the fields
    // rewrite each other.
    if (updating || IsRefreshing())
        return kNoRefresh;
    const bool hasCode = !codeField.GetText().IsEmpty();
    // An emptied code clears the text field, but the last character stays and is what Apply
    // writes. The same digits depend on the base: 41 is "A" in hexadecimal and ")" in decimal.
    if (id == IDC_CHARACTER_CODE && code == EN_UPDATE) {
        if (hasCode)
            character = static_cast<wchar_t>(std::wcstoul(codeField.GetText(), nullptr, base));
        Write(characterField, hasCode ? OString(&character, 1) : OString());
    } else if (id == IDC_CHARACTER_CODE && code == EN_KILLFOCUS && hasCode) {
        // The code is put into its standard form only when the user leaves the field, so as not to
        // disturb typing.
        ShowCode();
    } else if (id == IDC_CHARACTER_TEXT && code == EN_UPDATE && !characterField.GetText().IsEmpty()) {
        character = characterField.GetText()[0];
        ShowCode();
    } else if ((id == IDC_CHARACTER_DECIMAL || id == IDC_CHARACTER_HEXADECIMAL) && code == BN_CLICKED) {
        SetBase(baseChoice.GetCurSelData());
        // The code is written anew from the character, because its digits would mean something
        // else in the new base.
        if (hasCode)
            ShowCode();
    }
    return kNoRefresh;
}

void ppModifyCharacter::SetBase(int newBase) {
    base = newBase;
    baseChoice.SetCurSelData(base);
    codeField.FilterAllowed(base == 16 ? L"0123456789ABCDEFabcdef" : L"0123456789");
}

void ppModifyCharacter::ShowCode() {
    Write(codeField, base == 16 ? OString::Hex(character, kCodeLength) : OString::FromNumber(int{character}));
}

void ppModifyCharacter::Write(UEdit& edit, const OString& text) {
    const ScopedValue guard(updating, true);
    edit.SetText(text);
}

}  // namespace

// The type must stay unsigned short, as the page reads and writes the value under the key with
// that type.
bool EditCharacter(prtpage& parent, unsigned short& character) {
    return EditInDialog<ppModifyCharacter>(parent, "*:FONTS/^DOWNLOAD/CHARACTEREDIT", kCharacterKey, &character);
}
