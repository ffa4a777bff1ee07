#pragma once

#include "core/printer/kds_merge.h"
#include "core/printer/kds_record.h"
#include "core/printer/printer_model.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

// What the font managers share: an ordered list that owns its records, which keep their addresses while listed.
// A record is a KdsRecord with GetItemName() and Clone().
template <class Font>
class FontList {
public:
    FontList() = default;
    FontList(const FontList& other) { *this = other; }
    FontList& operator=(const FontList& other) {
        std::vector<std::unique_ptr<Font>> copies;
        for (const Font* font : other.All())
            copies.push_back(font->Clone());
        fonts = std::move(copies);
        reads = other.reads;
        return *this;
    }

    int GetCount() const { return static_cast<int>(fonts.size()); }
    Font* GetAt(int index) const { return fonts[index].get(); }
    auto All() const { return fonts | std::views::transform(&std::unique_ptr<Font>::get); }

    // The index of the name, in any case, or -1.
    int FindItem(const OString& name) const {
        return IndexWhere([&](const Font* font) { return font->GetItemName().EqualsNoCase(name); });
    }

    Font* Add(std::unique_ptr<Font> font) { return fonts.emplace_back(std::move(font)).get(); }
    Font* ReplaceAt(int index, std::unique_ptr<Font> font) { return (fonts[index] = std::move(font)).get(); }
    // Takes the place of the record with the same name, when there is one.
    Font* AddOrReplace(std::unique_ptr<Font> font) {
        const int index = FindItem(font->GetItemName());
        return index < 0 ? Add(std::move(font)) : ReplaceAt(index, std::move(font));
    }
    Font* Replace(const Font* listed, std::unique_ptr<Font> font) {
        return ReplaceAt(IndexOf(listed), std::move(font));
    }

    void DeleteAt(int index) {
        if (index >= 0 && index < GetCount())
            fonts.erase(fonts.begin() + index);
    }
    void Delete(const Font* font) { DeleteAt(IndexOf(font)); }
    void DeleteItem(const OString& name) { DeleteAt(FindItem(name)); }
    void Clear() { fonts.clear(); }

    // The next save stores this list's records that were in conflict with another writer's.
    void KeepOwnChanges() {
        for (auto& [path, read] : reads)
            read.baseline.KeepOwnChanges();
    }

    unsigned long GetCRC32(unsigned long seed = 0) const {
        for (const Font* font : All())
            seed = font->GetCRC32(seed);
        return seed;
    }

protected:
    // Appends the stored records of one kind. A damaged one is skipped.
    template <class Kind>
    void LoadKind(const PrinterModel* model, const OString& path, const Kind& blank = {}) {
        const OString tag = blank.GetTag();
        const std::vector<KdsSection> stored =
            KDS_LoadItems(model->GetRegistry(), path, tag).value_or(std::vector<KdsSection>());
        const int first = GetCount();
        for (const KdsSection& section : stored) {
            if (auto font = Read(section, blank))
                Add(std::move(font));
        }
        // A kind read again starts what this list read of the path anew.
        Reading& read = reads[path];
        if (read.namers.contains(tag))
            read = {};
        read.namers[tag] = [blank](const KdsSection& section) {
            const auto font = Read(section, blank);
            return font ? font->GetItemName() : OString();
        };
        std::vector<KdsSection> made;
        for (int i = first; i < GetCount(); ++i)
            made.push_back(GetAt(i)->ToSection());
        read.baseline.Add(
            StoredList(path, read), [stored] { return stored; }, [made = std::move(made)] { return made; });
    }

    // Stores what changed since the list was loaded of the records with the tag, or of all of them, merged into the
    // records stored now. A record that another writer changed meanwhile keeps that writer's, and is told.
    KdsConflicts Store(const PrinterModel* model, const OString& path, std::wstring_view tag = {}) const {
        Reading& read = reads[path];
        const std::vector<KdsSection> mine = Sections(tag);
        // A kind that was never loaded from the path is known by its Name.
        for (const KdsSection& section : mine)
            read.namers.try_emplace(KDS_TagOf(section), nullptr);
        return read.baseline.Merge(model->GetRegistry(), StoredList(path, read), mine);
    }

    int ExportKind(OFile& file, std::wstring_view tag) const {
        const std::vector<KdsSection> sections = Sections(tag);
        for (const KdsSection& section : sections)
            KDS_Write(file, section);
        return static_cast<int>(sections.size());
    }

