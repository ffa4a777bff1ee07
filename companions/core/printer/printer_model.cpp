#include "core/printer/printer_model.h"

#include "core/base/data_set.h"
#include "core/base/driver_utility.h"
#include "core/base/event_log.h"
#include "core/base/file_utility.h"
#include "core/base/resource_file.h"
#include "core/printer/driver_settings.h"
#include "core/printer/model_facts.h"
#include "core/printer/printer_identity.h"
#include "core/printer/printer_info.h"
#include "core/printer/printhead_settings.h"
#include "core/printer/setting_values.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The description as the archive states it, which the models of the process share, under this printer's own facts:
// a model that copied the whole description would pay for it at every opening.
class Facts {
public:
    void Reset(std::shared_ptr<const ODataSet> stated) {
        description = std::move(stated);
        own = {};
    }
    void SetString(const OString& name, const OString& text) { own.SetString(name, text); }

    bool Contains(const OString& name) const {
        return own.Contains(name) || (description && description->Contains(name));
    }
    OString GetString(const OString& name, const OString& fallback = {}) const {
        return HolderOf(name).GetString(name, fallback);
    }
    bool GetBool(const OString& name, bool fallback = false) const { return HolderOf(name).GetBool(name, fallback); }
    long GetLong(const OString& name, long fallback = 0) const { return HolderOf(name).GetLong(name, fallback); }

    // In the order of their first mention: the description's, then the printer's own new ones.
    template <class Visit>
    void ForEachName(Visit visit) const {
        if (description) {
            for (const OString& name : description->GetNames())
                visit(name);
        }
        for (const OString& name : own.GetNames()) {
            if (!description || !description->Contains(name))
                visit(name);
        }
    }
    OStringArray GetNames() const {
        OStringArray names;
        ForEachName([&](const OString& name) { names.Add(name); });
        return names;
    }
    ODataSet GetSection(const OString& section) const {
        const OString prefix = section + ".";
        ODataSet part;
        ForEachName([&](const OString& name) {
            if (name.StartsWith(prefix))
                part.SetString(name.Mid(prefix.GetLength()), GetString(name));
        });
        return part;
    }

private:
    const ODataSet& HolderOf(const OString& name) const {
        return own.Contains(name) || !description ? own : *description;
    }

    std::shared_ptr<const ODataSet> description;
    ODataSet own;
};

}  // namespace

struct PrinterModel::State {
    OString family, modelName, printerName, prefix, oem;
    bool printerless = false;
    PrinterRegistry registry;
    OResourceFile archive;
    // As the archive states it, shared by every model of the process that reads the same members.
    std::shared_ptr<const ODataSet> description;
    // The description with the printer's overrides.
    Facts facts;
    // What the administrators restated when the facts were last made.
    std::vector<std::pair<OString, OString>> restated;
    ODataSet oemData;
};

