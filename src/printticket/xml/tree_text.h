#pragma once

// The pieces of printing a tree of ours as text, which the text printer and the builder of TinyXML trees share, so
// that both print each name and value alike.

#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_node.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Corvane::PrintTicketLib::TreeText {

// Writing in place, through a pointer that Room gives and Commit takes back: appending through std::wstring would cost
// a call into the runtime for each of the dozen pieces of an element, and the pieces are too short to be worth a call
// to memmove.
template <typename Buffer>
class UnitWriter {
public:
    void Put(wchar_t unit) {
        wchar_t* const at = Self().Room(1);
        *at = unit;
        Self().Commit(at + 1);
    }
    void Put(std::wstring_view piece) {
        wchar_t* at = Self().Room(piece.size());
        for (const wchar_t unit : piece)
            *at++ = unit;
        Self().Commit(at);
    }
    void Fill(wchar_t unit, size_t count) {
        wchar_t* at = Self().Room(count);
        for (const wchar_t* const end = at + count; at != end;)
            *at++ = unit;
        Self().Commit(at);
    }

private:
    Buffer& Self() { return static_cast<Buffer&>(*this); }
};

// One buffer that every element reuses for its names and values. Positions count from its start.
class ScratchText : public UnitWriter<ScratchText> {
public:
    void Clear() { used = 0; }
    size_t Size() const { return used; }
    std::wstring_view View(size_t begin, size_t size) const { return {text.data() + begin, size}; }
    void Truncate(size_t size) { used = size; }
    // Room for `count` more units, until the next call that writes; Commit says where the writing ended.
    wchar_t* Room(size_t count) {
        if (text.size() - used < count)
            text.resize(std::max(text.size() * 2, used + count));
        return text.data() + used;
    }
    void Commit(const wchar_t* end) { used = end - text.data(); }

private:
    std::wstring text;
    size_t used = 0;
};

inline bool IsSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Text as a trip through UTF-8 would leave it: a surrogate without its partner becomes U+FFFD.
template <typename Buffer>
void PutWellFormed(Buffer& out, std::wstring_view text) {
    wchar_t* at = out.Room(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (!IsSurrogate(unit)) {
            *at++ = unit;
        } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            *at++ = unit;
            *at++ = text[++i];
        } else {
            *at++ = L'\xFFFD';
        }
    }
    out.Commit(at);
}

// TinyXML takes texts as C strings.
template <typename Unit>
std::basic_string_view<Unit> UpToNull(std::basic_string_view<Unit> text) {
    return text.substr(0, text.find(Unit{}));
}

// Writes a qualified text, "prefix:text" or "text", with our references to characters resolved (TinyXML escapes every
// "&", so a reference of ours would reach the client as literal text), all in one block, and returns where it lies.
template <typename Buffer>
std::wstring_view PutQualified(Buffer& out, const XmlString& prefix, const XmlString& text) {
    // Neither the references nor the surrogates make the text longer.
    out.Room(prefix.GetLength() + 1 + text.GetLength());
    const size_t begin = out.Size();
    if (!prefix.IsEmpty()) {
        PutWellFormed(out, prefix.View());
        out.Put(L':');
    }
    if (text.View().find(L'&') == XmlString::kNotFound)
        PutWellFormed(out, text.View());
    else
        PutWellFormed(out, UnescapeNameCharacters(text).View());
    const size_t size = UpToNull(out.View(begin, out.Size() - begin)).size();
    out.Truncate(begin + size);
    return out.View(begin, size);
}

// An attribute's value as printed: the name of a Print Schema element in its scope.
std::wstring_view PutPrintedValue(ScratchText& out, const XmlNode& node, const XmlNodeAttribute& attribute);

// Whether a node is printed at all: the DEVMODE snapshot isn't.
bool IsPrinted(const XmlNode& node);
// Whether a node's text is printed.
bool IsValue(const XmlNode& node);

}  // namespace Corvane::PrintTicketLib::TreeText
