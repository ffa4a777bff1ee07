/*
 * Loads and saves XML text, choosing the encoding on loading by the file's first two bytes. Saving
 * puts the byte order mark first, by which loading later knows the text as UTF-16LE.
 */
#include "core/base/ofile.h"
#include "printticket/xml/xml_document_tools.h"

namespace Corvane::PrintTicketLib {
namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;
constexpr uint16_t kSwappedByteOrderMark = 0xFFFE;

}  // namespace

XmlString XmlDocumentTools::LoadXmlFromFile(const XmlString& path) {
    // A failed read becomes an empty buffer, so callers can't tell it from an empty file.
    const ByteVector bytes = OFile::ReadAll(path.View()).value_or(ByteVector());
    switch (ByteReader(bytes).U16()) {
    case kByteOrderMark:
        return ByteReader(bytes).WideText(bytes.size() / sizeof(wchar_t)).c_str();
    case kSwappedByteOrderMark:
        // Big-endian UTF-16 isn't converted and gives an empty text.
        return XmlString();
    default:
        // Without a UTF-16 mark the bytes are taken as narrow text.
        return std::string(AsText(bytes));
    }
}

void XmlDocumentTools::SaveXmlToFile(const XmlString& path, const XmlString& text) {
    OFile::WriteAll(path.View(),
                    ByteWriter().U16(kByteOrderMark).Bytes(text.GetWideString(), text.GetByteSize()).Data());
}

void XmlDocumentTools::SaveXmlToFile(const XmlString& path, const XmlDocument& document) {
    SaveXmlToFile(path, document.ExportToString(true));
}

}  // namespace Corvane::PrintTicketLib
