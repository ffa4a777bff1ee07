#include "core/registry/registry_watch.h"

RegistryWatch::RegistryWatch(const ORegistry& registry, const OString& path)
    : registry(registry), path(path), event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

bool RegistryWatch::Changed() {
    if (key && WaitForSingleObject(event.get(), 0) == WAIT_TIMEOUT)
        return false;
    // Opened anew, since the change may have been the key's deletion, and a key made since is another one.
    key = registry.OpenToWatch(path);
    constexpr DWORD kChanges = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;
    if (key && (!event || RegNotifyChangeKeyValue(key.get(), TRUE, kChanges, event.get(), TRUE) != ERROR_SUCCESS))
        key.reset();
    return true;
}
