#pragma once

#include <memory>

#include "core/base/ostring.h"

class PrinterInfo;

// Finds the classes that a printer family supplies. "CONFIG_Name" is the module "Name.dll" in the driver directory,
// which stays loaded from then on.
namespace DriverFactory {

// What such a module exports as "CreateDriverObject": a new object, as a pointer to the named base class, or null.
using CreateProcedure = void* (*)(const char* className);

// Null when there is no such module, or it has no such class.
CORE_API void* Create(const OString& moduleName, const char* className);
CORE_API OString ConfigModuleName(const PrinterInfo& printer);

template <class Base>
std::unique_ptr<Base> CreateFor(const PrinterInfo& printer, const char* className) {
    return std::unique_ptr<Base>(static_cast<Base*>(Create(ConfigModuleName(printer), className)));
}

}  // namespace DriverFactory
