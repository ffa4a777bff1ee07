#include "controls/automation/printer_instance_context_manager.h"
#include "core/base/handles.h"
#include "core/printer/printer_info.h"
#include "family/ui/sample_ui.h"
#include "host/commands.h"
#include "printticket/xml/xml_document.h"
#include "printticket/xml/xml_node.h"

using namespace Corvane::PrintTicketLib;

namespace {

// The text of the status document's element, empty when it has none.
std::wstring ElementText(const XmlDocument& document, std::wstring_view name) {
    const XmlNode* const root = document.GetRootNode();
    if (!root)
        return {};
    for (const XmlNode* child : root->GetChildNodes()) {
        if (child->GetName().View() == name)
            return std::wstring(child->GetContent().View());
    }
    return {};
}

// Why a document tells no status of the printer, or nothing when it does.
std::wstring WhyNoStatus(const std::string& text) {
    const XmlDocument document(XmlString(OString::FromUTF8(text).c_str()));
    if (ElementText(document, L"MonitoringSupported") == L"False")
        return L"its model has no status monitoring";
    if (ElementText(document, L"MonitoringMode") == L"Disabled")
        return L"its status monitoring is turned off in its settings (Monitoring Mode Disabled)";
    if (ElementText(document, L"PrinterContacted") == L"False")
        return L"the port monitor has not reached the printer";
    return {};
}

}  // namespace

// A printer without status fails alike whatever the cause: exit code 1, standard output empty, and the cause on
// standard error.
void ShowStatus(const Invocation& invocation) {
    const std::wstring name = UsePrinter(invocation);
    const auto noStatus = [&](const std::wstring& why) {
        return CommandError{L"the printer " + name + L" gives no status: " + why};
    };
    if (!PrinterInfo::IsBidirectionalEnabled(name))
        throw noStatus(L"it is installed without two-way communication, which the status comes through");
    SampleUI ui;
    PrinterInstanceContextManager* const manager = PrinterInstanceContextManager::GetInstance();
    void* const context = manager->CreatePrinterInstanceContext(name, &ui);
    const ScopeExit destroy([&] { manager->DestroyPrinterInstanceContext(context); });

    UniqueHeap<unsigned char> document;
    unsigned long size = 0;
    if (!manager->GetPrinterStatus(context, nullptr, document.put(), &size, 0))
        throw noStatus(L"the port monitor gave no answer for it");
    const std::string text(AsText(AsBytes(document.get(), size)));
    if (const std::wstring why = WhyNoStatus(text); !why.empty())
        throw noStatus(why);
    Print((OString::FromUTF8(text) + "\n").View());
}
