#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"

#include <memory>

class OEventLog;
class OResourceFile;
class PrinterModel;

// Installs the TrueType fonts in which applications show a model's own fonts. Failures go to the log, if there is one.
class CONFIGBASE_API DisplayFontInstaller {
public:
    explicit DisplayFontInstaller(std::shared_ptr<OEventLog> log) : log(std::move(log)) {}

    void InstallCustomDisplayFonts(const PrinterModel* model) const;
    // An installed font gives way only to a higher revision.
    void AddFontFileFromResource(const OResourceFile& archive, const OString& typeface, const OString& fileName) const;

private:
    void LogError(const char* function, const OString& text) const;

    std::shared_ptr<OEventLog> log;
};
