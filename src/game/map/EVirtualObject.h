#pragma once
// A virtual object: an invisible volume over a ground outline, extruded by a
// height, with a terrain type for the route finder (water, blocked ground,
// traffic areas ...) and surface-effect settings.
//
// - The volume (box, scene grid entry, editor mesh) is rebuilt when the
//   outline's change counter moved since the last rebuild.
// - Active: shown in the editor; in the game registered in the scene grid.
//   Fewer than three outline points deactivate the object.
// - What CollectInside found is held by identifier: only actors that still
//   exist are answered.
// Main thread only.

#include "game/map/EPolygon.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <memory>
#include <vector>

class EditorPrismMesh;

// Map record versions.
inline constexpr int32_t kVirtualObjectMapVersion = 260;
inline constexpr int32_t kVirtualObjectMapFirstWithTerrain = 257;
inline constexpr int32_t kVirtualObjectMapFirstWithFootprints = 258;
inline constexpr int32_t kVirtualObjectMapFirstWithSnow = 259;
inline constexpr int32_t kVirtualObjectMapFirstWithDust = 260;

class EVirtualObject : public EActor
{
public:
    // The command target kind that asks for a random point inside.
    static constexpr int32_t kTargetRandomInside = 40;

    EVirtualObject();
    ~EVirtualObject() override;

    EPolygon& GetOutline() { return mOutline; }
    const EPolygon& GetOutline() const { return mOutline; }
    // Copies the points in (EPolygon::CopyFrom); callers then UpdateRouter.
    void SetOutline(const EPolygon& outline);
    // An empty name or one the terrain table does not know changes nothing.
    void SetTerrainType(const BLString& name);
    BLString GetTerrainName() const { return mTerrain.mName; }
    // The terrain record; null while it has no name.
    const ETerrainType* GetTerrainType() const { return mTerrain.mName.IsEmpty() ? nullptr : &mTerrain; }
    // A water area: its terrain type has no cars and boats, ships or divers.
    bool IsWater() const;
    float GetHeight() const { return mHeight; }
    // Stores it and forces a rebuild, then as UpdateRouter.
    void SetHeight(float height);

    // Nothing when the outline did not change since the last rebuild.
    void RebuildVolume();
    // RebuildVolume, then the route finder takes the volume again.
    void UpdateRouter();
    // As UpdateRouter when the outline changed.
    void Refresh();
    // Nothing when unchanged; the editor refuses to hide the virtual object
    // its dialog has selected.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    int32_t GetLastOutlineChange() const { return mLastOutlineChange; }

    // Fills the inside list with the actors of the type mask that stand in
    // the volume; hidden actors are left out.
    void CollectInside(int32_t typeMask);
    // What the last collection found and still exists, in the grid's order.
    std::vector<EActor*> GetInside() const;

    // Target kind 40: a random point inside the outline.
    kit::Vector GetCommandTargetPosition(const EActor* other, int32_t mode,
                                         const kit::Vector& hint) const override;
    const EditorPrismMesh* GetMesh() const { return mMesh.get(); }

    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    void NetReadDelta(EArchive* stream) override;

    // saved: editor settings that other code reads ("FootPrint" marks the
    // ground that takes tracks, "SnowEffects" the ground corners of snow)
    bool mFootprints = false;
    bool mSnowEffects = false;
    bool mDustEffects = false;
    BLString mDustEffectFile;

    // The particle effect a vehicle raises driving through the actor: the
    // dust effect of a virtual object whose dust effects are on; empty for
    // any other.
    static BLString DriveThroughEffectOf(EActor* actor);

private:
    // The actor leaves the scene grid, its box grows from the outline and
    // the height, and it enters the grid again.
    void RebuildBox();
    void ReleaseMesh();

    // saved
    EPolygon mOutline;
    float mHeight = 512.0f;
    ETerrainType mTerrain;
    bool mActive = false;
    // derived
    int32_t mLastOutlineChange = 0;
    std::vector<int32_t> mInside;
    // presentation (never saved)
    std::unique_ptr<EditorPrismMesh> mMesh;
};