namespace {

constexpr int kMostIncludes = 8;
// The ranges that the stored overrides are checked against.
const SettingValue& Resolutions() {
    return SettingValueOf("Settings:", "Specifications", "X Resolution");
}
const SettingValue& Lengths() {
    return SettingValueOf("Settings:", "Specifications", "Printable Width");
}

// The members that a description was read from, with their checksums.
using Sources = std::vector<std::pair<OString, uint32_t>>;

bool ReadDescription(const OResourceFile& archive, const OString& name, ODataSet& facts, Sources& sources,
                     int depth = 0) {
    const OString member = name + ".model";
    const OResource* const found = archive.Find(member);
    // The size is the archive's word, which its checksum holds the member to.
    const auto bytes = found && found->GetSize() <= kLargestDescription ? archive.Read(member) : std::nullopt;
    if (!bytes || depth > kMostIncludes)
        return false;
    sources.emplace_back(member, found->GetChecksum());
    const OString text = DescriptionText(AsText(*bytes));
    ODataSet own;
    own.Parse(text);
    if (own.Contains("Include") && !ReadDescription(archive, own.GetString("Include"), facts, sources, depth + 1))
        return false;
    facts.Parse(text);
    return true;
}

struct KeptDescription {
    Sources sources;
    std::shared_ptr<const ODataSet> description;
};

// The archive's file and its members are found without regard to case, so a family and a model are kept so too: every
// spelling of one name shares its entry.
struct LessFamilyAndModel {
    bool operator()(const std::pair<OString, OString>& left, const std::pair<OString, OString>& right) const {
        const int family = left.first.CompareNoCase(right.first);
        return family != 0 ? family < 0 : left.second.CompareNoCase(right.second) < 0;
    }
};

std::mutex descriptionsLock;

std::map<std::pair<OString, OString>, KeptDescription, LessFamilyAndModel>& KeptDescriptions() {
    static std::map<std::pair<OString, OString>, KeptDescription, LessFamilyAndModel> descriptions;
    return descriptions;
}

// Every context and sheet makes its own model, so each description is parsed once in the process. It is read afresh
// when a member that it came from has changed in the archive.
bool ReadDescription(const OResourceFile& archive, const OString& family, const OString& name,
                     std::shared_ptr<const ODataSet>& facts) {
    using Read = KeptDescription;
    auto& descriptions = KeptDescriptions();
    auto& lock = descriptionsLock;
    const auto unchanged = [&](const Read& read) {
        return std::ranges::all_of(read.sources, [&](const auto& source) {
            const OResource* const member = archive.Find(source.first);
            return member && member->GetChecksum() == source.second;
        });
    };

    const std::pair key(family, name);
    {
        const std::lock_guard guard(lock);
        if (const auto found = descriptions.find(key); found != descriptions.end() && unchanged(found->second)) {
            facts = found->second.description;
            return true;
        }
    }
    Read read;
    auto description = std::make_shared<ODataSet>();
    if (!ReadDescription(archive, name, *description, read.sources))
        return false;
    // A fact outside its range would reach every ticket and page of the printer: the model's default stands in for it.
    for (const ModelFactFault& fault : MendModelFacts(*description))
        OEventLog::NewOEventLog("Corvane Driver Core V3")
            ->LogWarningEvent("PrinterModel: " + family + "/" + name + " states " + fault.fact +
                              (fault.missing ? OString(" nowhere") : " = " + fault.stated) + ", which is " +
                              fault.range + "; it reads " + description->GetString(fault.fact) + " instead");
    facts = read.description = std::move(description);
    const std::lock_guard guard(lock);
    descriptions.insert_or_assign(key, std::move(read));
    return true;
}

std::vector<std::pair<OString, OString>> RestatedFacts(const PrinterRegistry& registry) {
    OStringArray names;
    registry.EnumValues(PrinterModel::kRestatedFactsKey, names);
    std::vector<std::pair<OString, OString>> restated;
    for (const OString& fact : names)
        restated.emplace_back(fact, registry.GetString(OString(PrinterModel::kRestatedFactsKey) + ":: " + fact));
    return restated;
}

// The facts that the administrators restated that the printer takes: each only where the description with it still
// holds to the table of facts, so that a restated fact outside its range, or one that takes another fact out of its
// own, reads as the model's and is logged.
std::vector<std::pair<OString, OString>> TakenRestatements(const ODataSet& description,
                                                           const std::vector<std::pair<OString, OString>>& restated,
                                                           const OString& printer) {
    std::vector<std::pair<OString, OString>> taken;
    if (restated.empty())
        return taken;
    ODataSet facts = description;
    const auto faulted = [](const std::vector<ModelFactFault>& faults, const ModelFactFault& fault) {
        return std::ranges::any_of(faults, [&](const ModelFactFault& each) {
            return each.fact == fault.fact && each.stated == fault.stated && each.missing == fault.missing;
        });
    };
    std::vector<ModelFactFault> before = CheckModelFacts(facts);
    // Facts that hold only together (a resolution with the resolutions offered) are taken together, and one that
    // holds only with another restated one is tried again once that one is taken.
    std::vector<std::pair<OString, OString>> left = restated;
    const auto adds = [&](const std::vector<ModelFactFault>& after) {
        return std::ranges::any_of(after, [&](const ModelFactFault& fault) { return !faulted(before, fault); });
    };
    for (bool progress = true; progress && !left.empty();) {
        ODataSet all = facts;
        for (const auto& [fact, text] : left)
            all.SetString(fact, text);
        if (std::vector<ModelFactFault> after = CheckModelFacts(all); !adds(after)) {
            std::ranges::move(left, std::back_inserter(taken));
            left.clear();
            break;
        }
        progress = false;
        for (auto each = left.begin(); each != left.end();) {
            ODataSet with = facts;
            with.SetString(each->first, each->second);
            std::vector<ModelFactFault> after = CheckModelFacts(with);
            if (adds(after)) {
                ++each;
                continue;
            }
            facts = std::move(with);
            before = std::move(after);
            taken.push_back(*each);
            each = left.erase(each);
            progress = true;
        }
    }
    for (const auto& [fact, text] : left) {
        ODataSet with = facts;
        with.SetString(fact, text);
        const std::vector<ModelFactFault> after = CheckModelFacts(with);
        const auto added =
            std::ranges::find_if(after, [&](const ModelFactFault& fault) { return !faulted(before, fault); });
        OEventLog::NewOEventLog("Corvane Driver Core V3")
            ->LogWarningEvent("PrinterModel: " + printer + " has " + fact + " = " + text + " restated, which puts " +
                              added->fact + (added->missing ? OString() : " = " + added->stated) +
                              " outside its range (" + added->range + "); it reads the model's " + fact + " instead");
    }
    return taken;
}

void SetNumber(Facts& facts, const char* fact, long number) {
    facts.SetString(fact, OString::FromNumber(number));
}

// A bare number is in microns.
Measurement ParseLength(const OString& text) {
    Measurement length(text.ToLong());
    length.SetText(text, true);
    return length;
}

// A specification of 0 is the model's own: its resolutions stay as it lists them.
void SetResolution(Facts& facts, long x, long y) {
    if (x == 0 && y == 0)
        return;
    x = x == 0 ? facts.GetLong("XResolution") : Resolutions().Clamp(x);
    y = y == 0 ? facts.GetLong("YResolution") : Resolutions().Clamp(y);
    SetNumber(facts, "XResolution", x);
    SetNumber(facts, "YResolution", y);
    facts.SetString("Resolutions", OString() << x << "x" << y);
}

// Each specification that is 0 keeps the model's fact, which bounds the others as a stored one would. A tracking of 0
// is the left one, so only one that is not stored keeps the model's.
void OverrideSpecifications(Facts& facts, const DriverSettings& settings, bool trackingStored) {
    const auto setLength = [&](const char* fact, long microns, long most) {
        // A model that states no such fact has no bound of it but the widest; one that does keeps its own, as it
        // states it, within the others.
        if (microns == 0 && !facts.Contains(fact))
            return most;
        if (microns == 0) {
            const long own = ParseLength(facts.GetString(fact)).Microns();
            if (own <= most)
                return own;
            microns = most;
        }
        microns = MathUtility::FitRangeS(microns, Lengths().minimum, most);
        SetNumber(facts, fact, microns);
        return microns;
    };
    SetResolution(facts, settings.GetXResolution(), settings.GetYResolution());
    if (trackingStored)
        SetNumber(facts, "Tracking", settings.GetTracking());
    const long widest = setLength("PaperWidthMax", settings.GetPaperWidthMax(), Lengths().maximum);
    const long longest = setLength("PaperLengthMax", settings.GetPaperLengthMax(), Lengths().maximum);
    setLength("PaperWidthMin", settings.GetPaperWidthMin(), widest);
    setLength("PaperLengthMin", settings.GetPaperLengthMin(), longest);
    setLength("PrintableWidth", settings.GetPrintableWidth(), widest);
}

void OverrideFromSettings(Facts& facts, const PrinterRegistry& registry) {
    // Each is read with what the model answers while none is stored, so that a page that shows that answer and
    // saves it unchanged changes nothing.
    const OString unprintable = facts.Contains("UnprintableWidth") ? "UnprintableWidth" : "UnprintableWidthDefault";
    const std::tuple<const char*, const char*, long> kStoredFacts[] = {
        {"UnprintableWidth", "Settings:Unprintable Width", ParseLength(facts.GetString(unprintable)).Microns()},
        {"OrientationAdjustment", "Settings:Default Orientation",
         facts.GetLong("OrientationAdjustment", facts.GetLong("DefaultOrientationAdjustment"))},
    };
    for (const auto& [fact, path, answer] : kStoredFacts)
        SetNumber(facts, fact, registry.GetLong(path, answer));

    DriverSettings settings;
    settings.Load(registry);
    SetNumber(facts, "DisableSharedPaperSizes", settings.GetDisableSharedPaperSizes());
    SetNumber(facts, "DisableUserDefinedPaperSize", settings.GetDisableUserDefinedPaperSize());
    SetNumber(facts, "OwnMaxCopies", facts.GetLong("MaxCopies"));
    if (settings.GetDisableCopiesLimit())
        SetNumber(facts, "MaxCopies", SHRT_MAX);
    if (settings.OverrideSpecifications())
        OverrideSpecifications(facts, settings, registry.ValueExists(DriverSettings::kTrackingPath));
}

}  // namespace

