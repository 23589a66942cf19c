/*
 * Keeps the drawn tiles, the textures they show and the static physics height field in step with
 * one map. Heights enter through SetHeights, which rebuilds the physics body, passes the grid to
 * every tile and keeps a copy for later comparison. In the game UpdateVisibility pauses the floor,
 * gives tiles their own textures and then lends neighbours' textures to those left without; in the
 * editor ApplyTileTextures does the texture step instead. The physics body is tied to the
 * generation of the manager it was made under.
 */
#include "render/Terrain.h"

#include "ge_baselib/BLString.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/physics/PhysWorld.h"
#include "render/PhysicsManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

TerrainHooks& GetTerrainHooks()
{
    static TerrainHooks hooks;
    return hooks;
}

namespace
{

constexpr int32_t kTiles = Terrain::kTilesPerSide;
// the first tile's centre: half a tile in from the floor's south-west corner
constexpr float kFirstCentre = -15360.0f;

// Body numbers mean something just in the world that issued them, so callers take the manager's
// generation along with the world. Without a manager the answer is null and the generation is left
// as it was.
phys::World* PhysicsWorld(uint32_t* generation)
{
    PhysicsManager* physics = PhysicsManager::GetInstance();
    if (physics == nullptr)
        return nullptr;
    if (generation != nullptr)
        *generation = physics->GetGeneration();
    return physics->GetWorld();
}

} // namespace

// The tiles must exist before CreateTechniques, which sets a technique on each one. Centres run
// from -15360 for column 0 to 15 * 2048 - 15360 = 15360 for column 15.
Terrain::Terrain()
{
    // the floor store is a member, made before this body runs; then the
    // defaults of tiles without floor data
    mDefaultColour = kit::GetTextureManager().Load2DTexture(kDefaultColourName);
    mNeutralNormal = kit::GetTextureManager().GetNeutralNormalMap();
    // the tiles, row by row from the south
    for (int32_t r = 0; r < kTiles; ++r)
        for (int32_t c = 0; c < kTiles; ++c)
            mMeshes[static_cast<size_t>(r * kTiles + c)] = std::make_unique<BaseTerrainMesh>(
                this, static_cast<float>(c) * kTileSize + kFirstCentre,
                static_cast<float>(r) * kTileSize + kFirstCentre, kTileSize, c, r);
    // the flat physics ground; the tiles' vertices wait for the scene's
    // heights
    CreateTechniques();
    BuildPhysicsHeightField(nullptr, 0, 0);
    kit::GetDeviceCallbacks().onReleaseResources.RegisterCallback(this);
    kit::GetDeviceCallbacks().onRestoreResources.RegisterCallback(this);
}

Terrain::~Terrain()
{
    kit::GetDeviceCallbacks().onReleaseResources.DeregisterCallback(this);
    kit::GetDeviceCallbacks().onRestoreResources.DeregisterCallback(this);
    ReleasePhysicsActor();
    for (std::unique_ptr<BaseTerrainMesh>& mesh : mMeshes)
        mesh.reset();
    for (std::shared_ptr<kit::Technique>& technique : mTechniques)
        technique.reset();
    mDefaultColour.reset();
    mNeutralNormal.reset();
}

void Terrain::OnHandleCallback(kit::Callback& callback)
{
    if (&callback == &kit::GetDeviceCallbacks().onReleaseResources)
        ReleaseDeviceResources();
    else if (&callback == &kit::GetDeviceCallbacks().onRestoreResources)
        RestoreDeviceResources();
}

void Terrain::SetHeights(const uint16_t* heights, int32_t width, int32_t height)
{
    BuildPhysicsHeightField(heights, width, height);
    for (std::unique_ptr<BaseTerrainMesh>& mesh : mMeshes)
        mesh->SetHeights(heights, width, height);
    if (heights != nullptr && width > 0 && height > 0)
    {
        // A copy is kept because SetHeightsIfChanged compares contents later, when the caller's
        // grid may be gone.
        mHeldHeights.assign(heights, heights + static_cast<size_t>(width) * static_cast<size_t>(height));
        mHeldWidth = width;
        mHeldHeight = height;
    }
    else
    {
        mHeldHeights.clear();
        mHeldWidth = 0;
        mHeldHeight = 0;
    }
}

