#include "controls/base/control_factory.h"

#include "core/printer/printer_model.h"
#include "frame/prtlocale.h"
#include "printticket/values/driver_tools.h"
#include "printticket/values/print_ticket_ids.h"

#include <algorithm>

using Corvane::PrintTicketLib::PrintTicketResourceManager;

namespace {

constexpr wchar_t kDriverNamespace[] = L"corvane.driver";
constexpr wchar_t kDriverWideMark = L'#';

bool FindByAlias(PrintPropertyControl& control, const XmlString& name) {
    for (const XmlString& alias : control.GetAliases().Explode(L",", false)) {
        if (alias.IsEqualTo(name)) {
            control.SetFoundByAlias(alias);
            return true;
        }
    }
    return false;
}

bool AnswersTo(PrintPropertyControl& control, const XmlString& name, int type) {
    using Factory = PrintPropertyControlFactory;
    return ((type & Factory::kControlName) && control.GetName().IsEqualTo(name)) ||
           ((type & Factory::kCommonName) && control.HasCommonName() && control.GetCommonName().IsEqualTo(name)) ||
           ((type & Factory::kAlias) && control.HasAliases() && FindByAlias(control, name));
}

}  // namespace

PrintPropertyControlFactory::PrintPropertyControlFactory() = default;

PrintPropertyControlFactory::~PrintPropertyControlFactory() {
    DeleteProperties();
    unlisted.clear();
    DriverTools::ReleaseLocale(locale);
}

void PrintPropertyControlFactory::InitializeResources() {
    DriverTools::SetLocale(locale);
    resourceManager.LoadResources();
    if (!PrintTicketResourceManager::AreResourcesLoaded() && locale) {
        const OString module = locale->GetResourceDllPath(IDS_PRINT_TICKET_MODULE_MARK);
        resourceManager.LoadResourcesFromFile(DriverTools::OStringToXmlString(module));
    }
}

void PrintPropertyControlFactory::Release() {
    DriverTools::ReleaseLocale(locale);
    resourceManager.FreeResources();
}

PrintPropertyControl* PrintPropertyControlFactory::RegisterControl(const Creator& create, bool) {
    std::unique_ptr<PrintPropertyControl> control(create());
    if (!control)
        return nullptr;
    SetupControl(control.get());

    PrintPropertyControlConfig configuration;
    GetControlConfiguration(control.get(), configuration);
    control->SetControlConfiguration(configuration);

    control->SetupControlExt();
    control->Initialize();
    if (configurationType == ConfigurationType::DelayedAtRegistration)
        control->Initialize_DelayedConfig();

    PrintPropertyControl* registered = control.get();
    // A control without a name is no setting of the list, but its caller may still use it: keep it alive.
    if (registered->GetName().IsEmpty())
        unlisted.push_back(std::move(control));
    else
        AddProperty(control.release());
    return registered;
}

void PrintPropertyControlFactory::SetupControl(PrintPropertyControl* control) {
    if (!control)
        return;
    control->SetConfig(config);
    control->SetModel(model);
    if (locale)
        locale->UseLocaleSources();
    control->SetLocale(locale);
    control->SetConfigDependencies(configDependencies);
    control->SetRegistry(&printerRegistry);
    control->SetFactory(this);
    control->SetPrtUi(prtUi);
    control->SetLog(log);
}

void PrintPropertyControlFactory::GetControlConfiguration(PrintPropertyControl* control,
                                                          PrintPropertyControlConfig& configuration) const {
    control->GetControlConfiguration(configuration);
    configuration.nameSpace = CreateControlNamespace(control, configuration.nameSpace);
    if (configuration.nameScope == Types::NameScope::None)
        configuration.nameScope = Types::NameScope::Job;
    if (configuration.propertyGroup == Types::PropertyGroup::None)
        configuration.propertyGroup = Types::PropertyGroup::PrintPreferences;
}

XmlString PrintPropertyControlFactory::CreateControlNamespace(PrintPropertyControl*, const XmlString& qualifier) const {
    std::wstring result = kDriverNamespace;
    std::wstring_view word = qualifier.View();
    if (word.starts_with(kDriverWideMark))
        word.remove_prefix(1);
    else
        result.append(L".printer.").append(XmlString(model->GetPrefix()).View());
    if (!word.empty())
        result.append(L".").append(word);
    return result;
}

void PrintPropertyControlFactory::FormatNamespaceString(std::wstring& text) {
    std::erase_if(text, [](wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); });
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c += L'a' - L'A';
    }
}

