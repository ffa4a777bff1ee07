#pragma once

#include "configbase_api.h"

class DriverSettings;
class PrinterRegistry;

// How one user wants a printer's status window. The status monitoring sheet edits it and the status program obeys it.
struct CONFIGBASE_API StatusWindowSettings {
    // What the user hasn't chosen comes from the printer's settings.
    static StatusWindowSettings Load(const PrinterRegistry& registry, const DriverSettings& defaults);
    void Save(const PrinterRegistry& registry) const;
    static void Forget(const PrinterRegistry& registry);

    bool showIcon = false;
    bool showOnError = false;
    bool alwaysOnTop = true;
    bool hideTitleBar = false;
};
