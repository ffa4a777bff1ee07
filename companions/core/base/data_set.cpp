/*
 * Holds named texts: `values` finds them by name and `names` lists the names, with SetString and
 * Remove keeping the two in step. Parse flattens sections into names with a dotted prefix, which
 * GetSection takes off again.
 */
#include "core/base/data_set.h"

#include <algorithm>
#include <climits>
#include <cwchar>

void ODataSet::Parse(const OString& lines) {
    OString section;
    for (OString& line : OStringArray::FromSplit(lines, "\n")) {
        if (line.Trim().StartsWith("#"))
            continue;
        // After "[Page]", the line "Width = 5" is stored as "Page.Width". Lines without "=" or
        // with nothing before it are passed over.
        if (line.StartsWith("[") && line.EndsWith("]"))
            section = line.Mid(1, line.GetLength() - 2) + ".";
        else if (const int equals = line.Find(L'='); equals > 0)
            SetString(section + line.Left(equals).Trim(), line.Mid(equals + 1).Trim());
    }
}

void ODataSet::SetString(const OString& name, const OString& text) {
    // Only a new name is added to the list; a repeated one just has its text replaced.
    if (values.insert_or_assign(name, text).second)
        names.Add(name);
}

void ODataSet::Remove(const OString& name) {
    if (values.erase(name))
        names.RemoveAt(names.Find(name));
}

OString ODataSet::GetString(const OString& name, const OString& fallback) const {
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

bool ODataSet::GetBool(const OString& name, bool fallback) const {
    const OString text = GetString(name);
    return text.IsEmpty() ? fallback : text.EqualsNoCase("true") || text == "1";
}

long ODataSet::GetLong(const OString& name, long fallback) const {
    const OString text = GetString(name);
    return text.IsEmpty() ? fallback : ParseNumber(text);
}

long ODataSet::ParseNumber(const OString& text) {
    const bool hex = text.StartsWith("0x");
    const long long number = std::wcstoll(text.c_str(), nullptr, hex ? 16 : 10);
    // Hexadecimal is taken as a bit pattern: with a 32-bit long, "0xFFFFFFFF" gives -1, while
    // decimal 4294967295 is clamped to LONG_MAX.
    if (hex && number >= 0 && number <= static_cast<long long>(ULONG_MAX))
        return static_cast<long>(static_cast<unsigned long>(number));
    return static_cast<long>(std::clamp<long long>(number, LONG_MIN, LONG_MAX));
}

ODataSet ODataSet::GetSection(const OString& section) const {
    const OString prefix = section + ".";
    ODataSet part;
    for (const OString& name : names) {
        if (name.StartsWith(prefix))
            part.SetString(name.Mid(prefix.GetLength()), GetString(name));
    }
    return part;
}
