// Settings files: export, import, and the reset to the driver's defaults.

#include "comm/policy/network_policy.h"
#include "core/base/base64.h"
#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "core/fonts/alias_font.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "core/media/preset.h"
#include "core/media/stock.h"
#include "core/printer/driver_settings.h"
#include "core/printer/kds.h"
#include "core/printer/kds_sections.h"
#include "core/printer/kds_tree.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/printer/prtstream.h"
#include "core/printer/setting_values.h"
#include "core/registry/registry_path.h"
#include "frame/prtui.h"
#include "frame/settings_file.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr const char* kDefaultsFile = "Defaults.kds";
constexpr const char* kNetworkTag = "network";
constexpr const char* kNetworkRoot = "NETWORK:";
constexpr const char* kSecurityTag = "security";
constexpr const char* kSecurityRoot = "SECURITY:";

DriverSettings LoadDriverSettings(const PrinterRegistry& registry) {
    DriverSettings settings;
    settings.Load(registry);
    return settings;
}

constexpr const char* kDataKey = "Data";
constexpr const char* kPresetFoot = "</preset>";

// The current settings come as a preset that no list holds.
bool IsDefaultPresetHead(const OString& line) {
    return line.StartsWith("<" + OString(Preset::kSectionTag)) &&
           KDS_FindAttribute(line, "default").EqualsNoCase("true");
}

// A section that holds a registry tree, its key paths relative to `root`. False when there is nothing to write.
bool WriteTreeSection(OFile& file, const OString& tag, const PrinterRegistry& registry, const OString& root) {
    return kds::WriteTree(file, "<" + tag + ">", "</" + tag + ">", registry, root);
}

// How a refusal names a tree section: "network settings", "security settings".
OString TreeSectionName(const OString& tag) {
    return tag + " settings";
}

using TakeLine = std::function<std::optional<OString>(OString)>;

std::optional<OString> KeepLine(OString line) {
    return line;
}

// The tree sections of a tag, as a reader finds them line by line: each without its opening line, in the registry's
// text form again (an empty line before each key but the first, and one at the end). `take` gives what a line comes
// in as, or nothing to leave it out. A section that the file leaves open, or that another one of its tag cuts short,
// is refused, and so is a damaged opening line. The lines are moved into the sections, not copied.
std::vector<OStringArray> ReadTreeSections(OStringArray lines, const OString& tag, const TakeLine& take,
                                           KdsRefusals* refusals) {
    const auto add = [&](OStringArray& open, OString& line) {
        if (std::optional<OString> taken = take(std::move(line))) {
            // The opening line stays first until the section is closed.
            if (taken->StartsWith("[") && open.GetCount() > 1)
                open.Add("");
            open.Add(std::move(*taken));
        }
    };
    std::vector<OStringArray> sections = kds::FindSections(
        lines, tag, refusals, [&](const OStringArray&) { return TreeSectionName(tag); }, add);
    for (OStringArray& section : sections) {
        section.RemoveAt(0);
        section.Add("");
    }
    return sections;
}

// Bytes that were no UTF-8 read as this character, so a line that holds it was damaged on the way.
bool IsSoundTreeLine(const OString& line) {
    constexpr wchar_t kReplacementCharacter = 0xFFFD;
    return line.Find(kReplacementCharacter) < 0 && ORegistry::IsSoundLine(line);
}

