#include "core/base/driver_utility.h"

#include "core/base/file_utility.h"
#include "core/base/process_utility.h"

OString DriverUtility::GetDriverDirectory() {
    static const char addressInThisModule = 0;
    HMODULE core = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&addressInThisModule), &core);
    return FileUtility::PathPart(ProcessUtility::GetModuleName(core));
}

OString DriverUtility::GetDriverFile(const OString& name) {
    return FileUtility::JoinPath(GetDriverDirectory(), name);
}

OString DriverUtility::GetAutomationFile() {
    return FileUtility::JoinPath(FileUtility::SystemDirectory(), "Corvane_Automation.dll");
}
