// The classes that the core's DriverFactory finds in this module.

#include <string_view>

#include "family/emulator/emulated_device.h"
#include "family/emulator/emulated_port.h"
#include "family/family_api.h"
#include "family/plugins/sample_plug_ins.h"

namespace {

template <class Base, class Class>
void* Make() {
    // The cast to Base has to come before the conversion to void*. The receiver can only cast back
    // to the type it knows, and a base part may lie at another address than the whole object.
    return static_cast<Base*>(new Class);
}

constexpr struct {
    std::string_view name;
    void* (*make)();
} kClasses[] = {
    {"CommunicationInterface", Make<CommunicationLayer::CommunicationInterface, SampleStatusPlugIn>},
    {"ProtocolInterface", Make<CommunicationLayer::ProtocolInterface, SampleDataPlugIn>},
    {"PrinterDevice", Make<PrinterDevice, EmulatedDevice>},
    {"PrinterPort", Make<PrinterPort, EmulatedPort>},
};

}  // namespace

// Makes a new object on each call and keeps no hold of it. Names match exactly, case included; an
// unknown one gives null.
extern "C" FAMILY_API void* CreateDriverObject(const char* className) {
    for (const auto& row : kClasses) {
        if (row.name == className)
            return row.make();
    }
    return nullptr;
}
