#pragma once
// The video device's two announcements: it is about to release its
// resources (mesh buffers lose their vertices), and it has restored them.
// Holders of device resources register a handler with each callback they
// care about and deregister it before they go. The backend that loses its
// device triggers them; the headless backend never does, so tests trigger
// them themselves.
//
// Main thread only.

#include <cstdint>
#include <vector>

namespace kit
{

class Callback;

class CallbackHandler
{
public:
    virtual ~CallbackHandler() = default;
    // Called with the callback that fired.
    virtual void OnHandleCallback(Callback& callback) = 0;
};

class Callback
{
public:
    // A handler registered twice is told once.
    void RegisterCallback(CallbackHandler* handler);
    void DeregisterCallback(CallbackHandler* handler);
    // Tells every handler in registration order; handlers that deregister
    // meanwhile are not told any more.
    void TriggerCallbacks();
    int32_t GetHandlerCount() const { return static_cast<int32_t>(mHandlers.size()); }

private:
    std::vector<CallbackHandler*> mHandlers;
};

struct DeviceCallbacks
{
    Callback onReleaseResources;
    Callback onRestoreResources;
};

DeviceCallbacks& GetDeviceCallbacks();

} // namespace kit