// The values of a section below `root`, its keys made absolute, or nothing when it is refused. Every key lands below
// `root`, whatever the section names. A section without a value would change nothing, or, replacing the tree, delete
// it: so it is refused.
std::optional<OStringArray> TreeOfSection(OStringArray lines, const PrinterRegistry& registry, const OString& what,
                                          const OString& root, KdsRefusals* refusals) {
    const auto refuse = [&](const OString& reason) -> std::optional<OStringArray> {
        if (refusals)
            refusals->push_back({what, reason});
        return std::nullopt;
    };
    if (lines.IsEmpty() || !lines[0].StartsWith("["))
        return refuse("the section holds no key");
    if (const auto damaged = std::ranges::find_if_not(lines, IsSoundTreeLine); damaged != lines.end())
        return refuse("the line " + *damaged + " is damaged; none of the " + what + " changed");
    // A name that the table doesn't know is left out; a value outside its range refuses the section, as a damaged
    // line does.
    OStringArray checked;
    checked.Reserve(lines.GetCount());
    OString heading;
    // Each heading is kept as the registry resolves it, so that "[/Status]" is checked and stored as "[Status]" is.
    for (OString& line : lines) {
        if (line.StartsWith("["))
            heading = line = TidyHeading(line);
        const std::optional<SettingFault> fault = CheckSettingLine(root, heading, line);
        if (fault && fault->kind == SettingFault::kOutOfRange)
            return refuse(fault->reason + "; none of the " + what + " changed");
        if (fault && !fault->reason.IsEmpty())
            refuse(fault->reason);
        if (!fault)
            checked.Add(std::move(line));
    }
    if (checked.IsEmpty())
        return refuse("the section holds no key that the printer knows");
    if (!KDS_TreeHoldsValue(checked))
        return refuse("the section holds no value; none of the " + what + " changed");
    PrinterRegistry::RelativeToAbsolute(checked, root);
    if (!registry.ReplacementOf(root, checked))
        return refuse("they could not be stored; none of them changed");
    return checked;
}

// Lays the values of the sections together over the tree below `root`, as one change, or changes nothing: a value that
// no section names, or that two name, keeps the one stored. The tree is built in memory and stored once, so sections by
// the thousand cost what their values do, and it is read and written under the printer's lock, so that what another
// writer stored meanwhile is kept.
bool ImportTreeSections(std::vector<OStringArray> sections, const PrinterRegistry& registry, const OString& tag,
                        const OString& root, KdsRefusals* refusals) {
    const OString what = TreeSectionName(tag);
    std::vector<OStringArray> taken;
    for (OStringArray& section : sections) {
        if (auto lines = TreeOfSection(std::move(section), registry, what, root, refusals))
            taken.push_back(std::move(*lines));
    }
    if (taken.empty())
        return false;
    const OAutoLock lock(registry.GetMutex());
    OStringArray current;
    registry.Export(root, current);
    if (registry.ReplaceTree(root, KDS_MergeSections(current, taken, what, refusals)))
        return true;
    if (refusals)
        refusals->push_back({what, "they could not be stored; none of them changed"});
    return false;
}

// What the file's security sections would do to what is stored, for a user who may not change it.
enum class SecurityChange {
    kNone,       // the file holds no security section
    kUnchanged,  // each names only keys that are stored and values as they are stored, as the same user's export wrote
    kChanges,    // anything else: a section left open, or one without a value, is for a user with the rights to be told
};

SecurityChange SecurityChangeOf(OFile& file, const PrinterRegistry& registry) {
    const OStringArray lines = KDS_ReadLines(file);
    if (std::ranges::none_of(lines, [](const OString& line) { return kds::Opens(line, kSecurityTag); }))
        return SecurityChange::kNone;
    KdsRefusals refusals;
    std::vector<OStringArray> sections = ReadTreeSections(lines, kSecurityTag, KeepLine, &refusals);
    if (!refusals.empty() || std::ranges::any_of(sections, std::not_fn(KDS_TreeHoldsValue)))
        return SecurityChange::kChanges;
    for (OStringArray& section : sections) {
        for (OString& line : section) {
            if (line.StartsWith("["))
                line = TidyHeading(line);
        }
        PrinterRegistry::RelativeToAbsolute(section, kSecurityRoot);
    }
    const OAutoLock lock(registry.GetMutex());
    OStringArray current;
    registry.Export(kSecurityRoot, current);
    const OString what = TreeSectionName(kSecurityTag);
    const bool same =
        KDS_MergeSections(current, sections, what, &refusals) == KDS_MergeSections(current, {}, what, nullptr);
    return same && refusals.empty() ? SecurityChange::kUnchanged : SecurityChange::kChanges;
}

// The tags of every section that an export writes, or that a file of an earlier version holds.
std::vector<OString> KnownSectionTags() {
    AliasFont substitution;
    substitution.Type = AliasFont::kSubstitution;
    return {"driver",
            Stock::kSectionTag,
            Preset::kSectionTag,
            DataFont_BarCode().GetTag(),
            DataFont_RFID().GetTag(),
            DataFont_MagStripe().GetTag(),
            AliasFont().GetTag(),
            substitution.GetTag(),
            DownloadedFont().GetTag(),
            OptionalFontInfo().GetTag(),
            DriverSettings::kSectionTag,
            kNetworkTag,
            kSecurityTag};
}

