/*
 * Turns a record into a section and back through its one Exchange method, which hands the fields
 * to KdsFields. Numbers and tables pass through text: the present value is formatted, then either
 * written or replaced by the section's text and parsed. A missing key thus gives back the value it
 * had. The first damaged field fails the whole read.
 */
#include "core/printer/kds_record.h"

#include "core/base/crc32.h"
#include "core/base/ostring_array.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kTableSize = 256;
constexpr int kDigitsPerCharacter = 4;

// True when the whole text is one number.
template <class Number, class... Base>
bool Parse(std::string_view text, Number& number, Base... base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    // The end must be reached too, or "12x" would pass as 12.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void KdsFields::Field(std::wstring_view key, OString& text) {
    if (direction == kWrite)
        section.Add(key, text);
    else
        text = section.Find(key).value_or(text);
}

long long KdsFields::Integer(std::wstring_view key, long long value, long long minimum, long long maximum) {
    OString text = OString::FromNumber(value);
    Field(key, text);
    long long read = 0;
    // For a 16-bit signed field, "70000" parses but exceeds the maximum of 32767, so the field
    // keeps its value. After any earlier failure it keeps it too.
    Judge(key, Parse(text.Narrow(), read) && read >= minimum && read <= maximum);
    return ok ? read : value;
}

void KdsFields::Field(std::wstring_view key, float& number) {
    std::array<char, 32> digits{};
    OString text = std::string_view(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr);
    Field(key, text);
    if (direction == kRead)
        Judge(key, Parse(text.Narrow(), number) && std::isfinite(number));
}

void KdsFields::Field(std::wstring_view key, OTypedArray<unsigned short>& table) {
    OString text;
    // Four hex digits for each character, so 0x41 becomes "0041" and a full table 1024 digits.
    for (const unsigned short character : table)
        text << OString::Hex(character, kDigitsPerCharacter);
    Field(key, text);
    if (direction == kWrite)
        return;
    const std::string_view digits = text.Narrow();
    Judge(key, digits.empty() || digits.size() == kTableSize * kDigitsPerCharacter);
    // The table gets its size only when all 1024 digits are there, so substr below stays within
    // the text. After an earlier failure it is emptied.
    table.SetSize(ok && !digits.empty() ? kTableSize : 0);
    for (int i = 0; i < table.GetSize(); ++i)
        Judge(key, Parse(digits.substr(i * kDigitsPerCharacter, kDigitsPerCharacter), table[i], 16));
}

void KdsFields::Judge(std::wstring_view key, bool read) {
    // Later failures don't replace the key, so the fault names the first damaged field.
    if (ok && !read)
        damagedKey = OString(std::wstring(key).c_str());
    ok = ok && read;
}

void KdsFields::Secret(std::wstring_view key, OString& text) {
    // Without a separate section, a secret is neither written nor read, and the field keeps its
    // value.
    if (secrets)
        KdsFields(*secrets, direction).Field(key, text);
}

KdsSection KdsRecord::ToSection(KdsSection* secrets) const {
    KdsSection section(GetTag());
    KdsFields fields(section, KdsFields::kWrite, secrets);
    const_cast<KdsRecord*>(this)->Exchange(fields);  // Writing changes no field.
    return section;
}

bool KdsRecord::FromSection(KdsSection section, KdsSection* secrets, OString* fault) {
    KdsFields fields(section, KdsFields::kRead, secrets);
    Exchange(fields);
    if (!fields.Ok() && fault) {
        const OString& key = fields.GetDamagedKey();
        *fault = "its " + key + " \"" + section.Find(key).value_or(OString()) + "\" is damaged or out of range";
    }
    return fields.Ok();
}

unsigned long KdsRecord::GetCRC32(unsigned long seed) const {
    // No section for secrets is passed, so a changed secret leaves the checksum as it was.
    return CRC32_Calculator(seed).CRC32(ToSection().ToLines()).GetValue();
}

OStringArray KdsRecord::GetFieldNames() const {
    OStringArray names;
    const KdsSection section = ToSection();
    // An array field appears here as its numbered keys, and secrets are absent.
    for (const auto& [key, text] : section.GetValues())
        names.Add(key);
    return names;
}

OString KDS_FieldFault(const KdsSection& section, const OStringArray& known) {
    const auto& values = section.GetValues();
    for (auto at = values.begin(); at != values.end(); ++at) {
        const OString& key = at->first;
        if (!known.Contains(key))
            return "its field " + key + " is none that it has";
        // Only earlier pairs are compared, so a key never matches itself and the message quotes
        // the repeated one.
        if (std::any_of(values.begin(), at, [&](const auto& earlier) { return earlier.first.EqualsNoCase(key); }))
            return "its " + key + " is given more than once";
    }
    return {};
}
