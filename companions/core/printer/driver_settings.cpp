#include "core/printer/driver_settings.h"

#include "core/printer/kds.h"
#include "core/printer/kds_sections.h"
#include "core/printer/printer_model.h"
#include "core/registry/value_baseline.h"

namespace {

constexpr const char* kRoot = "Settings:";
constexpr const char* kSpecificationsKey = "Specifications";
constexpr const char* kTrackingName = "Tracking";
constexpr std::string_view kTrackingValue = "Specifications/Tracking";

void Read(const ORegistry& registry, const OString& path, OString& value) {
    value = registry.GetString(path, value);
}

template <typename Number>
void Read(const ORegistry& registry, const OString& path, Number& value) {
    value = static_cast<Number>(registry.GetLong(path, value));
}

bool Write(const ORegistry& registry, const OString& path, const OString& value) {
    return registry.SetString(path, value);
}

bool Write(const ORegistry& registry, const OString& path, long value) {
    return registry.SetLong(path, value);
}

// Sets a value in the lines of a tree, its key paths relative to the root, adding it (and its key) where they lack it.
// An added value goes where the registry would list it, among the others in the order of their names.
void Restate(OStringArray& lines, const OString& key, const OString& name, const OString& data) {
    const OString heading = "[" + key + "]", start = "\"" + name + "\"=";
    // Where the value goes, once the key's heading is found.
    int at = -1;
    for (int i = 0; i < lines.GetCount(); ++i) {
        if (lines[i].StartsWith("[")) {
            if (at >= 0)
                break;
            if (lines[i].EqualsNoCase(heading))
                at = i + 1;
        } else if (at >= 0 && lines[i].StartsWithNoCase(start)) {
            lines[i] = start + data;
            return;
        } else if (at >= 0 && !lines[i].IsEmpty()) {
            if (lines[i].CompareNoCase(start) > 0)
                break;
            at = i + 1;
        }
    }
    if (at >= 0) {
        lines.InsertAt(at, start + data);
        return;
    }
    if (!lines.IsEmpty() && !lines[lines.GetCount() - 1].IsEmpty())
        lines.Add("");
    lines.Append({heading, start + data, ""});
}

}  // namespace

template <typename Self, typename Visitor>
void DriverSettings::ForEachValue(Self& self, Visitor visit) {
    visit("Status/Monitoring Mode", self.statusMonitoringMode);
    visit("Status/Advanced Comment", self.advancedStatusComment);
    visit("Status/Show Icon", self.monitorDisplayShowIcon);
    visit("Status/Show On Error", self.monitorDisplayShowOnError);
    visit("Status/Verify Job Complete", self.verifyJobComplete);
    visit("Status/Verify Page Complete", self.verifyPageComplete);
    visit("Status/Send Timeout", self.sendTimeout);
    visit("Status/Response Timeout", self.responseTimeout);
    visit("Status/Active Polling Interval", self.activePollingInterval);
    visit("Status/Idle Polling Interval", self.idlePollingInterval);
    visit("Disable Copies Limit", self.disableCopiesLimit);
    visit("Disable Shared Paper Sizes", self.disableSharedPaperSizes);
    visit("Disable User-Defined Paper Size", self.disableUserDefinedPaperSize);
    visit("Fix Bar Code Fonts In Office", self.fixBarFontsInOffice);
    visit("Escape Character", self.escapeCharacter);
    visit("Printer Code/Generate File", self.generateFile);
    visit("Printer Code/Overwrite File", self.overwriteFile);
    visit("Printer Code/Folder", self.logDir);
    visit("Specifications/Override", self.overrideSpecifications);
    visit("Specifications/X Resolution", self.xResolution);
    visit("Specifications/Y Resolution", self.yResolution);
    visit("Specifications/Printable Width", self.printableWidth);
    visit("Specifications/Tracking", self.tracking);
    visit("Specifications/Minimum Paper Width", self.paperWidthMin);
    visit("Specifications/Maximum Paper Width", self.paperWidthMax);
    visit("Specifications/Minimum Paper Length", self.paperLengthMin);
    visit("Specifications/Maximum Paper Length", self.paperLengthMax);
}

void DriverSettings::Load(const PrinterRegistry& registry) {
    DriverSettings loaded;
    loaded.source = registry;
    // Every value lies below the one key, which most printers never store: then one look tells all the defaults,
    // unless a writer keeps what it reads, so that its save knows the defaults that it showed.
    if (ValueBaseline::Active() || !registry.KeyIsMissing(kRoot))
        ForEachValue(loaded, [&](const char* name, auto& value) { Read(registry, OString(kRoot) + name, value); });
    *this = loaded;
}

bool DriverSettings::Save(const PrinterRegistry& registry) const {
    // Every value is tried, so that one refused leaves the others stored as before.
    bool stored = true;
    ForEachValue(*this, [&](const char* name, const auto& value) {
        stored = Write(registry, OString(kRoot) + name, value) && stored;
    });
    return stored;
}

void DriverSettings::Export(OFile& file, const PrinterModel& model) const {
    // Defaults are written out too, so that an import puts them back: a value that isn't stored is stored as its
    // default first. One that is stays as it is: another writer may have stored it since these were loaded. A tracking
    // has no value of its own for the model's, so one that isn't stored stays so.
    OStringArray lines;
    bool overriding = false, trackingStored = false;
    {
        const OAutoLock lock(source.GetMutex());
        const DriverSettings defaults;
        ForEachValue(defaults, [&](const char* name, const auto& value) {
            if (const OString path = OString(kRoot) + name; name != kTrackingValue && !source.ValueExists(path))
                Write(source, path, value);
        });
        source.Export(kRoot, lines);
        DriverSettings stored;
        stored.Load(source);
        overriding = stored.OverrideSpecifications();
        trackingStored = source.ValueExists(kTrackingPath);
    }
    PrinterRegistry::AbsoluteToRelative(lines, kRoot);
    // While the override is off, or none is stored, the tracking that the printer reads is the model's.
    if (!overriding || !trackingStored)
        Restate(lines, kSpecificationsKey, kTrackingName, OString("dword:") + OString::Hex(model.GetTracking(), 8));
    KdsSection frame(kSectionTag);
    frame.AddAttribute("model", model.GetModelName());
    kds::WriteTreeLines(file, frame.GetHead(), frame.GetFoot(), lines, kRoot);
}

bool DriverSettings::Import(OFile& file, const OString& modelName, const OString& prefix) {
    std::vector<OStringArray> sections = KDS_FindSections(KDS_ReadLines(file), kSectionTag);
    std::erase_if(sections, [&](const OStringArray& section) { return !KDS_CanImport(section[0], modelName, prefix); });
    const bool imported = !sections.empty() && KDS_ImportTrees(std::move(sections), source, kRoot);
    if (imported)
        Load(source);
    return imported;
}

bool DriverSettings::Import(OFile& file, const PrinterModel& model, KdsRefusals* refusals) {
    std::vector<OStringArray> sections = KDS_FindSections(KDS_ReadLines(file), kSectionTag, refusals);
    std::erase_if(sections, [&](const OStringArray& section) {
        const OString why = KDS_WhyNotImport(section[0], model);
        if (!why.IsEmpty() && refusals)
            refusals->push_back({"driver settings", why});
        return !why.IsEmpty();
    });
    const bool imported = !sections.empty() && KDS_ImportTrees(std::move(sections), source, kRoot, refusals);
    if (imported)
        Load(source);
    return imported;
}