// A model without stock import and export has the stocks of its description and of the printer; a file can't change
// them, so each of its stocks is refused.
void RefuseStocks(OFile& file, const PrinterModel& model, KdsRefusals& refused) {
    for (const KdsSection& section : KDS_Read(file, Stock::kSectionTag, &refused))
        refused.push_back({section.Describe(), "the " + model.GetModelName() + " takes no stocks from a file"});
}

void DeleteKeys(const PrinterRegistry& registry, std::initializer_list<const char*> keys) {
    const OAutoLock lock(registry.GetMutex());
    for (const char* key : keys)
        registry.Delete(key);
}

// A file of a single group that brought in nothing and refused nothing is told too: its bytes after the signature
// held no section at all.
void RefuseEmptySingleGroupFile(SettingsFileKind kind, int filter, SettingsImport& imported) {
    const struct {
        SettingsFileKind kind;
        int group;
        const char* what;
    } kGroups[] = {{SettingsFileKind::Presets, kSettingsPresets, "preset"},
                   {SettingsFileKind::BarCodeFonts, kSettingsDataFonts, "bar code font"},
                   {SettingsFileKind::Stocks, kSettingsStocks, "stock"}};
    for (const auto& group : kGroups) {
        if (group.kind == kind && (filter & group.group) && imported.refused.empty() &&
            imported.result == KDSettingsResult())
            imported.refused.push_back({"the file", OString("it holds no ") + group.what + " that could be read"});
    }
}

}  // namespace

OString WhyNotImportSection(const OString& line, const PrinterModel& model) {
    const OString prefix = model.GetPrefix();
    const auto canImport = [&](const OString& modelName) { return KDS_CanImport(line, modelName, prefix); };
    if (canImport(model.GetModelName()) || std::ranges::any_of(model.List("SharesSettingsWith"), canImport))
        return {};
    if (const OString written = KDS_FindAttribute(line, "prefix"); !written.IsEmpty() && !written.EqualsNoCase(prefix))
        return "it was written for the models of " + written;
    return "it was written for the " + KDS_FindAttribute(line, "model") + ", which shares no settings with the " +
           model.GetModelName();
}

SettingsFileKind IdentifySettingsFile(OFile& file) {
    char start[4];
    if (!file.Seek(0) || file.Read(start, sizeof start) != sizeof start)
        return SettingsFileKind::Unreadable;
    const std::string_view signature(start, sizeof start);
    if (signature.starts_with("DM"))
        return SettingsFileKind::Presets;
    if (signature == "KBF1")
        return SettingsFileKind::BarCodeFonts;
    return signature == "KFM1" ? SettingsFileKind::Stocks : SettingsFileKind::Sections;
}

StockList& prtui::GetStocksInUse() {
    const bool shared = !LoadDriverSettings(GetRegistry()).GetDisableSharedPaperSizes();
    activeStockList = shared ? StockList::kShared : StockList::kPrinterSpecific;
    return GetStocks();
}

void prtui::Settings_Export(const wchar_t* path, int filter, KDSettingsResult* result) {
    const SettingsExport exported = ExportSettingsFile(path, filter).value_or(SettingsExport());
    if (result)
        *result = exported.result;
}

std::optional<SettingsExport> prtui::ExportSettingsFile(const OString& path, int filter) {
    OFile file;
    if (!model || !file.Open(path, OFile::kCreateWrite))
        return std::nullopt;
    file << kSettingsFileHeader << OCore::endl << OCore::endl;

    SettingsExport exported;
    KDSettingsResult& result = exported.result;
    if ((filter & kSettingsStocks) && model->SupportsStocksImportExport())
        result.stocks = GetStocksInUse().Export(file);
    if (filter & kSettingsDevMode) {
        ExportCurrentDevmode(file);
        result.devMode = true;
    }
    if (filter & kSettingsPresets)
        result.presets = GetPresets().Export(file, model);
    ExportFonts(file, filter, result);
    if (filter & kSettingsDriver) {
        LoadDriverSettings(GetRegistry()).Export(file, *model);
        result.driverSettings = true;
    }
    if (filter & kSettingsNetwork) {
        result.networkSettings = ExportNetworkSettings(file);
        exported.securitySettings = ExportSecuritySettings(file);
    }
    if (!file.Failed() && file.GetLength() <= kLargestSettingsFile)
        return exported;
    const bool tooLarge = !file.Failed();
    file.Close();
    OFile::Delete(path);
    // What export writes, import takes: a file that the import would refuse is not left behind.
    if (!tooLarge)
        return std::nullopt;
    SettingsExport refused;
    refused.tooLarge = true;
    return refused;
}

