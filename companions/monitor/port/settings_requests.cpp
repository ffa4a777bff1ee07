// The print server's side of the settings shadow. Only the shadow keys go out or come in.

#include "core/base/base64.h"
#include "monitor/port/requests.h"
#include "monitor/port/settings_update.h"

namespace {

constexpr const char* kSharedRoot = "DATA:";
// What may stand around a key's name in a settings request.
constexpr size_t kQuotesAndBlanks = 16;

// The request lists "path",checksum; for each of the client's keys. The answer has the keys that differ here, each
// looked at once however often it is named, and a name only when it may be one of them. The list is read in place, so
// that a long one costs no copies; the deadline is looked at for each entry, and the answer is measured as it grows, so
// that none is built past the room that the reply has left.
std::string DifferingKeys(Exchange& exchange, const PrinterRegistry& registry, std::string_view request) {
    OStringArray shadowKeys, seen;
    registry.EnumShadowKeys(shadowKeys);
    // A name longer than any shadow key's, quoted and in UTF-8, names none of them, and is not copied to be compared.
    size_t longestName = 0;
    for (const OString& key : shadowKeys)
        longestName = std::max<size_t>(longestName, key.ToUTF8().size() + kQuotesAndBlanks);
    std::string answer;
    for (size_t end; !request.empty(); request.remove_prefix(std::min(end + 1, request.size()))) {
        if (exchange.PastDeadline())
            return {};
        end = std::min(request.find(';'), request.size());
        const std::string_view entry = request.substr(0, end);
        const size_t comma = entry.rfind(',');
        if (comma == std::string_view::npos || comma > longestName)
            continue;
        const OString key = OString::FromUTF8(entry.substr(0, comma)).Trim().Trim("\"");
        if (!shadowKeys.Contains(key, true) || seen.Contains(key, true))
            continue;
        seen.Add(key);
        OStringArray exported;
        registry.Export(key, exported, ORegistry::kRefreshChecksum);
        const std::string checksum(entry.substr(comma + 1));
        if (registry.GetDWORD(key + "/" + ORegistry::kChecksumName) == std::strtoul(checksum.c_str(), nullptr, 16))
            continue;
        PrinterRegistry::AbsoluteToRelative(exported, kSharedRoot);
        OBuffer<char> packed;
        exported.Pack(packed);
        if (answer.size() + packed.GetSize() > exchange.replyRoom)
            return {};
        answer.append(packed.Text());
    }
    return answer;
}

}  // namespace

bool IsConfigurationShared(const ORegistry& registry) {
    return registry.GetBool("SECURITY:Configuration Sharing", true);
}

std::string AnswerSettings(Exchange& exchange, const XpmlElement& request) {
    const PrinterRegistry registry = exchange.session.Registry();
    // Any user may hold the lock, so the request waits for it only until its deadline.
    const OAutoLock lock(registry.GetMutex(), exchange.RealDeadline());
    if (!lock.Held()) {
        exchange.late = true;
        return {};
    }
    // The grants last until an upgrade gives the settings the install's list again.
    if (request["action"] == "unrestrict") {
        const std::optional<bool> granted = TakeUnrestrict(registry, exchange.caller);
        return granted ? YesOrNo(*granted) : "";
    }
    if (!IsConfigurationShared(registry))
        return {};
    if (request["action"] == "request")
        return DifferingKeys(exchange, registry, request.text);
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
