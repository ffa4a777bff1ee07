/*
 * Turns free text into names and paths for log files; two helpers edit their argument in place,
 * the other two work on copies.
 */
#include "pages/tools/logging/log_file_names.h"

OString& MakeValidFileName(OString& text) {
    text.Replace("<", "(");
    text.Replace(">", ")");
    for (const char* forbidden : {"/", "*", "?", "\"", "|", ":", "\\"})
        text.Replace(forbidden, "-");
    return text;
}

OString& StripColonsAfterDrive(OString& path) {
    // Covers a start such as "C:\", which is kept whole: "C:\a:b" becomes "C:\ab".
    constexpr int kDriveLength = 3;
    OString rest = path.Mid(kDriveLength);
    rest.Replace(":", "");
    return path = path.Left(kDriveLength) + rest;
}

OString DefaultLogFolder(const OString& printerName) {
    OString name = OString(printerName).TrimLeft("\\");
    return "C:\\Log Files\\" + MakeValidFileName(name);
}

bool IsValidLogName(const OString& name) {
    return !OString(name).Trim().IsEmpty() && name.FindOneOf("/\\:\t") < 0 && !name.Contains("[PRINTER]");
}
