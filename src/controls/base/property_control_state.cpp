// A control's state as a property bag.
#include "controls/base/property_control.h"

#include <type_traits>

namespace {

template <class Field>
void Store(PropertyBag& state, const char* key, const Field& field) {
    if constexpr (std::is_enum_v<Field>)
        state.Set(key, static_cast<int>(field));
    else
        state.Set(key, field);
}

// A missing text leaves its field alone; any other missing key clears it.
template <class Field>
void Load(const PropertyBag& state, const char* key, Field& field) {
    if constexpr (std::is_pointer_v<Field>)
        field = static_cast<Field>(state.GetPointer(key));
    else if constexpr (std::is_same_v<Field, XmlString>)
        field = state.GetString(key, field);
    else if constexpr (std::is_same_v<Field, bool>)
        field = state.GetBool(key);
    else
        field = static_cast<Field>(state.GetInt(key));
}

}  // namespace

template <class Self, class Visitor>
void PrintPropertyControl::VisitState(Self& self, Visitor visit) {
    auto& attributes = self.attributes;
    visit("__name", attributes.name);
    visit("__controltype", attributes.controlType);
    visit("__displaycontrolhint", attributes.displayHint);
    visit("__isenabled", attributes.enabled);
    visit("__namespace", attributes.nameSpace);
    visit("__model", self.model);
    visit("__extmodel", self.extModel);
    visit("__config", self.config);
    visit("__extconfig", self.extConfig);
    visit("__customdata", self.customData);
    visit("__configerrorstatus", attributes.configurationError);
    visit("__displayname", self.displayName);
    visit("__locale", self.locale);
    visit("__prtui", self.ui);
    visit("__configdependencies", attributes.configDependencies);
    visit("__controlfactory", attributes.factory);
    visit("__registry", self.registry);
    visit("__isinitialized", attributes.initialized);
    visit("__iscommitallowed", attributes.commitsAllowed);
    visit("__isdelayedconfig", attributes.delayedConfiguration);
    visit("___isonlineconfig", attributes.onlineConfiguration);
    visit("__displaygroup", self.displayGroup);
    visit("__isvisible", attributes.visible);
    visit("__displaygroupid", attributes.displayGroupId);
    visit("__displaynameid", attributes.displayNameId);
    visit("__displaydescriptionid", attributes.displayDescriptionId);
    visit("__displaydescription", self.displayDescription);
    visit("__propertygroup", attributes.propertyGroup);
    visit("__namescope", attributes.nameScope);
    visit("__aliases", self.aliases);
    visit("__commonname", self.commonName);
    visit("__delayloadindex", attributes.delayLoadIndex);
    visit("__isusable", attributes.usable);
}

PropertyBag PrintPropertyControl::Serialize_Base() const {
    PropertyBag state;
    VisitState(*this, [&](const char* key, const auto& field) { Store(state, key, field); });
    return state;
}

void PrintPropertyControl::Deserialize_Base(const PropertyBag& state) {
    VisitState(*this, [&](const char* key, auto& field) { Load(state, key, field); });
}

PropertyBag PrintPropertyControl::Serialize() const {
    PropertyBag state;
    state.Append(Serialize_Base());
    state.Append(Serialize_Control());
    state.Append(Serialize_Derived());
    return state;
}

void PrintPropertyControl::Deserialize(const PropertyBag& state) {
    Deserialize_Base(state);
    Deserialize_Control(state);
    Deserialize_Derived(state);
}
