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

#include <unordered_map>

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

std::optional<std::vector<Section>> Parse(const OStringArray& lines) {
    std::vector<Section> sections;
    for (OString line : lines) {
        if (line.Trim().IsEmpty())
            continue;
        // Windows would cut a name at a NUL, and then mean another key than the one that was checked.
        if (line.Find(L'\0') >= 0)
            return std::nullopt;
        if (IsHeading(line))
            sections.push_back({HeadingPath(line), {}, {}});
        else if (sections.empty() || !ParseValue(line, sections.back()))
            return std::nullopt;
    }
    return sections;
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

bool ORegistry::Import(const OStringArray& lines, bool replace) const {
    const auto sections = Parse(lines);
    if (!sections)
        return false;
    // A key that could not be emptied is left as it is, its values too.
    std::vector<bool> cleared;
    for (const Section& section : *sections)
        cleared.push_back(!replace || DeleteKey(section.path));
    bool imported = std::ranges::all_of(cleared, std::identity());
    for (size_t i = 0; i < sections->size(); ++i) {
        const Section& section = (*sections)[i];
        if (!cleared[i] || !CanWriteKey(section.path)) {
            imported = false;
            continue;
        }
        for (const auto& [name, value] : section.values)
            imported &= Write(ValuePath(section.path, name), value);
    }
    return imported;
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
