// The text form of registry keys:
//
//     [Settings:Passthrough]
//     "Enabled"=dword:00000001
//     "Start"=text:"A \"quoted\" word"
//     "Table"=3:AAECAw==                   any other value: its type's number, then Base64

#include "core/base/base64.h"
#include "core/base/crc32.h"
#include "core/registry/oregistry.h"
#include "core/registry/registry_path.h"

#include <ranges>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

using Value = ORegistry::Value;

constexpr int kDwordDigits = 8;
constexpr std::wstring_view kSpecial = L"\\\"\r\n";
constexpr std::wstring_view kEscaped = L"\\\"rn";

struct Section {
    OString path;
    std::vector<std::pair<OString, Value>> values;
    // Where each name, in lower case, stands among the values.
    std::unordered_map<OString, size_t> names;
};

OString Quote(const OString& text) {
    OString quoted = "\"";
    for (const wchar_t character : text) {
        if (const size_t special = kSpecial.find(character); special != std::wstring_view::npos)
            quoted << '\\' << kEscaped[special];
        else
            quoted << character;
    }
    return quoted << '"';
}

// Takes a quoted text off the front of `rest`.
std::optional<OString> TakeQuoted(OString& rest) {
    OString text;
    for (int i = 1; rest[0] == L'"' && i < rest.GetLength(); ++i) {
        if (rest[i] == L'"') {
            rest.Delete(0, i + 1);
            return text;
        }
        if (rest[i] != L'\\') {
            text << rest[i];
            continue;
        }
        const size_t special = kEscaped.find(rest[++i]);
        if (special == std::wstring_view::npos)
            break;
        text << kSpecial[special];
    }
    return std::nullopt;
}

Value TextValue(const OString& text) {
    return {REG_SZ, ByteWriter().WideText(text).U16(0).Take()};
}

OString FormatValue(const OString& name, const Value& value) {
    const OString start = Quote(name) + "=";
    if (value.type == REG_DWORD && value.bytes.size() == sizeof(DWORD))
        return start + "dword:" + OString::Hex(ByteReader(value.bytes).U32(), kDwordDigits);
    const OString text = ByteReader(value.bytes).WideText(value.bytes.size() / sizeof(wchar_t)).c_str();
    if (value.type == REG_SZ && TextValue(text).bytes == value.bytes)
        return start + "text:" + Quote(text);
    return start + OString::FromNumber(value.type) + ":" + OString(Base64::Encode(value.bytes));
}

std::optional<Value> ParseData(const OString& kind, OString data) {
    if (kind == "text") {
        const auto text = TakeQuoted(data);
        return text && data.IsEmpty() ? std::optional(TextValue(*text)) : std::nullopt;
    }
    if (kind == "dword") {
        const uint32_t number = std::wcstoul(data, nullptr, 16);
        if (!OString::Hex(number, kDwordDigits).EqualsNoCase(data))
            return std::nullopt;
        return Value{REG_DWORD, ByteWriter().U32(number).Take()};
    }
    auto bytes = Base64::Decode(data.ToUTF8());
    if (!bytes || !OStringUtility::IsAllDigits(kind) || kind.ToLong() == REG_LINK)
        return std::nullopt;
    return Value{static_cast<DWORD>(kind.ToLong()), std::move(*bytes)};
}

bool ParseValue(OString line, Section& section) {
    const auto name = TakeQuoted(line);
    const int colon = line.Find(L':');
    if (!name || line[0] != L'=' || colon < 0)
        return false;
    auto value = ParseData(line.Mid(1, colon - 1), line.Mid(colon + 1));
    if (!value)
        return false;
    // A name given twice keeps its last value, as writing both would leave it, for one write.
    const auto [named, isNew] = section.names.try_emplace(OString(*name).MakeLower(), section.values.size());
    if (isNew)
        section.values.emplace_back(*name, std::move(*value));
    else
        section.values[named->second] = {*name, std::move(*value)};
    return true;
}

bool IsHeading(const OString& line) {
    return line.StartsWith("[") && line.EndsWith("]");
}

OString HeadingPath(const OString& line) {
    return line.Mid(1, line.GetLength() - 2);
}

