#include "printticket/values/xml_stream_document.h"

#include "printticket/xml/msxml_document_converter.h"

#include <msxml2.h>

namespace Corvane::PrintTicketLib {

XmlStreamDocument::XmlStreamDocument(StreamFillMode mode, const XmlDocument* content) : XmlDocument(content) {
    PrepareStream(mode);
}

void XmlStreamDocument::PrepareStream(StreamFillMode mode) {
    if (mode == StreamFillMode::MsXml && !IsEmpty()) {
        const ComPtr<IXMLDOMDocument2> dom(MsXmlDocumentConverter::CreateExportDocument(*this));
        if (dom && SUCCEEDED(dom->QueryInterface(IID_IStream, stream.put_void())))
            return;
    }
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) && mode != StreamFillMode::Empty &&
        !WriteToStream())
        stream.reset();
}

bool XmlStreamDocument::Rewind() {
    return stream && SUCCEEDED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
}

bool XmlStreamDocument::WriteToStream() {
    const std::string utf8 = ExportToString(false).CreateNarrowStringCopy();
    return SUCCEEDED(stream->Write(utf8.data(), static_cast<ULONG>(utf8.size()), nullptr)) && Rewind();
}

bool XmlStreamDocument::ReadFromStream() {
    if (!Rewind())
        return false;
    std::string utf8;
    char block[4096];
    for (ULONG count = 1; count > 0; utf8.append(block, count)) {
        if (FAILED(stream->Read(block, sizeof block, &count)))
            return false;
    }
    ImportFromString(utf8);
    return true;
}

}  // namespace Corvane::PrintTicketLib