void prtui::ExportFonts(OFile& file, int filter, KDSettingsResult& result) {
    if (filter & kSettingsDataFonts) {
        result.dataFonts = dataFonts->ExportBarFont(file, model);
        if (model->HasRFID() && model->SupportsDataFont(PrinterModel::kRfidFont))
            result.dataFonts += dataFonts->ExportRFID(file, model);
        if (model->HasMagStripe() && model->SupportsDataFont(PrinterModel::kMagStripeFont))
            result.dataFonts += dataFonts->ExportMagStripe(file, model);
    }
    if (filter & kSettingsAliasFonts)
        result.aliasFonts = aliasFonts->ExportAliasFont(file, model);
    if (filter & kSettingsFontSubstitutions)
        result.fontSubstitutions = aliasFonts->ExportFontSubstitution(file, model);
    if (filter & kSettingsDownloadedFonts)
        result.downloadedFonts = downloadedFonts->ExportDownloadedFont(file, model);
    if (filter & kSettingsOptionalFonts)
        result.optionalFonts = optionalFonts->ExportOptionalFont(file, model);
}

void prtui::ExportCurrentDevmode(OFile& file) {
    Preset current(GetPrtConfigDependencies());
    current.SetDevMode(workingDevMode);
    // The model lets another printer tell settings that it can't take from those of a model that shares them. The
    // opening line encodes its attributes as every section's does.
    KdsSection head(Preset::kSectionTag);
    head.AddAttribute("default", "true");
    head.AddAttribute("model", model->GetModelName());
    file << head.GetHead() << OCore::endl;
    file << kDataKey << "=" << OString(Base64::Encode(current.Export())) << OCore::endl;
    file << kPresetFoot << OCore::endl << OCore::endl;
}

// The defaults written where they are missing are the install's, not a user's change, so every user's export holds
// them.
bool prtui::ExportNetworkSettings(OFile& file) {
    PrinterRegistry registry = GetRegistry();
    registry.SetWriteGuard(nullptr);
    NetworkPolicy::InitDefaultNetworkSettings(registry);
    return WriteTreeSection(file, kNetworkTag, registry, kNetworkRoot);
}

// As for the network settings, the defaults written where they are missing are the install's.
bool prtui::ExportSecuritySettings(OFile& file) {
    PrinterRegistry registry = GetRegistry();
    registry.SetWriteGuard(nullptr);
    NetworkPolicy::InitDefaultSecuritySettings(registry);
    return WriteTreeSection(file, kSecurityTag, registry, kSecurityRoot);
}

void prtui::Settings_Import(const wchar_t* path, int filter, KDSettingsResult* result) {
    Settings_Import(path, filter, result, nullptr);
}

void prtui::Settings_Import(const wchar_t* path, int filter, KDSettingsResult* result, KdsRefusals* refusals) {
    SettingsImport imported = ImportSettings(path, filter);
    if (result)
        *result = imported.result;
    if (refusals)
        refusals->insert(refusals->end(), imported.refused.begin(), imported.refused.end());
}

SettingsImport prtui::ImportSettings(const wchar_t* path, int filter) {
    if (Permits(UserRight::kSharedSettings))
        return ImportSettingsFile(path, filter);
    SettingsImport refused;
    refused.refused.push_back(
        {"the file", OString("only a user with the rights may change the printer's settings; ") + kAdministratorsMay});
    return refused;
}

