/*
 * Connects the scene to the render terrain in two directions: hooks through which the terrain asks
 * for specular values and heights, and functions that push heights and floor into it after a load.
 * Both ways take the height grid from GridOf, so they agree on when a grid counts as missing.
 */
#include "game/scene/SceneTerrain.h"

#include "game/scene/EScene.h"
#include "render/Terrain.h"

namespace
{

bool SpecularValues(float& exponent, float& multiplier)
{
    // Without a scene the answer is false and the outputs keep their values.
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    exponent = scene->GetTerrainSpecularExponent();
    multiplier = scene->GetTerrainSpecularMultiplier();
    return true;
}

// The scene's grid; a grid that does not match its size is taken as none.
void GridOf(const EScene& scene, const uint16_t*& heights, int32_t& width, int32_t& height)
{
    const std::vector<uint16_t>& grid = scene.GetHeights();
    width = scene.GetTerrainWidth();
    height = scene.GetTerrainHeight();
    // The sizes are widened before multiplying, so a large product cannot overflow 32 bits. A 3 by
    // 2 terrain needs 6 heights; with 5 the pointer becomes null, yet width and height still say 3
    // and 2.
    const bool whole =
        width > 0 && height > 0 && grid.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    heights = whole ? grid.data() : nullptr;
}

bool Heights(const uint16_t*& heights, int32_t& width, int32_t& height)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // A scene with a mismatched grid still answers true, with null heights.
    GridOf(*scene, heights, width, height);
    return true;
}

} // namespace

void MakeSceneTerrain()
{
    // The hooks are set before Create, so the terrain can use them from its first moment.
    TerrainHooks& hooks = GetTerrainHooks();
    hooks.specularValues = SpecularValues;
    hooks.heights = Heights;
    Terrain::Create();
}

void DropSceneTerrain()
{
    Terrain::Destroy();
    // Resets the whole hook table, and only after the terrain that reads through it is gone.
    GetTerrainHooks() = TerrainHooks();
}

void ApplySceneTerrain(const EScene& scene)
{
    ApplySceneTerrainHeights(scene);
    ApplySceneTerrainFloor(scene);
}

void ApplySceneTerrainHeights(const EScene& scene)
{
    Terrain* terrain = Terrain::GetInstance();
    if (terrain == nullptr)
        return;
    const uint16_t* heights = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    GridOf(scene, heights, width, height);
    // a save game of the map already shown leaves tiles and height field
    terrain->SetHeightsIfChanged(heights, width, height);
}

void ApplySceneTerrainFloor(const EScene& scene)
{
    Terrain* terrain = Terrain::GetInstance();
    if (terrain == nullptr)
        return;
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
