/*
 * Keeps MIFARE keys and access conditions in the printer's registry, either as one set for the
 * whole card or as a set for each sector. The public methods choose the name of the set, and
 * LoadKeys and SaveKeys do the rest. The sector number and the choice of one set for all sectors
 * are stored apart from the keys, under settings that every set shares.
 */
#include "core/encoders/mifare_security.h"

#include "core/registry/printer_registry.h"

#include <algorithm>

namespace {

constexpr wchar_t kAllSectorsSame[] = L"Settings:Encoders/MIFARE:: All Sectors Same";
constexpr wchar_t kSectorNumber[] = L"Settings:Encoders/MIFARE:: Sector";
constexpr wchar_t kAllSectors[] = L"MIFARE/All Sectors";

OString SectorName(int sector) {
    return OString(L"MIFARE/Sector ") << sector;
}

}  // namespace

void MifareSecurity::Load(const PrinterRegistry& registry) {
    LoadKeys(registry, kAllSectors);
}

void MifareSecurity::Save(PrinterRegistry& registry) const {
    SaveKeys(registry, kAllSectors);
}

void MifareSecurity::LoadSectorData(const PrinterRegistry& registry, int sector) {
    LoadKeys(registry, SectorName(sector));
    // Must follow LoadKeys, which replaces sectorNumber with the stored one.
    sectorNumber = sector;
}

void MifareSecurity::SaveSectorData(PrinterRegistry& registry, int sector) {
    // Set before SaveKeys, which writes sectorNumber to the registry as the current sector.
    sectorNumber = sector;
    SaveKeys(registry, SectorName(sector));
}

void MifareSecurity::LoadKeys(const PrinterRegistry& registry, const OString& name) {
    // Loading into a fresh object means that a failed load leaves no key of the previous sector
    // behind.
    MifareSecurity loaded;
    *this = loaded.LoadAs(registry, name) ? loaded : MifareSecurity();
    // Read after the assignment above, which resets both members.
    allSectorsSame = registry.GetBool(kAllSectorsSame, true);
    // A stored number of 20 becomes 15, and a negative one becomes 0.
    sectorNumber = std::clamp<int>(registry.GetInt(kSectorNumber, 0), 0, kSectorCount - 1);
}

void MifareSecurity::SaveKeys(PrinterRegistry& registry, const OString& name) const {
    SaveAs(registry, name);
    registry.SetBool(kAllSectorsSame, allSectorsSame);
    registry.SetInt(kSectorNumber, sectorNumber);
}

void MifareSecurity::Exchange(KdsFields& fields) {
    fields.Field(L"DataAuthenticationKey", dataAuthenticationKey);
    fields.Secret(L"DataAuthenticationKeyValue", dataAuthenticationKeyValue);
    fields.Field(L"SecurityAuthenticationKey", securityAuthenticationKey);
    fields.Secret(L"SecurityAuthenticationKeyValue", securityAuthenticationKeyValue);
    fields.Field(L"SecurityChanged", securityChanged);
    fields.Secret(L"KeyAValue", keyAValue);
    fields.Secret(L"KeyBValue", keyBValue);
    fields.Field(L"DataAccess", dataAccess);
    fields.Field(L"SecurityAccess", securityAccess);
}
