#pragma once

#include "configbase_api.h"
#include "controls/base/control_config.h"
#include "controls/base/driver_objects.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

class PrintPropertyControlFactory;
struct PrtConfigDependencies;

// One Print Schema feature or parameter of a driver, as a live object.
//
// Every extensible operation is a fixed sequence of virtual steps. The typed controls hold the value and override
// the steps that end in _Control; the features give the value its meaning and override those that end in _Derived.
class CONFIGBASE_API PrintPropertyControl : public PrintPropertyControl_DriverObjects {
public:
    // Why a control is committed. Driver UI modules may pass values of their own.
    enum class CommitType : int { Plain = 0, TicketToDevmode = 2 };

    static constexpr const wchar_t* DefaultNamespaceRoot = L"corvane.print";
    static constexpr const wchar_t* DisplayDescription = L"";
    static constexpr const wchar_t* DisplayGroup = L"Default";
    static constexpr const wchar_t* DisplayName = L"DisplayName";
    static constexpr const char* ControlNamespace = "driverNamespace";
    static constexpr const char* ControlName = "controlName";
    static constexpr Types::NameScope ControlScope = Types::NameScope::Job;
    static constexpr bool SupportsDevmodeConversion = false;
    static constexpr int DisplayGroupId = 0;
    static constexpr int DisplayNameId = 0;
    static constexpr bool IsOnlineConfigured = false;
    static constexpr bool IsDelayConfigured = false;

    PrintPropertyControl() = default;
    // These two take only the state of this base class from their source.
    explicit PrintPropertyControl(const PrintPropertyControl* source);
    explicit PrintPropertyControl(const PropertyBag& state);
    PrintPropertyControl(const PrintPropertyControl&) = default;
    PrintPropertyControl& operator=(const PrintPropertyControl&) = default;
    virtual ~PrintPropertyControl();

    // Writes the value into the driver's settings, unless commits are disabled.
    virtual void Commit(CommitType type);
    virtual void Commit();
    virtual void GetControlConfiguration(PrintPropertyControlConfig&) {}
    virtual void Clear() {}
    virtual void ConvertToDevmode_Derived(DevmodeWrapper*) {}
    virtual XmlString GetReport();
    virtual void SetupControlExt() {}
    // Corrects the value and returns the worst finding.
    virtual Types::ValidationStatus ValidateSettings();
    virtual void UpdateControl() {}
    virtual void ResetControl();
    virtual void UpdateIsEnabled() {}
    virtual XmlString GetCustomControlParameters() const { return {}; }
    virtual void DebugCheck(void*) {}
    virtual bool SetNormalizedValue_Control(const XmlString&, Types::CommonValueType) { return false; }
    virtual bool GetNormalizedValue_Control(XmlString&, Types::CommonValueType) { return false; }
    virtual bool SetNormalizedValue_Derived(const XmlString&, Types::CommonValueType) { return false; }
    virtual bool GetNormalizedValue_Derived(XmlString&, Types::CommonValueType) { return false; }

    void Initialize();
    void ReInitialize();
    void RunDelayedConfiguration();
    void RunOnlineConfiguration(HWND window);
    void ConfigureDisplayText();

    // A snapshot for this process only: it holds the addresses of the driver objects.
    PropertyBag Serialize() const;
    void Deserialize(const PropertyBag& state);

    void ImportXml(XmlNode* element);
    void ImportXml(XmlReader& reader);
    void ExportXml(XmlWriter& writer, XmlDocument* document, bool capabilities);
    // The alias under which the control was last found, until it has been exported once; else its name.
    XmlString GetXmlExportName() const;
    void SetFoundByAlias(XmlString alias);

    // The value in a form that does not depend on the driver. The feature has the first say.
    bool SetNormalizedValue(const XmlString& value, Types::CommonValueType type);
    bool GetNormalizedValue(XmlString& value, Types::CommonValueType type);

    // Keeps the worse of the stored finding and this one.
    void SetConfigurationError(Types::ValidationStatus status);
    void ClearConfigurationError() { attributes.configurationError = Types::ValidationStatus::None; }

    void SetDisplayName(int stringId);
    void SetDisplayName(const XmlString& text);
    void SetNamespace(const XmlString& value) { attributes.nameSpace = value; }
    void SetControlDisplayHint(Types::ControlDisplayHint value) { attributes.displayHint = value; }
    void SetIsEnabled(bool value) { attributes.enabled = value; }
    void SetIsVisible(bool value) { attributes.visible = value; }
    void SetIsUsable(bool value) { attributes.usable = value; }
    void SetConfigDependencies(const PrtConfigDependencies* value) { attributes.configDependencies = value; }
    void SetFactory(PrintPropertyControlFactory* value) { attributes.factory = value; }
    void EnableCommits() { attributes.commitsAllowed = true; }
    void DisableCommits() { attributes.commitsAllowed = false; }

