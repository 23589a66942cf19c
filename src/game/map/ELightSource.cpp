#include "game/map/ELightSource.h"

#include "game/scene/PrototypeLight.h"

ELightSource::ELightSource(EActor* owner, const PrototypeLight& description)
    : mOwner(owner), mLightId(description.mId), mLightType(description.mLightType)
{
}

void ELightSource::SetFlashing(int32_t period1, int32_t start1, int32_t period2, int32_t start2,
                               float timeOffset)
{
    mPeriod1 = period1;
    mStart1 = start1;
    mPeriod2 = period2;
    mStart2 = start2;
    mTimeOffset = timeOffset;
}

void ELightSource::SetTypeSwitch(int32_t type, bool on)
{
    if (type >= 1 && type <= 4)
        mTypeSwitches[type - 1] = on;
}

bool ELightSource::GetTypeSwitch(int32_t type) const
{
    return type >= 1 && type <= 4 && mTypeSwitches[type - 1];
}
