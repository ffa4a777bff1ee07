#include "core/system/version_utility.h"

#include "core/registry/oregistry.h"

// From the registry, since GetVersionEx tells a program only what its manifest asks to hear.
VersionUtility::OSInformation VersionUtility::GetOSInformation() {
    ORegistry registry;
    registry.SetKey("LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion");
    OString version = registry.GetString("CurrentVersion");
    if (const DWORD major = registry.GetDWORD("CurrentMajorVersionNumber"))
        version = OString() << major << '.' << registry.GetDWORD("CurrentMinorVersionNumber");
    if (const OString build = registry.GetString("CurrentBuildNumber"); !version.IsEmpty() && !build.IsEmpty())
        version << '.' << build;
    return {registry.GetString("ProductName"), version, registry.GetString("CSDVersion")};
}
