#include "render/RenderUtil.h"

#include "render/DebugLines.h"

#include <cmath>

namespace
{

RenderUtil* g_renderUtil = nullptr;

int16_t PackComponent(float value)
{
    double h = static_cast<double>(value) * 0.5;
    if (std::isnan(h))
        return 0;
    if (h > 32767.0)
        h = 32767.0;
    else if (h < -32767.0)
        h = -32767.0;
    return static_cast<int16_t>(h); // truncates toward zero
}

} // namespace

RenderUtil* RenderUtil::Instance()
{
    if (g_renderUtil == nullptr)
    {
        g_renderUtil = new RenderUtil();
        // the layers below draw their debug lines through the render layer
        InstallDrawLine3DHook();
    }
    return g_renderUtil;
}

void RenderUtil::DestroyInstance()
{
    delete g_renderUtil;
}

RenderUtil::~RenderUtil()
{
    if (g_renderUtil == this)
    {
        g_renderUtil = nullptr;
        RemoveDrawLine3DHook();
    }
}

float RenderUtil::MetersToWorldUnits(float meters) const
{
    return static_cast<float>(static_cast<double>(meters) * kWorldUnitsPerMeter);
}

float RenderUtil::WorldUnitsToMeters(float worldUnits) const
{
    return static_cast<float>(static_cast<double>(worldUnits) / kWorldUnitsPerMeter);
}

float* RenderUtil::VectorMetersToWorldUnits(float* v) const
{
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(static_cast<double>(v[i]) * 50.0);
    return v;
}

float* RenderUtil::VectorPhysicsToWorldUnits(float* v) const
{
    return VectorMetersToWorldUnits(v);
}

float* RenderUtil::VectorWorldUnitsToMeters(float* v) const
{
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(static_cast<double>(v[i]) / 50.0);
    return v;
}

float* RenderUtil::VectorWorldUnitsToPhysics(float* v) const
{
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(static_cast<double>(v[i]) * 0.02);
    return v;
}

void RenderUtil::PackPosition(const float v[3], int16_t& x, int16_t& y, int32_t& z) const
{
    x = PackComponent(v[0]);
    y = PackComponent(v[1]);
    z = PackComponent(v[2]);
}

void RenderUtil::UnpackPosition(uint32_t word, int16_t z, float v[3]) const
{
    const int16_t x = static_cast<int16_t>(word & 0xFFFFu);
    const int16_t y = static_cast<int16_t>(word >> 16);
    v[0] = static_cast<float>(x) * 2.0f;
    v[1] = static_cast<float>(y) * 2.0f;
    v[2] = static_cast<float>(z) * 2.0f;
}

float RenderUtil::GetSmoothingFactor(float /*rate*/, float /*elapsed*/) const
{
    return 0.0f;
}
