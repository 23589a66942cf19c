#pragma once
// What the precipitation layer tests share: a scene, a particle manager, a
// fixed seed, a fresh first fill for every kind and the engine camera placed
// high above the ground (nothing lands) or far below it (everything lands).

#include "../SceneTestFixture.h"
#include "game/map/EWeather.h"
#include "game/map/EWeatherLayers.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "render/ParticleManager.h"

#include <cstring>
#include <vector>

class WeatherLayersTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ParticleManager::Create();
        BLSRand(7);
        WeatherRain::ResetFirstFill();
        WeatherHail::ResetFirstFill();
        WeatherMeteor::ResetFirstFill();
        WeatherSnow::ResetFirstFill();
        // no drift unless a test asks for wind
        mScene->GetWind().SetStrength(0.0f);
        mAmbientBefore = kit::GetRenderer().GetGlobalAmbientColor();
        PlaceCameraHigh();
    }
    void TearDown() override
    {
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        kit::GetRenderer().SetGlobalAmbientColor(mAmbientBefore);
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3());
        ParticleManager::Destroy();
        SceneTest::TearDown();
    }

    // Looking along +x: the box centre is 2000 ahead and 500 up.
    static void PlaceCamera(float x, float y, float z)
    {
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3());
        kit::GetMainCamera().SetPosition(kit::Vector(x, y, z));
    }
    static void PlaceCameraHigh() { PlaceCamera(0.0f, 0.0f, 20000.0f); }
    static void PlaceCameraLow() { PlaceCamera(0.0f, 0.0f, -10000.0f); }

    static std::vector<WeatherVertex> Vertices(const kit::MeshBufferObject* object)
    {
        const kit::MeshBuffer& mesh = *object->GetMeshBuffer();
        std::vector<WeatherVertex> vertices(static_cast<size_t>(mesh.GetVertexCount()));
        std::memcpy(vertices.data(), mesh.GetVertexData(), vertices.size() * sizeof(WeatherVertex));
        return vertices;
    }
    static int32_t Drawn(const kit::MeshBufferObject* object)
    {
        return object->GetMeshBuffer()->GetCurrentPrimitiveCount();
    }
    // How many triangles in a row from the first carry the alpha.
    static int32_t LeadingTrianglesWithAlpha(const std::vector<WeatherVertex>& vertices, uint8_t alpha)
    {
        int32_t n = 0;
        while (static_cast<size_t>(3 * n + 2) < vertices.size() && vertices[3 * n].a == alpha &&
               vertices[3 * n + 1].a == alpha && vertices[3 * n + 2].a == alpha)
            ++n;
        return n;
    }
    static int32_t StartedSplashes(const WeatherDropLayer& layer)
    {
        int32_t started = 0;
        for (const ParticleEffect* effect : layer.GetSplashes())
            started += effect->GetStartCount();
        return started;
    }

    uint32_t mAmbientBefore = 0;
};
