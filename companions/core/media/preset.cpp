/*
 * Moves presets between the list in memory, the registry and preset files, with KDS sections as
 * the common form. Read turns sections into presets and sorts out those that it can't use, Merge
 * puts the presets into the list by name, and ToSections goes the other way. Loading also records
 * a baseline, which Save needs to tell this list's changes from those of others. Standard presets
 * stay out of all that is written.
 */
#include "core/media/preset.h"

#include "core/base/base64.h"
#include "core/base/crc32.h"
#include "core/base/lz77.h"
#include "core/base/ofile.h"
#include "core/printer/kds.h"
#include "core/printer/kds_record.h"
#include "core/printer/printer_model.h"

#include <unordered_map>
#include <unordered_set>

namespace {

constexpr const char* kStoragePath = "Presets:List";

// Load and Save both describe the stored list through this, so the baseline and the later merge
// refer to the same place.
KdsStoredList StoredList() {
    return {kStoragePath, {Preset::kSectionTag}, {}};
}

}  // namespace

unsigned long Preset::GetCRC32(unsigned long seed) const {
    const ByteSpan settings = DevModeBytes(devMode.GetDevMode());
    // Covers the name, the description and the settings, but neither the weight nor the standard
    // flags. The seed lets a caller chain several presets into one sum.
    return CRC32_Calculator(seed).Add(GetName(), description).CRC32(settings.data(), settings.size()).GetValue();
}

ByteVector Preset::Export() const {
    return LZ77::Encode(DevModeBytes(devMode.GetDevMode()));
}

bool Preset::Import(ByteSpan data, const PrinterModel* model) {
    const auto bytes = LZ77::Decode(data);
    const DEVMODEW* settings = bytes ? AsDevMode(*bytes) : nullptr;
    // The check has to come before Adopt: a refusal returns while the preset still has its old
    // settings.
    if (!prtconfig::get_cfg(settings, model))
        return false;
    devMode.Adopt(*settings, *model);
    return true;
}

bool Preset::IsOfAnotherModel(ByteSpan data, const PrinterModel& model) {
    const auto bytes = LZ77::Decode(data);
    const DEVMODEW* settings = bytes ? AsDevMode(*bytes) : nullptr;
    // The first check asks whether these are usable settings at all, the second whether they suit
    // this model. Damaged data fails the first, so it isn't taken for another model's.
    return prtconfig::get_cfg(settings) && !prtconfig::get_cfg(settings, &model);
}

void Preset::WriteData(KdsSection& section) const {
    // Compressed first and then put in Base64, so that the bytes fit into a line of text. ReadData
    // undoes the two in reverse order.
    section.Add("Data", Base64::Encode(Export()));
}

bool Preset::ReadData(const KdsSection& section, const PrinterModel* model) {
    const auto data = Base64::Decode(section.Find("Data").value_or(OString()).ToUTF8());
    return data && Import(*data, model);
}

bool Preset::IsDefaultSection(const KdsSection& section) {
    return KDS_FindAttribute(section.GetHead(), "default").EqualsNoCase("true");
}

PresetList& PresetList::operator=(const PresetList& other) {
    // Without this test, assigning a list to itself would delete the presets before they are
    // copied.
    if (this == &other)
        return *this;
    dependencies = other.dependencies;
    baseline = other.baseline;
    DeleteAll();
    // Copies each preset, as each list deletes its own nodes.
    for (const Preset* preset : other)
        AddTail(new Preset(*preset));
    return *this;
}

void PresetList::Sort() {
    SortNodes([](const ONode* left, const ONode* right) {
        const auto &first = *static_cast<const Preset*>(left), &second = *static_cast<const Preset*>(right);
        // Weight decides before the name, whose case is ignored: "Z" of weight 5 comes before "a"
        // and "B" of weight 2.
        if (first.GetWeight() != second.GetWeight())
            return first.GetWeight() > second.GetWeight();
        return LessNoCase()(first.GetName(), second.GetName());
    });
}

void PresetList::Load(const PrinterModel* model) {
    DeleteAll();
    const auto sections = model ? KDS_LoadItems(model->GetRegistry(), kStoragePath, Preset::kSectionTag) : std::nullopt;
    // Passes no refusal lists, so stored sections that can't be used are left out of the list
    // without a message.
    if (sections && dependencies)
        Merge(Read(*sections, *model, nullptr, nullptr));
    // Without a model or readable sections, the baseline still starts afresh, from an empty set.
    // Sharing the sections lets copies of this list copy a pointer instead of all the data.
    auto read = std::make_shared<const std::vector<KdsSection>>(sections.value_or(std::vector<KdsSection>()));
    baseline.Reset(
        StoredList(), [read] { return *read; },
        [loaded = std::make_shared<const PresetList>(*this)] { return loaded->ToSections(); });
}

KdsConflicts PresetList::Save(const PrinterModel* model) {
    return model ? baseline.Merge(model->GetRegistry(), StoredList(), ToSections()) : KdsConflicts();
}

Preset* PresetList::Find(const DevMode& settings) const {
    // The null test serves the lookup by name below. Only the current settings are passed over, so
    // the default settings can be found.
    const auto matches = [&](const Preset* preset) {
        return preset && !preset->IsCurrentSettings() && preset->GetDevMode() == settings;
    };
    // Several presets can hold equal settings, so the one that the settings name goes first. The
    // name alone isn't enough, since the settings may have been edited after the preset was
    // chosen.
    if (Preset* named = FindName(settings.GetPresetName()); matches(named))
        return named;
    const auto found = std::ranges::find_if(*this, matches);
    return found == end() ? nullptr : *found;
}

