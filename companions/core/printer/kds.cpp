#include "core/printer/kds.h"

#include "core/printer/kds_sections.h"
#include "core/printer/kds_tree.h"

#include "core/base/ofile.h"
#include "core/printer/printer_model.h"
#include "core/printer/setting_values.h"
#include "core/registry/registry_path.h"
#include "core/registry/printer_registry.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

using namespace kds;

// Values and attributes are written with "%XX" for whatever would end them or be trimmed off them.
OString Escape(const OString& text, bool isAttribute) {
    OString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t character = text[i];
        const bool atEdge = i == 0 || i == text.GetLength() - 1;
        if (character < L' ' || character == L'%' || (character == L' ' && atEdge) ||
            (character == L'\'' && isAttribute))
            escaped << L'%' << OString::Hex(character, 2);
        else
            escaped << character;
    }
    return escaped;
}

OString Unescape(const OString& text) {
    if (text.Find(L'%') < 0)
        return text;
    OString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'%' && iswxdigit(text[i + 1]) && iswxdigit(text[i + 2])) {
            plain << static_cast<wchar_t>(std::wcstol(text.Mid(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            plain << text[i];
        }
    }
    return plain;
}

OString TextOf(ByteSpan bytes) {
    return OString::FromUTF8OrUTF16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Trimmed, without the empty ones. Only lines that hold something are made, so that a file of blank lines costs no
// more than its text.
OStringArray SplitLines(const OString& whole) {
    const std::wstring_view all = whole.View(), blanks = L" \t\r\n";
    // Each line that holds something, passed to `use`.
    const auto forEachLine = [&](const auto& use) {
        for (size_t start = 0; start < all.size();) {
            // A line may end as on Windows, on Unix or, as older Macs ended them, with a lone CR.
            const size_t end = std::min(all.find_first_of(L"\r\n", start), all.size());
            const std::wstring_view line = all.substr(start, end - start);
            if (const size_t first = line.find_first_not_of(blanks); first != std::wstring_view::npos)
                use(line.substr(first, line.find_last_not_of(blanks) - first + 1));
            start = end + 1;
        }
    };
    // Counted first, so that the list is made once rather than grown by copies.
    int count = 0;
    forEachLine([&](std::wstring_view) { ++count; });
    OStringArray lines;
    lines.Reserve(count);
    forEachLine([&](std::wstring_view line) { lines.Add(OString(line)); });
    return lines;
}

// Bytes that were no UTF-8 read as this character, so a line that holds it was damaged on the way.
constexpr wchar_t kReplacementCharacter = 0xFFFD;

bool IsSoundTreeLine(const OString& line) {
    return line.Find(kReplacementCharacter) < 0 && ORegistry::IsSoundLine(line);
}

// The value's name and "=", as a line of the current tree starts with it; empty when the name itself is unreadable.
OString ValueStart(const OString& line) {
    const int end = line.Find("\"=");
    return line.StartsWith("\"") && end > 0 && line.Find(kReplacementCharacter) < 0 ? line.Left(end + 2) : OString();
}

// The lines of a section less each value that is damaged or out of its range, which a merge then leaves as it is
// stored. A damaged key line refuses the whole section.
std::optional<OStringArray> DropDamaged(OStringArray lines, const std::vector<bool>& refused, const OString& what,
                                        KdsRefusals* refusals) {
    const auto refuse = [&](const OString& reason) {
        if (refusals)
            refusals->push_back({what, reason});
    };
    OStringArray kept;
    kept.Reserve(lines.GetCount());
    for (int i = 0; i < lines.GetCount(); ++i) {
        OString& line = lines[i];
        const bool sound = IsSoundTreeLine(line);
        if (sound && !refused[i]) {
            kept.Add(std::move(line));
            continue;
        }
        const OString start = ValueStart(line);
        if (start.IsEmpty() || line.StartsWith("[")) {
            refuse("the line " + line + " is damaged; none of the " + what + " changed");
            return std::nullopt;
        }
        if (!sound)
            refuse("the value " + start.Left(start.GetLength() - 1) + " is damaged and keeps the one it had");
    }
    // What is left of the lines is let go before the tree is written.
    lines = {};
    return kept;
}

}  // namespace

void KdsSection::AddAttribute(const OString& name, const OString& text) {
    head.Insert(head.GetLength() - 1, " " + name + "='" + Escape(text, true) + "'");
}

void KdsSection::Add(const OString& key, const OString& text) {
    values.emplace_back(key, text);
}

void KdsSection::AddNumber(const OString& key, long long number) {
    Add(key, OString::FromNumber(number));
}

std::optional<OString> KdsSection::Find(const OString& key) const {
    const auto found = std::ranges::find(values, key, &std::pair<OString, OString>::first);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

std::optional<long> KdsSection::FindNumber(const OString& key) const {
    const OString text = Find(key).value_or(OString());
    wchar_t* end = nullptr;
    const long long number = std::wcstoll(text.c_str(), &end, 10);
    if (text.IsEmpty() || end != text.end() || number < LONG_MIN || number > ULONG_MAX)
        return std::nullopt;
    return static_cast<long>(number);
}

OStringArray KdsSection::ToLines() const {
    OStringArray lines{head};
    for (const auto& [key, text] : values)
        lines.Add(key + "=" + Escape(text, false));
    lines.Append({GetFoot(), ""});
    return lines;
}

OString KdsSection::Describe() const {
    // A downloaded font has no Name but the names of its face.
    for (const char* key : {"Name", "FullName", "FaceName"}) {
        if (const auto name = Find(key); name && !name->IsEmpty())
            return Named(tag, *name);
    }
    return tag;
}

OString KdsSection::DescribeUnreadable() const {
    constexpr int kQuoted = 40;
    if (unreadable.IsEmpty())
        return {};
    const OString& line = unreadable[0];
    return "its line \"" + (line.GetLength() > kQuoted ? line.Left(kQuoted) + "..." : line) + "\" is no Name=value";
}

std::vector<KdsSection> KdsSection::Parse(const OStringArray& lines, const OString& tag, KdsRefusals* refusals) {
    std::vector<KdsSection> sections;
    for (const OStringArray& body : KDS_FindSections(lines, tag, refusals)) {
        if (std::ranges::any_of(body, [](const OString& line) { return line.Find(kReplacementCharacter) >= 0; })) {
            if (refusals)
                refusals->push_back({NameOf(body, tag), "the section holds bytes that are no text"});
            continue;
        }
        KdsSection& section = sections.emplace_back(tag);
        section.head = body[0];
        for (int i = 1; i < body.GetCount(); ++i) {
            if (const int equals = body[i].Find(L'='); equals > 0)
                section.Add(body[i].Left(equals), Unescape(body[i].Mid(equals + 1)));
            else
                section.unreadable.Add(body[i]);
        }
    }
    return sections;
}

std::vector<OStringArray> KDS_FindSections(const OStringArray& lines, const OString& tag, KdsRefusals* refusals) {
    return FindSections(
        lines, tag, refusals, [&](const OStringArray& open) { return NameOf(open, tag); },
        [](OStringArray& open, const OString& line) { open.Add(line); });
}

std::vector<OStringArray> KDS_FindSections(OStringArray&& lines, const OString& tag, KdsRefusals* refusals) {
    return FindSections(
        lines, tag, refusals, [&](const OStringArray& open) { return NameOf(open, tag); },
        [](OStringArray& open, OString& line) { open.Add(std::move(line)); });
}

OStringArray KDS_ReadLines(OFile& file) {
    // The bytes go once they are text, and the text once it is lines: a large file is held twice at most.
    const OString whole = TextOf(file.ReadAll().value_or(ByteVector()));
    return SplitLines(whole);
}

std::vector<KdsSection> KDS_Read(OFile& file, const OString& tag, KdsRefusals* refusals) {
    return KdsSection::Parse(KDS_ReadLines(file), tag, refusals);
}

void KDS_Write(OFile& file, const KdsSection& section) {
    file << section.ToLines().Join(OCore::endl) + OCore::endl;
}

std::optional<std::vector<KdsSection>> KDS_Load(const ORegistry& registry, const OString& path, const OString& tag) {
    const auto bytes = registry.GetBinary(path);
    return bytes ? std::optional(KdsSection::Parse(SplitLines(TextOf(*bytes)), tag)) : std::nullopt;
}

bool KDS_Store(const ORegistry& registry, const OString& path, const std::vector<KdsSection>& sections) {
    std::string text = "\n";
    for (const KdsSection& section : sections)
        text += section.ToLines().Join("\n").ToUTF8();
    return registry.SetBinary(path, AsBytes(text));
}

bool KDS_WriteTree(OFile& file, const KdsSection& frame, const PrinterRegistry& registry, const OString& root) {
    return WriteTree(file, frame.GetHead(), frame.GetFoot(), registry, root);
}

namespace {

OString SectionName(const OStringArray& section) {
    // The driver's own section is "<settings>"; the others are named by their tag.
    const OString tag = section[0].Mid(1, section[0].FindOneOf(" >") - 1);
    return (tag == "settings" ? OString("driver") : tag) + " settings";
}

// The checked lines of a section, with absolute key paths, without a damaged value or one out of its range, which so
// keeps the value that it had. Nothing for a section that changes nothing.
std::optional<OStringArray> SectionTree(OStringArray section, const OString& root, KdsRefusals* refusals) {
    const OString what = SectionName(section);
    if (section.GetCount() < 2 || !section[1].StartsWith("[")) {
        if (refusals)
            refusals->push_back({what, "the section holds no key"});
        return std::nullopt;
    }
    // The table names keys as the file does, relative to the root. A name that it doesn't know is left out; a value
    // outside its range keeps the one it had, as a damaged one does.
    OStringArray checked;
    checked.Reserve(section.GetCount());
    std::vector<bool> outOfRange;
    OString heading;
    // Whether the key of the lines that follow is one that is not stored.
    bool unknownKey = false;
    // Each line is moved, never copied: a large section costs a small multiple of its text.
    for (int i = 1; i < section.GetCount(); ++i) {
        OString& line = section[i];
        const bool sound = IsSoundTreeLine(line);
        // A heading is kept as the registry resolves it, so that "[/Status]" is checked as "[Status]" is and a value
        // refused below it keeps the one it had.
        if (line.StartsWith("[")) {
            if (sound)
                line = TidyHeading(line);
            heading = line;
        }
        const std::optional<SettingFault> fault = sound ? CheckSettingLine(root, heading, line) : std::nullopt;
        if (line.StartsWith("["))
            unknownKey = fault && fault->kind == SettingFault::kUnknownName;
        // A damaged value goes with a key that is not stored, rather than keep a value of the key before it.
        else if (unknownKey && !sound)
            continue;
        if (fault && refusals && !fault->reason.IsEmpty())
            refusals->push_back({what, fault->kind == SettingFault::kUnknownName
                                           ? fault->reason
                                           : fault->reason + " and keeps the one it had"});
        if (fault && fault->kind == SettingFault::kUnknownName)
            continue;
        checked.Add(std::move(line));
        outOfRange.push_back(fault.has_value());
    }
    section = {};
    if (checked.IsEmpty() || !KDS_TreeHoldsValue(checked)) {
        if (refusals)
            refusals->push_back({what, checked.IsEmpty()
                                           ? "the section holds no key that the printer knows"
                                           : "the section holds no value; none of the " + what + " changed"});
        return std::nullopt;
    }
    PrinterRegistry::RelativeToAbsolute(checked, root);
    return DropDamaged(std::move(checked), outOfRange, what, refusals);
}

}  // namespace

// The sections are laid over the tree together, in memory, and the tree is stored once: sections by the thousand cost
// what their values do. What a section keeps is sound, and every key of it one that the table
// declares below the root, so the replacement refuses none of them. The tree is read and written under the printer's
// lock, so that what another writer stored meanwhile and no section names is not lost.
bool KDS_ImportTrees(std::vector<OStringArray> sections, const PrinterRegistry& registry, const OString& root,
                     KdsRefusals* refusals) {
    if (sections.empty())
        return false;
    const OString what = SectionName(sections.front());
    std::vector<OStringArray> kept;
    for (OStringArray& section : sections) {
        if (auto tree = SectionTree(std::move(section), root, refusals))
            kept.push_back(std::move(*tree));
    }
    if (kept.empty())
        return false;
    const OAutoLock lock(registry.GetMutex());
    OStringArray current;
    registry.Export(root, current);
    return registry.ReplaceTree(root, KDS_MergeSections(current, kept, what, refusals));
}

void KDS_RefuseUnknownSections(const OStringArray& lines, const std::vector<OString>& known, KdsRefusals& refusals) {
    for (int i = 0; i < lines.GetCount(); ++i) {
        const OString& line = lines[i];
        if (!line.StartsWith("<") || line.StartsWith("</") ||
            std::ranges::any_of(known, [&](const OString& tag) { return Opens(line, tag); }))
            continue;
        const auto damaged = std::ranges::find_if(known, [&](const OString& tag) { return OpensDamaged(line, tag); });
        const OString tag = damaged == known.end() ? TagOf(line) : *damaged;
        const KdsRefusal refusal{tag.IsEmpty() ? line : NameOf(BodyFrom(lines, i), tag),
                                 damaged == known.end() ? "unknown section" : kDamagedOpening};
        // The import of its group may have refused it already, and said what that group kept.
        const bool reported = std::ranges::any_of(refusals, [&](const KdsRefusal& earlier) {
            return earlier.section == refusal.section && earlier.reason.StartsWith(refusal.reason);
        });
        if (!reported)
            refusals.push_back(refusal);
    }
}

OString KDS_FindAttribute(const OString& line, const OString& name) {
    for (const wchar_t quote : {L'\'', L'"'}) {
        const OString opening = " " + name + "=" + quote;
        const int found = line.Find(opening), start = found + opening.GetLength();
        if (const int end = line.Find(quote, start); found >= 0 && end >= 0)
            return Unescape(line.Mid(start, end - start));
    }
    return {};
}

bool KDS_CanImport(const OString& line, const OString& modelName, const OString& prefix) {
    const auto allows = [&](const char* attribute, const OString& own) {
        const OString wanted = KDS_FindAttribute(line, attribute);
        return wanted.IsEmpty() || wanted.EqualsNoCase(own);
    };
    return allows("model", modelName) && allows("prefix", prefix);
}

OString KDS_WhyNotImport(const OString& line, const PrinterModel& model) {
    const OString prefix = KDS_FindAttribute(line, "prefix");
    if (!prefix.IsEmpty() && !prefix.EqualsNoCase(model.GetPrefix()))
        return "it was written for the models of " + prefix;
    const OString writer = KDS_FindAttribute(line, "model");
    if (writer.IsEmpty() || writer.EqualsNoCase(model.GetModelName()))
        return {};
    const OStringArray sharing = model.List("SharesSettingsWith");
    if (std::ranges::any_of(sharing, [&](const OString& other) { return other.EqualsNoCase(writer); }))
        return {};
    return "it was written for the " + writer + ", which shares no settings with the " + model.GetModelName();
}
