#include "pages/encoding/encoder_page.h"

#include "pages/encoding/encoder_ids.h"

#include <bcrypt.h>

namespace {

OString RandomHexDigits(int count) {
    ByteVector bytes((count + 1) / 2);
    if (!BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw OException("Cannot generate a random password");
    return FormatHex(bytes.data(), static_cast<int>(bytes.size())).Left(count);
}

}  // namespace

void EncoderPage::ShowText(int editId, const OString& text) {
    if (WindowUtility::GetText(GetItem(editId)) != text)
        WM_SetText(editId, text);
}

void EncoderPage::ShowField(int editId, const OString& text, bool used, std::initializer_list<int> companionIds) {
    ShowText(editId, used ? text : OString());
    WM_Enable(editId, used);
    WM_Enable(companionIds, used);
}

void EncoderPage::ShowSecret(int editId, const OString& secret, bool used, std::initializer_list<int> companionIds) {
    if (!IsRestricted())
        return ShowField(editId, secret, used, companionIds);
    ShowText(editId, used ? OString(std::wstring(secret.GetLength(), L'*')) : OString());
    WM_Enable(editId, false);
    WM_Enable(companionIds, false);
}

void EncoderPage::MoveUp(std::initializer_list<int> ids, int distance) {
    for (const int id : ids) {
        const ORect bounds = WM_GetBounds(id);
        SetWindowPos(GetItem(id), nullptr, bounds.left, bounds.top - distance, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void EncoderPage::SetBottom(int groupId, int bottom) {
    ORect bounds = WM_GetBounds(groupId);
    if (std::exchange(bounds.bottom, bottom) == bottom)
        return;
    WM_SetBounds(groupId, bounds);
    // A group box doesn't paint its inside, where its old edge may now lie.
    InvalidateRect(GetDialog(), nullptr, TRUE);
}

bool EncoderPage::Typed() {
    WM_SetChanged(CheckChanged());
    return kNoRefresh;
}

std::optional<OString> EncoderPage::GenerateRandomPassword(const OString& shown, const OString& stored, int length) {
    if (!stored.IsEmpty() && shown == stored &&
        Message(IDS_REPLACE_PASSWORD, IDS_REPLACE_PASSWORD_CAPTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return std::nullopt;
    return RandomHexDigits(length);
}
