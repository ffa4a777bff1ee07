#include "core/encoders/encoder_settings.h"

#include "core/base/byte_reader.h"
#include "core/base/crc32.h"
#include "core/base/exception.h"
#include "core/base/handles.h"
#include "core/base/ostring_array.h"
#include "core/registry/printer_registry.h"

#include <wincrypt.h>

namespace {

constexpr wchar_t kSecretsTag[] = L"secrets";

OString SettingsPath(const OString& name) {
    return L"Settings:Encoders/" + name;
}

OString SecretsPath(const OString& name) {
    return OString(PrinterRegistry::kSecretsRoot) + "Encoders/" + name;
}

// Ties the encrypted bytes to their use, so that no other secret of this machine stands in for them.
DATA_BLOB Entropy() {
    static const std::string purpose = "Corvane encoder secrets";
    return {static_cast<DWORD>(purpose.size()), reinterpret_cast<BYTE*>(const_cast<char*>(purpose.data()))};
}

ByteVector Protect(const KdsSection& secrets) {
    ByteWriter plain;
    for (const OString& line : secrets.ToLines())
        plain.String(line);
    ByteVector bytes = plain.Take();
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), bytes.data()}, output{}, entropy = Entropy();
    if (!CryptProtectData(&input, nullptr, &entropy, nullptr, nullptr,
                          CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_UI_FORBIDDEN, &output))
        throw OException::FromLastError(L"Cannot encrypt the encoder's passwords");
    const UniqueLocal<BYTE> owner(output.pbData);
    return {output.pbData, output.pbData + output.cbData};
}

// What another machine encrypted, or nobody did, gives no secrets.
KdsSection Unprotect(ByteVector bytes) {
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), bytes.data()}, output{}, entropy = Entropy();
    OStringArray lines;
    if (!bytes.empty() &&
        CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) {
        const UniqueLocal<BYTE> owner(output.pbData);
        for (ByteReader reader(output.pbData, output.cbData); !reader.AtEnd();)
            lines.Add(reader.String());
    }
    const std::vector<KdsSection> sections = KdsSection::Parse(lines, kSecretsTag);
    return sections.empty() ? KdsSection(kSecretsTag) : sections.front();
}

}  // namespace

bool EncoderSettings::LoadAs(const PrinterRegistry& registry, const OString& name) {
    // Secrets count only beside their settings, so that resetting those forgets both.
    const auto sections = KDS_Load(registry, SettingsPath(name), GetTag());
    if (!sections || sections->empty())
        return true;
    KdsSection secrets = Unprotect(registry.GetBinary(SecretsPath(name)).value_or(ByteVector()));
    return FromSection(sections->front(), &secrets);
}

void EncoderSettings::SaveAs(PrinterRegistry& registry, const OString& name) const {
    KdsSection secrets(kSecretsTag);
    const KdsSection section = ToSection(&secrets);
    const ByteVector encrypted = Protect(secrets);
    // The key gets its access list before the first secret, also on a printer that was installed before it existed,
    // and again afterwards for the key that the secret made below it.
    if (!registry.ProtectKeys() || !registry.SetBinary(SecretsPath(name), encrypted) || !registry.ProtectKeys())
        throw OException(L"Cannot store the encoder's passwords");
    KDS_Store(registry, SettingsPath(name), {section});
}

bool Hex::IsValidHexString(const OString& text, int length) {
    return text.GetLength() == length &&
           text.View().find_first_not_of(L"0123456789ABCDEFabcdef") == std::wstring_view::npos;
}
