#include "comm/policy/network_policy.h"

#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/registry/registry_path.h"
#include "core/registry/value_baseline.h"
#include "frame/user_rights.h"

#include <algorithm>
#include <map>

namespace {

constexpr const char* kBlocked = "USER:Printers/[PRINTER]/Shadow Blocked";
constexpr const char* kSharedRoot = "DATA:";
constexpr const char* kSecurityKey = "DATA:Security";
// The user's shadow keys as they were last pulled or pushed, so that a push can say what changed since.
constexpr const char* kPulledKey = "USER:Printers/[PRINTER]/Shadow Pulled";
constexpr const char* kLogSource = "Corvane Network Policy V3";

OString ChecksumPath(const OString& key) {
    return key + "/" + ORegistry::kChecksumName;
}

// A key's checksum is the shadow's own bookkeeping, under its locks: no window's save, and never asked about.
void StoreChecksum(const PrinterRegistry& registry, const OString& key, DWORD checksum) {
    const ValueBaseline::Scope bookkeeping(nullptr);
    registry.SetDWORD(ChecksumPath(key), checksum);
}

// One shadow key, exported. That refreshes its stored checksum.
struct ExportedKey {
    OString path;
    OStringArray lines;
    DWORD checksumBefore = 0;
    DWORD checksum = 0;
};

std::vector<ExportedKey> ExportShadowKeys(const PrinterRegistry& registry) {
    const OAutoLock lock(registry.GetMutex());
    OStringArray paths;
    registry.EnumShadowKeys(paths);
    std::vector<ExportedKey> keys;
    for (const OString& path : paths) {
        ExportedKey& key = keys.emplace_back();
        key.path = path;
        key.checksumBefore = registry.GetDWORD(ChecksumPath(path));
        registry.Export(path, key.lines, ORegistry::kRefreshChecksum);
        key.checksum = registry.GetDWORD(ChecksumPath(path));
    }
    return keys;
}

std::string PullRequest(const std::vector<ExportedKey>& keys) {
    OString request = "<encode out='lz77'><settings action='request'>";
    for (const ExportedKey& key : keys)
        request << '"' << key.path << "\"," << FormatHex(&key.checksum, -int{sizeof key.checksum}) << ';';
    return (request << "</settings></encode>").ToUTF8();
}

std::string Encoded(OStringArray lines) {
    PrinterRegistry::AbsoluteToRelative(lines, kSharedRoot);
    OBuffer<char> packed;
    lines.Pack(packed);
    return "<encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(packed.Bytes())) + "</encode>";
}

// The keys whole, which a monitor of any version takes; a current one also reads the keys as they were pulled, and
// then takes only what changed since.
std::string PushUpdate(const OStringArray& lines, const OStringArray& pulled) {
    return "<settings action='update'>" + Encoded(lines) +
           (pulled.IsEmpty() ? "" : "<pulled>" + Encoded(pulled) + "</pulled>") + "</settings>";
}

// Held across a pull or a push and what it keeps of the keys as pulled, in every process of the user, so that no
// push goes on the ground of another's half-kept keys. The registry's own lock is never held while the monitor is
// asked: on the print server that is the monitor's lock too.
OString ExchangeLockName(const OString& printerName) {
    OString name = OString(printerName).MakeLower();
    name.Replace("\\", ",");
    return "Corvane:Shadow Exchange:" + name;
}

OString PulledPath(const OString& key) {
    return ValuePath(kPulledKey, key.Mid(OString(kSharedRoot).GetLength()));
}

std::optional<OStringArray> PulledLines(const PrinterRegistry& registry, const OString& key) {
    const std::optional<ByteVector> bytes = registry.GetBinary(PulledPath(key));
    const std::optional<ByteVector> packed = bytes ? LZ77::Decode(*bytes) : std::nullopt;
    if (!packed)
        return std::nullopt;
    OStringArray lines;
    lines.Unpack(OBuffer<char>(*packed));
    return lines;
}

void KeepPulled(const PrinterRegistry& registry, const OString& key, const OStringArray& lines) {
    OBuffer<char> packed;
    lines.Pack(packed);
    registry.SetBinary(PulledPath(key), LZ77::Encode(packed.Bytes()));
}

// The shadow key, in lower case, that a heading lies in; empty for none.
OString ShadowKeyOf(const OString& heading) {
    OStringArray keys;
    PrinterRegistry::EnumShadowKeys(keys);
    const OString path = heading.Mid(1, heading.GetLength() - 2);
    const auto key = std::ranges::find_if(keys, [&](const OString& shadowKey) {
        return path.EqualsNoCase(shadowKey) || path.StartsWithNoCase(shadowKey + "/");
    });
    return key == keys.end() ? OString() : OString(*key).MakeLower();
}

// The lines of each shadow key, by its path in lower case; those of no shadow key under "".
std::map<OString, OStringArray> LinesByKey(const OStringArray& lines) {
    std::map<OString, OStringArray> byKey;
    OStringArray* open = &byKey[""];
    for (const OString& line : lines) {
        if (line.StartsWith("["))
            open = &byKey[ShadowKeyOf(line)];
        open->Add(line);
    }
    return byKey;
}

// The monitor's answer to a push: "1" or "0", then, after a comma, the values that the server kept, packed in Base64.
OStringArray Conflicts(const OBuffer<char>& reply) {
    const std::string text(reply.Text());
    const size_t comma = text.find(',');
    const auto packed = comma == std::string::npos ? std::nullopt : Base64::Decode(text.substr(comma + 1));
    OStringArray conflicts;
    if (packed)
        conflicts.Unpack(OBuffer<char>(*packed));
    return conflicts;
}

}  // namespace