bool Terrain::SetHeightsIfChanged(const uint16_t* heights, int32_t width, int32_t height)
{
    // Two things must both hold to skip the work: the same grid and a living body from the current
    // physics manager. After the manager is replaced, unchanged heights are set again, because the
    // old body went with the old world.
    uint32_t generation = 0;
    const phys::World* world = PhysicsWorld(&generation);
    const bool held = heights != nullptr && width > 0 && height > 0 && width == mHeldWidth &&
                      height == mHeldHeight && !mHeldHeights.empty() &&
                      std::memcmp(heights, mHeldHeights.data(), mHeldHeights.size() * sizeof(uint16_t)) == 0;
    // without a physics world a set leaves no height field
    const bool fieldHeld = world == nullptr
                               ? mPhysicsActor == phys::kNoBody
                               : generation == mPhysicsGeneration && mPhysicsActor != phys::kNoBody &&
                                     world->HasBody(mPhysicsActor);
    if (held && fieldHeld)
        return false;
    SetHeights(heights, width, height);
    return true;
}

void Terrain::ReleasePhysicsActor()
{
    if (mPhysicsActor == phys::kNoBody)
        return;
    // a body of an earlier manager's world is gone with that world
    uint32_t generation = 0;
    phys::World* world = PhysicsWorld(&generation);
    if (world != nullptr && generation == mPhysicsGeneration)
        world->ReleaseBody(mPhysicsActor);
    mPhysicsActor = phys::kNoBody;
}

void Terrain::BuildPhysicsHeightField(const uint16_t* heights, int32_t width, int32_t height)
{
    // The old body goes first even when no new one can be made; without a world mPhysicsActor then
    // stays at kNoBody, the state SetHeightsIfChanged looks for.
    ReleasePhysicsActor();
    uint32_t generation = 0;
    phys::World* world = PhysicsWorld(&generation);
    if (world == nullptr)
        return;

    auto field = std::make_shared<phys::HeightFieldDesc>();
    field->rows = kFieldSide;
    field->columns = kFieldSide;
    field->rowScale = kFieldSpacing;
    field->columnScale = kFieldSpacing;
    field->heightScale = kFieldHeightScale;
    // Sample 0 stands for the stored height 32768, so without a grid the field is flat at the
    // body's own z.
    field->samples.assign(static_cast<size_t>(kFieldSide) * kFieldSide, 0);
    if (heights != nullptr && width > 0 && height > 0)
    {
        const int32_t last = kFieldSide - 1;
        for (int32_t a = 0; a < kFieldSide; ++a)
        {
            // a runs east over the grid's columns, b south over its rows
            const float columnAt = std::clamp(static_cast<float>(width - 1) * static_cast<float>(a) / last,
                                              0.0f, static_cast<float>(width - 1));
            // Nearest column, by adding a half and cutting off: a grid 129 wide gives 128 * 3 /
            // 256 = 1.5 for a = 3, hence column 2.
            const int32_t column = static_cast<int32_t>(columnAt + 0.5f);
            for (int32_t b = 0; b < kFieldSide; ++b)
            {
                const float rowAt = std::clamp(static_cast<float>(height - 1) * static_cast<float>(b) / last,
                                               0.0f, static_cast<float>(height - 1));
                const int32_t row = static_cast<int32_t>(rowAt + 0.5f);
                const int32_t value = heights[static_cast<size_t>(row) * static_cast<size_t>(width) +
                                              static_cast<size_t>(column)];
                // Shifts 0 .. 65535 into the range of int16_t. A stored 20000 becomes -12768,
                // about 16.37 m below the body's z of 0.729 m, which is the -15.64 m of the flat
                // mesh.
                field->samples[static_cast<size_t>(a) * kFieldSide + static_cast<size_t>(b)] =
                    static_cast<int16_t>(value - 32768);
            }
        }
    }

    phys::Shape shape;
    shape.mKind = phys::Shape::kHeightField;
    shape.mGroup = 0;
    // the field has no holes, so its hole material (the physics manager's
    // default) never shows; every sample has material 0
    shape.mMaterial = 0;
    shape.mHeightField = field;
    phys::BodyDesc body;
    body.mShapes.push_back(shape);
    body.mStatic = true;
    // the layer's height field is z up already: no turn about x is needed
    body.mPosition = kit::Vector(-kFieldCorner, kFieldCorner, PhysicsGroundBase());
    mPhysicsActor = world->CreateBody(body);
    mPhysicsGeneration = generation;
}

