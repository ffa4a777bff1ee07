#pragma once

#include "core/base/ostring_array.h"

#include <unordered_map>

// Named texts, as a file of "Name = text" lines holds them. A name below a "[Section]" line is "Section.Name", and a
// line that begins with "#" is a comment.
class CORE_API ODataSet {
public:
    // Adds to what is there; a name that comes again replaces the earlier text.
    void Parse(const OString& lines);
    void SetString(const OString& name, const OString& text);
    void Remove(const OString& name);

    bool Contains(const OString& name) const { return values.contains(name); }
    OString GetString(const OString& name, const OString& fallback = {}) const;
    bool GetBool(const OString& name, bool fallback = false) const;
    long GetLong(const OString& name, long fallback = 0) const;
    // Decimal, or hexadecimal after "0x", which states up to 32 bits. A decimal number past the type's range reads as
    // its nearest end, never as what is left of it when its high bits are cut.
    static long ParseNumber(const OString& text);

    // In the order of their first mention.
    const OStringArray& GetNames() const { return names; }
    ODataSet GetSection(const OString& section) const;

private:
    OStringArray names;
    std::unordered_map<OString, OString> values;
};
