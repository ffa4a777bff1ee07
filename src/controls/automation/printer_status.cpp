#include "controls/automation/printer_status.h"

#include "comm/policy/network_policy.h"
#include "controls/automation/monitoring_mode.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"

#include <tinyxml.h>

namespace {

// The text of an answer's element; nothing leaves the element out.
using ElementText = std::optional<OString>;

ElementText Always(const OString& answer) {
    return answer;
}

ElementText UnlessEmpty(const OString& answer) {
    return answer.IsEmpty() ? ElementText() : answer;
}

ElementText Count(const OString& answer) {
    constexpr const char* kNotReported = "4294967295";
    return answer == kNotReported ? ElementText() : UnlessEmpty(answer);
}

ElementText Truth(const OString& answer) {
    return answer.IsEmpty() ? "" : answer == "1" ? "True" : "False";
}

ElementText ModeName(const OString& answer) {
    const size_t mode = answer.ToLong();
    return answer.IsEmpty() ? ElementText() : kMonitoringModeNames[mode < kMonitoringModeNames.size() ? mode : 0];
}

struct StatusValue {
    OString request;
    const char* element;
    ElementText (*text)(const OString& answer);
};

std::vector<StatusValue> StatusValuesOf(const PrinterModel& model, const OString& language) {
    std::vector<StatusValue> values = {
        {"<state name='Status Details' action='get' language='" + XPMLUtility::EncodeAttribute(language) + "'/>",
         "StatusDetails", Always}};
    if (model.HasStatusBatchCount())
        values.push_back({"<state name='Batch Count' action='get'/>", "BatchCount", Count});
    if (model.HasStatusTotalCount())
        values.push_back({"<state name='Total Count' action='get'/>", "TotalCount", Count});
    if (model.SupportsSelectedJob())
        values.push_back({"<state name='Selected Job' action='get'/>", "SelectedJob", UnlessEmpty});
    values.push_back({"<state name='Monitoring Supported' action='get' />", "MonitoringSupported", Truth});
    values.push_back({"<state name='Monitoring Mode' action='get' />", "MonitoringMode", ModeName});
    values.push_back({"<state name='Printer Contacted' action='get' />", "PrinterContacted", Truth});
    values.push_back({"<port action='get' name='disconnected' />", "Disconnected", Truth});
    return values;
}

std::string BuildPrinterStatusDocument(const OString& printerName, const std::vector<StatusValue>& values,
                                       const OStringArray& answers) {
    TiXmlElement root("PrinterStatus");
    root.SetAttribute("PrinterName", printerName.ToUTF8().c_str());
    for (int index = 0; index < std::ssize(values) && index < answers.GetSize(); ++index) {
        const ElementText text = values[index].text(answers[index]);
        if (!text)
            continue;
        TiXmlElement element(values[index].element);
        if (!text->IsEmpty())
            element.InsertEndChild(TiXmlText(text->ToUTF8().c_str()));
        root.InsertEndChild(element);
    }

    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    document.Accept(&printer);
    return {printer.CStr(), printer.Size()};
}

}  // namespace

std::optional<std::string> QueryPrinterStatusXml(const prtui& ui, const OString& language) {
    const std::vector<StatusValue> values = StatusValuesOf(*ui.GetModel(), language);
    OStringArray requests;
    for (const StatusValue& value : values)
        requests.Add(value.request);
    const OStringArray answers = ui.GetNetworkPolicy().XPML_Ask(requests.Join(";"));
    if (answers.IsEmpty())
        return std::nullopt;
    return BuildPrinterStatusDocument(ui.GetPrinterName(), values, answers);
}
