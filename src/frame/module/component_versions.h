#pragma once

// Versions of what the driver relies on. A component is "RichEdit", "HTML Help", "WinSock" or a file. Comparisons look
// only at as many parts as are required, and give 1 for newer, 0 for equal and -1 for older or unreadable.

#include "configbase_api.h"
#include "core/base/containers.h"
#include "core/base/ostring.h"

struct FileVersionStrings {
    OString productVersion;
    OString companyName;
    OString fileDescription;
    OString legalCopyright;
};

// Without trailing zeros beyond the second part. Throws OException for a file without a version.
CONFIGBASE_API OString GetFileVersionString(const OString& file, OTypedArray<int>* parts = nullptr);
CONFIGBASE_API int CompareFileVersion(const OString& file, const OString& required);
CONFIGBASE_API bool GetFileVersionStrings(const OString& file, FileVersionStrings& out);

CONFIGBASE_API void GetInternetExplorerVersion(OString& text, OTypedArray<int>* parts = nullptr);
CONFIGBASE_API int CompareInternetExplorerVersion(const OString& required);

// Throws as GetFileVersionString does.
CONFIGBASE_API OString GetComponentVersion(const OString& component);
// 1 newer, 0 equal, -1 older or missing. For "RichEdit" the required version is the control's: 1.0 is always there,
// 2.0 needs riched20.dll 5.0 and 3.0 needs 5.30.
CONFIGBASE_API int CompareComponentVersion(const OString& component, const OString& required);
CONFIGBASE_API bool IsComponentVersionAtLeast(const OString& component, const OString& required);

// The version of the family's label-design application. Empty until it has been read.
struct ApplicationVersionRecord {
    OTypedArray<int> parts;
};

CONFIGBASE_API bool ReadApplicationVersionRecord(ApplicationVersionRecord& record);
CONFIGBASE_API OString GetApplicationVersion(const ApplicationVersionRecord& record);
CONFIGBASE_API OString GetApplicationBuild(const ApplicationVersionRecord& record);
