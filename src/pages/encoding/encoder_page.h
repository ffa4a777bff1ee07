#pragma once

#include "frame/prtpage.h"

#include <optional>

// What the pages that edit passwords and keys share. Their Refresh shows every setting anew, whatever has changed.
class CONFIGBASE_API EncoderPage : public prtpage {
protected:
    // Keeps the caret and the selection when the text is there already.
    void ShowText(int editId, const OString& text);
    // A field that isn't used is empty and disabled, and so are the labels and buttons that go with it.
    void ShowField(int editId, const OString& text, bool used, std::initializer_list<int> companionIds = {});
    // A password or key. A user who may not change the encoder's settings sees only that one is set, and can't edit it.
    void ShowSecret(int editId, const OString& secret, bool used, std::initializer_list<int> companionIds = {});
    void MoveUp(std::initializer_list<int> ids, int distance);
    void SetBottom(int groupId, int bottom);

    // What Command returns for a keystroke: Apply follows it, but the text stays as typed until the focus leaves.
    bool Typed();
    bool RefuseField(int id, int textId, int captionId) { return Refuse(id, textId, captionId, MB_ICONEXCLAMATION); }

    // Random hexadecimal digits. Asks before it replaces a stored password, and gives nothing when the user declines.
    std::optional<OString> GenerateRandomPassword(const OString& shown, const OString& stored, int length);
};

// A page that edits a copy of one of the UI object's tag settings, and saves it on Apply when it has changed.
template <class Settings, Settings& (prtui::*getSettings)()>
class TagSecurityPage : public EncoderPage {
protected:
    void Init() override {
        prtpage::Init();
        settings = Stored();
        savedCrc = GetCurrentCRC32();
    }
    void Apply() override {
        if (IsUnsaved())
            Save();
        prtpage::Apply();
    }
    // The page's dialogs write straight into the UI object's settings, which outlive the sheet.
    void Cancel() override {
        Stored().Load(registry);
        prtpage::Cancel();
    }
    // Each page sums up its own values, so that Apply follows what the user can change there.
    unsigned long GetCurrentCRC32() const override = 0;

    Settings& Stored() const { return (ui->*getSettings)(); }
    bool IsUnsaved() const { return GetCurrentCRC32() != savedCrc; }
    void Save() {
        if (!ui->Permits(UserRight::kSharedSettings))
            return;
        settings.Save(registry);
        Stored() = settings;
        savedCrc = GetCurrentCRC32();
    }

    Settings settings;

private:
    unsigned long savedCrc = 0;
};
