#pragma once
// EMission: the base of the mission scripts and of the freeplay controller.
// The game controller owns the running one. So far it keeps the named
// statistics counters that the world's conditions compare; the hooks,
// objectives, timers and the budget come with the mission framework.
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <map>
#include <string>

class EFireObject;
class EGenericObject;

class EMission
{
public:
    EMission() = default;
    virtual ~EMission() = default;
    EMission(const EMission&) = delete;
    EMission& operator=(const EMission&) = delete;

    // A counter's value; 0 for a counter that does not exist (reading does
    // not create it). A null or empty name reads 0.
    int32_t GetCounter(const char* name) const;
    int32_t FindCounter(const BLString& name) const { return GetCounter(name.GetText()); }
    // Sets the value, creating the counter; answers the value.
    int32_t SetCounter(const char* name, int32_t value);

    // Fire hooks: asked before a fire object starts burning and before a
    // burning one goes out; the base allows both.
    virtual bool OnFireIgnite(EGenericObject* owner, EFireObject* fire)
    {
        (void)owner;
        (void)fire;
        return true;
    }
    virtual bool OnFireExtinguish(EGenericObject* owner)
    {
        (void)owner;
        return true;
    }

private:
    // saved (with the mission's save data)
    std::map<std::string, int32_t> mCounters;
};