void Terrain::CreateTechniques()
{
    float exponent = 0.0f;
    float multiplier = 1.0f;
    const TerrainHooks& hooks = GetTerrainHooks();
    if (!hooks.specularValues || !hooks.specularValues(exponent, multiplier))
    {
        // A hook that answers false may already have written to its arguments, so the defaults are
        // set again. The parameter text is then "specexp=0.0000;specmul=1.0000".
        exponent = 0.0f;
        multiplier = 1.0f;
    }
    char parameters[128];
    std::snprintf(parameters, sizeof(parameters), "specexp=%.4f;specmul=%.4f", static_cast<double>(exponent),
                  static_cast<double>(multiplier));
    for (size_t i = 0; i < mTechniques.size(); ++i)
        mTechniques[i] = kit::GetShaderLibraryManager().CreateTechnique(kTechniqueNames[i], parameters, 0);
    for (std::unique_ptr<BaseTerrainMesh>& mesh : mMeshes)
    {
        // Mirror flags and technique must agree, because TakeFrom changes the technique just when
        // the flags change.
        mesh->mMirrorX = false;
        mesh->mMirrorY = false;
        mesh->SetTechnique(mTechniques[0]);
    }
}

void Terrain::UpdateVisibility()
{
    UpdateVisibility(kit::GetMainRenderContext().GetViewFrustum());
}

void Terrain::UpdateVisibility(const kit::Frustum& frustum)
{
    if (TerrainFloor::IsEditorMode())
        return;
    mFloor.Pause();
    mFloor.ResetAssignedCount();
    for (int32_t index = 0; index < kMeshCount; ++index)
    {
        BaseTerrainMesh& mesh = *mMeshes[static_cast<size_t>(index)];
        const bool visible = frustum.TouchesBox(mesh.GetWorldBox());
        mesh.mVisible = visible;
        mesh.mNeedsNeighbour = false;
        std::shared_ptr<kit::Texture> colour;
        std::shared_ptr<kit::Texture> normal;
        // The floor answers false when a tile's slot did not change. The tile then keeps the
        // textures of an earlier frame and, if visible, counts as a source for its neighbours.
        if (!mFloor.AssignTileTextures(mesh.GetTileX(), mesh.GetTileY(), visible, visible, &colour, &normal))
            continue;
        const bool own = colour != nullptr;
        mesh.SetTextures(own ? colour : mDefaultColour, normal ? normal : mNeutralNormal);
        // The tile may have borrowed a mirrored texture in an earlier frame; its own must be shown
        // unmirrored.
        if (own && (mesh.mMirrorX || mesh.mMirrorY))
        {
            mesh.mMirrorX = false;
            mesh.mMirrorY = false;
            mesh.SetTechnique(mTechniques[0]);
        }
        if (!own)
            mesh.mNeedsNeighbour = true;
    }
    // The first row pass fills every row that has a visible textured tile. The column pass carries
    // textures into rows that had none, with the tiles filled so far serving as sources, and the
    // last row pass reaches visible tiles whose column offered nothing.
    LendNeighbours(true);
    LendNeighbours(false);
    LendNeighbours(true);
    mFloor.Resume();
}

void Terrain::LendNeighbours(bool rows)
{
    for (int32_t line = 0; line < kTiles; ++line)
    {
        auto at = [&](int32_t k) -> BaseTerrainMesh& { return rows ? GetMesh(k, line) : GetMesh(line, k); };
        // The last textured tile behind is preferred, and the search goes ahead when there is
        // none. With tile 2 as the one source for tiles 0 to 3, tile 0 takes it at distance 2 and
        // keeps its mirroring, while tiles 1 and 3 take it at distances 1 and -1 and flip it.
        int32_t source = -1;
        for (int32_t k = 0; k < kTiles; ++k)
        {
            BaseTerrainMesh& mesh = at(k);
            if (!mesh.mVisible)
                continue;
            if (!mesh.mNeedsNeighbour)
            {
                source = k;
                continue;
            }
            int32_t from = source;
            if (from < 0)
            {
                // no source behind: the first one ahead serves this tile
                for (int32_t ahead = k + 1; ahead < kTiles && from < 0; ++ahead)
                    if (at(ahead).mVisible && !at(ahead).mNeedsNeighbour)
                        from = ahead;
                if (from < 0)
                    continue;
            }
            TakeFrom(mesh, at(from), from - k, rows);
        }
    }
}

