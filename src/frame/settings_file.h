#pragma once

#include <cstdint>

// The groups of settings that an export, an import or a reset covers.
enum KDSettingsFilter : int {
    kSettingsStocks = 0x001,
    kSettingsPresets = 0x002,
    kSettingsDataFonts = 0x004,
    kSettingsAliasFonts = 0x010,
    kSettingsFontSubstitutions = 0x020,
    kSettingsDownloadedFonts = 0x040,
    kSettingsOptionalFonts = 0x080,
    kSettingsDriver = 0x100,
    kSettingsDevMode = 0x200,
    kSettingsNetwork = 0x400,
    kSettingsAll = -1,
};

// What an export or an import carried.
struct KDSettingsResult {
    std::uint16_t stocks = 0;
    std::uint16_t presets = 0;
    std::uint16_t dataFonts = 0;
    std::uint16_t aliasFonts = 0;
    std::uint16_t fontSubstitutions = 0;
    std::uint16_t downloadedFonts = 0;
    std::uint16_t optionalFonts = 0;
    bool driverSettings = false;
    bool devMode = false;
    bool networkSettings = false;

    bool operator==(const KDSettingsResult&) const = default;
};
