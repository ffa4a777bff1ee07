#pragma once

#include "core/base/handles.h"
#include "printticket/xml/xml_document.h"

namespace Corvane::PrintTicketLib {

enum class StreamFillMode {
    Empty = 1,
    MsXml,  // the DOM document's own stream where it has one, else as Text
    Text,   // UTF-8
};

// A document with the COM stream that carries it across the Print Ticket API.
class XmlStreamDocument : public XmlDocument {
public:
    explicit XmlStreamDocument(StreamFillMode mode, const XmlDocument* content = nullptr);

    // Null when it could not be made; the API call then fails with a code of its own.
    IStream* GetStream() const { return stream.get(); }
    // Replaces the document by the stream's text.
    bool ReadFromStream();

private:
    void PrepareStream(StreamFillMode mode);
    bool WriteToStream();
    bool Rewind();

    ComPtr<IStream> stream;
};

}  // namespace Corvane::PrintTicketLib
