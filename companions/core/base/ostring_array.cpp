#include "core/base/ostring_array.h"

#include <ostream>
#include <stdexcept>

#include "core/base/win32.h"

namespace {

unsigned WindowsCodePage(int form, int codePage) {
    if (form != OStringArray::kPackTerminated)
        throw std::invalid_argument("Unknown form of a packed string list");
    return codePage == OStringArray::kPackUtf8 ? CP_UTF8 : codePage;
}

}  // namespace

OStringArray OStringArray::FromSplit(const OString& text, const OString& separator) {
    OStringArray pieces;
    if (text.IsEmpty())
        return pieces;
    int start = 0;
    for (int at; !separator.IsEmpty() && (at = text.Find(separator, start)) >= 0; start = at + separator.GetLength())
        pieces.Add(text.Mid(start, at - start));
    pieces.Add(text.Mid(start));
    return pieces;
}

int OStringArray::Find(const OString& text, bool ignoreCase) const {
    const auto found = std::ranges::find_if(
        items, [&](const OString& item) { return ignoreCase ? item.EqualsNoCase(text) : item == text; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

int OStringArray::Add(OString text) {
    items.push_back(std::move(text));
    return GetSize() - 1;
}

void OStringArray::Append(const OStringArray& other) {
    for (int i = 0, count = other.GetSize(); i < count; ++i)
        Add(other[i]);
}

void OStringArray::InsertAt(int index, OString text) {
    items.insert(items.begin() + std::clamp(index, 0, GetSize()), std::move(text));
}

void OStringArray::RemoveAt(int index, int count) {
    if (IsValidIndex(index))
        items.erase(items.begin() + index, items.begin() + index + std::clamp(count, 0, GetSize() - index));
}

void OStringArray::Sort() {
    std::ranges::stable_sort(items, LessNoCase());
}

int OStringArray::Split(const OString& text, const OString& separator) {
    *this = FromSplit(text, separator);
    return GetSize();
}

OString OStringArray::Join(const OString& separator) const {
    OString joined;
    for (int i = 0; i < GetSize(); ++i) {
        if (i > 0)
            joined << separator;
        joined << items[i];
    }
    return joined;
}

void OStringArray::Pack(OBuffer<char>& packed, int form, int codePage) const {
    packed.Empty();
    for (const OString& item : items) {
        const std::string bytes = item.ToCodePage(WindowsCodePage(form, codePage));
        packed.Append(bytes.c_str(), bytes.size() + 1);
    }
}

void OStringArray::Unpack(const OBuffer<char>& packed, int form, int codePage) {
    const OString terminator(L"", 1);
    const OString text = OString::FromCodePage(packed.Text(), WindowsCodePage(form, codePage));
    Split(text, terminator);
    if (text.EndsWith(terminator))
        items.pop_back();
}

void PrintTo(const OStringArray& strings, std::ostream* stream) {
    *stream << '{' << strings.Join("|").ToUTF8() << '}';
}

void OStringUtility::Intersect(OStringArray& strings, const OStringArray& other, bool ignoreCase) {
    for (int i = strings.GetSize() - 1; i >= 0; --i) {
        if (!other.Contains(strings[i], ignoreCase))
            strings.RemoveAt(i);
    }
}

void OStringUtility::AppendNoDuplicate(OStringArray& strings, const OStringArray& other, bool ignoreCase) {
    for (const OString& text : other) {
        if (!strings.Contains(text, ignoreCase))
            strings.Add(text);
    }
}

bool OStringUtility::IsAllDigits(const OString& text) {
    return !text.IsEmpty() && std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}
