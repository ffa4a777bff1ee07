#pragma once

#include <vector>

#include "core/base/obuffer.h"
#include "core/base/ostring.h"

class CORE_API OStringArray {
public:
    // The one packed form: every string in the code page, each followed by a NUL.
    static constexpr int kPackTerminated = 3;
    static constexpr int kPackUtf8 = 1208;

    OStringArray() = default;
    OStringArray(std::initializer_list<OString> strings) : items(strings) {}
    // The pieces of `text`, as Split gives them.
    static OStringArray FromSplit(const OString& text, const OString& separator);

    int GetSize() const { return static_cast<int>(items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return items.empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetSize(); }
    const OString& GetAt(int index) const { return items[index]; }
    const OString& operator[](int index) const { return items[index]; }
    OString& operator[](int index) { return items[index]; }
    // The index, or -1.
    int Find(const OString& text, bool ignoreCase = false) const;
    bool Contains(const OString& text, bool ignoreCase = false) const { return Find(text, ignoreCase) >= 0; }

    int Add(OString text);
    void Append(const OStringArray& other);
    void SetAt(int index, OString text) { items[index] = std::move(text); }
    void SetSize(int size) { items.resize(size); }
    void Reserve(int count) { items.reserve(count); }
    void InsertAt(int index, OString text);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { items.clear(); }
    // Ascending, without regard to case.
    void Sort();

    // Replaces the contents and returns their count. Empty pieces are kept; empty text gives none.
    int Split(const OString& text, const OString& separator);
    OString Join(const OString& separator) const;

    void Pack(OBuffer<char>& packed, int form = kPackTerminated, int codePage = kPackUtf8) const;
    void Unpack(const OBuffer<char>& packed, int form = kPackTerminated, int codePage = kPackUtf8);

    bool operator==(const OStringArray&) const = default;

    using value_type = OString;
    using const_iterator = std::vector<OString>::const_iterator;
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<OString> items;
};

CORE_API void PrintTo(const OStringArray& strings, std::ostream* stream);

namespace OStringUtility {
inline int Find(const OStringArray& strings, const OString& text, bool ignoreCase) {
    return strings.Find(text, ignoreCase);
}
// Keeps, in their order, the strings that `other` has too.
CORE_API void Intersect(OStringArray& strings, const OStringArray& other, bool ignoreCase);
CORE_API void AppendNoDuplicate(OStringArray& strings, const OStringArray& other, bool ignoreCase);
// False for empty text.
CORE_API bool IsAllDigits(const OString& text);
}  // namespace OStringUtility