    const XmlString& GetName() const { return attributes.name; }
    const XmlString& GetNamespace() const { return attributes.nameSpace; }
    const XmlString& GetDisplayName() const { return displayName; }
    const XmlString& GetDisplayGroup() const { return displayGroup; }
    const XmlString& GetDisplayDescription() const { return displayDescription; }
    const XmlString& GetAliases() const { return aliases; }
    const XmlString& GetCommonName() const { return commonName; }
    bool HasAliases() const { return !aliases.IsEmpty(); }
    bool HasCommonName() const { return !commonName.IsEmpty(); }
    Types::ControlType GetControlType() const { return attributes.controlType; }
    Types::ControlDisplayHint GetControlDisplayHint() const { return attributes.displayHint; }
    Types::ValidationStatus GetConfigurationError() const { return attributes.configurationError; }
    Types::PropertyGroup GetPropertyGroup() const { return attributes.propertyGroup; }
    Types::NameScope GetNameScope() const { return attributes.nameScope; }
    bool GetIsEnabled() const { return attributes.enabled; }
    bool GetIsVisible() const { return attributes.visible; }
    // Only usable controls take part in Print Schema documents.
    bool GetIsUsable() const { return attributes.usable; }
    bool GetIsInitialized() const { return attributes.initialized; }
    bool GetIsDelayInitalized() const { return false; }
    bool GetIsOnlineInitialized() const { return false; }
    int GetDelayLoadIndex() const { return attributes.delayLoadIndex; }

protected:
    PrintPropertyControl(Types::ControlType type, Types::ControlDisplayHint hint);

    virtual void UpdateControl(PrintPropertyControl* sibling);
    virtual void UpdateControl(const char* siblingName);
    virtual void ResetControl(PrintPropertyControl* sibling);
    virtual void ResetControl(const char* siblingName);
    virtual void Initialize_Control() {}
    virtual void Initialize_Derived() {}
    virtual void Initialize_DelayedConfig() {}
    virtual void Initialize_OnlineConfig(HWND) {}
    // The three layers share one flat list of keys, so no layer may reuse a key of another.
    virtual PropertyBag Serialize_Base() const;
    virtual PropertyBag Serialize_Control() const { return {}; }
    virtual PropertyBag Serialize_Derived() const { return {}; }
    virtual void Deserialize_Control(const PropertyBag&) {}
    virtual void Deserialize_Derived(const PropertyBag&) {}
    virtual void ValidateSettings_Control() {}
    virtual void ValidateSettings_Derived() {}
    virtual void Commit_Derived(CommitType) {}
    virtual void ImportXml_Derived(XmlReader&) {}
    virtual void ExportXml_Derived(XmlWriter&, XmlDocument*, bool /*capabilities*/) {}

    void Initialize_Base();
    void Deserialize_Base(const PropertyBag& state);
    void ValidateSettings_Base() {}
    void SetControlConfiguration(const PrintPropertyControlConfig& configuration);
    void SetControlType(Types::ControlType value) { attributes.controlType = value; }
    PrintPropertyControlFactory* GetFactory() const { return attributes.factory; }
    const PrtConfigDependencies* GetConfigDependencies() const { return attributes.configDependencies; }

    // Siblings are the other controls of the factory. One that does not exist is ignored.
    PrintPropertyControl* GetPropertyControl(const char* siblingName);
    void InitializeControl(const char* siblingName);
    void InitializeControl(PrintPropertyControl* sibling);
    void SetControlIsEnabled(const char* siblingName, bool enabled);
    void SetControlIsEnabled(PrintPropertyControl* sibling, bool enabled);

    // A text of this control's own locale; empty without one.
    OString LoadText(int stringId) const;
    void ReportConflictResolved() { SetConfigurationError(Types::ValidationStatus::ConflictResolved); }

    // The value that the ticket gives this parameter; empty when it gives none.
    XmlString ReadParameterValue(XmlReader& reader) const;
    // Ends an import: validates, and reports a conflict when the ticket did not supply the value.
    void FinishImport(bool valueFound);

    void ExportXml_StandardProperties(XmlWriter& writer);
    // These open an element in the control's namespace; the caller closes it.
    void OpenFeature(XmlWriter& writer) const;
    void OpenParameterDef(XmlWriter& writer);
    void OpenParameterInit(XmlWriter& writer) const;

private:
    friend class PrintPropertyControlFactory;

    // Everything that Initialize_Base puts back.
    struct Attributes {
        Types::ControlType controlType = Types::ControlType::None;
        Types::ControlDisplayHint displayHint = Types::ControlDisplayHint::None;
        Types::ValidationStatus configurationError = Types::ValidationStatus::None;
        const PrtConfigDependencies* configDependencies = nullptr;
        PrintPropertyControlFactory* factory = nullptr;
        bool enabled = true;
        bool visible = true;
        bool usable = true;
        bool initialized = false;
        bool commitsAllowed = true;
        bool delayedConfiguration = false;
        bool onlineConfiguration = false;
        int displayNameId = 0;
        int displayGroupId = 0;
        int displayDescriptionId = 0;
        Types::NameScope nameScope = ControlScope;
        int delayLoadIndex = kNotDelayLoaded;
        Types::PropertyGroup propertyGroup = Types::PropertyGroup::PrintPreferences;
        XmlString name = ControlName;
        XmlString nameSpace = ControlNamespace;
    };

    template <class Self, class Visitor>
    static void VisitState(Self& self, Visitor visit);

    Attributes attributes;
    XmlString displayName;
    XmlString displayGroup;
    XmlString displayDescription;
    XmlString aliases;
    XmlString commonName;
    XmlString foundByAlias;
};
