#pragma once
// A trigger: a named volume over a closed ground outline, extruded upwards
// by a height. Missions, scripts and actions ask it what stands inside
// (Test, then GetInside); in the editor it shows itself as a translucent
// prism.
//
// - What the last test found is held by identifier: only actors that still
//   exist are answered.
// - The editor mesh exists only while the editor exists.
// Main thread only.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>
#include <vector>

class EGenericObject;
class EditorPrismMesh;

// Map record versions.
inline constexpr int32_t kTriggerMapVersion = 258;
inline constexpr int32_t kTriggerMapFirstWithName = 257;
inline constexpr int32_t kTriggerMapFirstWithWideName = 258;

class ETrigger : public EActor
{
public:
    // mDetectFlags bits, as the editor marks them.
    static constexpr int32_t kDetectObjects = 1;
    static constexpr int32_t kDetectVehicles = 2;
    static constexpr int32_t kDetectPersons = 4;
    static constexpr int32_t kDetectByName = 8;
    static constexpr int32_t kDetectVehicleSquads = 16;
    static constexpr int32_t kDetectPersonSquads = 32;
    // mFireMode values.
    static constexpr int32_t kFireOnce = 0;
    static constexpr int32_t kFireAlways = 1;
    static constexpr int32_t kFireLimited = 2;

    // In the editor also the (hidden) mesh.
    ETrigger();
    ~ETrigger() override;

    EPolygon& GetOutline() { return mOutline; }
    const EPolygon& GetOutline() const { return mOutline; }
    // Copies the points in (EPolygon::CopyFrom).
    void SetOutline(const EPolygon& outline);
    float GetHeight() const { return mHeight; }
    // Rebuilds when the mesh is visible and the editor exists.
    void SetHeight(float height);
    void Refresh();
    // Nothing when unchanged; showing an outline of fewer than three points
    // changes nothing further.
    void SetMeshVisible(bool visible);
    bool IsMeshVisible() const { return mMeshVisible; }
    // The box from the outline and the height, the scene grid entry and the
    // mesh.
    void RebuildVolume();

    // Fills the inside list with the actors of the type mask that stand in
    // the volume, by the fire mode's rules.
    void Test(int32_t typeMask);
    // What the last test found and still exists, in the grid's order.
    std::vector<EActor*> GetInside() const;
    const std::vector<int32_t>& GetInsideIds() const { return mInside; }
    // Whether a found object passes the detect flags: 8 alone, objects named
    // like the trigger; else bit 0 objects, bit 1 vehicles, bit 2 persons,
    // and with bit 3 only those named like the target name.
    bool PassesFilter(const EGenericObject* object) const;

    // Area-light dummies every spacing along each edge of the outline.
    void PlaceAreaLights(const char* name, float spacing);

    // The third saved flag, read by the map's conditions.
    bool GetFlag3() const { return mFlag3; }
    void SetFlag3(bool flag) { mFlag3 = flag; }
    const EditorPrismMesh* GetMesh() const { return mMesh.get(); }

    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mDetectFlags = 0;
    BLWString mTargetName;
    // Switched by scripts and redirect actions; Test does not consult it.
    bool mEnabled = true;
    int32_t mFireMode = kFireAlways;
    int32_t mFireLimit = 0;
    int32_t mFireCount = 0;

private:
    // saved
    EPolygon mOutline;
    float mHeight = 512.0f;
    bool mMeshVisible = true;
    bool mFlag3 = false;
    // presentation (never saved)
    std::unique_ptr<EditorPrismMesh> mMesh;
    // derived (each test)
    std::vector<int32_t> mInside;
};