void PrintPropertyControlFactory::AddProperty(PrintPropertyControl* control) {
    if (!control || control->GetName().IsEmpty())
        return;
    const auto listed = std::ranges::find(controls, control, &std::unique_ptr<PrintPropertyControl>::get);
    if (listed != controls.end()) {
        std::rotate(listed, listed + 1, controls.end());
        return;
    }
    std::unique_ptr<PrintPropertyControl> owned(control);
    RemoveProperty(control->GetName());
    controls.push_back(std::move(owned));
}

void PrintPropertyControlFactory::RemoveProperty(const XmlString& name) {
    const auto found =
        std::ranges::find_if(controls, [&](const auto& control) { return control->GetName().IsEqualTo(name); });
    if (found == controls.end())
        return;
    // Out of the list before its destructor runs, which may look for siblings.
    const std::unique_ptr<PrintPropertyControl> removed = std::move(*found);
    controls.erase(found);
}

void PrintPropertyControlFactory::DeleteProperties() {
    while (!controls.empty()) {
        const std::unique_ptr<PrintPropertyControl> removed = std::move(controls.front());
        controls.erase(controls.begin());
    }
}

PrintPropertyControl* PrintPropertyControlFactory::GetPropertyAt(size_t index) const {
    return index < controls.size() ? controls[index].get() : nullptr;
}

PrintPropertyControlFactory::ControlList PrintPropertyControlFactory::GetPropertyList() const {
    ControlList list;
    list.reserve(controls.size());
    for (const auto& control : controls)
        list.push_back(control.get());
    return list;
}

PrintPropertyControlFactory::ControlList PrintPropertyControlFactory::MergePropertyLists(const ControlList& first,
                                                                                         const ControlList& second,
                                                                                         bool replace) {
    ControlList merged = first;
    for (PrintPropertyControl* control : second) {
        const auto sameName = [&](const PrintPropertyControl* entry) {
            return entry->GetName().IsEqualTo(control->GetName());
        };
        if (std::ranges::none_of(merged, sameName))
            merged.push_back(control);
        else if (replace)
            std::ranges::replace_if(merged, sameName, control);
    }
    return merged;
}

PrintPropertyControl* PrintPropertyControlFactory::GetProperty(const XmlString& name) const {
    return GetProperty(name, {}, kControlName);
}

PrintPropertyControl* PrintPropertyControlFactory::GetProperty(const XmlString& name, const XmlString& nameSpace,
                                                               PropertyNameType type) const {
    const bool anyNamespace = nameSpace.IsEmpty() || nameSpace.IsEqualTo(L"psk");
    for (const auto& control : controls) {
        if (AnswersTo(*control, name, type) && (anyNamespace || control->GetNamespace().IsEqualTo(nameSpace)))
            return control.get();
    }
    return nullptr;
}

PropertyBag* PrintPropertyControlFactory::SavePropertySettings() const {
    auto snapshot = std::make_unique<PropertyBag>();
    snapshot->ReserveProperties(controls.size());
    for (const auto& control : controls)
        snapshot->Set(control->GetName(), control->Serialize());
    return snapshot.release();
}

void PrintPropertyControlFactory::RestorePropertySettings(PropertyBag* snapshot) {
    const std::unique_ptr<PropertyBag> owned(snapshot);
    if (!owned)
        return;
    for (const auto& control : controls) {
        const PropertyBag state = owned->GetPropertyBag(control->GetName());
        if (state.GetPropertyCount() > 0)
            control->Deserialize(state);
    }
}

PropertyBag* PrintPropertyControlFactory::SaveControlSettings() {
    PropertyBag* snapshot = SavePropertySettings();
    DisableCommits();
    return snapshot;
}

void PrintPropertyControlFactory::RestoreControlSettings(PropertyBag* snapshot) {
    RestorePropertySettings(snapshot);
    EnableCommits();
}

void PrintPropertyControlFactory::EnableCommits() {
    for (const auto& control : controls)
        control->EnableCommits();
}

void PrintPropertyControlFactory::DisableCommits() {
    for (const auto& control : controls)
        control->DisableCommits();
}

void PrintPropertyControlFactory::RunDelayedConfiguration() {
    for (const auto& control : controls)
        control->RunDelayedConfiguration();
}

void PrintPropertyControlFactory::RunOnlineConfiguration() {
    for (const auto& control : controls)
        control->RunOnlineConfiguration(nullptr);
}

XmlString PrintPropertyControlFactory::CreateConfigurationReport() const {
    XmlString report = L"Configuration Report for ";
    report += DriverTools::OStringToXmlString(model->GetPrinterName()) + L"\n\n";
    for (const auto& control : controls)
        report += control->GetReport() + L"\n";
    return report;
}

void PrintPropertyControlFactory::DebugCheck() {
    for (const auto& control : controls)
        control->DebugCheck(nullptr);
}
