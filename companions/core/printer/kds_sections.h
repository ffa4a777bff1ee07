#pragma once

// How a settings file's sections are found and how a registry tree is written as one. Every module that reads or
// writes such sections compiles these into itself, so that none of them asks another for its rules.

#include "core/base/ofile.h"
#include "core/printer/kds.h"
#include "core/printer/setting_values.h"
#include "core/registry/printer_registry.h"

#include <cwctype>
#include <utility>

namespace kds {

// "<stock>" or "<stock model='...'>", as against "<stocks>".
inline bool Opens(const OString& line, const OString& tag) {
    const OString opening = "<" + tag;
    const wchar_t next = line.GetLength() > opening.GetLength() ? line[opening.GetLength()] : L'\0';
    return line.StartsWith(opening) && (next == L'>' || next == L' ');
}

// The tag that an opening line names: up to the first space or ">".
inline OString TagOf(const OString& line) {
    const int end = line.FindOneOf(" >");
    return line.Mid(1, (end < 0 ? line.GetLength() : end) - 1);
}

// An opening line of `tag` that lost its ">" or had a byte of its head flipped ("<stock", "<stock!model='...'>"), as
// against one that names another tag ("<stocks>").
inline bool OpensDamaged(const OString& line, const OString& tag) {
    const OString named = TagOf(line);
    if (!line.StartsWith("<" + tag) || Opens(line, tag) || named.GetLength() < tag.GetLength())
        return false;
    for (int i = tag.GetLength(); i < named.GetLength(); ++i) {
        if (!iswalnum(named[i]) && named[i] != L'_' && named[i] != L'-' && named[i] != L'.' && named[i] != L':')
            return true;
    }
    return named == tag;
}

inline constexpr const char* kDamagedOpening = "its opening line is damaged";

// How a refusal names a section: `stock "4 x 6"`, with no more of a damaged long name than a line can show.
inline OString Named(const OString& tag, const OString& name) {
    constexpr int kLongestShown = 64;
    return tag + " \"" + (name.GetLength() > kLongestShown ? name.Left(kLongestShown) + "..." : name) + "\"";
}

inline OString NameOf(const OStringArray& body, const OString& tag) {
    for (int i = 1; i < body.GetCount(); ++i) {
        if (body[i].StartsWith("Name="))
            return Named(tag, body[i].Mid(5));
    }
    return tag;
}

// The section that starts at `lines[first]`, to the line before the next opening or closing line.
inline OStringArray BodyFrom(const OStringArray& lines, int first) {
    OStringArray body{lines[first]};
    for (int next = first + 1; next < lines.GetCount() && !lines[next].StartsWith("<"); ++next)
        body.Add(lines[next]);
    return body;
}

// The sections of a tag, each with its opening line and without its closing line. A section that the file leaves
// open, or that another opening cuts short, is refused under the name that `nameOpen` gives its body. A damaged
// opening is refused too: nobody can tell where it belongs, so neither it nor a section that it cuts short is read.
// `add(body, line)` adds a line of an open section to its body; given lines that it may change, it may move the line.
template <typename Lines, typename NameOpen, typename Add>
std::vector<OStringArray> FindSections(Lines& lines, const OString& tag, KdsRefusals* refusals,
                                       const NameOpen& nameOpen, const Add& add) {
    const OString closing = "</" + tag + ">";
    const auto refuseOpen = [&](const OStringArray& open) {
        if (refusals && !open.IsEmpty())
            refusals->push_back({nameOpen(open), "the section has no closing line " + closing});
    };
    std::vector<OStringArray> sections;
    OStringArray open;
    for (int i = 0; i < lines.GetCount(); ++i) {
        auto& line = lines[i];
        if (OpensDamaged(line, tag)) {
            refuseOpen(std::exchange(open, {}));
            if (refusals)
                refusals->push_back({NameOf(BodyFrom(lines, i), tag), kDamagedOpening});
        } else if (Opens(line, tag)) {
            refuseOpen(open);
            open = {line};
        } else if (open.IsEmpty()) {
            continue;
        } else if (line == closing) {
            sections.push_back(std::exchange(open, {}));
        } else {
            add(open, line);
        }
    }
    refuseOpen(open);
    return sections;
}

// Writes the lines of the tree below `root`, its key paths made relative to `root`, between `head` and `foot`. False,
// and nothing written, when the tree holds no value.
inline bool WriteTreeLines(OFile& file, const OString& head, const OString& foot, const OStringArray& lines,
                           const OString& root) {
    // A key's heading, one value and the empty line after them.
    constexpr int kFewestLines = 3;
    if (lines.GetCount() < kFewestLines)
        return false;
    file << head << OCore::endl;
    OString heading;
    for (const OString& line : lines) {
        if (line.StartsWith("["))
            heading = line;
        // A stored value that no import would take goes out as the driver reads it, or not at all.
        if (const std::optional<OString> nearest = NearestSettingLine(root, heading, line)) {
            if (!nearest->IsEmpty())
                file << *nearest << OCore::endl;
        } else if (!line.IsEmpty())
            file << line << OCore::endl;
    }
    file << foot << OCore::endl << OCore::endl;
    return true;
}

// The same for the tree as it is stored now.
inline bool WriteTree(OFile& file, const OString& head, const OString& foot, const PrinterRegistry& registry,
                      const OString& root) {
    OStringArray lines;
    {
        const OAutoLock lock(registry.GetMutex());
        registry.Export(root, lines);
    }
    PrinterRegistry::AbsoluteToRelative(lines, root);
    return WriteTreeLines(file, head, foot, lines, root);
}

}  // namespace kds
