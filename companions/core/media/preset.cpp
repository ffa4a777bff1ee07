#include "core/media/preset.h"

#include "core/base/base64.h"
#include "core/base/crc32.h"
#include "core/base/lz77.h"
#include "core/base/ofile.h"
#include "core/printer/kds.h"
#include "core/printer/printer_model.h"

#include <unordered_map>

namespace {

constexpr const char* kStoragePath = "Presets:List";

}  // namespace

unsigned long Preset::GetCRC32(unsigned long seed) const {
    const ByteSpan settings = DevModeBytes(devMode.GetDevMode());
    return CRC32_Calculator(seed).Add(GetName(), description).CRC32(settings.data(), settings.size()).GetValue();
}

ByteVector Preset::Export() const {
    return LZ77::Encode(DevModeBytes(devMode.GetDevMode()));
}

bool Preset::Import(ByteSpan data, const PrinterModel* model) {
    const auto bytes = LZ77::Decode(data);
    const DEVMODEW* settings = bytes ? AsDevMode(*bytes) : nullptr;
    if (!prtconfig::get_cfg(settings, model))
        return false;
    devMode.Adopt(*settings, *model);
    return true;
}

void Preset::WriteData(KdsSection& section) const {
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
    if (this == &other)
        return *this;
    dependencies = other.dependencies;
    DeleteAll();
    for (const Preset* preset : other)
        AddTail(new Preset(*preset));
    return *this;
}

void PresetList::Sort() {
    SortNodes([](const ONode* left, const ONode* right) {
        const auto &first = *static_cast<const Preset*>(left), &second = *static_cast<const Preset*>(right);
        if (first.GetWeight() != second.GetWeight())
            return first.GetWeight() > second.GetWeight();
        return LessNoCase()(first.GetName(), second.GetName());
    });
}

void PresetList::Load(const PrinterModel* model) {
    DeleteAll();
    if (const auto sections = model ? KDS_Load(model->GetRegistry(), kStoragePath, Preset::kSectionTag) : std::nullopt)
        Merge(*sections, model);
}

void PresetList::Save(const PrinterModel* model) const {
    if (model)
        KDS_Store(model->GetRegistry(), kStoragePath, ToSections());
}

Preset* PresetList::Find(const DevMode& settings) const {
    const auto matches = [&](const Preset* preset) {
        return preset && !preset->IsCurrentSettings() && preset->GetDevMode() == settings;
    };
    if (Preset* named = FindName(settings.GetPresetName()); matches(named))
        return named;
    const auto found = std::ranges::find_if(*this, matches);
    return found == end() ? nullptr : *found;
}

Preset* PresetList::GetCurrentSettings() const {
    const auto found = std::ranges::find_if(*this, &Preset::IsCurrentSettings);
    return found == end() ? nullptr : *found;
}

int PresetList::Export(OFile& file) const {
    const std::vector<KdsSection> sections = ToSections();
    for (const KdsSection& section : sections)
        KDS_Write(file, section);
    return static_cast<int>(sections.size());
}

int PresetList::Import(OFile& file, const PrinterModel* model) {
    return Merge(KDS_Read(file, Preset::kSectionTag), model);
}

// A preset file is the line "DM" and then preset sections.
int PresetList::ImportKPR1(OFile& file, const PrinterModel* model) {
    return Import(file, model);
}

int PresetList::Merge(const std::vector<KdsSection>& sections, const PrinterModel* model) {
    if (!dependencies || !model)
        return 0;
    std::unordered_map<OString, Preset*> byName;
    for (Preset* preset : *this)
        byName[OString(preset->GetName()).MakeLower()] = preset;

    int merged = 0;
    for (const KdsSection& section : sections) {
        Preset preset(*dependencies);
        preset.SetName(section.Find("Name").value_or(OString()));
        preset.SetDescription(section.Find("Description").value_or(OString()));
        if (preset.GetName().IsEmpty() || Preset::IsDefaultSection(section) ||
            !KDS_CanImport(section.GetHead(), model->GetModelName(), model->GetPrefix()) ||
            !preset.ReadData(section, model))
            continue;
        Preset*& existing = byName[OString(preset.GetName()).MakeLower()];
        if (!existing)
            AddTail(existing = new Preset(preset));
        else if (!existing->IsStandard())
            *existing = preset;
        else
            continue;
        ++merged;
    }
    Sort();
    return merged;
}

std::vector<KdsSection> PresetList::ToSections() const {
    std::vector<KdsSection> sections;
    for (const Preset* preset : *this) {
        if (preset->IsStandard())
            continue;
        KdsSection& section = sections.emplace_back(Preset::kSectionTag);
        section.Add("Name", preset->GetName());
        section.Add("Description", preset->GetDescription());
        preset->WriteData(section);
    }
    return sections;
}
