#pragma once
// The terrain of the loaded map: the ground that is drawn and the ground the
// physics stands on.
//
// - 256 tiles (BaseTerrainMesh.h), index row x 16 + column, row 0 the
//   southern row, each showing its floor tile's textures (TerrainFloor.h) or
//   the two defaults ("textures/default_terrain.tga" and the kit's neutral
//   normal map).
// - Four techniques of the "terrain" effect: "terrain" and the three
//   mirrored ones, with which a tile without floor data shows a neighbour's
//   texture mirrored so that the seams stay continuous. In the game the
//   visibility update lends every visible untextured tile the textures of
//   the nearest textured one in its row or column, every frame anew; the
//   editor lends nothing.
// - One static body with a height field of 257 x 257 samples in the physics
//   manager's world (metres): sample (a, b) lies at x = -327.68 + 2.56 a,
//   y = 327.68 - 2.56 b, at (value - 32768) x 0.0012820513 + z0 metres.
//   Without heights the mesh lies flat at -782 units and the physics ground
//   at z0 (0.729 m); the scene sets the heights after every load.
// - The scene is read through hooks it installs (specular values, heights);
//   without them the terrain answers as without a scene.
// - It registers with the kit's device callbacks: on release the tiles lose
//   their vertices and show the defaults, on restore everything is built
//   again from the scene's heights.
// The scene makes it and deletes it; main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitDeviceCallbacks.h"
#include "render/BaseTerrainMesh.h"
#include "render/TerrainFloor.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit
{
struct BoundingBox;
struct Frustum;
class Technique;
class Texture;
} // namespace kit

// Installed by the scene.
struct TerrainHooks
{
    // The map's terrain specular exponent and multiplier; false without a
    // scene.
    std::function<bool(float& exponent, float& multiplier)> specularValues;
    // The map's height grid (row 0 the northern edge); false without a scene.
    std::function<bool(const uint16_t*& heights, int32_t& width, int32_t& height)> heights;
};

TerrainHooks& GetTerrainHooks();

class Terrain : public BLSingleton<Terrain>, public kit::CallbackHandler
{
public:
    static constexpr int32_t kTilesPerSide = 16;
    static constexpr int32_t kMeshCount = kTilesPerSide * kTilesPerSide;
    static constexpr float kTileSize = 2048.0f;
    static constexpr const char* kDefaultColourName = "textures/default_terrain.tga";
    static constexpr const char* kTechniqueNames[4] = {"terrain", "terrain_mirror_x", "terrain_mirror_y",
                                                       "terrain_mirror_xy"};
    // the physics height field
    static constexpr int32_t kFieldSide = 257;
    static constexpr float kFieldHeightScale = 0.0012820513f;
    static constexpr float kFieldSpacing = 2.56f;
    static constexpr float kFieldCorner = 327.68f;
    // the physics ground without heights, in metres: a stored 20000 lies at
    // -15.64 m (-782 units), where the mesh shows it
    static float PhysicsGroundBase() { return kFieldHeightScale * 12768.0f - 782.0f * 0.02f; }

    Terrain();
    ~Terrain() override;
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // The device callbacks: release, then restore.
    void OnHandleCallback(kit::Callback& callback) override;

    // A width x height grid (row 0 the northern edge), or null: the physics
    // height field, then every tile.
    void SetHeights(const uint16_t* heights, int32_t width, int32_t height);
    // The same, unless the terrain holds these heights already: the tiles
    // were made from them since the device last lost its buffers, and the
    // height field made from them is still in the current physics world
    // (or there is none, nor a world).
    // True when it set them.
    bool SetHeightsIfChanged(const uint16_t* heights, int32_t width, int32_t height);
    void BuildPhysicsHeightField(const uint16_t* heights, int32_t width, int32_t height);
    // The four techniques with the scene's specular values; every tile back
    // to "terrain" without mirroring.
    void CreateTechniques();
    // Per frame in the game (nothing in the editor): the tiles the frustum
    // touches take floor slots, the untextured ones borrow. Without an
    // argument through the main render context's frustum.
    void UpdateVisibility();
    void UpdateVisibility(const kit::Frustum& frustum);
    // Editor only: every tile shows its floor tile's textures or the
    // defaults; pause keeps the baking worker paused and the marks waiting.
    void ApplyTileTextures(bool pause);
    bool LoadFloor(const BLWString& path);
    bool ImportFloor(const BLWString& path);
    bool SaveFloor(const BLWString& path);
    void MarkRegion(const kit::BoundingBox& box);
    void MarkAllDirty();
    // From the scene's world tick. The kit collects every mesh object each
    // frame, so there is nothing to switch on; the calls are counted.
    void ActivateMeshes() { mActivations += 1; }
    int32_t GetActivationCount() const { return mActivations; }
    void ReleaseDeviceResources();
    void RestoreDeviceResources();

    // The application's floor steps: after every step of the frame and of
    // the game's fixed-step loop, and once before the frame is drawn.
    int32_t UploadStreamedTiles() { return mFloor.UploadStreamedTiles(); }
    void UpdateFloor() { mFloor.Update(); }

    TerrainFloor& GetFloor() { return mFloor; }
    const TerrainFloor& GetFloor() const { return mFloor; }
    BaseTerrainMesh& GetMesh(int32_t index) { return *mMeshes[static_cast<size_t>(index)]; }
    BaseTerrainMesh& GetMesh(int32_t column, int32_t row) { return GetMesh(row * kTilesPerSide + column); }
    // 0 none, 1 x, 2 y, 3 both.
    const std::shared_ptr<kit::Technique>& GetTechnique(int32_t mirror) const
    {
        return mTechniques[static_cast<size_t>(mirror & 3)];
    }
    const std::shared_ptr<kit::Texture>& GetDefaultColour() const { return mDefaultColour; }
    const std::shared_ptr<kit::Texture>& GetNeutralNormal() const { return mNeutralNormal; }
    // The height field's body, 0 without one.
    int32_t GetPhysicsActor() const { return mPhysicsActor; }

private:
    void ReleasePhysicsActor();
    // One row (rows true) or column pass of the visibility update.
    void LendNeighbours(bool rows);
    void TakeFrom(BaseTerrainMesh& mesh, const BaseTerrainMesh& source, int32_t distance, bool rows);

    std::array<std::unique_ptr<BaseTerrainMesh>, kMeshCount> mMeshes;
    TerrainFloor mFloor;
    int32_t mPhysicsActor = 0;
    // the physics manager the actor belongs to
    uint32_t mPhysicsGeneration = 0;
    std::shared_ptr<kit::Texture> mDefaultColour;
    std::shared_ptr<kit::Texture> mNeutralNormal;
    std::array<std::shared_ptr<kit::Technique>, 4> mTechniques;
    int32_t mActivations = 0;
    // the grid of the last SetHeights (empty after a null grid and while
    // the tiles have no vertices)
    std::vector<uint16_t> mHeldHeights;
    int32_t mHeldWidth = 0;
    int32_t mHeldHeight = 0;
};
