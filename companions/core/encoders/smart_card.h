#pragma once

#include "core/base/ostring_array.h"
#include "core/encoders/encoder_settings.h"

#include <vector>

class PrinterModel;

// A type of contact card, and whether a programmable security code (PSC) guards it.
class CORE_API ContactSmartCard {
public:
    // In bytes.
    static constexpr int PSC_SIZE_MIN = 1;
    static constexpr int PSC_SIZE_MAX = 16;
    static constexpr int PSC_SIZE_DEFAULT = 3;

    explicit ContactSmartCard(OString name) : name(std::move(name)) {}

    // Appends one card for each <Card name="..." pscSize="..."/> of the document; one without a size has no PSC.
    static void Load(std::string_view xml, std::vector<ContactSmartCard>& cards);
    // The code of a blank card: every bit set.
    static OString GetDefaultPSC() { return OString().PadRight(2 * PSC_SIZE_DEFAULT, L'F'); }

    const OString& GetName() const { return name; }
    bool UsesPSC() const { return usesCode; }
    int GetPSCSize() const { return codeSize; }
    void SetProgrammableSecurityCode(bool used, int size);

    void ValidateProgrammableSecurityCodeSize();
    void Validate() { ValidateProgrammableSecurityCodeSize(); }

private:
    OString name;
    bool usesCode = false;
    int codeSize = PSC_SIZE_DEFAULT;
};

struct CORE_API ContactSmartCardSecurity : StoredOnce<ContactSmartCardSecurity> {
    OString CardName;
    bool UsePSC = false;
    int PSCSize = ContactSmartCard::PSC_SIZE_DEFAULT;
    OString PSC;

    const wchar_t* GetTag() const override { return L"contactsmartcard"; }
    void Load(const PrinterModel* model);
    void Save(const PrinterModel* model) const;

private:
    void Exchange(KdsFields& fields) override;
};

namespace SmartCardReader {

// A list stored here stands in for the system's, for readers that the resource manager doesn't know.
constexpr wchar_t kReadersSetting[] = L"Global:Smart Card Readers";

CORE_API void Enumerate(OStringArray& readers);

}  // namespace SmartCardReader