SettingsImport prtui::ImportSettingsFile(const wchar_t* path, int filter) {
    SettingsImport imported;
    KdsRefusals& refused = imported.refused;
    OFile file(path, OFile::kRead);
    // Told before a byte of it is read.
    if (file.IsOpen() && file.GetLength() > kLargestSettingsFile) {
        refused.push_back({"the file", OString("it is larger than the ") + kLargestSettingsFileText +
                                           " that a settings file may hold"});
        return imported;
    }
    const SettingsFileKind kind = model ? IdentifySettingsFile(file) : SettingsFileKind::Unreadable;
    switch (kind) {
    case SettingsFileKind::Unreadable:
        refused.push_back({"the file", model ? "it is empty or cannot be read" : "the printer has no model"});
        break;
    case SettingsFileKind::Presets:
        imported.result.presets = filter & kSettingsPresets ? GetPresets().ImportKPR1(file, model, &refused) : 0;
        break;
    case SettingsFileKind::BarCodeFonts:
        imported.result.dataFonts = filter & kSettingsDataFonts ? dataFonts->ImportKBF1(file, model, &refused) : 0;
        break;
    case SettingsFileKind::Stocks:
        if (!(filter & kSettingsStocks))
            break;
        if (model->SupportsStocksImportExport())
            imported.result.stocks = GetStocks().ImportKFM1(file, &refused);
        else
            RefuseStocks(file, *model, refused);
        break;
    case SettingsFileKind::Sections:
        if (const OString why = WhyNotReadable(file); !why.IsEmpty())
            refused.push_back({"the file", why});
        else
            imported = ImportSections(file, filter);
        break;
    }
    RefuseEmptySingleGroupFile(kind, filter, imported);
    return imported;
}

