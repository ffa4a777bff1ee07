#pragma once

#include "core/base/byte_reader.h"
#include "core/base/olist.h"
#include "core/base/ostring.h"
#include "core/core_api.h"
#include "core/printer/devmode.h"
#include "core/printer/kds.h"
#include "core/printer/kds_merge.h"

#include <cstddef>
#include <span>
#include <vector>

class KdsSection;
class OFile;

// Document settings under a name.
class CORE_API Preset : public ONamedNode {
public:
    explicit Preset(const PrtConfigDependencies& dependencies) : devMode(dependencies) {}

    const DevMode& GetDevMode() const { return devMode; }
    void SetDevMode(const DEVMODEW* settings) { devMode.CreateCopy(settings); }
    void SetDevMode(const DevMode& settings) { SetDevMode(settings.GetDevMode()); }
    void SetToDefaultDevMode(const PrinterModel* model) { devMode.CreateDefault(model); }

    const OString& GetDescription() const { return description; }
    void SetDescription(const OString& text) { description = text; }

    // The two standard presets are made anew for every sheet, and never stored.
    bool IsCurrentSettings() const { return currentSettings; }
    void SetCurrentSettings(bool value) { currentSettings = value; }
    bool IsDefaultSettings() const { return defaultSettings; }
    void SetDefaultSettings(bool value) { defaultSettings = value; }
    bool IsStandard() const { return currentSettings || defaultSettings; }

    // A list is sorted by falling weight, then by name.
    int GetWeight() const { return weight; }
    void SetWeight(int value) { weight = value; }

    unsigned long GetCRC32(unsigned long seed) const;

    // The settings alone, compressed. An import that fails changes nothing.
    ByteVector Export() const;
    bool Import(ByteSpan data, const PrinterModel* model);
    // Whether Import refuses the data as the settings of another model, which shares none with this one.
    static bool IsOfAnotherModel(ByteSpan data, const PrinterModel& model);

    static constexpr const char* kSectionTag = "preset";
    // The section that carries the current settings of a printer instead of a named preset.
    static bool IsDefaultSection(const KdsSection& section);
    // The "Data" line of a settings file.
    void WriteData(KdsSection& section) const;
    bool ReadData(const KdsSection& section, const PrinterModel* model);

private:
    DevMode devMode;
    OString description;
    bool currentSettings = false;
    bool defaultSettings = false;
    int weight = 0;
};

class CORE_API PresetList : public ONamedList_T<Preset> {
public:
    PresetList() = default;
    explicit PresetList(const PrtConfigDependencies& dependencies) : dependencies(&dependencies) {}

    PresetList(const PresetList& other) : ONamedList_T() { *this = other; }
    PresetList& operator=(const PresetList& other);

    void Sort();
    void Load(const PrinterModel* model);
    // Stores what this list changed since it was loaded, merged into the presets stored now. A preset that another
    // writer changed meanwhile keeps that writer's, and is told, until KeepOwnChanges.
    KdsConflicts Save(const PrinterModel* model);
    void KeepOwnChanges() { baseline.KeepOwnChanges(); }

    // The stored preset with these settings, preferring the one that they name; null when there is none.
    Preset* Find(const DevMode& settings) const;
    Preset* FindName(const OString& name) const { return ONamedList_T::Find(name); }
    Preset* GetCurrentSettings() const;

    // Each returns the number of presets. An imported preset replaces the one of its name. With a model, each
    // exported section names it. An import is all or nothing: a damaged section goes to `refusals` and leaves every
    // preset as it was, while one of another model is left out.
    int Export(OFile& file, const PrinterModel* model = nullptr) const;
    int Import(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
    int ImportKPR1(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);

private:
    // Sections of other models go to `foreign` and damaged ones to `damaged`, when they are given.
    std::vector<Preset> Read(const std::vector<KdsSection>& sections, const PrinterModel& model, KdsRefusals* foreign,
                             KdsRefusals* damaged) const;
    int Merge(const std::vector<Preset>& presets, KdsRefusals* refusals = nullptr);
    std::vector<KdsSection> ToSections() const;

    const PrtConfigDependencies* dependencies = nullptr;
    KdsBaseline baseline;
};
