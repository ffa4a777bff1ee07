#include "controls/typed/pick_one.h"

#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_writer.h"

namespace {
constexpr wchar_t kSelectionKey[] = L"__currentselection";
}

PrintPropertyControl_PickOne::PrintPropertyControl_PickOne(Types::ControlType type, Types::ControlDisplayHint hint,
                                                           int initialSelection)
    : PrintPropertyControl(type, hint), selectedOption(initialSelection) {}

void PrintPropertyControl_PickOne::Clear() {
    PrintPropertyOptionList::Clear();
}

XmlString PrintPropertyControl_PickOne::GetReport() {
    return GetName() + L": " + XmlString(selectedOption) + L" [\"" +
           DriverTools::OStringToXmlString(GetSelectedItem().label) + L"\"]";
}

void PrintPropertyControl_PickOne::ImportXml_Derived(XmlReader& reader) {
    FinishImport(ImportOptionListXml(reader, GetName(), selectedOption));
}

PropertyBag PrintPropertyControl_PickOne::Serialize_Control() const {
    PropertyBag state;
    state.Set(kSelectionKey, selectedOption);
    SerializeOptions(state);
    return state;
}

void PrintPropertyControl_PickOne::Deserialize_Control(const PropertyBag& state) {
    selectedOption = state.GetInt(kSelectionKey);
    DeserializeOptions(state);
}

void PrintPropertyControl_PickOne::ValidateSettings_Control() {
    if (!ValidateSelectionValue(selectedOption))
        ReportConflictResolved();
}

void PrintPropertyControl_PickOne::ExportKeywordFeature(XmlWriter& writer, bool capabilities,
                                                        const std::function<void(const PtxListItem&)>& exportOption) {
    writer.AddFeature(GetName(), GetNameScope());
    if (capabilities) {
        ExportXml_StandardProperties(writer);
        writer.AddSelectionTypeProperty();
    }
    for (const PtxListItem& item : items) {
        if (IsExported(item, capabilities))
            exportOption(item);
    }
    writer.CloseFeature();
}

XmlString PrintPropertyControl_PickOne::NumericOptionName(int value) {
    return Corvane::PrintTicketLib::MakeOptionName(XmlString(value));
}
