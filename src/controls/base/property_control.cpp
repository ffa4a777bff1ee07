#include "controls/base/property_control.h"

#include "controls/base/control_factory.h"
#include "frame/prtlocale.h"
#include "printticket/values/driver_tools.h"

#include <algorithm>

PrintPropertyControl::PrintPropertyControl(const PrintPropertyControl* source) {
    if (source)
        Deserialize_Base(source->Serialize());
}

PrintPropertyControl::PrintPropertyControl(const PropertyBag& state) {
    Deserialize_Base(state);
}

PrintPropertyControl::PrintPropertyControl(Types::ControlType type, Types::ControlDisplayHint hint) {
    attributes.controlType = type;
    attributes.displayHint = hint;
}

PrintPropertyControl::~PrintPropertyControl() = default;

void PrintPropertyControl::Initialize_Base() {
    attributes = {};
    config = nullptr;
    model = nullptr;
    extConfig = nullptr;
    extModel = nullptr;
    customData = nullptr;
    locale = nullptr;
    ui = nullptr;
}

void PrintPropertyControl::SetControlConfiguration(const PrintPropertyControlConfig& configuration) {
    attributes.name = configuration.name;
    attributes.nameSpace = configuration.nameSpace;
    attributes.delayedConfiguration = configuration.delayedConfiguration;
    attributes.onlineConfiguration = configuration.onlineConfiguration;
    attributes.propertyGroup = configuration.propertyGroup;
    attributes.nameScope = configuration.nameScope;
    attributes.displayNameId = configuration.displayNameId;
    attributes.displayGroupId = configuration.displayGroupId;
    attributes.displayDescriptionId = configuration.displayDescriptionId;
    if (configuration.displayHint != Types::ControlDisplayHint::None)
        attributes.displayHint = configuration.displayHint;
    commonName = configuration.commonName;
    aliases = configuration.aliases;
    attributes.delayLoadIndex = configuration.delayLoadIndex;
}

void PrintPropertyControl::Initialize() {
    Initialize_Control();
    Initialize_Derived();
    ConfigureDisplayText();
    attributes.initialized = true;
}

void PrintPropertyControl::ReInitialize() {
    Initialize();
    RunDelayedConfiguration();
    RunOnlineConfiguration(nullptr);
}

void PrintPropertyControl::RunDelayedConfiguration() {
    if (!attributes.delayedConfiguration)
        return;
    Clear();
    Initialize_DelayedConfig();
}

void PrintPropertyControl::RunOnlineConfiguration(HWND window) {
    if (!attributes.onlineConfiguration)
        return;
    Clear();
    Initialize_OnlineConfig(window);
}

void PrintPropertyControl::ResetControl() {
    Clear();
    Initialize_Control();
    if (attributes.delayedConfiguration)
        Initialize_DelayedConfig();
    else if (attributes.onlineConfiguration)
        Initialize_OnlineConfig(nullptr);
    else
        Initialize_Derived();
}

OString PrintPropertyControl::LoadText(int stringId) const {
    return locale ? locale->GetString(stringId) : OString();
}

void PrintPropertyControl::ConfigureDisplayText() {
    if (!locale)
        return;
    displayName = DriverTools::OStringToXmlString(LoadText(attributes.displayNameId));
    displayGroup = DriverTools::OStringToXmlString(LoadText(attributes.displayGroupId));
    if (attributes.displayDescriptionId > 0)
        displayDescription = DriverTools::OStringToXmlString(LoadText(attributes.displayDescriptionId));
}

void PrintPropertyControl::SetDisplayName(int stringId) {
    attributes.displayNameId = stringId;
    displayName = DriverTools::OStringToXmlString(LoadText(stringId));
}

void PrintPropertyControl::SetDisplayName(const XmlString& text) {
    attributes.displayNameId = 0;
    displayName = text;
}

void PrintPropertyControl::Commit(CommitType type) {
    if (attributes.commitsAllowed)
        Commit_Derived(type);
}

void PrintPropertyControl::Commit() {
    Commit(CommitType::Plain);
}

Types::ValidationStatus PrintPropertyControl::ValidateSettings() {
    ClearConfigurationError();
    ValidateSettings_Control();
    ValidateSettings_Derived();
    return attributes.configurationError;
}

void PrintPropertyControl::SetConfigurationError(Types::ValidationStatus status) {
    attributes.configurationError = std::max(attributes.configurationError, status);
}

bool PrintPropertyControl::SetNormalizedValue(const XmlString& value, Types::CommonValueType type) {
    return SetNormalizedValue_Derived(value, type) || SetNormalizedValue_Control(value, type);
}

bool PrintPropertyControl::GetNormalizedValue(XmlString& value, Types::CommonValueType type) {
    return GetNormalizedValue_Derived(value, type) || GetNormalizedValue_Control(value, type);
}

XmlString PrintPropertyControl::GetReport() {
    return GetName() + L": (Default) - No Report Available";
}

PrintPropertyControl* PrintPropertyControl::GetPropertyControl(const char* siblingName) {
    return attributes.factory ? attributes.factory->GetProperty(siblingName) : nullptr;
}

void PrintPropertyControl::UpdateControl(PrintPropertyControl* sibling) {
    if (sibling)
        sibling->UpdateControl();
}

void PrintPropertyControl::UpdateControl(const char* siblingName) {
    UpdateControl(GetPropertyControl(siblingName));
}

void PrintPropertyControl::ResetControl(PrintPropertyControl* sibling) {
    if (sibling)
        sibling->ResetControl();
}

void PrintPropertyControl::ResetControl(const char* siblingName) {
    ResetControl(GetPropertyControl(siblingName));
}

void PrintPropertyControl::InitializeControl(PrintPropertyControl* sibling) {
    if (sibling)
        sibling->Initialize();
}

void PrintPropertyControl::InitializeControl(const char* siblingName) {
    InitializeControl(GetPropertyControl(siblingName));
}

void PrintPropertyControl::SetControlIsEnabled(PrintPropertyControl* sibling, bool enabled) {
    if (sibling)
        sibling->SetIsEnabled(enabled);
}

void PrintPropertyControl::SetControlIsEnabled(const char* siblingName, bool enabled) {
    SetControlIsEnabled(GetPropertyControl(siblingName), enabled);
}
