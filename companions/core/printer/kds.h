#pragma once

#include "core/base/ostring_array.h"
#include "core/core_api.h"

#include <optional>
#include <utility>
#include <vector>

class OFile;
class ORegistry;
class PrinterModel;
class PrinterRegistry;

// A section or a value that an import left out, and why: `stock "4 x 6"`, "its Width is no positive number".
struct KdsRefusal {
    OString section;
    OString reason;

    bool operator==(const KdsRefusal&) const = default;
};
using KdsRefusals = std::vector<KdsRefusal>;

// One record of a settings file (*.kds), or of a list that is stored in the registry:
//
//     <stock model='Corvane Label'>
//     Name=4 x 6
//     </stock>
class CORE_API KdsSection {
public:
    explicit KdsSection(const OString& tag) : tag(tag), head("<" + tag + ">") {}

    void AddAttribute(const OString& name, const OString& text);
    // The opening line, as KDS_CanImport takes it.
    const OString& GetHead() const { return head; }
    OString GetFoot() const { return "</" + tag + ">"; }

    void Add(const OString& key, const OString& text);
    void AddNumber(const OString& key, long long number);
    std::optional<OString> Find(const OString& key) const;
    // Every key and its text, in the order of the section.
    const std::vector<std::pair<OString, OString>>& GetValues() const { return values; }
    // Nothing when the key is missing or its value is no 32-bit decimal number.
    std::optional<long> FindNumber(const OString& key) const;

    // The section's lines and an empty one.
    OStringArray ToLines() const;
    // How a refusal names the section: its tag and its name (a downloaded font's full name, or its face name).
    OString Describe() const;
    // The lines of a file's section that are no "key=value", which Parse leaves out.
    const OStringArray& GetUnreadableLines() const { return unreadable; }
    // 'its line "junk" is no Name=value', for the first of them; empty when there is none.
    OString DescribeUnreadable() const;
    // Every complete section with the tag. A section that is never closed, or holds bytes that were no UTF-8, goes to
    // `refusals`.
    static std::vector<KdsSection> Parse(const OStringArray& lines, const OString& tag,
                                         KdsRefusals* refusals = nullptr);

private:
    OString tag, head;
    std::vector<std::pair<OString, OString>> values;
    OStringArray unreadable;
};

// All lines of a file from its start, trimmed, without the empty ones.
CORE_API OStringArray KDS_ReadLines(OFile& file);
CORE_API std::vector<KdsSection> KDS_Read(OFile& file, const OString& tag, KdsRefusals* refusals = nullptr);
CORE_API void KDS_Write(OFile& file, const KdsSection& section);

// A stored list is a single registry value, so that an interrupted save leaves the old list or the new.
// Loading gives nothing when no list was ever stored.
CORE_API std::optional<std::vector<KdsSection>> KDS_Load(const ORegistry& registry, const OString& path,
                                                         const OString& tag);
CORE_API bool KDS_Store(const ORegistry& registry, const OString& path, const std::vector<KdsSection>& sections);

// The lines of every complete section with the tag, from its opening line to the one before its closing line. One that
// another opening line or the end of the file cuts short goes to `refusals`, and so does an opening line of the tag
// that lost its ">" or has a damaged head, with any section that it cuts short.
CORE_API std::vector<OStringArray> KDS_FindSections(const OStringArray& lines, const OString& tag,
                                                    KdsRefusals* refusals = nullptr);
// The same, moving the lines of the sections out of `lines` instead of copying them.
CORE_API std::vector<OStringArray> KDS_FindSections(OStringArray&& lines, const OString& tag,
                                                    KdsRefusals* refusals = nullptr);

// A section may instead hold a registry tree, its key paths relative to `root`. False when there is nothing to write.
CORE_API bool KDS_WriteTree(OFile& file, const KdsSection& frame, const PrinterRegistry& registry, const OString& root);
// Lays the values of each section in turn over the tree, storing it once: true when any section was taken. No key lands
// outside `root`, and a value that no section names keeps the one stored. A damaged value, or one named twice in its
// key, goes to `refusals` and keeps the value it had; a damaged key line, or a section without a value, changes
// nothing.
CORE_API bool KDS_ImportTrees(std::vector<OStringArray> sections, const PrinterRegistry& registry, const OString& root,
                              KdsRefusals* refusals = nullptr);

// Each opening line that no tag of `known` opens goes to `refusals`: as an unknown section, or as a damaged one when
// it starts with a known tag and the import of that tag's group has not refused it already.
CORE_API void KDS_RefuseUnknownSections(const OStringArray& lines, const std::vector<OString>& known,
                                        KdsRefusals& refusals);

CORE_API OString KDS_FindAttribute(const OString& line, const OString& name);
// A section may be limited to one model (model='...') or to the models of one prefix (prefix='...').
CORE_API bool KDS_CanImport(const OString& line, const OString& modelName, const OString& prefix);
// As above, and a section of another model comes in too where the model's description names that model among those it
// shares settings with ("SharesSettingsWith"). Otherwise, why it may not; empty when it may.
CORE_API OString KDS_WhyNotImport(const OString& line, const PrinterModel& model);
inline bool KDS_CanImport(const OString& line, const PrinterModel& model) {
    return KDS_WhyNotImport(line, model).IsEmpty();
}
