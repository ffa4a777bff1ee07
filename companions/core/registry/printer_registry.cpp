#include "core/registry/printer_registry.h"

#include "core/printer/printer_info.h"
#include "core/registry/registry_path.h"

void PrinterRegistry::init(const OString& name) {
    SetPrinterName(name);
    client = name.StartsWith("\\\\") || GetBool(kClientPath);
    shadow = client;
}

void PrinterRegistry::SetPrinterName(const OString& name) {
    printerName = name;
    client = shadow = false;
    mutex.reset();
}

bool PrinterRegistry::Enable_BiDirectional_On() const {
    return PrinterInfo::IsBidirectionalEnabled(printerName);
}

void PrinterRegistry::EnumShadowKeys(OStringArray& keys) {
    keys = {"DATA:Settings",         "DATA:Security",      "DATA:Stock",       "DATA:Paper Sizes",
            "DATA:Presets",          "DATA:Data Fonts",    "DATA:Alias Fonts", "DATA:Font Substitutions",
            "DATA:Downloaded Fonts", "DATA:Optional Fonts"};
}

OMutex& PrinterRegistry::GetMutex() const {
    if (!mutex) {
        OString name = OString(printerName).MakeLower();
        name.Replace("\\", ",");
        mutex = std::make_shared<OMutex>("Corvane:Registry:" + name);
    }
    return *mutex;
}

void PrinterRegistry::AbsoluteToRelative(OStringArray& lines, const OString& root) {
    const OString prefix = SubKeyPath(root, "");
    for (OString& line : lines) {
        if (line.EqualsNoCase("[" + root + "]"))
            line = "[]";
        else if (line.StartsWithNoCase("[" + prefix))
            line.Delete(1, prefix.GetLength());
    }
}

void PrinterRegistry::RelativeToAbsolute(OStringArray& lines, const OString& root) {
    for (OString& line : lines) {
        if (line.Trim().StartsWith("["))
            line = "[" + SubKeyPath(root, "") + line.Mid(1).TrimLeft("/");
    }
}
