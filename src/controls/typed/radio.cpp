#include "controls/typed/radio.h"

#include "controls/base/schema_output.h"
#include "printticket/values/driver_tools.h"

PrintPropertyControl_Radio::PrintPropertyControl_Radio()
    : PrintPropertyControl_PickOne(kControlType, Types::ControlDisplayHint::RadioGroup, kNoOption) {}

void PrintPropertyControl_Radio::Initialize_Control() {
    selectedOption = kNoOption;
    PrintPropertyOptionList::Clear();
}

void PrintPropertyControl_Radio::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    if (items.empty())
        return;
    OpenFeature(writer);
    if (capabilities) {
        writer.AddSelectionTypeProperty();
        ExportXml_StandardProperties(writer);
    }
    for (const PtxListItem& item : items) {
        if (!IsExported(item, capabilities))
            continue;
        schema::OpenOption(writer, NumericOptionName(item.value), GetNamespace());
        if (capabilities)
            schema::DescribeOption(writer, DriverTools::OStringToXmlString(item.label), item.value, GetNamespace());
        writer.CloseOption();
    }
    writer.CloseFeature();
}
