#include "core/printer/driver_factory.h"

#include "core/base/driver_utility.h"
#include "core/base/handles.h"
#include "core/printer/printer_info.h"

namespace {

const OString kConfigPrefix = "CONFIG_";

}  // namespace

void* DriverFactory::Create(const OString& moduleName, const char* className) {
    const OString name = moduleName.Mid(kConfigPrefix.GetLength());
    if (!moduleName.StartsWith(kConfigPrefix) || name.IsEmpty() || name.FindOneOf("\\/:") >= 0)
        return nullptr;
    const OString path = DriverUtility::GetDriverFile(name + ".dll");
    UniqueModule module(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    const auto create = GetProcedure<CreateProcedure>(module.get(), "CreateDriverObject");
    // Objects may outlive any reference that we could hold.
    HMODULE pinned = nullptr;
    return create && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, path, &pinned) ? create(className) : nullptr;
}

OString DriverFactory::ConfigModuleName(const PrinterInfo& printer) {
    return kConfigPrefix + printer.GetFamilyName();
}