PrinterModel::PrinterModel(std::unique_ptr<State> state) : state(std::move(state)) {}

PrinterModel::~PrinterModel() = default;

PrinterModel* PrinterModel::Create(const PrinterInfo& printer, ModuleType) {
    return printer.IsValid() ? Load(printer.GetFamilyName(), printer.GetDriverName(), printer.GetPrinterName(), {})
                             : nullptr;
}

PrinterModel* PrinterModel::Create(const wchar_t* family, const wchar_t* oem, const wchar_t* modelName, ModuleType) {
    return Load(family, modelName, {}, oem);
}

PrinterModel* PrinterModel::Load(const OString& family, const OString& modelName, const OString& printerName,
                                 const OString& oem) {
    // Settings that an earlier printer of the name left are not this printer's.
    const PrinterIdentity::OwnKeys own = PrinterIdentity::Adopt(printerName);
    auto state = std::make_unique<State>();
    if (FileUtility::FilePart(family) != family ||
        !state->archive.Load(DriverUtility::GetDriverFile(family + ".ddz")) ||
        !ReadDescription(state->archive, family, modelName, state->description))
        return nullptr;

    state->family = family;
    state->modelName = modelName;
    state->printerless = printerName.IsEmpty();
    state->printerName = state->printerless ? modelName : printerName;
    if (state->printerless)
        state->registry.SetPrinterName(modelName);
    else
        state->registry.init(printerName, own.machine, own.user);

    std::unique_ptr<PrinterModel> model(new PrinterModel(std::move(state)));
    model->FlushDataCache();
    model->state->prefix = model->Text("Prefix");
    model->state->oem = oem.IsEmpty() ? model->Text("OEM") : oem;
    model->state->registry.SetOEM(model->state->oem);
    return model.release();
}

