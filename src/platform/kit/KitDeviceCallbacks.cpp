/*
 * Keeps lists of handler pointers it does not own and calls each list's handlers on a trigger;
 * both lists sit in one object built on first use.
 */
#include "platform/kit/KitDeviceCallbacks.h"

#include <algorithm>

namespace kit
{

void Callback::RegisterCallback(CallbackHandler* handler)
{
    if (handler == nullptr || std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
        return;
    mHandlers.push_back(handler);
}

void Callback::DeregisterCallback(CallbackHandler* handler)
{
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), handler), mHandlers.end());
}

void Callback::TriggerCallbacks()
{
    // The loop walks a copy because a handler may register or deregister during its call, which
    // would invalidate iterators into mHandlers.
    const std::vector<CallbackHandler*> handlers = mHandlers;
    for (CallbackHandler* handler : handlers)
    {
        if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
            handler->OnHandleCallback(*this);
    }
}

DeviceCallbacks& GetDeviceCallbacks()
{
    static DeviceCallbacks callbacks;
    return callbacks;
}

} // namespace kit
