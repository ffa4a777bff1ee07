#pragma once

#include "configbase_api.h"
#include "core/printer/kds.h"

#include <cstddef>
#include <cstdint>

class OFile;
class PrinterModel;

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

// What an export or an import carried. Callers hold it as laid out here, so it has no other fields; what an import
// refused goes to the refusals that Settings_Import takes beside it.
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
    // The network settings alone: the security section has no flag of its own.
    bool networkSettings = false;

    bool operator==(const KDSettingsResult&) const = default;
};
static_assert(sizeof(KDSettingsResult) == 18 && offsetof(KDSettingsResult, driverSettings) == 14 &&
              offsetof(KDSettingsResult, networkSettings) == 16);

// What an import brought in and what it refused, group by group: the security settings, which the result has no flag
// for, among them.
struct SettingsImport {
    KDSettingsResult result;
    bool securitySettings = false;
    // The file's security settings, which this user may not change, are those stored already: they were let through.
    bool securityAsStored = false;
    KdsRefusals refused;
};

// What an export wrote, the security settings among it.
struct SettingsExport {
    KDSettingsResult result;
    bool securitySettings = false;
    // The settings would make a file larger than any import reads, so none was written and the result is empty.
    bool tooLarge = false;
};

// An import reads no file larger than this: a settings file of every group of a full printer holds far less.
inline constexpr std::uint64_t kLargestSettingsFile = 16 << 20;
inline constexpr const char* kLargestSettingsFileText = "16 MiB";
// What a refusal for want of rights adds: no access level that a file or a page stores shuts them out.
inline constexpr const char* kAdministratorsMay = "an administrator of the computer that the printer is on always may";

inline constexpr const char* kSettingsFileHeader = "<driver version='6.6'>";
// Files of a later major version may hold what this driver would read wrongly.
inline constexpr int kSettingsFileMajorVersion = 6;

// Besides files of sections, there are older ones that hold a single group.
enum class SettingsFileKind { Unreadable, Presets, BarCodeFonts, Stocks, Sections };

// Goes by the first four bytes, and takes whatever it doesn't know for sections.
CONFIGBASE_API SettingsFileKind IdentifySettingsFile(OFile& file);

// Why the model can't take a section that was written for another one, or nothing when it can. A model takes the
// sections of the models that its description names as sharing its settings.
CONFIGBASE_API OString WhyNotImportSection(const OString& line, const PrinterModel& model);
