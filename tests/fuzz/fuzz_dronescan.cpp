// The fire drone's scan settings ("mod:Specs/firedroneeffects.xml") as the
// program reads them (FireDroneEffects::Load). A loaded record reads the
// same from the same file again; a file that does not load leaves the
// record unloaded.

#include "FuzzSupport.h"
#include "game/world/EDroneScanEffect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The record's numbers as bytes: NaN equals NaN here.
std::string Bytes(const FireDroneEffects& fx)
{
    std::string out;
    const auto put = [&out](const void* value, size_t size)
    { out.append(static_cast<const char*>(value), size); };
    for (const float value : {fx.mRadius, fx.mDuration, fx.mAngleBefore, fx.mAngleAfter, fx.mGlowMin,
                              fx.mSignWidth, fx.mSignHeight, fx.mStep1, fx.mStep2})
        put(&value, sizeof(value));
    for (const BLColor* color :
         {&fx.mColorBg, &fx.mColorScan, &fx.mColorRayDown, &fx.mGlowColor[0], &fx.mGlowColor[1],
          &fx.mGlowColor[2], &fx.mSignColor[0], &fx.mSignColor[1], &fx.mSignColor[2]})
    {
        for (const uint8_t channel :
             {color->GetRed(), color->GetGreen(), color->GetBlue(), color->GetAlpha()})
            put(&channel, sizeof(channel));
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        put(&fx.mBlinkDuration[i], sizeof(float));
        put(&fx.mBlinkIntensity[i], sizeof(float));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    vxfuzz::PutFile("Specs/firedroneeffects.xml", data, size);
    FireDroneEffects::Reset();
    const bool loaded = FireDroneEffects::Load();
    const FireDroneEffects& fx = FireDroneEffects::Get();
    if (loaded != fx.mLoaded)
        Fail("the record's flag disagrees with its load");
    if (loaded)
    {
        const std::string first = Bytes(fx);
        (void)FireDroneEffects::GetRadius();
        FireDroneEffects::Reset();
        if (!FireDroneEffects::Load() || Bytes(FireDroneEffects::Get()) != first)
            Fail("the same file read otherwise");
    }
    FireDroneEffects::Reset();
    vxfuzz::RemoveFile("Specs/firedroneeffects.xml");
    return 0;
}