Preset* PresetList::GetCurrentSettings() const {
    const auto found = std::ranges::find_if(*this, &Preset::IsCurrentSettings);
    return found == end() ? nullptr : *found;
}

int PresetList::Export(OFile& file, const PrinterModel* model) const {
    std::vector<KdsSection> sections = ToSections();
    for (KdsSection& section : sections) {
        if (model)
            section.AddAttribute("model", model->GetModelName());
        KDS_Write(file, section);
    }
    return static_cast<int>(sections.size());
}

int PresetList::Import(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    if (!dependencies || !model)
        return 0;
    KdsRefusals damaged;
    // Both the reader of the file and Read add to the same list of damage, so a fault found by
    // either stops the merge below. Sections refused as foreign go straight to the caller and
    // don't stop it.
    const std::vector<Preset> presets = Read(KDS_Read(file, Preset::kSectionTag, &damaged), *model, refusals, &damaged);
    if (damaged.empty())
        return Merge(presets, refusals);
    for (KdsRefusal& refusal : damaged) {
        if (refusals)
            refusals->push_back({std::move(refusal.section), refusal.reason + "; no preset changed"});
    }
    return 0;
}

// A preset file is the line "DM" and then preset sections.
int PresetList::ImportKPR1(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return Import(file, model, refusals);
}

std::vector<Preset> PresetList::Read(const std::vector<KdsSection>& sections, const PrinterModel& model,
                                     KdsRefusals* foreign, KdsRefusals* damaged) const {
    std::vector<Preset> presets;
    // The names met so far, in lower case: presets are told apart without regard to case.
    std::unordered_set<std::wstring> names;
    for (const KdsSection& section : sections) {
        // The printer's current settings come as a preset of their own, which the frame reads.
        if (Preset::IsDefaultSection(section))
            continue;
        // A second "DRAFT" after "Draft" is refused, because Merge would let it overwrite the
        // first. A section without a name passes here and is caught below as damaged.
        if (const auto name = section.Find("Name");
            name && !name->IsEmpty() && !names.insert(std::wstring(OString(*name).MakeLower().View())).second) {
            if (damaged)
                damaged->push_back({section.Describe(), "the file holds more than one preset of this name"});
            continue;
        }
        Preset preset(*dependencies);
        preset.SetName(section.Find("Name").value_or(OString()));
        preset.SetDescription(section.Find("Description").value_or(OString()));
        static const OStringArray kFields{"Name", "Description", "Data"};
        // The section's head is checked before its fields, and the first reason found is the one
        // reported. Either one leaves out this section alone.
        OString why = KDS_WhyNotImport(section.GetHead(), model);
        if (why.IsEmpty())
            why = KDS_FieldFault(section, kFields);
        if (!why.IsEmpty()) {
            if (foreign)
                foreign->push_back({section.Describe(), why});
        } else if (preset.GetName().IsEmpty() || !preset.ReadData(section, &model)) {
            // Decoded a second time only to choose the message, as ReadData tells no more than
            // that it failed.
            const auto data = Base64::Decode(section.Find("Data").value_or(OString()).ToUTF8());
            if (damaged)
                damaged->push_back(
                    {section.Describe(), !preset.GetName().IsEmpty() && data && Preset::IsOfAnotherModel(*data, model)
                                             ? "its settings are of another model than the " + model.GetModelName() +
                                                   ", which shares no settings with it"
                                             : OString("its name or its settings are missing or damaged")});
        } else {
            presets.push_back(std::move(preset));
        }
    }
    return presets;
}

int PresetList::Merge(const std::vector<Preset>& presets, KdsRefusals* refusals) {
    std::unordered_map<OString, Preset*> byName;
    // The keys are in lower case, as in Read, so an imported "DRAFT" meets an existing "Draft".
    for (Preset* preset : *this)
        byName[OString(preset->GetName()).MakeLower()] = preset;

    int merged = 0;
    for (const Preset& preset : presets) {
        // A name not yet in the map gets a null entry here. The reference lets the new preset be
        // entered in the map as it is added to the list.
        Preset*& existing = byName[OString(preset.GetName()).MakeLower()];
        if (!existing)
            AddTail(existing = new Preset(preset));
        else if (!existing->IsStandard())
            *existing = preset;
        else {
            if (refusals)
                refusals->push_back({"preset \"" + preset.GetName() + "\"",
                                     "it is named as a standard preset of the driver, which a file can't replace"});
            continue;
        }
        ++merged;
    }
    // New presets were added at the end, whatever their weight or name.
    Sort();
    return merged;
}

std::vector<KdsSection> PresetList::ToSections() const {
    std::vector<KdsSection> sections;
    for (const Preset* preset : *this) {
        if (preset->IsStandard())
            continue;
        KdsSection& section = sections.emplace_back(Preset::kSectionTag);
        // The three names written here and in WriteData have to match those that Read accepts.
        section.Add("Name", preset->GetName());
        section.Add("Description", preset->GetDescription());
        preset->WriteData(section);
    }
    return sections;
}
