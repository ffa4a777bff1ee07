// A control's state as a property bag.
#include "controls/base/property_control.h"

#include <type_traits>

namespace {

template <class Field>
void Store(PropertyBag& state, const wchar_t* key, const Field& field) {
    if constexpr (std::is_enum_v<Field>)
        state.Set(key, static_cast<int>(field));
    else
        state.Set(key, field);
}

// A missing text leaves its field alone; any other missing key clears it.
template <class Field>
void Load(const PropertyBag& state, const wchar_t* key, Field& field) {
    const PropertyBag* const stored = state.FindProperty(std::wstring_view(key));
    if constexpr (std::is_pointer_v<Field>)
        field = static_cast<Field>(stored ? stored->GetPointer() : nullptr);
    else if constexpr (std::is_same_v<Field, XmlString>)
        field = stored ? stored->GetString() : field;
    else if constexpr (std::is_same_v<Field, bool>)
        field = stored && stored->GetBool();
    else
        field = static_cast<Field>(stored ? stored->GetInt() : 0);
}

}  // namespace

template <class Self, class Visitor>
void PrintPropertyControl::VisitState(Self& self, Visitor visit) {
    auto& attributes = self.attributes;
    visit(L"__name", attributes.name);
    visit(L"__controltype", attributes.controlType);
    visit(L"__displaycontrolhint", attributes.displayHint);
    visit(L"__isenabled", attributes.enabled);
    visit(L"__namespace", attributes.nameSpace);
    visit(L"__model", self.model);
    visit(L"__extmodel", self.extModel);
    visit(L"__config", self.config);
    visit(L"__extconfig", self.extConfig);
    visit(L"__customdata", self.customData);
    visit(L"__configerrorstatus", attributes.configurationError);
    visit(L"__displayname", self.displayName);
    visit(L"__locale", self.locale);
    visit(L"__prtui", self.ui);
    visit(L"__configdependencies", attributes.configDependencies);
    visit(L"__controlfactory", attributes.factory);
    visit(L"__registry", self.registry);
    visit(L"__isinitialized", attributes.initialized);
    visit(L"__iscommitallowed", attributes.commitsAllowed);
    visit(L"__isdelayedconfig", attributes.delayedConfiguration);
    visit(L"___isonlineconfig", attributes.onlineConfiguration);
    visit(L"__displaygroup", self.displayGroup);
    visit(L"__isvisible", attributes.visible);
    visit(L"__displaygroupid", attributes.displayGroupId);
    visit(L"__displaynameid", attributes.displayNameId);
    visit(L"__displaydescriptionid", attributes.displayDescriptionId);
    visit(L"__displaydescription", self.displayDescription);
    visit(L"__propertygroup", attributes.propertyGroup);
    visit(L"__namescope", attributes.nameScope);
    visit(L"__aliases", self.aliases);
    visit(L"__commonname", self.commonName);
    visit(L"__delayloadindex", attributes.delayLoadIndex);
    visit(L"__isusable", attributes.usable);
}

PropertyBag PrintPropertyControl::Serialize_Base() const {
    size_t count = 0;
    VisitState(*this, [&](const wchar_t*, const auto&) { ++count; });
    PropertyBag state;
    state.ReserveProperties(count);
    VisitState(*this, [&](const wchar_t* key, const auto& field) { Store(state, key, field); });
    return state;
}

void PrintPropertyControl::Deserialize_Base(const PropertyBag& state) {
    VisitState(*this, [&](const wchar_t* key, auto& field) { Load(state, key, field); });
}

PropertyBag PrintPropertyControl::Serialize() const {
    PropertyBag base = Serialize_Base();
    PropertyBag control = Serialize_Control();
    PropertyBag derived = Serialize_Derived();
    PropertyBag state;
    state.ReserveProperties(base.GetPropertyCount() + control.GetPropertyCount() + derived.GetPropertyCount());
    state.Append(std::move(base));
    state.Append(std::move(control));
    state.Append(std::move(derived));
    return state;
}

void PrintPropertyControl::Deserialize(const PropertyBag& state) {
    Deserialize_Base(state);
    Deserialize_Control(state);
    Deserialize_Derived(state);
}
