#include "controls/automation/printer_instance_context_manager.h"
#include "core/base/handles.h"
#include "family/ui/sample_ui.h"
#include "host/commands.h"

void ShowStatus(const Invocation& invocation) {
    const std::wstring name = UsePrinter(invocation);
    SampleUI ui;
    PrinterInstanceContextManager* const manager = PrinterInstanceContextManager::GetInstance();
    void* const context = manager->CreatePrinterInstanceContext(name, &ui);
    const ScopeExit destroy([&] { manager->DestroyPrinterInstanceContext(context); });

    UniqueHeap<unsigned char> document;
    unsigned long size = 0;
    if (!manager->GetPrinterStatus(context, nullptr, document.put(), &size, 0))
        throw CommandError{L"the printer " + name + L" gives no status"};
    Print((OString::FromUTF8(AsText(AsBytes(document.get(), size))) + "\n").View());
}
