#include "printticket/xml/xml_string.h"

#include "printticket/xml/utf8.h"

#include <algorithm>

namespace Corvane::PrintTicketLib {
namespace {

constexpr wchar_t kCaseBit = L'a' - L'A';

wchar_t Lower(wchar_t unit) {
    return unit >= L'A' && unit <= L'Z' ? unit + kCaseBit : unit;
}

wchar_t Upper(wchar_t unit) {
    return unit >= L'a' && unit <= L'z' ? unit - kCaseBit : unit;
}

template <typename Unit>
void CopyTerminated(std::basic_string_view<Unit> text, Unit* buffer, size_t size) {
    if (buffer && size > 0)
        buffer[text.copy(buffer, size - 1)] = 0;
}

}  // namespace

XmlString::XmlString(const char* utf8) {
    if (utf8)
        Buffer() = DecodeUtf8(utf8);
}

XmlString::XmlString(const wchar_t* wide) {
    if (wide)
        Buffer().assign(wide);
}

XmlString::XmlString(const XmlString* other) {
    *this = other;
}

XmlString::XmlString(wchar_t character) : text(1, character), hasBuffer(true) {}

XmlString::XmlString(char character) : XmlString(DecodeUtf8({&character, 1})) {}

XmlString& XmlString::operator=(const XmlString& other) {
    text = other.text;
    hasBuffer = other.hasBuffer;
    return *this;
}

XmlString& XmlString::operator=(XmlString&& other) noexcept {
    if (this != &other)
        text = std::move(other.text);
    hasBuffer = other.hasBuffer;
    return *this;
}

XmlString& XmlString::operator=(const XmlString* other) {
    return other ? *this = *other : *this;
}

size_t XmlString::CalculateActualLength() const {
    return std::min(View().find(L'\0'), GetLength());
}

const char* XmlString::GetNarrowString() const {
    CreateNarrowString();
    return narrow->c_str();
}

char* XmlString::GetNarrowBuffer() {
    if (!narrow || narrow->empty())
        CreateNarrowString();
    return narrow->data();
}

XmlString::operator char*() {
    CreateNarrowString();
    return narrow->data();
}

std::string XmlString::CreateNarrowStringCopy() const {
    std::string utf8;
    AppendUtf8(utf8, View());
    return utf8;
}

void XmlString::CreateNarrowString() const {
    if (!narrow)
        narrow = std::make_unique<std::string>();
    narrow->clear();
    AppendUtf8(*narrow, View());
}

wchar_t& XmlString::operator[](size_t index) {
    hasBuffer = true;
    return text[std::min(index, text.size())];
}

void XmlString::CopyToBuffer(char* buffer, size_t size) const {
    CopyTerminated<char>(GetNarrowString(), buffer, size);
}

void XmlString::CopyToBuffer(wchar_t* buffer, size_t size) const {
    CopyTerminated(View(), buffer, size);
}

bool XmlString::IsEqualTo_NoCase(const XmlString& other) const {
    return other.hasBuffer && std::ranges::equal(View(), other.text, {}, Lower, Lower);
}

int XmlString::CompareTo(const XmlString& other) const {
    if (!hasBuffer)
        return -1;
    return other.hasBuffer ? std::clamp(text.compare(other.text), -1, 1) : 1;
}

void XmlString::Insert(const XmlString& other, size_t position, size_t count) {
    if (!other.hasBuffer || (IsEmpty() && position != 0))
        return;
    hasBuffer = true;
    text.insert(std::min(position, text.size()), other.text, 0, count == 0 ? kNotFound : count);
    narrow.reset();
}

XmlString& XmlString::operator<<(const XmlString& other) {
    Append(other);
    return *this;
}

void XmlString::AddDelimitedItem(const XmlString& item, const XmlString& delimiter) {
    Append(IsEmpty() || delimiter.IsEmpty() ? item : delimiter + item);
}

void XmlString::AddChar(wchar_t character, size_t count) {
    if (count > 0)
        Append(std::wstring(count, character));
}

void XmlString::AddChar(char character, size_t count) {
    AddChar(static_cast<wchar_t>(static_cast<signed char>(character)), count);
}

void XmlString::Remove(size_t start, size_t count) {
    if (start <= text.size() && count <= text.size() - start)
        text.erase(start, count);
}

void XmlString::RemoveChar(wchar_t character, size_t start) {
    Replace(XmlString(character), L"", start);
}

void XmlString::Replace(const XmlString& find, const XmlString& with, size_t start) {
    size_t hit = find.IsEmpty() ? kNotFound : Find(find, start);
    if (hit == kNotFound)
        return;
    std::wstring result;
    size_t position = 0;
    for (; hit != kNotFound; hit = Find(find, position)) {
        result.append(text, position, hit - position).append(with.View());
        position = hit + find.GetLength();
    }
    text = std::move(result.append(text, position));
    narrow.reset();
}

void XmlString::TrimLeft(wchar_t character) {
    const size_t first = View().find_first_not_of(character);
    if (first != kNotFound)
        ResectString(first, GetLength() - first);
}

void XmlString::TrimRight(wchar_t character) {
    const size_t last = View().find_last_not_of(character);
    if (last != kNotFound)
        ResectString(0, last + 1);
}

void XmlString::ToLower() {
    std::ranges::transform(text, text.begin(), Lower);
}

void XmlString::ToUpper() {
    std::ranges::transform(text, text.begin(), Upper);
}

void XmlString::Clear() {
    ClearWideString();
    narrow.reset();
}

void XmlString::Compact() {
    if (hasBuffer) {
        text.resize(CalculateActualLength());
        text.shrink_to_fit();
        narrow.reset();
    }
}

void XmlString::SetLength(size_t length) {
    Buffer().assign(length, L'\0');
}

void XmlString::Resize(size_t length, bool force) {
    if (length == 0 || (length <= GetLength() && !force))
        return;
    hasBuffer = true;
    text.resize(length);
    narrow.reset();
}

size_t XmlString::Find(const XmlString& needle, size_t start) const {
    return needle.hasBuffer && start < GetLength() ? text.find(needle.text, start) : kNotFound;
}

XmlString XmlString::GetSubstring(size_t start, size_t count, bool zeroMeansRest) const {
    if (start >= GetLength())
        return XmlString();
    return View().substr(start, count == 0 && zeroMeansRest ? kNotFound : count);
}

std::vector<XmlString> XmlString::Explode(const XmlString& delimiter, bool keepEmpty) const {
    std::vector<XmlString> pieces;
    for (size_t position = 0;;) {
        const size_t hit = delimiter.IsEmpty() ? kNotFound : Find(delimiter, position);
        const std::wstring_view piece = View().substr(position, hit - position);
        if (keepEmpty || !piece.empty())
            pieces.emplace_back(piece);
        if (hit == kNotFound)
            return pieces;
        position = hit + delimiter.GetLength();
    }
}

void XmlString::AssignBuffer(wchar_t* buffer, size_t length, bool checkTerminator) {
    if (!buffer || length == 0 || (checkTerminator && buffer[length] != L'\0'))
        return;
    const std::unique_ptr<wchar_t[]> owned(buffer);
    Buffer().assign(buffer, length);
    narrow.reset();
}

void XmlString::ResectString(size_t start, size_t count) {
    if (start >= GetLength() || count == 0)
        return;
    text = text.substr(start, count);
    narrow.reset();
}

}  // namespace Corvane::PrintTicketLib
