#pragma once

#include "core/base/ostring.h"

// Folders come without a separator at the end.
namespace FileUtility {

// What follows, and what precedes, the last "\" or "/".
CORE_API OString FilePart(const OString& path);
CORE_API OString PathPart(const OString& path);
// With exactly one "\" between the two.
CORE_API OString JoinPath(const OString& folder, const OString& name);
CORE_API bool IsDirectory(const OString& path);

CORE_API OString WindowsDirectory();
CORE_API OString SystemDirectory();
CORE_API OString TempDirectory();
// The application data that all users share.
CORE_API OString GetCommonApplicationPath();

// Puts a variable such as %SystemRoot% in place of the folder it stands for, and back.
CORE_API OString CollapsePathVariables(const OString& path);
CORE_API OString ExpandPathVariables(const OString& path);

}  // namespace FileUtility
