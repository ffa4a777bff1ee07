#pragma once

#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_writer.h"

class PrintPropertyControl;

namespace Corvane::PrintTicketLib {

// Puts property controls, and the display metadata that each of them carries, into a Print Schema document.
class CONFIGBASE_API PropertyXmlWriter {
public:
    explicit PropertyXmlWriter(XmlDocument* document) : document(document) {}

    void ExportProperty(PrintPropertyControl* control);

    // Each writes under the working node and leaves it where it was.
    static void OutputDisplayName(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputDisplayVisibility(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputGroupName(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputDescription(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputControlType(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputControlDisplayHint(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputPropertyGroup(XmlWriter& writer, PrintPropertyControl* control);
    static void OutputControlCommonName(XmlWriter& writer, PrintPropertyControl* control);
    static void AddCustomProperty(XmlWriter& writer, const XmlString& name, const XmlString& value,
                                  const XmlString& prefix = kUniquePrefix);

private:
    XmlDocument* document;
};

}  // namespace Corvane::PrintTicketLib
