#include "comm/policy/network_policy.h"

#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "frame/user_rights.h"

#include <algorithm>

namespace {

constexpr const char* kBlocked = "USER:Printers/[PRINTER]/Shadow Blocked";
constexpr const char* kSharedRoot = "DATA:";
constexpr const char* kSecurityKey = "DATA:Security";

OString ChecksumPath(const OString& key) {
    return key + "/" + ORegistry::kChecksumName;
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

std::string PushUpdate(OStringArray lines) {
    PrinterRegistry::AbsoluteToRelative(lines, kSharedRoot);
    OBuffer<char> packed;
    lines.Pack(packed);
    return "<settings action='update'><encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(packed.Bytes())) +
           "</encode></settings>";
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
    OBuffer<char> answer;
    if (!XPML_CommandResponse(PullRequest(ExportShadowKeys(registry)).c_str(), answer))
        return;
    OStringArray lines;
    lines.Unpack(OBuffer<char>(LZ77::Decode(answer.Bytes()).value_or(ByteVector())));
    if (lines.IsEmpty())
        return;
    PrinterRegistry::RelativeToAbsolute(lines, kSharedRoot);
    const OAutoLock lock(registry.GetMutex());
    registry.SafeImport(OEventLog::NewOEventLog("Corvane Network Policy V3"), lines, true, {kSharedRoot, "LOCAL:"});
}

bool NetworkPolicy::CommitShadow() const {
    const PrinterRegistry registry = Registry();
    if (!registry.IsShadow() || IsShadowBlocked())
        return true;
    return RefreshNetworkState() && (!IsConfigurationShared() || PushShadow(registry));
}

bool NetworkPolicy::PushShadow(const PrinterRegistry& registry) const {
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
            registry.SetDWORD(ChecksumPath(key.path), key.checksumBefore);
    }
    changed.erase(refused.begin(), refused.end());
    OStringArray lines;
    for (const ExportedKey& key : changed)
        lines.Append(key.lines);
    if (lines.IsEmpty() || XPML_Command(PushUpdate(lines).c_str()))
        return true;

    // The server still has the old contents, and the checksums must say so for the next push to try again.
    const OAutoLock lock(registry.GetMutex());
    for (const ExportedKey& key : changed)
        registry.SetDWORD(ChecksumPath(key.path), key.checksumBefore);
    return false;
}