// The UI object's own decision, which its registry asks too; a policy of no UI object decides by the user's level.
bool NetworkPolicy::MayChange(ORegistry::SharedRoot root) const {
    if (const std::shared_ptr<const ORegistry::WriteGuard> guard = changesGuard.lock())
        return (*guard)(root);
    return HasUserRight(
        *this, root == ORegistry::SharedRoot::kSecurity ? UserRight::kSecuritySettings : UserRight::kSharedSettings);
}

// Every context and sheet unblocks as it opens and closes, where there is almost never a block to remove: a deletion
// would make the thread's read scope drop all that it keeps of the printer's keys.
void NetworkPolicy::BlockShadow(bool block) const {
    const PrinterRegistry registry = OwnRegistry();
    if (block)
        registry.SetBool(kBlocked, true);
    else if (registry.ValueExists(kBlocked) || registry.KeyExists(kBlocked))
        registry.Delete(kBlocked);
}

bool NetworkPolicy::IsShadowBlocked() const {
    return OwnRegistry().GetBool(kBlocked, false);
}

bool NetworkPolicy::CreateShadow() const {
    const PrinterRegistry registry = Registry();
    if (!registry.IsShadow()) {
        if (!registry.CanWriteKey(kSharedRoot))
            XPML_Command("<settings action='unrestrict' />");
        return true;
    }
    if (IsShadowBlocked())
        return true;
    if (!RefreshNetworkState())
        return false;
    if (IsConfigurationShared())
        PullShadow(registry);
    return true;
}

void NetworkPolicy::PullShadow(const PrinterRegistry& registry) const {
    OMutex exchange(ExchangeLockName(printerName), LockScope::kUser);
    const OAutoLock exchanging(exchange);
    const std::vector<ExportedKey> keys = ExportShadowKeys(registry);
    OBuffer<char> answer;
    if (!XPML_CommandResponse(PullRequest(keys).c_str(), answer))
        return;
    OStringArray lines;
    lines.Unpack(OBuffer<char>(LZ77::Decode(answer.Bytes()).value_or(ByteVector())));
    PrinterRegistry::RelativeToAbsolute(lines, kSharedRoot);
    std::map<OString, OStringArray> sent = LinesByKey(lines);
    const OAutoLock lock(registry.GetMutex());
    // What another program of the user stored meanwhile, under this lock, counts as a change here too.
    const std::vector<ExportedKey> now = ExportShadowKeys(registry);
    const auto changedHere = [&](size_t i) {
        return keys[i].checksum != keys[i].checksumBefore || now[i].checksum != now[i].checksumBefore;
    };
    // A key that changed here since the last exchange, and that the user may change, takes only what the server
    // changed since, so that what another program of the user stored and hasn't pushed yet stays; where both changed
    // a value, the server's stands. The server's checksum then makes the next push send what is left. Every other key
    // that the server sent is replaced whole.
    const bool sharedRight = MayChange(ORegistry::SharedRoot::kSettings);
    const bool securityRight = sharedRight && MayChange(ORegistry::SharedRoot::kSecurity);
    const std::shared_ptr<OEventLog> log = OEventLog::NewOEventLog(kLogSource);
    OStringArray whole = std::move(sent[""]);
    for (size_t i = 0; i < now.size(); ++i) {
        const OString& path = now[i].path;
        const auto server = sent.find(OString(path).MakeLower());
        if (server == sent.end())
            continue;
        const bool mayMerge = changedHere(i) && (path.EqualsNoCase(kSecurityKey) ? securityRight : sharedRight);
        const std::optional<OStringArray> before = mayMerge ? PulledLines(registry, path) : std::nullopt;
        OStringArray conflicts;
        if (!before || !registry.Merge(*before, server->second, conflicts, ORegistry::Conflict::kChangeWins)) {
            whole.Append(server->second);
            continue;
        }
        const auto checksum = std::ranges::find_if(server->second, [](const OString& line) {
            return line.StartsWith(OString("\"") + ORegistry::kChecksumName);
        });
        if (checksum != server->second.end())
            registry.Import({"[" + path + "]", *checksum}, false);
        for (const OString& conflict : conflicts)
            log->LogWarningEvent("This computer's copy took the print server's " + conflict +
                                 ", which was changed here too since the last exchange");
    }
    if (!whole.IsEmpty() && !registry.SafeImport(log, whole, true, {kSharedRoot, "LOCAL:"}))
        return;
    for (size_t i = 0; i < now.size(); ++i) {
        const OString& path = now[i].path;
        if (const auto server = sent.find(OString(path).MakeLower()); server != sent.end()) {
            KeepPulled(registry, path, server->second);
            continue;
        }
        // A key that the server didn't send is as the server has it, unless it changed here since the last exchange:
        // then it stays without lines as pulled, and its next push is taken whole. One that changed while the server
        // was asked keeps the checksum that the server has, so that the next push sends it.
        if (now[i].checksum != now[i].checksumBefore)
            StoreChecksum(registry, path, keys[i].checksum);
        else if (!changedHere(i) && !registry.ValueExists(PulledPath(path)))
            KeepPulled(registry, path, now[i].lines);
    }
}