// A heading that stands more than once, as text, gives one section: its values are those of all its sections, in
// order, and a repeated heading costs no more than a value.
std::optional<std::vector<Section>> Parse(const OStringArray& lines) {
    std::vector<Section> sections;
    std::unordered_map<OString, size_t> headings;
    std::optional<size_t> open;
    for (OString line : lines) {
        if (line.Trim().IsEmpty())
            continue;
        // Windows would cut a name at a NUL, and then mean another key than the one that was checked.
        if (line.Find(L'\0') >= 0)
            return std::nullopt;
        if (IsHeading(line)) {
            const OString path = HeadingPath(line);
            const auto [heading, isNew] = headings.try_emplace(OString(path).MakeLower(), sections.size());
            if (isNew)
                sections.push_back({path, {}, {}});
            open = heading->second;
        } else if (!open || !ParseValue(line, sections[*open])) {
            return std::nullopt;
        }
    }
    return sections;
}

// Moves the values of `from` into `into`, where a name given twice keeps the last value.
void MergeInto(Section& into, Section&& from) {
    for (auto& [name, value] : from.values) {
        const auto [named, isNew] = into.names.try_emplace(OString(name).MakeLower(), into.values.size());
        if (isNew)
            into.values.emplace_back(std::move(name), std::move(value));
        else
            into.values[named->second] = {std::move(name), std::move(value)};
    }
}

// The same for equal contents wherever they are stored, and 0 for none.
DWORD ContentChecksum(const OStringArray& lines, const OString& path) {
    CRC32_Calculator checksum;
    for (int i = 1; i < lines.GetSize(); ++i) {
        if (!lines[i].IsEmpty())
            checksum.CRC32(IsHeading(lines[i]) ? lines[i].Mid(SubKeyPath(path, "").GetLength() + 1) : lines[i]);
    }
    return checksum.GetValue();
}

}  // namespace

// Everything is read through the handle of a key opened as it is, never by its name again: another process may
// meanwhile make that name a link to what whoever made the link may not be let to read or copy.
void ORegistry::ExportKey(HKEY key, const OString& path, OStringArray& lines) {
    lines.Add("[" + path + "]");
    OStringArray names;
    ListOpen(key, names, true);
    for (const OString& name : names) {
        if (const auto value = name == kChecksumName ? std::nullopt : QueryOpen(key, name))
            lines.Add(FormatValue(name, *value));
    }
    lines.Add("");
    ListOpen(key, names, false);
    for (const OString& name : names) {
        if (const UniqueKey below = OpenBelow(key, name, KEY_READ))
            ExportKey(below.get(), SubKeyPath(path, EscapeName(name)), lines);
    }
}

void ORegistry::Export(const OString& path, OStringArray& lines, int options) const {
    OStringArray exported;
    // A missing key is there as an empty one; a link, or a key on the way that is one, is not there at all.
    if (const UniqueKey key = OpenKey(path, KEY_READ))
        ExportKey(key.get(), path, exported);
    else if (!IsLinkKey(path))
        exported.Append(OStringArray{"[" + path + "]", ""});
    if ((options & kRefreshChecksum) && !exported.IsEmpty()) {
        const Value checksum{REG_DWORD, ByteWriter().U32(ContentChecksum(exported, path)).Take()};
        Write(ValuePath(path, kChecksumName), checksum);
        exported.InsertAt(1, FormatValue(kChecksumName, checksum));
    }
    lines.Append(exported);
}

// Headings that name one key in other words ("[Settings:Status]", "[Settings:/status/]") give one section too. Each
// key is named as the registry resolves it, in lower case, below its hive.
std::optional<std::vector<ORegistry::ImportedKey>> ORegistry::Gather(const OStringArray& lines) const {
    auto sections = Parse(lines);
    if (!sections)
        return std::nullopt;
    std::vector<ImportedKey> keys;
    std::unordered_map<std::wstring, size_t> known;
    std::vector<Section> merged;
    for (Section& section : *sections) {
        std::wstring name = ResolvedName(section.path);
        const auto [found, isNew] = known.try_emplace(name, keys.size());
        if (!isNew) {
            MergeInto(merged[found->second], std::move(section));
            continue;
        }
        keys.push_back({section.path, std::move(name), {}});
        merged.push_back(std::move(section));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        for (auto& [name, value] : merged[i].values)
            keys[i].values.emplace_back(std::move(name), std::move(value));
    }
    return keys;
}