size_t PrinterModel::KeptDescriptionCount() {
    const std::lock_guard guard(descriptionsLock);
    return KeptDescriptions().size();
}

void PrinterModel::Destroy(PrinterModel** model) {
    if (model)
        delete std::exchange(*model, nullptr);
}

void PrinterModel::FlushDataCache() const {
    Facts& facts = state->facts;
    facts.Reset(state->description);
    state->restated = RestatedFacts(state->registry);
    for (const auto& [fact, text] : TakenRestatements(*state->description, state->restated, state->printerName))
        facts.SetString(fact, text);

    if (SupportsPrintheadSetup() && PrintheadSettings::AreStored(this)) {
        PrintheadSettings heads(this);
        heads.Validate(this);
        SetResolution(facts, heads.GetHorizontalResolution(), heads.GetVerticalResolution());
        SetNumber(facts, "PrintableWidth", heads.GetBaseHeadWidth().Microns() * heads.GetPrintheadQuantity());
    }
    OverrideFromSettings(facts, state->registry);
    state->oemData = facts.GetSection("OEM");
}

bool PrinterModel::IsCurrent() const {
    return state->archive.IsCurrent() && AreRestatedFactsCurrent();
}

bool PrinterModel::AreRestatedFactsCurrent() const {
    return RestatedFacts(state->registry) == state->restated;
}

bool PrinterModel::Flag(const OString& fact) const {
    return state->facts.GetBool(fact);
}

long PrinterModel::Number(const OString& fact, long fallback) const {
    return state->facts.GetLong(fact, fallback);
}

Measurement PrinterModel::Length(const OString& fact) const {
    return ParseLength(Text(fact));
}

OString PrinterModel::Text(const OString& fact) const {
    return state->facts.GetString(fact);
}

OStringArray PrinterModel::List(const OString& fact) const {
    OStringArray items = OStringArray::FromSplit(Text(fact), ",");
    for (OString& item : items)
        item.Trim();
    return items;
}

std::vector<long> PrinterModel::Numbers(const OString& fact) const {
    std::vector<long> numbers;
    for (const OString& item : List(fact))
        numbers.push_back(ODataSet::ParseNumber(item));
    return numbers;
}

OStringArray PrinterModel::FactsIn(const OString& section) const {
    return state->facts.GetSection(section).GetNames();
}

OString PrinterModel::GetPropertyString(const OString& section, const OString& name, const OString& fallback) const {
    return state->facts.GetString(section + "." + name, fallback);
}

const OString& PrinterModel::GetPrinterName() const {
    return state->printerName;
}

const OString& PrinterModel::GetModelName() const {
    return state->modelName;
}

const OString& PrinterModel::GetFamilyName() const {
    return state->family;
}

const char* PrinterModel::GetPrefix() const {
    return state->prefix;
}

const char* PrinterModel::GetOEM() const {
    return state->oem;
}

bool PrinterModel::IsPrinterlessMode() const {
    return state->printerless;
}

PrinterRegistry& PrinterModel::GetRegistry() const {
    return state->registry;
}

OResourceFile& PrinterModel::GetResource() const {
    return state->archive;
}

const ODataSet& PrinterModel::GetOEMDataset() const {
    return state->oemData;
}