bool NetworkPolicy::CommitShadow() const {
    const PrinterRegistry registry = Registry();
    if (!registry.IsShadow() || IsShadowBlocked())
        return true;
    return RefreshNetworkState() && (!IsConfigurationShared() || PushShadow(registry));
}

bool NetworkPolicy::PushShadow(const PrinterRegistry& registry) const {
    OMutex exchange(ExchangeLockName(printerName), LockScope::kUser);
    const OAutoLock exchanging(exchange);
    std::vector<ExportedKey> changed = ExportShadowKeys(registry);
    std::erase_if(changed, [](const ExportedKey& key) { return key.checksum == key.checksumBefore; });

    // What this user may not change stays the server's. Its old checksum makes the next pull bring the server's back.
    const bool sharedRight = MayChange(ORegistry::SharedRoot::kSettings);
    const bool securityRight = sharedRight && MayChange(ORegistry::SharedRoot::kSecurity);
    const auto refused = std::ranges::partition(changed, [&](const ExportedKey& key) {
        return key.path.EqualsNoCase(kSecurityKey) ? securityRight : sharedRight;
    });
    {
        const OAutoLock lock(registry.GetMutex());
        for (const ExportedKey& key : refused)
            StoreChecksum(registry, key.path, key.checksumBefore);
    }
    changed.erase(refused.begin(), refused.end());
    OStringArray lines, pulled;
    for (const ExportedKey& key : changed) {
        lines.Append(key.lines);
        if (const std::optional<OStringArray> before = PulledLines(registry, key.path))
            pulled.Append(*before);
    }
    if (lines.IsEmpty())
        return true;
    OBuffer<char> reply;
    // The server answers "1" when it took every change, "0" when it couldn't store them all, and nothing when it
    // refused them.
    const bool answered = XPML_CommandResponse(PushUpdate(lines, pulled).c_str(), reply);
    if (answered && reply.Text().starts_with('1')) {
        for (const ExportedKey& key : changed)
            KeepPulled(registry, key.path, key.lines);
        // A value that the server changed too since the pull stays the server's, and comes back at once.
        const OStringArray conflicts = Conflicts(reply);
        const std::shared_ptr<OEventLog> log = OEventLog::NewOEventLog(kLogSource);
        for (const OString& conflict : conflicts)
            log->LogWarningEvent("The print server kept its own " + conflict +
                                 ", which was changed there too since this computer's copy was pulled");
        if (!conflicts.IsEmpty())
            PullShadow(registry);
        return true;
    }

    // The server still has the old contents, or some of them, and the checksums must say so for the next push to try
    // again.
    if (answered) {
        OEventLog::NewOEventLog(kLogSource)
            ->LogWarningEvent("The print server didn't take every change of this computer's copy of " + printerName +
                              "'s settings; they are sent again with the next save");
    }
    const OAutoLock lock(registry.GetMutex());
    for (const ExportedKey& key : changed)
        StoreChecksum(registry, key.path, key.checksumBefore);
    return false;
}