void Terrain::TakeFrom(BaseTerrainMesh& mesh, const BaseTerrainMesh& source, int32_t distance, bool rows)
{
    mesh.SetTextures(source.GetBaseTexture(), source.GetNormalTexture());
    // an odd distance along the line flips the mirroring along it
    const bool odd = (distance % 2) != 0;
    // Inequality of two bools is an exclusive or: a source mirrored in x at an odd distance gives
    // an unmirrored tile. Distances below zero work too, since -3 % 2 is -1 and not 0.
    const bool mirrorX = rows ? (source.mMirrorX != odd) : source.mMirrorX;
    const bool mirrorY = rows ? source.mMirrorY : (source.mMirrorY != odd);
    // Bit 0 is x and bit 1 is y, so both give index 3, "terrain_mirror_xy". The comparison needs
    // the tile's old flags and therefore precedes their update.
    if (mirrorX != mesh.mMirrorX || mirrorY != mesh.mMirrorY)
        mesh.SetTechnique(mTechniques[static_cast<size_t>((mirrorX ? 1 : 0) | (mirrorY ? 2 : 0))]);
    mesh.mMirrorX = mirrorX;
    mesh.mMirrorY = mirrorY;
    mesh.mNeedsNeighbour = false;
}

void Terrain::ApplyTileTextures(bool pause)
{
    if (!TerrainFloor::IsEditorMode())
        return;
    if (pause)
        mFloor.Pause();
    for (std::unique_ptr<BaseTerrainMesh>& mesh : mMeshes)
    {
        const FloorTile& tile = mFloor.GetTile(mesh->GetTileY() * kTiles + mesh->GetTileX());
        mesh->SetTextures(tile.mColourTexture ? tile.mColourTexture : mDefaultColour,
                          tile.mNormalTexture ? tile.mNormalTexture : mNeutralNormal);
    }
    if (!pause)
    {
        // The marks become dirty flags before Resume, so a paused worker finds them when it starts
        // again.
        mFloor.TakeOverMarks();
        mFloor.Resume();
    }
}

bool Terrain::LoadFloor(const BLWString& path)
{
    const bool loaded = mFloor.Load(path);
    ApplyTileTextures(false);
    CreateTechniques();
    return loaded;
}

bool Terrain::ImportFloor(const BLWString& path)
{
    if (!mFloor.Import(path))
        return false;
    ApplyTileTextures(false);
    return true;
}

bool Terrain::SaveFloor(const BLWString& path)
{
    return mFloor.Save(path);
}

void Terrain::MarkRegion(const kit::BoundingBox& box)
{
    mFloor.MarkRegion(box);
}

void Terrain::MarkAllDirty()
{
    mFloor.MarkAllDirty();
}

void Terrain::ReleaseDeviceResources()
{
    // the tiles lose their vertices: the next set makes them again
    mHeldHeights.clear();
    mHeldWidth = 0;
    mHeldHeight = 0;
    for (std::unique_ptr<BaseTerrainMesh>& mesh : mMeshes)
    {
        mesh->FreeVertices();
        // The tiles let go of the floor's textures before ReleaseTextures; a reference still held
        // here would keep them alive.
        mesh->SetTextures(mDefaultColour, mNeutralNormal);
    }
    mFloor.ReleaseTextures();
}

void Terrain::RestoreDeviceResources()
{
    if (TerrainFloor::IsEditorMode())
        mFloor.Reload();
    ApplyTileTextures(false);
    // The release freed the vertices, so they are made again before SetHeights hands the tiles
    // their grid. In the game the floor textures come back through later visibility updates, which
    // assign the emptied slots anew.
    for (std::unique_ptr<BaseTerrainMesh>& mesh : mMeshes)
        mesh->AllocateVertices();
    const TerrainHooks& hooks = GetTerrainHooks();
    const uint16_t* heights = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    if (hooks.heights && hooks.heights(heights, width, height))
        SetHeights(heights, width, height);
}
