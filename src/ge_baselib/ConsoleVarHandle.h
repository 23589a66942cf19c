#pragma once
// ConsoleVarHandle: a setting that is read every frame, held by handle. The
// variable is looked up by name (which builds a string and walks the
// registry) only on the first use and after a registry changed, not at
// every read. Main thread only, like the registry.

#include <cstdint>

class ConfigManager;
class ConsoleVar;

class ConsoleVarHandle
{
public:
    // The name must outlive the handle (a literal).
    explicit ConsoleVarHandle(const char* name) : mName(name) {}
    // The variable of that name; null when no registry exists or none has it.
    ConsoleVar* Get();

    // The program's kept handle of that name, made on its first ask: for
    // helpers that are handed a setting's name many times a frame (the
    // screen sizes), so that a read compares a few names instead of walking
    // the registry. For a handful of names only.
    static ConsoleVarHandle& Held(const char* name);

private:
    const char* mName;
    ConfigManager* mConfig = nullptr;
    uint64_t mChanges = ~uint64_t{0};
    ConsoleVar* mVar = nullptr;
};
