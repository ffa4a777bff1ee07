#include "pages/encoding/cards/smart_card_encoders.h"

#include "core/encoders/smart_card.h"
#include "frame/common_ids.h"
#include "frame/module/component_versions.h"
#include "pages/encoding/cards/card_encoder_ids.h"

namespace {

// What is stored, in every language, for the first item of a list.
constexpr char kNoReader[] = "Unknown";
constexpr int kNoReaderItem = 0;

}  // namespace

void ppSmartCardEncoderSetup::Init() {
    prtpage::Init();
    OStringArray readers;
    SmartCardReader::Enumerate(readers);
    InitEncoder(contact, IDC_ENCODERS_CONTACT, readers, GetModel()->GetDefaultSmartCardContactEncoder());
    InitEncoder(contactless, IDC_ENCODERS_CONTACTLESS, readers, GetModel()->GetDefaultSmartCardContactlessEncoder());
    appliedContactReader = contact.reader;
}

void ppSmartCardEncoderSetup::InitEncoder(Encoder& encoder, int listId, const OStringArray& readers,
                                          const OString& defaultReader) {
    encoder.list.Bind(this, listId);
    encoder.list.AddString(IDS_NOT_PRESENT);
    encoder.list.AddStrings(readers);
    encoder.reader = registry.GetString(encoder.setting);
    if (readers.IsEmpty())
        return;

    if (encoder.reader.IsEmpty()) {
        encoder.reader = defaultReader;
        Store(encoder);
    }
    if (encoder.reader.IsEmpty() || encoder.reader.EqualsNoCase(kNoReader)) {
        encoder.reader = kNoReader;
        encoder.list.SetCurSel(kNoReaderItem);
    } else {
        encoder.list.SetCurSelString(encoder.reader);
    }
}

bool ppSmartCardEncoderSetup::Command(WORD id, WORD code, long) {
    if (code != CBN_SELCHANGE || (id != IDC_ENCODERS_CONTACT && id != IDC_ENCODERS_CONTACTLESS))
        return kNoRefresh;
    Encoder& encoder = id == IDC_ENCODERS_CONTACT ? contact : contactless;
    encoder.reader = encoder.list.GetCurSel() == kNoReaderItem ? OString(kNoReader) : encoder.list.GetCurSelString();
    return kRefresh;
}

void ppSmartCardEncoderSetup::Store(const Encoder& encoder) {
    if (!encoder.reader.IsEmpty())
        registry.SetString(encoder.setting, encoder.reader);
}

bool ppSmartCardEncoderSetup::VerifyOkay() {
    CheckEncoderDriver(contact.reader);
    return true;
}

void ppSmartCardEncoderSetup::Apply() {
    Store(contact);
    Store(contactless);
    if (!IsRestricted())
        appliedContactReader = contact.reader;
    prtpage::Apply();
}

void ppSmartCardEncoderSetup::Cancel() {
    CheckEncoderDriver(appliedContactReader);
    prtpage::Cancel();
}

void ppSmartCardEncoderSetup::CheckEncoderDriver(const OString& reader) {
    if (reader.Contains("SCM Microsystems") && reader.Contains("SDI01") &&
        CompareComponentVersion("MCSCM.dll", "0.0") < 0)
        Message(IDS_ENCODERS_DRIVER_MISSING, reader, MB_ICONEXCLAMATION);
}
