#include "game/scene/SceneTerrain.h"

#include "game/scene/EScene.h"
#include "render/Terrain.h"

namespace
{

bool SpecularValues(float& exponent, float& multiplier)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    exponent = scene->GetTerrainSpecularExponent();
    multiplier = scene->GetTerrainSpecularMultiplier();
    return true;
}

bool Heights(const uint16_t*& heights, int32_t& width, int32_t& height)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    const std::vector<uint16_t>& grid = scene->GetHeights();
    width = scene->GetTerrainWidth();
    height = scene->GetTerrainHeight();
    // a grid that does not match its size is taken as none
    const bool whole =
        width > 0 && height > 0 && grid.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    heights = whole ? grid.data() : nullptr;
    return true;
}

} // namespace

void MakeSceneTerrain()
{
    TerrainHooks& hooks = GetTerrainHooks();
    hooks.specularValues = SpecularValues;
    hooks.heights = Heights;
    Terrain::Create();
}

void DropSceneTerrain()
{
    Terrain::Destroy();
    GetTerrainHooks() = TerrainHooks();
}

void ApplySceneTerrain(const EScene& scene)
{
    Terrain* terrain = Terrain::GetInstance();
    if (terrain == nullptr)
        return;
    const uint16_t* heights = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint16_t>& grid = scene.GetHeights();
    if (grid.size() ==
        static_cast<size_t>(scene.GetTerrainWidth()) * static_cast<size_t>(scene.GetTerrainHeight()))
    {
        heights = grid.data();
        width = scene.GetTerrainWidth();
        height = scene.GetTerrainHeight();
    }
    terrain->SetHeights(heights, width, height);
    terrain->LoadFloor(scene.GetTerrainFile().ToWide());
    terrain->GetFloor().ClearMarks();
}

void RefreshSceneTerrainTechniques()
{
    if (Terrain* terrain = Terrain::GetInstance())
        terrain->CreateTechniques();
}

bool SceneTerrainHooksInstalled()
{
    const TerrainHooks& hooks = GetTerrainHooks();
    return static_cast<bool>(hooks.specularValues) && static_cast<bool>(hooks.heights);
}
