#include "core/registry/printer_registry.h"

#include "core/base/exception.h"
#include "core/base/locks.h"
#include "core/printer/printer_info.h"
#include "core/registry/registry_path.h"

void PrinterRegistry::init(const OString& name, bool ownMachineKeys, bool ownUserKeys) {
    SetPrinterName(name);
    SetOwnKeys(ownMachineKeys, ownUserKeys);
    FinishReplacements();
    client = name.StartsWith("\\\\") || GetBool(kClientPath);
    shadow = client;
}

namespace {

// The only trees that are ever replaced whole.
constexpr const char* kReplaceableRoots[] = {"Settings:", "SECURITY:", "NETWORK:"};

// A record is named after its root, so one root can't pose as another.
OString RecordName(const OString& root) {
    OString name = root;
    name.Replace(":", "");
    return name;
}

bool IsReplaceable(const OString& root) {
    return std::ranges::any_of(kReplaceableRoots, [&](const char* known) { return root.EqualsNoCase(known); });
}

ByteVector RecordOf(const OString& root, const OStringArray& lines) {
    // A count before each text, and one before the lines.
    size_t size = sizeof(uint32_t) * (2 + lines.GetCount()) + sizeof(wchar_t) * root.GetLength();
    for (const OString& line : lines)
        size += sizeof(wchar_t) * line.GetLength();
    ByteWriter record;
    record.Reserve(size);
    record.String(root).U32(static_cast<uint32_t>(lines.GetCount()));
    for (const OString& line : lines)
        record.String(line);
    return record.Take();
}

std::optional<std::pair<OString, OStringArray>> ReadRecord(ByteSpan bytes) {
    ByteReader reader(bytes);
    const auto text = [&] {
        const uint32_t length = reader.U32();
        const ByteSpan characters = reader.Bytes(size_t{length} * sizeof(wchar_t));
        return OString(std::wstring(reinterpret_cast<const wchar_t*>(characters.data()), characters.size() / 2));
    };
    const OString root = text();
    OStringArray lines;
    for (uint32_t count = reader.U32(); reader.Ok() && count > 0; --count)
        lines.Add(text());
    if (!reader.Ok() || root.IsEmpty())
        return std::nullopt;
    return std::pair(root, lines);
}

}  // namespace

bool PrinterRegistry::ProtectKeys() const {
    return SetKeySecurity(kAdminRoot, kUsersRead) && SetKeySecurity(kSecretsRoot, kAdministratorsOnly);
}

std::optional<OStringArray> PrinterRegistry::ReplacementOf(const OString& root, const OStringArray& lines) const {
    if (!IsReplaceable(root))
        return std::nullopt;
    // The root's heading first makes it lose its own values too when the lines give none.
    OStringArray whole{"[" + root + "]"};
    whole.Append(lines);
    return Condense(whole, root);
}

bool PrinterRegistry::ReplaceTree(const OString& root, const OStringArray& lines) const {
    // Refused before its record is made, which would otherwise be finished by the next one to open the registry.
    const std::optional<OStringArray> tree = MayChange(root) ? ReplacementOf(root, lines) : std::nullopt;
    if (!tree)
        return false;
    const OString record = OString(kPendingPath) + "/" + RecordName(root);
    const OAutoLock lock(GetMutex());
    // A client's copy of the shared settings lies where the user may write, but the record may not; it is replaced
    // in place, as it always was. So is a tree of a user who may not write the record. The record holds each key and
    // value once, so finishing it costs what its values do, however many headings the lines repeated.
    const bool recorded = !shadow && SetBinary(record, RecordOf(root, *tree));
    const bool replaced = Import(*tree, true);
    if (recorded)
        DeleteRecord(record);
    return replaced;
}

// The key goes with its last record, so that opening a printer costs one look.
void PrinterRegistry::DeleteRecord(const OString& record) const {
    Delete(record);
    OStringArray left;
    if (EnumValues(kPendingPath, left) && left.IsEmpty())
        Delete(kPendingPath, true);
}

void PrinterRegistry::FinishReplacements() const {
    if (printerName.IsEmpty() || !KeyExists(kPendingPath))
        return;
    const OAutoLock lock(GetMutex());
    OStringArray names;
    EnumValues(kPendingPath, names);
    for (const OString& name : names) {
        const OString record = OString(kPendingPath) + "/" + name;
        const std::optional<ByteVector> bytes = GetBinary(record);
        const auto pending = bytes ? ReadRecord(*bytes) : std::nullopt;
        const auto tree = pending && RecordName(pending->first).EqualsNoCase(name)
                              ? ReplacementOf(pending->first, pending->second)
                              : std::nullopt;
        if (tree)
            Import(*tree, true);
        DeleteRecord(record);
    }
}

void PrinterRegistry::SetPrinterName(const OString& name) {
    printerName = name;
    client = shadow = foreignMachineKeys = foreignUserKeys = false;
    mutex.reset();
}

bool PrinterRegistry::Enable_BiDirectional_On() const {
    return PrinterInfo::IsBidirectionalEnabled(printerName);
}

void PrinterRegistry::EnumShadowKeys(OStringArray& keys) {
    keys = {"DATA:Settings",         "DATA:Security",      "DATA:Stock",       "DATA:Paper Sizes",
            "DATA:Presets",          "DATA:Data Fonts",    "DATA:Alias Fonts", "DATA:Font Substitutions",
            "DATA:Downloaded Fonts", "DATA:Optional Fonts"};
}

OString PrinterRegistry::MutexName(const OString& printerName) {
    OString name = OString(printerName).MakeLower();
    name.Replace("\\", ",");
    return "Corvane:Registry:" + name;
}

OMutex& PrinterRegistry::GetMutex() const {
    if (mutex)
        return *mutex;
    const OString name = MutexName(printerName);
    // What a connection keeps here is the user's own copy of the server's settings.
    if (printerName.StartsWith("\\\\")) {
        mutex = std::make_shared<OMutex>(name, LockScope::kUser);
        return *mutex;
    }
    try {
        mutex = std::make_shared<OMutex>(name, LockScope::kComputer);
    } catch (const OException& error) {
        // Until the port monitor (or an administrator's process) makes the lock that every user shares, a plain user's
        // process may write only what its own user may: its own keys, which no other user's process writes, and the
        // printer's shared settings only where the monitor, which makes the lock, let users write them. The user's own
        // lock then keeps its processes in turn. A lock that somebody else made first is refused all the same.
        if (error.GetErrorCode() != ERROR_FILE_NOT_FOUND)
            throw;
        mutex = std::make_shared<OMutex>(name, LockScope::kUser);
    }
    return *mutex;
}

void PrinterRegistry::AbsoluteToRelative(OStringArray& lines, const OString& root) {
    const OString prefix = SubKeyPath(root, "");
    for (OString& line : lines) {
        if (line.EqualsNoCase("[" + root + "]"))
            line = "[]";
        else if (line.StartsWithNoCase("[" + prefix))
            line.Delete(1, prefix.GetLength());
    }
}

void PrinterRegistry::RelativeToAbsolute(OStringArray& lines, const OString& root) {
    for (OString& line : lines) {
        if (line.Trim().StartsWith("["))
            line = "[" + SubKeyPath(root, "") + line.Mid(1).TrimLeft("/");
    }
}
