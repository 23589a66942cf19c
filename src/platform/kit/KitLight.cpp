#include "platform/kit/KitLight.h"

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

#include <algorithm>

namespace kit
{

namespace
{

std::vector<LightSource*>& LiveLights()
{
    static std::vector<LightSource*> lights;
    return lights;
}

} // namespace

std::shared_ptr<LightSource> LightSource::Create(LightType type, const Vector& position, float radius,
                                                 float intensity)
{
    std::shared_ptr<LightSource> light(new LightSource());
    light->mType = type;
    light->mPosition = position;
    light->mRadius = radius;
    light->mIntensity = intensity;
    LiveLights().push_back(light.get());
    return light;
}

LightSource::~LightSource()
{
    auto& live = LiveLights();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void LightSource::AttachToEntity(Entity* entity, const Vector& offset)
{
    mAttached = entity;
    mOffset = offset;
}

void LightSource::Handle(float /*timeDelta*/)
{
    // an entity freed since the attach is no longer live: the light stays put
    if (mAttached != nullptr && GetGame().IsLive(mAttached))
        mPosition = mAttached->ToWorld(mOffset);
}

void HandleAllLightSources(float timeDelta)
{
    for (LightSource* light : LiveLights())
        light->Handle(timeDelta);
}

void GetLightSources(std::vector<LightSource*>& out)
{
    out = LiveLights();
}

} // namespace kit
