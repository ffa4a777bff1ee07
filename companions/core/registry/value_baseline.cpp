#include "core/registry/value_baseline.h"

namespace {

thread_local const ValueBaseline::Scope* innermost = nullptr;

}  // namespace

ValueBaseline::Scope::Scope(ValueBaseline* baseline) : baseline(baseline), before(std::exchange(innermost, this)) {}

ValueBaseline::Scope::~Scope() {
    innermost = before;
}

ValueBaseline* ValueBaseline::Current() {
    return innermost ? innermost->baseline : nullptr;
}

std::pair<ValueBaseline*, ValueBaseline::Entry*> ValueBaseline::Find(const std::wstring& name) {
    for (const Scope* scope = innermost; scope && scope->baseline; scope = scope->before) {
        const auto found = scope->baseline->entries.find(name);
        if (found != scope->baseline->entries.end())
            return {scope->baseline, &found->second};
    }
    return {nullptr, nullptr};
}

ValueBaseline::Rereading::Rereading() : baseline(Current()) {
    if (baseline)
        ++baseline->rereading;
}

ValueBaseline::Rereading::~Rereading() {
    if (baseline)
        --baseline->rereading;
}

void ValueBaseline::Reset(const OString& printerName) {
    printer.SetPrinterName(printerName);
    entries.clear();
}

void ValueBaseline::Renew() {
    for (auto& [name, entry] : entries)
        entry.renewable = !entry.conflicted;
}

bool ValueBaseline::Active() {
    return Current() != nullptr;
}

std::wstring ValueBaseline::NameOf(std::wstring key, const OString& value) {
    std::wstring own(value.View());
    CharLowerBuffW(own.data(), static_cast<DWORD>(own.size()));
    return key + kValueMark + own;
}

void ValueBaseline::Noticed(const std::wstring& name, const std::optional<Value>& stored,
                            const std::optional<Value>& made) {
    ValueBaseline* const current = Current();
    if (!current)
        return;
    // A value that this writer read before is known by what it read then, unless it shows it anew; only a scope
    // that reads afresh keeps its own of a value that an outer one read.
    if (current->rereading == 0) {
        if (Entry* const found = Find(name).second) {
            if (std::exchange(found->renewable, false)) {
                found->stored = stored;
                found->made = made;
            }
            return;
        }
    }
    const auto [entry, added] = current->entries.try_emplace(name);
    const bool reread = current->rereading > 0 && !entry->second.conflicted;
    if (std::exchange(entry->second.renewable, false) || added || reread) {
        entry->second.stored = stored;
        entry->second.made = made;
    }
}

bool ValueBaseline::Store(const OString& path, const std::wstring& name, const std::optional<Value>& value,
                          std::function<std::optional<Value>()> now, std::function<bool()> write) {
    const auto [baseline, found] = Find(name);
    if (!found)
        return write();
    Entry& entry = *found;
    entry.renewable = false;
    entry.mine = value;
    entry.path = path;
    entry.now = std::move(now);
    entry.write = std::move(write);
    // A value in conflict waits for this writer to settle it. One that it has as it read it is not its change, and
    // is not written: a missing value stays missing, and its readers go on taking their default.
    if (entry.conflicted || value == entry.made)
        return true;
    return baseline->Save(name, entry);
}

bool ValueBaseline::Save(const std::wstring& name, Entry& entry) {
    const OAutoLock lock(printer.GetMutex());
    const std::optional<Value> stored = entry.now();
    // Another writer that stored what this one made of the value, such as a missing value's default, changed nothing
    // that this one saw.
    if (stored != entry.stored && stored != entry.made && stored != entry.mine) {
        entry.conflicted = true;
        entry.theirs = stored;
        if (told)
            told(entry.path, name);
        return true;
    }
    // The write tells the baseline of itself (Wrote), which leaves the entry as this writer has it.
    const std::optional<Value> mine = entry.mine;
    const std::function<bool()> write = entry.write;
    if (stored != mine && !write())
        return false;
    entry.stored = entry.made = mine;
    entry.conflicted = false;
    return true;
}

void ValueBaseline::KeepOwn(const std::wstring& name) {
    Settle(name, true);
}

void ValueBaseline::TakeTheirs(const std::wstring& name) {
    Settle(name, false);
}

void ValueBaseline::Settle(const std::wstring& name, bool keepOwn) {
    const auto found = entries.find(name);
    if (found == entries.end() || !found->second.conflicted)
        return;
    Entry& entry = found->second;
    // What the other writer stored is what this one has now seen: it overrides that knowingly, or keeps it until it
    // changes the value again.
    entry.conflicted = false;
    entry.stored = entry.theirs;
    if (keepOwn)
        Save(name, entry);
    else
        entry.made = entry.mine;
}

void ValueBaseline::Wrote(const std::wstring& name, const std::optional<Value>& value) {
    ValueBaseline* const current = Current();
    if (!current)
        return;
    const auto found = current->entries.find(name);
    if (found == current->entries.end())
        return;
    found->second.stored = found->second.made = value;
    found->second.conflicted = found->second.renewable = false;
}

void ValueBaseline::KeyDeleted(const std::wstring& key) {
    ValueBaseline* const current = Current();
    if (!current)
        return;
    for (auto& [name, entry] : current->entries) {
        const bool below = name.starts_with(key) && name.size() > key.size() &&
                           (name[key.size()] == L'\\' || name[key.size()] == kValueMark);
        if (below) {
            entry.stored = entry.made = std::nullopt;
            entry.conflicted = entry.renewable = false;
        }
    }
}
