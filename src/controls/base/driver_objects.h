#pragma once

#include "configbase_api.h"
#include "controls/base/ticket_types.h"

class CustomData;
class extconfig;
class extmodel;
class PrinterModel;
class PrinterRegistry;
struct prtconfig;
class prtlocale;
class prtui;

// The borrowed pointers through which a control reaches the driver it configures.
// The extended configuration, extended model and custom data belong to the driver UI modules.
class CONFIGBASE_API PrintPropertyControl_DriverObjects {
public:
    void SetConfig(prtconfig* value) { config = value; }
    void SetModel(PrinterModel* value) { model = value; }
    void SetExtConfig(extconfig* value) { extConfig = value; }
    void SetExtModel(extmodel* value) { extModel = value; }
    void SetCustomData(const CustomData* value) { customData = value; }
    void SetLocale(prtlocale* value) { locale = value; }
    void SetPrtUi(prtui* value) { ui = value; }
    void SetRegistry(PrinterRegistry* value) { registry = value; }
    void SetLog(TraceLog* value) { log = value; }

    // Null while the control works on a DEVMODE of another driver.
    prtconfig* GetConfig() const { return config; }
    PrinterModel* GetModel() const { return model; }
    extconfig* GetExtConfig() const { return extConfig; }
    extmodel* GetExtModel() const { return extModel; }
    const CustomData* GetCustomData() const { return customData; }
    prtlocale* GetLocale() const { return locale; }
    prtui* GetPrtUi() const { return ui; }
    PrinterRegistry* GetRegistry() const { return registry; }
    TraceLog* GetLog() const { return log; }

protected:
    prtconfig* config = nullptr;
    PrinterModel* model = nullptr;
    extconfig* extConfig = nullptr;
    extmodel* extModel = nullptr;
    const CustomData* customData = nullptr;
    prtlocale* locale = nullptr;
    prtui* ui = nullptr;
    PrinterRegistry* registry = nullptr;
    TraceLog* log = nullptr;
};

// For driver UI modules that keep what a control has asked of the printer.
class CONFIGBASE_API PrintPropertyControl_OnlineConfig : public PrintPropertyControl_DriverObjects {
public:
    bool IsLoaded() const { return loaded; }

protected:
    void SetConfigLoaded(bool value) { loaded = value; }

private:
    bool loaded = false;
};
