#pragma once

#include "core/base/handles.h"
#include "core/registry/oregistry.h"

// Whether a key, or a key or value below it, has changed since the last look: a stamp that the registry moves with
// every change, in any process, and no time. A key that is missing, or that can't be watched, counts as changed at
// each look, so whoever looks reads it again. The registry ties a watch to the thread that set it, so one thread looks.
class CORE_API RegistryWatch {
public:
    RegistryWatch(const ORegistry& registry, const OString& path);

    // True at the first look too. The watch is set again before it answers, so that a change made while the caller
    // reads is seen at the next look.
    bool Changed();

private:
    ORegistry registry;
    OString path;
    UniqueKey key;
    UniqueHandle event;
};
