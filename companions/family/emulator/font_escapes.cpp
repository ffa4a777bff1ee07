#include "family/emulator/font_escapes.h"

#include "core/fonts/font_download.h"
#include "core/printer/printer_model.h"
#include "family/emulator/resident_fonts.h"
#include "fonts/code_page_table.h"
#include "fonts/device_fonts.h"

namespace {

// Where the printer notes that it holds a font.
OString MemoryOf(const UTDownloadedFontInfo& font) {
    return OString(L"Fonts/") << font.location << L' ' << ORegistry::EscapeName(font.fileID);
}

// A count, then entries of one size, whose texts follow the last of them.
class TableWriter {
public:
    TableWriter(size_t count, size_t entrySize) {
        entries.Zeros(8).U16(count).U16(0);
        textsOffset = entries.Size() + count * entrySize;
    }

    // Keeps the text and gives its offset.
    uint16_t Text(const OString& text) {
        const size_t offset = textsOffset + texts.Size();
        texts.CString(text.Narrow());
        return static_cast<uint16_t>(offset);
    }
    ByteVector Finish() { return entries.Bytes(texts.Data()).Take(); }

    ByteWriter entries;

private:
    ByteWriter texts;
    size_t textsOffset;
};

// 0 for an encoding that Windows doesn't have as a single-byte code page.
unsigned CodePageOf(const OString& key) {
    constexpr unsigned kBeforeIso8859 = 28590;
    const OString iso8859 = L"ISO-8859-";
    return key.StartsWithNoCase(iso8859) ? kBeforeIso8859 + key.Mid(iso8859.GetLength()).ToLong() : key.ToLong();
}

}  // namespace

EscapeAnswer TakeFontHeader(const EscapeCall& call) {
    ByteReader reader(call.input);
    const auto font = reader.Read<UTDownloadedFontInfo>();
    if (!reader.Ok())
        return std::nullopt;
    if (font.command == UTDownloadedFontInfo::kClose)
        call.printer.Memory().SetBool(MemoryOf(font), true);
    else if (font.command == UTDownloadedFontInfo::kRemove)
        call.printer.Memory().Delete(MemoryOf(font));
    return ByteVector();
}

EscapeAnswer HoldsFont(const EscapeCall& call) {
    const auto font = ByteReader(call.input).Read<UTDownloadedFontInfo>();
    return call.printer.Memory().GetBool(MemoryOf(font)) ? EscapeAnswer(ByteVector()) : std::nullopt;
}

// Without a font it answers all the same, so that the size can be asked for.
EscapeAnswer DescribeFont(const EscapeCall& call) {
    const auto font = FindResidentFont(call.model, ByteReader(call.input).Read<LOGFONTW>());
    const uint32_t scale = MulDiv(UTDownloadedFontInfo::kFullScale, font ? font->widthPercent : 100, 100);
    ByteWriter answer;
    answer.Zeros(4).U16(font ? DeviceFontProperties::kResident : 0).U8(font && !font->scalable).Zeros(5);
    return answer.U16(1).U16(1).U32(scale).Take();
}

EscapeAnswer DescribeEncoding(const EscapeCall& call) {
    constexpr uint16_t kHeaderSize = 6;
    const OString key = ByteReader(call.input).CString();
    if (!call.model.GetEncodings().Contains(key))
        return std::nullopt;
    CPINFOEXW info{};
    EncodingTable table;
    if (const unsigned codePage = CodePageOf(key); codePage != 0 && GetCPInfoExW(codePage, 0, &info))
        BuildCodePageEncodingTable(codePage, table);
    const OString description = table.IsEmpty() ? call.model.GetEncodingDescription(key) : info.CodePageName;

    const ByteSpan characters = AsBytes(table.GetData(), table.GetSize() * sizeof(uint16_t));
    ByteWriter answer;
    answer.U16(0).U16(kHeaderSize + characters.size()).U16(table.IsEmpty() ? 0 : kHeaderSize);
    return answer.Bytes(characters).CString(description.Narrow()).Take();
}

EscapeAnswer ListTagTypes(const EscapeCall& call) {
    constexpr size_t kEntrySize = 8;
    const OStringArray names = call.model.List("RFIDTags");
    TableWriter table(names.GetCount(), kEntrySize);
    for (const OString& name : names)
        table.entries.U32(call.model.Number(name.Narrow() + ".Type")).U16(table.Text(name)).U16(0);
    return table.Finish();
}

EscapeAnswer ListTagFormats(const EscapeCall& call) {
    constexpr size_t kEntrySize = 12;
    const int tag = ZuzUrivoUtility::GetRFIDTagIndex(call.model.GetRFIDCapabilities(), ByteReader(call.input).I32());
    if (tag < 0)
        return std::nullopt;
    const OStringArray names = call.model.List(call.model.List("RFIDTags")[tag].Narrow() + ".Formats");
    TableWriter table(names.GetCount(), kEntrySize);
    for (uint16_t id = 0; const OString& name : names) {
        table.entries.U16(++id).U16(table.Text(name));
        table.entries.U16(table.Text(call.model.GetPropertyString(L"RFIDFormats", name))).Zeros(6);
    }
    return table.Finish();
}