bool PrinterModel::GetSupportedPrinterFeaturesXml(unsigned char* buffer, unsigned long size,
                                                  unsigned long* needed) const {
    TiXmlElement features("PrinterFeatures");
    features.SetAttribute("model", GetModelName().ToUTF8().c_str());
    for (const OString& fact : state->facts.GetNames()) {
        TiXmlElement feature("Feature");
        feature.SetAttribute("name", fact.ToUTF8().c_str());
        feature.SetAttribute("value", Text(fact).ToUTF8().c_str());
        features.InsertEndChild(feature);
    }
    TiXmlPrinter printer;
    features.Accept(&printer);

    const unsigned long length = printer.Size() + 1;
    if (needed)
        *needed = length;
    if (!buffer || size < length)
        return false;
    std::copy_n(printer.CStr(), length, buffer);
    return true;
}

void PrinterModel::InitializeDriverSettings() const {
    DriverSettings settings;
    settings.Load(state->registry);
    settings.SetStatusMonitoringMode(GetDefaultStatusMonitoringMode());
    settings.SetMonitorDisplayShowIcon((GetDefaultStatusDisplayOptions() & kShowStatusIcon) != 0);
    settings.SetDisableSharedPaperSizes(DisableOemPageSizeSharingByDefault());
    // No tracking means the model's own (a stored 0 is the left one), so it is stored as the model tracks: turning
    // the override on later keeps the printer's tracking where it was.
    if (!state->registry.ValueExists(DriverSettings::kTrackingPath))
        settings.SetTracking(GetTracking());
    settings.Save(state->registry);
    FlushDataCache();
}

void PrinterModel::InstallColorProfiles(const std::shared_ptr<OEventLog>& log) const {
    const OString folder = FileUtility::JoinPath(FileUtility::SystemDirectory(), "spool\\drivers\\color");
    for (const OString& profile : List("ColorProfiles")) {
        const OString target = FileUtility::JoinPath(folder, FileUtility::FilePart(profile));
        if (!state->archive.ExtractFile(profile, target, OResourceFile::kIfChanged) && log)
            log->LogWarningEvent("PrinterModel::InstallColorProfiles: Could not install " + target);
    }
}

void PrinterModel::SetDriverDataInitialized() const {
    state->registry.SetBool(kInitializedPath, true);
}

void PrinterModel::SetDriverDisablePageSizeSharing(bool disable) const {
    DriverSettings settings;
    settings.Load(state->registry);
    settings.SetDisableSharedPaperSizes(disable);
    settings.Save(state->registry);
    FlushDataCache();
}

int PrinterModel::GetResolutions(OTypedArray<int>& pairs) const {
    pairs.RemoveAll();
    for (const OString& resolution : List("Resolutions")) {
        pairs.Add(resolution.ToLong());
        pairs.Add(resolution.Mid(resolution.Find(L'x') + 1).ToLong());
    }
    return pairs.GetCount() / 2;
}

Measurement PrinterModel::GetUnprintableWidth() const {
    return state->facts.Contains("UnprintableWidth") ? Length("UnprintableWidth") : GetUnprintableWidthDefault();
}

void PrinterModel::GetDitherCapabilities(DitherCapabilities& capabilities) const {
    const std::vector<long> methods = Numbers("DitherMethods");
    const auto offers = [&](long method) { return std::ranges::count(methods, method) > 0; };
    capabilities = {.device = offers(DitherSettings::kDevice),
                    .ordered = offers(DitherSettings::kOrdered),
                    .algebraic = offers(DitherSettings::kAlgebraic),
                    .errorDiffusion = offers(DitherSettings::kErrorDiffusion),
                    .none = offers(DitherSettings::kNone),
                    .halftone = offers(DitherSettings::kHalftone),
                    .deviceHasSetup = Flag("DeviceDitheringHasSetup"),
                    .defaultMethod = static_cast<std::uint32_t>(Number("DefaultDitherMethod"))};
}

int PrinterModel::GetTCPStatusPortDefault(int dataPort) const {
    return Number(OString("TCPStatusPorts.") << dataPort);
}

bool PrinterModel::SupportsAccessory(int kind, int position) const {
    return std::ranges::count(Numbers("Accessories"), kind) > position;
}

OString PrinterModel::GetSetClockCommand(const SYSTEMTIME& time) const {
    OString command = Text("SetClockCommand");
    command.Replace("{time}", OString::Format(L"%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth, time.wDay,
                                              time.wHour, time.wMinute, time.wSecond));
    return command.IsEmpty() ? command : command + "\r\n";
}
