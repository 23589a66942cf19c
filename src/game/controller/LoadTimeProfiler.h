#pragma once
// The load-time profiling scopes of the loaders. Nothing is recorded yet;
// the scopes name what a load spends its time on.

class LoadTimeProfiler
{
public:
    static void Begin(const char* /*scope*/) {}
    static void End(const char* /*scope*/) {}
};

// Opens a scope and closes it on every way out.
class LoadTimeScope
{
public:
    explicit LoadTimeScope(const char* scope) : mScope(scope) { LoadTimeProfiler::Begin(scope); }
    ~LoadTimeScope() { LoadTimeProfiler::End(mScope); }
    LoadTimeScope(const LoadTimeScope&) = delete;
    LoadTimeScope& operator=(const LoadTimeScope&) = delete;

private:
    const char* mScope;
};
