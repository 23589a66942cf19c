#pragma once
// EFreeplayEvent: the base of the freeplay incidents. So far it keeps the
// running state, the running number and the map area in which the incident
// may take place, with the position test; the parameters, the scheduling and
// the bookkeeping come with the freeplay core. Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EFreeplayEvent
{
public:
    EFreeplayEvent() = default;
    virtual ~EFreeplayEvent() = default;
    EFreeplayEvent(const EFreeplayEvent&) = delete;
    EFreeplayEvent& operator=(const EFreeplayEvent&) = delete;

    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    // The number of this run of the incident; -1 none.
    int32_t GetRunningNumber() const { return mRunningNumber; }
    void SetRunningNumber(int32_t number) { mRunningNumber = number; }
    // The rectangle in which the incident may take place (x and y).
    void SetArea(const kit::Vector& minimum, const kit::Vector& maximum)
    {
        mAreaMin = minimum;
        mAreaMax = maximum;
    }

    // The point lies in the area, its border included; z is not compared.
    // The route finder's area boxes and the mission areas (missionArea)
    // come with the freeplay core.
    bool IsPositionAllowed(const kit::Vector& point, bool missionArea) const
    {
        (void)missionArea;
        return mAreaMin.x <= point.x && point.x <= mAreaMax.x && mAreaMin.y <= point.y &&
               point.y <= mAreaMax.y;
    }

    // Where the incident was started (by StartEvent); the origin until then.
    const kit::Vector& GetStartPosition() const { return mStartPosition; }
    void SetStartPosition(const kit::Vector& position) { mStartPosition = position; }

private:
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mAreaMin{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mAreaMax{0.0f, 0.0f, 0.0f, 1.0f};
    bool mActive = false;
    int32_t mRunningNumber = -1;
};
