#include "pages/encoding/cards/contact_smart_card.h"

#include "core/base/resource_file.h"
#include "pages/encoding/cards/card_encoder_ids.h"

namespace {

constexpr int kGenericCard = 0;
constexpr int kDigitsPerByte = 2;

}  // namespace

void ppContactSmartCard::Init() {
    prtpage::Init();
    cardList.Bind(this, IDC_CONTACT_CARD_TYPE);
    useCode.Bind(this, IDC_CONTACT_USE_CODE);
    sizeEdit.BindSpin(this, IDC_CONTACT_CODE_SIZE, ContactSmartCard::PSC_SIZE_MIN, ContactSmartCard::PSC_SIZE_MAX);
    codeEdit.Bind(this, IDC_CONTACT_CODE);

    LoadCardTypes();
    LoadSecurity();
    NormalizeCode();
}

void ppContactSmartCard::LoadCardTypes() {
    cards.emplace_back("Generic");
    if (const auto xml = GetModel()->GetResource().Read("ContactSmartCards.xml"))
        ContactSmartCard::Load(std::string(xml->begin(), xml->end()), cards);
    for (const ContactSmartCard& card : cards)
        cardList.AddString(card.GetName());
}

void ppContactSmartCard::LoadSecurity() {
    ContactSmartCardSecurity stored;
    stored.Load(GetModel());
    const auto found = std::ranges::find_if(
        cards, [&](const ContactSmartCard& card) { return card.GetName().EqualsNoCase(stored.CardName); });
    if (found == cards.end()) {
        securityCode = ContactSmartCard::GetDefaultPSC();
        return;
    }
    selected = static_cast<int>(found - cards.begin());
    securityCode = stored.PSC;
    if (selected == kGenericCard) {
        Card().SetProgrammableSecurityCode(stored.UsePSC, stored.PSCSize);
        Card().Validate();
    }
}

void ppContactSmartCard::NormalizeCode() {
    if (!Card().UsesPSC())
        return;
    OString digits;
    for (const wchar_t character : securityCode.MakeUpper()) {
        if (Hex::IsValidHexString(OString(&character, 1), 1))
            digits << character;
    }
    const int wholeBytes = std::min(digits.GetLength() / kDigitsPerByte, Card().GetPSCSize());
    securityCode = digits.Truncate(wholeBytes * kDigitsPerByte).PadRight(Card().GetPSCSize() * kDigitsPerByte, L'F');
}

void ppContactSmartCard::Refresh(bool) {
    const bool used = Card().UsesPSC();
    cardList.SetCurSel(selected);
    useCode.SetCheck(used);
    useCode.Enable(selected == kGenericCard);
    ShowText(IDC_CONTACT_CODE_SIZE, used ? OString::FromNumber(Card().GetPSCSize()) : OString());
    WM_Enable({IDC_CONTACT_CODE_SIZE_LABEL, IDC_CONTACT_CODE_SIZE, IDC_CONTACT_CODE_SIZE_UNIT},
              used && selected == kGenericCard);
    ShowSecret(IDC_CONTACT_CODE, securityCode, used, {IDC_CONTACT_CODE_LABEL, IDC_CONTACT_CODE_HINT});
}

bool ppContactSmartCard::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == EN_CHANGE) {
        if (id == IDC_CONTACT_CODE)
            securityCode = codeEdit.GetText();
        else if (id == IDC_CONTACT_CODE_SIZE)
            Card().SetProgrammableSecurityCode(Card().UsesPSC(), sizeEdit.GetInt());
        return kNoRefresh;
    }
    // A code that was emptied stays so, to be refused rather than taken for that of a blank card.
    const bool leftField = code == EN_KILLFOCUS && (id == IDC_CONTACT_CODE_SIZE || !securityCode.IsEmpty());
    if (id == IDC_CONTACT_CARD_TYPE && code == CBN_SELCHANGE)
        selected = std::max(cardList.GetCurSel(), kGenericCard);
    else if (id == IDC_CONTACT_USE_CODE && code == BN_CLICKED)
        Card().SetProgrammableSecurityCode(useCode.GetCheck(), Card().GetPSCSize());
    else if (!leftField)
        return kNoRefresh;
    NormalizeCode();
    return kRefresh;
}

bool ppContactSmartCard::VerifyOkay() {
    if (Card().UsesPSC() && !Hex::IsValidHexString(securityCode, Card().GetPSCSize() * kDigitsPerByte))
        return Refuse(IDC_CONTACT_CODE, IDS_CONTACT_BAD_CODE, IDS_CONTACT_CAPTION, MB_ICONERROR);
    return true;
}

void ppContactSmartCard::Apply() {
    if (!IsRestricted()) {
        ContactSmartCardSecurity security;
        security.CardName = Card().GetName();
        security.UsePSC = Card().UsesPSC();
        security.PSCSize = Card().GetPSCSize();
        security.PSC = securityCode;
        security.Save(GetModel());
    }
    prtpage::Apply();
}
