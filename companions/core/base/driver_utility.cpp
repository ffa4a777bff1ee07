#include "core/base/driver_utility.h"

#include "core/base/file_utility.h"
#include "core/base/process_utility.h"

// Where this module was loaded from, kept by the process for the module's life: it can't change while it is loaded.
OString DriverUtility::GetDriverDirectory() {
    static const OString directory = [] {
        static const char addressInThisModule = 0;
        HMODULE core = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<const wchar_t*>(&addressInThisModule), &core);
        return FileUtility::PathPart(ProcessUtility::GetModuleName(core));
    }();
    return directory;
}

OString DriverUtility::GetDriverFile(const OString& name) {
    // Names are made of model facts too, and whatever those say, the file is one of the driver's own.
    const OString file = FileUtility::FilePart(name);
    const bool isFolder = OString(file).Trim(L".").IsEmpty();
    return FileUtility::JoinPath(GetDriverDirectory(), isFolder ? OString() : file);
}

OString DriverUtility::GetAutomationFile() {
    return FileUtility::JoinPath(FileUtility::SystemDirectory(), "Corvane_Automation.dll");
}