OString prtui::WhyNotReadable(OFile& file) {
    const OStringArray lines = KDS_ReadLines(file);
    if (lines.IsEmpty() || !lines[0].StartsWith("<driver "))
        return {};
    const OString version = KDS_FindAttribute(lines[0], "version");
    // "6" or "6.6": a major number and, after a dot, a minor one.
    const OStringArray parts = OStringArray::FromSplit(version, ".");
    if (version.IsEmpty())
        return "it names no version";
    if (!std::ranges::all_of(parts, [](const OString& part) {
            return !part.IsEmpty() && std::ranges::all_of(part, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
        }))
        return "its version '" + version + "' is no number";
    if (parts.GetCount() > 2)
        return "its version '" + version + "' has more parts than a major and a minor number";
    // A major number too long for a long is later than this driver's.
    constexpr int kLongestNumber = 9;
    const OString major = OString(parts[0]).TrimLeft("0");
    if (major.GetLength() <= kLongestNumber && major.ToLong() <= kSettingsFileMajorVersion)
        return {};
    return "it was written by a later driver (version " + version + ")";
}

SettingsImport prtui::ImportSections(OFile& file, int filter) {
    SettingsImport imported;
    KDSettingsResult& result = imported.result;
    KdsRefusals& refusals = imported.refused;
    KdsRefusals* const refused = &refusals;
    if ((filter & kSettingsDriver) && LoadDriverSettings(GetRegistry()).Import(file, *model, refused)) {
        result.driverSettings = true;
        model->FlushDataCache();
    }
    if ((filter & kSettingsStocks) && model->SupportsStocksImportExport()) {
        result.stocks = GetStocksInUse().Import(file, model, false, refused);
        if (result.stocks > 0)
            SaveStocks();
    } else if (filter & kSettingsStocks) {
        RefuseStocks(file, *model, refusals);
    }
    if (filter & kSettingsPresets)
        result.presets = GetPresets().Import(file, model, refused);
    ImportFonts(file, filter, result, refusals);
    if (filter & kSettingsDevMode)
        result.devMode = ImportCurrentDevmode(file, model, refused);
    if (filter & kSettingsNetwork) {
        result.networkSettings = ImportNetworkSettings(file, refused);
        if (Permits(UserRight::kSecuritySettings))
            imported.securitySettings = ImportSecuritySettings(file, refused);
        else if (const SecurityChange change = SecurityChangeOf(file, GetRegistry());
                 change == SecurityChange::kChanges)
            refused->push_back({TreeSectionName(kSecurityTag),
                                OString("only a user with the rights may change them; ") + kAdministratorsMay});
        else
            imported.securityAsStored = change == SecurityChange::kUnchanged;
    }
    KDS_RefuseUnknownSections(KDS_ReadLines(file), KnownSectionTags(), *refused);
    return imported;
}

void prtui::ImportFonts(OFile& file, int filter, KDSettingsResult& result, KdsRefusals& refusals) {
    KdsRefusals* const refused = &refusals;
    if (filter & kSettingsDataFonts) {
        result.dataFonts = dataFonts->ImportBarFont(file, model, refused);
        result.dataFonts += dataFonts->ImportRFID(file, model, refused);
        result.dataFonts += dataFonts->ImportMagStripe(file, model, refused);
    }
    if (filter & kSettingsAliasFonts)
        result.aliasFonts = aliasFonts->ImportAliasFont(file, model, refused);
    if (filter & kSettingsFontSubstitutions)
        result.fontSubstitutions = aliasFonts->ImportFontSubstitution(file, model, refused);
    if (filter & kSettingsDownloadedFonts)
        result.downloadedFonts = downloadedFonts->ImportDownloadedFont(file, model, refused);
    if (filter & kSettingsOptionalFonts)
        result.optionalFonts = optionalFonts->ImportOptionalFont(file, model, refused);
}

bool prtui::ImportCurrentDevmode(OFile& file, const PrinterModel* printerModel, KdsRefusals* refusals) {
    const auto refuse = [&](const OString& reason) {
        if (refusals)
            refusals->push_back({"the printer's current settings", reason});
    };
    if (!printerModel)
        return false;
    std::optional<Preset> pending;
    // The settings that came in whole, and how many sections of them this printer reads.
    std::optional<DevMode> whole;
    int given = 0;
    bool hasData = false, otherModel = false;
    for (const OString& line : KDS_ReadLines(file)) {
        if (IsDefaultPresetHead(line)) {
            pending.reset();
            if (const OString why = WhyNotImportSection(line, *printerModel); !why.IsEmpty()) {
                refuse(why);
                continue;
            }
            pending.emplace(GetPrtConfigDependencies());
            hasData = otherModel = false;
            ++given;
        } else if (!pending) {
            continue;
        } else if (line == kPresetFoot) {
            // Without settings that came in whole, a preset would give the printer an empty DEVMODE.
            if (!hasData) {
                refuse(otherModel ? "they are of another model than the " + printerModel->GetModelName() +
                                        ", which shares no settings with it"
                                  : OString("they are damaged, or no settings of this printer"));
            } else {
                whole = pending->GetDevMode();
            }
            pending.reset();
        } else if (line.StartsWith("<")) {
            // Another section cut this one short, so nobody can tell what it held.
            pending.reset();
        } else if (const int equals = line.Find(L'='); equals > 0 && line.Left(equals) == kDataKey) {
            const auto data = Base64::Decode(line.Mid(equals + 1).ToUTF8());
            hasData = data && pending->Import(*data, printerModel);
            otherModel = data && !hasData && Preset::IsOfAnotherModel(*data, *printerModel);
        }
    }
    // Which of two the file meant, nobody can tell, as for a value named twice.
    if (given > 1) {
        refuse(OString("the file gives them ") << given << " times; they stay as they were");
        return false;
    }
    if (!whole)
        return false;
    GetWorkingSettings() = *whole;
    PrinterInfo(printerHandle).SetDevMode(workingDevMode);
    return true;
}

bool prtui::ImportNetworkSettings(OFile& file, KdsRefusals* refusals) {
    const unsigned long portBefore = networkPolicy->GetTCPPort();
    OStringArray current;
    GetRegistry().Export(kNetworkRoot, current);
    const auto ownPort =
        std::ranges::find_if(current, [](const OString& line) { return line.Contains("XPML Server Port"); });
    // Older files name the port of the computer that wrote them. This one keeps the port it had before the import.
    const auto withOwnPort = [&](OString line) -> std::optional<OString> {
        if (line.StartsWith("[") || !line.Contains("TCP Port"))
            return line;
        return ownPort == current.end() ? std::nullopt : std::optional(*ownPort);
    };
    const bool imported = ImportTreeSections(ReadTreeSections(KDS_ReadLines(file), kNetworkTag, withOwnPort, refusals),
                                             GetRegistry(), kNetworkTag, kNetworkRoot, refusals);
    if (imported)
        RestartNetworkOnNewPort(portBefore);
    return imported;
}

bool prtui::ImportSecuritySettings(OFile& file, KdsRefusals* refusals) {
    return ImportTreeSections(ReadTreeSections(KDS_ReadLines(file), kSecurityTag, KeepLine, refusals), GetRegistry(),
                              kSecurityTag, kSecurityRoot, refusals);
}

void prtui::RestartNetworkOnNewPort(unsigned long portBefore) {
    if (!GetRegistry().IsClient() && networkPolicy->GetTCPPort() != portBefore &&
        PrinterInfo::IsBidirectionalEnabled(printerName))
        networkPolicy->XPML_Command("<network action='restart'/>");
}

KDSettingsResult prtui::ImportDefaults(int filter) {
    const OString path = DriverUtility::GetDriverFile(kDefaultsFile);
    if (!OFile::Exists(path))
        model->GetResource().ExtractFile(kDefaultsFile, path);
    // Nobody is told what the driver's own defaults hold that this model can't take.
    return ImportSettingsFile(path, filter).result;
}

void prtui::AddInitialPrinterStocks() {
    if (model->SupportsStocksImportExport())
        return;
    activeStockList = StockList::kPrinterSpecific;
    if (GetStocks().LoadInitialPrinterSpecificStocks())
        SaveStocks();
}

void prtui::Settings_LoadDefaults() {
    if (!model)
        return;
    ImportDefaults(kSettingsAll);
    AddInitialPrinterStocks();
}

void prtui::Settings_Reset(int filter) {
    if (!model || !Permits(UserRight::kSharedSettings))
        return;
    const unsigned long portBefore = networkPolicy->GetTCPPort();
    ClearSettings(filter);
    ClearFonts(filter);
    const KDSettingsResult defaults = ImportDefaults(filter);

    if (filter & kSettingsStocks)
        model->SetDriverDisablePageSizeSharing(model->DisableOemPageSizeSharingByDefault());
    AddInitialPrinterStocks();
    if (!defaults.devMode)
        PrinterInfo(printerHandle).SetDevMode(workingDevMode);
    if (!defaults.networkSettings)
        RestartNetworkOnNewPort(portBefore);
    if (filter & kSettingsDriver)
        DefaultStatusMonitorState();
}

void prtui::ClearSettings(int filter) {
    const PrinterRegistry& registry = GetRegistry();
    if (filter & kSettingsStocks) {
        model->SetDriverDisablePageSizeSharing(false);
        if (model->SupportsStocksImportExport())
            DeleteKeys(registry, {"Stock:"});
        DeleteKeys(registry, {"USERSTOCK:", "PAPERSIZES:", "USERPAPERSIZES:"});
        // The list that isn't active was deleted too, and must not be saved back.
        for (StockSlot& slot : stockLists)
            slot.loaded = false;
        LoadStocks();
    }
    if (filter & kSettingsPresets) {
        DeleteKeys(registry, {"Presets:"});
        LoadPresets();
        AddStandardPresets();
    }
    if (filter & kSettingsDriver) {
        StatusMonitor_Cleanup();
        DeleteKeys(registry, {"Settings:"});
        model->FlushDataCache();
        model->InitializeDriverSettings();
        const UTCacheAction reset{UTCacheAction::kResetSettings};
        if (printerStream)
            printerStream->CacheAction(&reset);
    }
    if (filter & kSettingsDevMode)
        GetWorkingSettings().Reset(model);
    // The security settings stay for a user who may not change them: the registry refuses their deletion.
    if (filter & kSettingsNetwork)
        DeleteKeys(registry, {kNetworkRoot, kSecurityRoot});
}

void prtui::ClearFonts(int filter) {
    if (filter & kSettingsDataFonts) {
        DeleteKeys(GetRegistry(), {"DATA:Data Fonts"});
        dataFonts->Load(model);
    }
    if (filter & kSettingsAliasFonts)
        DeleteKeys(GetRegistry(), {"DATA:Alias Fonts"});
    if (filter & kSettingsFontSubstitutions)
        DeleteKeys(GetRegistry(), {"DATA:Font Substitutions"});
    if (filter & (kSettingsAliasFonts | kSettingsFontSubstitutions))
        aliasFonts->Load(model);
    if (filter & kSettingsDownloadedFonts)
        downloadedFonts->Clear();
    if (filter & kSettingsOptionalFonts)
        optionalFonts->Clear();
}
