#include "controls/features/carrier_feature.h"

#include "printticket/xml/xml_writer.h"

void CarrierFeature::Initialize_Derived() {
    AddListItem(0, XmlString(L"CorvaneDriver"), XmlString(L"Corvane Driver"));
    SetIsVisible(false);
}

void CarrierFeature::ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) {
    PrintPropertyControl_DropList::ExportXml_Derived(writer, document, capabilities);
    if (!HasValidSelection())
        return;
    // Back into the feature just closed: from the root, the first option is some other feature's.
    writer.MoveToLastWorkingNode();
    writer.MoveToNextNode(Types::ElementType::Option);
    ExportCargo(writer, capabilities);
    writer.CloseFeature();
}
