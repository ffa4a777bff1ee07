#pragma once

#include "configbase_api.h"
#include "controls/base/property_control.h"
#include "core/registry/printer_registry.h"
#include "printticket/values/print_ticket_resource_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The usual creator for PrintPropertyControlFactory::RegisterControl.
template <class Control>
PrintPropertyControl* CreateControl() {
    return new Control;
}

// Owns the property controls of one UI object, in the order of their registration.
class CONFIGBASE_API PrintPropertyControlFactory {
public:
    // Returns a new control.
    using Creator = std::function<PrintPropertyControl*()>;
    // Borrowed pointers.
    using ControlList = std::vector<PrintPropertyControl*>;

    enum class ConfigurationType : int { Default = 0, DelayedAtRegistration = 1 };

    // Which names of a control a lookup compares.
    enum PropertyNameType : int {
        kControlName = 1,
        kCommonName = 2,
        kAlias = 4,
        kCommonNameOrAlias = kCommonName | kAlias
    };

    PrintPropertyControlFactory();
    // The controls point back at their factory, so it can't be copied.
    PrintPropertyControlFactory(const PrintPropertyControlFactory&) = delete;
    PrintPropertyControlFactory& operator=(const PrintPropertyControlFactory&) = delete;
    ~PrintPropertyControlFactory();

    // The context that every control is given. It must be complete before the first registration.
    void SetModel(PrinterModel* value) { model = value; }
    void SetConfig(prtconfig* value) { config = value; }
    void SetLocale(prtlocale* value) { locale = value; }
    void SetConfigDependencies(const PrtConfigDependencies* value) { configDependencies = value; }
    void SetPrinterRegistry(const PrinterRegistry& value) { printerRegistry = value; }
    void SetPrtUi(prtui* value) { prtUi = value; }
    void SetConfigurationType(ConfigurationType value) { configurationType = value; }
    void SetLog(TraceLog* value) { log = value; }
    PrinterModel* GetModel() const { return model; }
    prtconfig* GetConfig() const { return config; }
    prtlocale* GetLocale() const { return locale; }
    const PrtConfigDependencies* GetConfigDependencies() const { return configDependencies; }
    PrinterRegistry* GetPrinterRegistry() { return &printerRegistry; }
    prtui* GetPrtUi() const { return prtUi; }
    ConfigurationType GetConfigurationType() const { return configurationType; }
    TraceLog* GetLog() const { return log; }

    void Initialize() { InitializeResources(); }
    void InitializeResources();
    void Release();

    // Creates, configures and initializes a control, then adds it as AddProperty does. The flag has no effect.
    PrintPropertyControl* RegisterControl(const Creator& create, bool flag = false);
    // Takes the control over and puts it last, destroying an earlier one of its name.
    // A control without a name is not listed, and stays the caller's.
    void AddProperty(PrintPropertyControl* control);
    void RemoveProperty(const XmlString& name);

    size_t GetPropertyCount() const { return controls.size(); }
    PrintPropertyControl* GetPropertyAt(size_t index) const;
    ControlList GetPropertyList() const;
    static ControlList MergePropertyLists(const ControlList& first, const ControlList& second, bool replace);

    PrintPropertyControl* GetProperty(const XmlString& name) const;
    // An empty namespace, and "psk", match every control. A control found by an alias is next exported under it.
    PrintPropertyControl* GetProperty(const XmlString& name, const XmlString& nameSpace, PropertyNameType type) const;

    // The caller owns the snapshot until it gives it back. Commits are off in between.
    PropertyBag* SaveControlSettings();
    void RestoreControlSettings(PropertyBag* snapshot);
    void EnableCommits();
    void DisableCommits();

    void RunDelayedConfiguration();
    void RunOnlineConfiguration();
    XmlString CreateConfigurationReport() const;
    void DebugCheck();

protected:
    friend class prtui;
    friend class PrintTicketUiBridge;

    void SetupControl(PrintPropertyControl* control);
    void GetControlConfiguration(PrintPropertyControl* control, PrintPropertyControlConfig& configuration) const;
    XmlString CreateControlNamespace(PrintPropertyControl* control, const XmlString& qualifier) const;
    // Lowers A to Z and removes white space.
    static void FormatNamespaceString(std::wstring& text);
    void DeleteProperties();

    PropertyBag* SavePropertySettings() const;
    // Deletes the snapshot.
    void RestorePropertySettings(PropertyBag* snapshot);

private:
    PrinterModel* model = nullptr;
    prtconfig* config = nullptr;
    std::vector<std::unique_ptr<PrintPropertyControl>> controls;
    std::vector<std::unique_ptr<PrintPropertyControl>> unlisted;
    prtlocale* locale = nullptr;
    const PrtConfigDependencies* configDependencies = nullptr;
    prtui* prtUi = nullptr;
    ConfigurationType configurationType = ConfigurationType::Default;
    TraceLog* log = nullptr;
    Corvane::PrintTicketLib::PrintTicketResourceManager resourceManager;
    PrinterRegistry printerRegistry;
};
