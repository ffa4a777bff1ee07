/*
 * Reads the known contact cards from XML, stores the security settings of the chosen card and
 * lists the system's smart card readers. The reader list comes from a stored setting if there is
 * one, and otherwise from the Windows smart card service.
 */
#include "core/encoders/smart_card.h"

#include "core/base/handles.h"
#include "core/printer/printer_model.h"

#include <tinyxml.h>
#include <winscard.h>

#include <algorithm>

void ContactSmartCard::Load(std::string_view xml, std::vector<ContactSmartCard>& cards) {
    TiXmlDocument document;
    // The view need not end in a null character, which Parse relies on, hence the copy.
    document.Parse(std::string(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    // A malformed or empty document adds no cards and leaves those already in the list.
    if (document.Error() || !document.RootElement())
        return;
    for (auto* card = document.RootElement()->FirstChildElement("Card"); card;
         card = card->NextSiblingElement("Card")) {
        const char* name = card->Attribute("name");
        if (!name || !*name)
            continue;
        int size = PSC_SIZE_DEFAULT;
        // A missing or non-numeric pscSize leaves size at its default of 3 and the card without a
        // code.
        const bool used = card->QueryIntAttribute("pscSize", &size) == TIXML_SUCCESS;
        cards.emplace_back(OString::FromUTF8(name)).SetProgrammableSecurityCode(used, size);
        // Brings the size into 1 to 16 bytes: 40 becomes 16, and 0 becomes 1.
        cards.back().Validate();
    }
}

void ContactSmartCard::SetProgrammableSecurityCode(bool used, int size) {
    usesCode = used;
    codeSize = size;
}

void ContactSmartCard::ValidateProgrammableSecurityCodeSize() {
    codeSize = std::clamp(codeSize, PSC_SIZE_MIN, PSC_SIZE_MAX);
}

void ContactSmartCardSecurity::Load(const PrinterModel* model) {
    // The qualified name reaches the inherited Load, which the overload of this class hides. The
    // model must not be null.
    StoredOnce::Load(model->GetRegistry());
}

void ContactSmartCardSecurity::Save(const PrinterModel* model) const {
    StoredOnce::Save(model->GetRegistry());
}

void ContactSmartCardSecurity::Exchange(KdsFields& fields) {
    fields.Field(L"Card", CardName);
    fields.Field(L"UsePSC", UsePSC);
    fields.Field(L"PSCSize", PSCSize);
    fields.Secret(L"PSC", PSC);
}

void SmartCardReader::Enumerate(OStringArray& readers) {
    if (ORegistry().GetMultiString(kReadersSetting, readers))
        return;
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return;
    const ScopeExit release([&] { SCardReleaseContext(context); });

    wchar_t* names = nullptr;
    // Asks the service to allocate the buffer, so the call takes the address of the pointer, cast
    // to the type of a buffer.
    DWORD length = SCARD_AUTOALLOCATE;
    if (SCardListReadersW(context, nullptr, reinterpret_cast<wchar_t*>(&names), &length) != SCARD_S_SUCCESS || !names)
        return;
    // Declared after the release of the context, so it runs first: the memory has to be freed
    // while the context is still valid.
    const ScopeExit freeNames([&] { SCardFreeMemory(context, names); });
    // The names follow one another, each ended by a null, with an empty name at the end:
    // "A\0B\0\0" gives A and B.
    for (const wchar_t* name = names; *name; name += wcslen(name) + 1)
        readers.Add(name);
}