    // Record by record: a section that is damaged, has a line that is no value or no name, a field that the record
    // doesn't have or gives twice, or is of another model, is left out, and the font of its name, when there is one,
    // stays as it was. The others replace those of the same name or are added. A file that holds two fonts of one name,
    // in any case, changes none of the kind, since nobody can tell which one it meant.
    template <class Kind>
    int ImportKind(OFile& file, const PrinterModel* model, const Kind& blank = {}, KdsRefusals* refusals = nullptr) {
        const OStringArray fields = blank.GetFieldNames();
        std::vector<std::unique_ptr<Font>> read;
        // The names of the file's fonts, and whether one of them came twice.
        std::map<OString, bool, LessNoCase> named;
        KdsRefusals twice;
        for (const KdsSection& section : KDS_Read(file, blank.GetTag(), refusals)) {
            OString fault = KDS_WhyNotImport(section.GetHead(), *model);
            if (fault.IsEmpty())
                fault = section.DescribeUnreadable();
            auto font = fault.IsEmpty() ? Read(section, blank, &fault) : nullptr;
            if (font && (!(fault = KDS_FieldFault(section, fields)).IsEmpty() || !(fault = font->Fault()).IsEmpty()))
                font.reset();
            if (!font)
                ReportRefusal(refusals, {section.Describe(), fault});
            else if (std::exchange(named[font->GetItemName()], true))
                twice.push_back({section.Describe(), "the file holds more than one of this name"});
            else
                read.push_back(std::move(font));
        }
        for (KdsRefusal& refusal : twice)
            ReportRefusal(refusals, {std::move(refusal.section), refusal.reason + "; none of its kind changed"});
        if (!twice.empty())
            return 0;
        // The listed names are looked up in an index, which each import keeps, so that a file of many fonts costs
        // time in proportion to them, not to their square. The first of a name is the one replaced, as FindItem finds.
        std::map<OString, int, LessNoCase> indexOf;
        for (int i = 0; i < GetCount(); ++i)
            indexOf.try_emplace(GetAt(i)->GetItemName(), i);
        for (std::unique_ptr<Font>& font : read) {
            const auto [at, added] = indexOf.try_emplace(font->GetItemName(), GetCount());
            added ? Add(std::move(font)) : ReplaceAt(at->second, std::move(font));
        }
        return static_cast<int>(read.size());
    }

private:
    // What the list read of one stored path: the tags loaded from it, each with how a record of it is named.
    struct Reading {
        std::map<OString, std::function<OString(const KdsSection&)>> namers;
        KdsBaseline baseline;
    };

    static KdsStoredList StoredList(const OString& path, const Reading& read) {
        KdsStoredList list{path};
        for (const auto& [tag, namer] : read.namers)
            list.tags.push_back(tag);
        list.identity = [namers = read.namers](const KdsSection& section) {
            const auto namer = namers.find(KDS_TagOf(section));
            return namer != namers.end() && namer->second ? namer->second(section)
                                                          : section.Find("Name").value_or(OString());
        };
        return list;
    }

    static void ReportRefusal(KdsRefusals* refusals, KdsRefusal refusal) {
        if (refusals)
            refusals->push_back(std::move(refusal));
    }

    // Nothing for a damaged record or one without a name, and then `fault` says which.
    template <class Kind>
    static std::unique_ptr<Font> Read(const KdsSection& section, const Kind& blank, OString* fault = nullptr) {
        auto font = std::make_unique<Kind>(blank);
        if (!font->FromSection(section, nullptr, fault))
            return nullptr;
        if (font->GetItemName().IsEmpty()) {
            if (fault)
                *fault = "it has no Name";
            return nullptr;
        }
        return font;
    }

    std::vector<KdsSection> Sections(std::wstring_view tag) const {
        std::vector<KdsSection> sections;
        for (const Font* font : All()) {
            if (tag.empty() || tag == font->GetTag())
                sections.push_back(font->ToSection());
        }
        return sections;
    }

    int IndexOf(const Font* wanted) const {
        return IndexWhere([&](const Font* font) { return font == wanted; });
    }

    template <class Test>
    int IndexWhere(Test test) const {
        const auto found = std::ranges::find_if(fonts, test, &std::unique_ptr<Font>::get);
        return found == fonts.end() ? -1 : static_cast<int>(found - fonts.begin());
    }

    std::vector<std::unique_ptr<Font>> fonts;
    // Changed by a save, which then knows what it stored.
    mutable std::map<OString, Reading, LessNoCase> reads;
};