std::wstring ORegistry::ResolvedName(const OString& path) const {
    const Location location = Resolve(path, Naming::Key);
    std::wstring name = location.hive ? std::to_wstring(reinterpret_cast<uintptr_t>(location.hive)) + L"\\" +
                                            std::wstring(location.key.View())
                                      : L"?" + std::wstring(path.View());
    CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

std::optional<OStringArray> ORegistry::Condense(const OStringArray& lines, const OString& root) const {
    const auto keys = Gather(lines);
    if (!keys)
        return std::nullopt;
    if (!root.IsEmpty()) {
        // As IsBelow decides, each key resolved once.
        const std::wstring within = ResolvedName(root);
        const std::wstring prefix = within.ends_with(L'\\') ? within : within + L"\\";
        const auto outside = [&](const ImportedKey& key) {
            return key.path.Contains(kValueSeparator) || (key.name != within && !key.name.starts_with(prefix));
        };
        if (within.starts_with(L"?") || std::ranges::any_of(*keys, outside))
            return std::nullopt;
    }
    OStringArray condensed;
    for (const ImportedKey& key : *keys) {
        condensed.Add("[" + key.path + "]");
        for (const auto& [name, value] : key.values)
            condensed.Add(FormatValue(name, value));
        condensed.Add("");
    }
    return condensed;
}

// Every value is written before anything goes, so that a reader meets each value that stays all along, and never a
// key missing that the lines keep.
bool ORegistry::Import(const OStringArray& lines, bool replace) const {
    const auto keys = Gather(lines);
    if (!keys)
        return false;
    bool imported = true;
    std::vector<const ImportedKey*> written;
    for (const ImportedKey& key : *keys) {
        // A key that can't be written is left as it is, what the lines don't have too. A link that stands where a
        // replaced key should goes first, as itself, and the key is made there.
        if (!CanWriteKey(key.path) &&
            !(replace && IsLinkKey(key.path) && DeleteKey(key.path) && CanWriteKey(key.path))) {
            imported = false;
            continue;
        }
        written.push_back(&key);
        for (const auto& [name, value] : key.values)
            imported &= Write(ValuePath(key.path, name), value);
    }
    if (!replace)
        return imported;
    std::set<std::wstring> named;
    for (const ImportedKey& key : *keys)
        named.insert(key.name);
    // Whether the lines name the key or one below it.
    const auto kept = [&](const std::wstring& name) {
        const auto below = named.lower_bound(name + L"\\");
        return named.contains(name) || (below != named.end() && below->starts_with(name + L"\\"));
    };
    for (const ImportedKey* key : written)
        imported &= Prune(*key, kept);
    return imported;
}

bool ORegistry::Prune(const ImportedKey& key, const std::function<bool(const std::wstring&)>& kept) const {
    std::unordered_set<OString> values;
    for (const auto& [name, value] : key.values)
        values.insert(OString(name).MakeLower());
    OStringArray names, going;
    EnumValues(key.path, names);
    // A shadow key's checksum says what the server has; the lines of a pull bring it when it changes.
    for (const OString& name : names) {
        if (!values.contains(OString(name).MakeLower()) && !(shadow && name == kChecksumName))
            going.Add(name);
    }
    bool pruned = DeleteValues(key.path, going);
    EnumKeys(key.path, names);
    for (const OString& name : names) {
        std::wstring below = key.name + L"\\" + std::wstring(name.View());
        CharLowerBuffW(below.data(), static_cast<DWORD>(below.size()));
        if (!kept(below))
            pruned &= DeleteKey(SubKeyPath(key.path, EscapeName(name)));
    }
    return pruned;
}

bool ORegistry::Merge(const OStringArray& pulled, const OStringArray& changed, OStringArray& conflicts,
                      Conflict conflict) const {
    const auto base = Gather(pulled), mine = Gather(changed);
    if (!base || !mine)
        return false;
    using Values = std::unordered_map<OString, const Value*>;
    const auto valuesOf = [](const ImportedKey& key) {
        Values values;
        for (const auto& [name, value] : key.values)
            values.emplace(OString(name).MakeLower(), &value);
        return values;
    };
    const auto same = [](const Value* left, const Value* right) {
        return left == right || (left && right && left->type == right->type && left->bytes == right->bytes);
    };
    std::unordered_map<std::wstring, std::pair<const ImportedKey*, Values>> before;
    for (const ImportedKey& key : *base)
        before.emplace(key.name, std::pair(&key, valuesOf(key)));
    bool merged = true;
    // The value as it was pulled and as the caller has it now; null for none. What is stored is read from the key
    // opened as it is, never through a link: the conflicts would tell whoever planted one what lies behind it.
    const auto take = [&](const OString& path, HKEY key, const OString& name, const Value* was, const Value* now) {
        if (same(was, now) || name == kChecksumName)
            return;
        const std::optional<Value> stored = key ? QueryOpen(key, name) : std::nullopt;
        const Value* here = stored ? &*stored : nullptr;
        if (same(here, now))
            return;
        if (!same(here, was)) {
            conflicts.Add(ValuePath(path, name));
            if (conflict == Conflict::kStoredStays)
                return;
        }
        merged &= now ? Write(ValuePath(path, name), *now) : DeleteValues(path, {name});
    };
    const auto find = [](const Values& values, const OString& name) {
        const auto found = values.find(OString(name).MakeLower());
        return found == values.end() ? nullptr : found->second;
    };
    std::unordered_set<std::wstring> kept;
    for (const ImportedKey& key : *mine) {
        kept.insert(key.name);
        const auto pulledKey = before.find(key.name);
        const Values none, &was = pulledKey == before.end() ? none : pulledKey->second.second;
        const Values now = valuesOf(key);
        const UniqueKey open = OpenKey(key.path, KEY_QUERY_VALUE);
        for (const auto& [name, value] : key.values)
            take(key.path, open.get(), name, find(was, name), &value);
        if (pulledKey == before.end())
            continue;
        for (const auto& [name, value] : pulledKey->second.first->values) {
            if (!find(now, name))
                take(key.path, open.get(), name, &value, nullptr);
        }
    }
    // A key that the caller deleted goes once nothing is left in it; the keys below it first.
    for (const ImportedKey& key : *base | std::views::reverse) {
        if (kept.contains(key.name))
            continue;
        const UniqueKey open = OpenKey(key.path, KEY_READ);
        for (const auto& [name, value] : key.values)
            take(key.path, open.get(), name, &value, nullptr);
        OStringArray left, below;
        ListOpen(open.get(), left, true);
        ListOpen(open.get(), below, false);
        const bool empty = std::ranges::all_of(left, [](const OString& name) { return name == kChecksumName; });
        if (empty && below.IsEmpty())
            merged &= DeleteKey(key.path);
    }
    return merged;
}

bool ORegistry::IsSoundLine(const OString& line) {
    Section scratch;
    const OString trimmed = OString(line).Trim();
    return trimmed.IsEmpty() || (trimmed.Find(L'\0') < 0 && (IsHeading(trimmed) || ParseValue(trimmed, scratch)));
}

bool ORegistry::SafeImport(const std::shared_ptr<OEventLog>& log, const OStringArray& lines, bool replace,
                           const OStringArray& roots) const {
    const auto complain = [&](const OString& text) {
        if (log)
            log->LogErrorEvent("ORegistry::SafeImport: " + text);
    };
    // The lines are copied only when a key must be left out, so that a large tree is held once.
    std::vector<bool> kept(lines.GetCount());
    bool keeping = true, keptAll = true;
    for (int i = 0; i < lines.GetCount(); ++i) {
        if (const OString line = OString(lines[i]).Trim(); IsHeading(line)) {
            const OString path = HeadingPath(line);
            keeping = !path.Contains(kValueSeparator) &&
                      std::ranges::any_of(roots, [&](const OString& root) { return IsBelow(path, root); });
            keptAll &= keeping;
            if (!keeping)
                complain("Refused the key " + path);
        }
        kept[i] = keeping;
    }
    OStringArray allowed;
    for (int i = 0; !keptAll && i < lines.GetCount(); ++i) {
        if (kept[i])
            allowed.Add(lines[i]);
    }
    const bool imported = Import(keptAll ? lines : allowed, replace);
    if (!imported)
        complain("The settings are damaged or could not be written");
    return imported && keptAll;
}
