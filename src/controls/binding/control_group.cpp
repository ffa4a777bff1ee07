#include "controls/binding/control_group.h"

PrintPropertyControl* PrintPropertyControlAccessWrapper_Base::Find(const char* name) const {
    return factory ? factory->GetProperty(name) : nullptr;
}

void PrintPropertyControlAccess::SetPrintPropertyControlFactory(PrintPropertyControlFactory* value) {
    factory = value;
    checkBox.SetPrintPropertyControlFactory(value);
    range.SetPrintPropertyControlFactory(value);
    dropList.SetPrintPropertyControlFactory(value);
    decimalRange.SetPrintPropertyControlFactory(value);
    textBox.SetPrintPropertyControlFactory(value);
    radio.SetPrintPropertyControlFactory(value);
}

void PrintPropertyControlAccess::DisableCommits() {
    if (factory)
        factory->DisableCommits();
}

void PrintPropertyControlAccess::EnableCommits() {
    if (factory)
        factory->EnableCommits();
}

void PrintPropertyControlGroup::Initialize() {
    controls =
        GetControlFactory() ? GetControlFactory()->GetPropertyList() : PrintPropertyControlFactory::ControlList();
}

void PrintPropertyControlGroup::RunDelayedConfiguration() {
    for (PrintPropertyControl* control : controls)
        control->RunDelayedConfiguration();
}

void PrintPropertyControlGroup::RunOnlineConfiguration(HWND window) {
    for (PrintPropertyControl* control : controls)
        control->RunOnlineConfiguration(window);
}

void PrintPropertyControlGroup::InitializeDelayedFeatures(HWND window) {
    RunDelayedConfiguration();
    RunOnlineConfiguration(window);
}
