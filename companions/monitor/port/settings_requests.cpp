// The print server's side of the settings shadow. Only the shadow keys go out or come in.

#include "core/base/base64.h"
#include "monitor/port/requests.h"
#include "monitor/port/settings_update.h"

namespace {

constexpr const char* kSharedRoot = "DATA:";

// The request lists "path",checksum; for each of the client's keys. The answer has the keys that differ here.
std::string DifferingKeys(const PrinterRegistry& registry, const std::string& request) {
    OStringArray shadowKeys, lines;
    registry.EnumShadowKeys(shadowKeys);
    for (const OString& entry : OStringArray::FromSplit(OString::FromUTF8(request), ";")) {
        const int comma = entry.ReverseFind(L',');
        const OString key = entry.Left(comma).Trim().Trim("\"");
        if (!shadowKeys.Contains(key, true))
            continue;
        OStringArray exported;
        registry.Export(key, exported, ORegistry::kRefreshChecksum);
        if (registry.GetDWORD(key + "/" + ORegistry::kChecksumName) != std::wcstoul(entry.Mid(comma + 1), nullptr, 16))
            lines.Append(exported);
    }
    PrinterRegistry::AbsoluteToRelative(lines, kSharedRoot);
    OBuffer<char> packed;
    lines.Pack(packed);
    return std::string(packed.Text());
}

}  // namespace

bool IsConfigurationShared(const ORegistry& registry) {
    return registry.GetBool("SECURITY:Configuration Sharing", true);
}

std::string AnswerSettings(Exchange& exchange, const XpmlElement& request) {
    const PrinterRegistry registry = exchange.session.Registry();
    const OAutoLock lock(registry.GetMutex());
    // The grants last until an upgrade gives the settings the install's list again.
    if (request["action"] == "unrestrict") {
        const std::optional<bool> granted = TakeUnrestrict(registry, exchange.caller);
        return granted ? YesOrNo(*granted) : "";
    }
    if (!IsConfigurationShared(registry))
        return {};
    if (request["action"] == "request")
        return DifferingKeys(registry, request.text);
    if (request["action"] != "update")
        return {};
    // A caller that sends its keys as it pulled them has only what it changed taken, and is told the values that
    // stayed as they are here; older ones send no such child, and their keys are replaced whole.
    const auto pulled = std::ranges::find(request.children, "pulled", &XpmlElement::name);
    if (pulled == request.children.end()) {
        const std::optional<bool> taken = TakeUpdate(registry, exchange.caller, request.text);
        return taken ? YesOrNo(*taken) : "";
    }
    const std::optional<TakenChanges> taken = TakeChanges(registry, exchange.caller, request.text, pulled->text);
    if (!taken)
        return {};
    OBuffer<char> conflicts;
    taken->conflicts.Pack(conflicts);
    return YesOrNo(taken->whole) + (taken->conflicts.IsEmpty() ? "" : "," + Base64::Encode(conflicts.Bytes()));
}
