#pragma once

#include "core/printer/kds_record.h"

class PrinterRegistry;

// Settings of an encoder, some of which are passwords or keys. Those are stored apart, encrypted for this machine, in a
// key that only administrators and the system may read, and outside every key that is exported or shared with a print
// server.
class CORE_API EncoderSettings : public KdsRecord {
protected:
    // Fields that were never stored keep their values. False when the stored settings are damaged.
    bool LoadAs(const PrinterRegistry& registry, const OString& name);
    // Throws OException when the secrets can't be encrypted and written, and then stores nothing.
    void SaveAs(PrinterRegistry& registry, const OString& name) const;
};

// For settings that a printer has once. Missing or damaged ones load as the defaults.
template <class Settings>
class StoredOnce : public EncoderSettings {
public:
    void Load(const PrinterRegistry& registry) {
        Settings loaded;
        static_cast<Settings&>(*this) = loaded.LoadAs(registry, GetTag()) ? loaded : Settings();
    }
    void Save(PrinterRegistry& registry) const { SaveAs(registry, GetTag()); }
};

namespace Hex {
// Whether the text is exactly `length` hexadecimal digits.
CORE_API bool IsValidHexString(const OString& text, int length);
}  // namespace Hex
