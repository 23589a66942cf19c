#pragma once
// A bridge install point: a gap (a river, a ditch) across which the pontoon
// vehicle lays a bridge. The map designer places an oriented box over the
// gap; the point derives the two landing ends, the spots where units stand
// to work or to start crossing, the ring of ground markers that shows the
// player where to drive, and, while the bridge is laid, two route-blocking
// barricades (virtual objects that the scene owns).
//
// Map record, little-endian; unlike the other actors the version comes
// before the actor's record:
//   int32 version (258 written; above 258 refused with a console line)
//   the actor's record
//   the oriented box's 88 bytes
//   float mMarkerRadius                 from 257 (older: 200)
//   byte mAreaIdA, byte mAreaIdB        from 258 (older: 0)
// Save record, after the actor's: the box's save record, bool mInstalled,
// vector mEndA, int32 id of the gap barricade (-1 none), bool mInUse, float
// mMarkerRadius, vector mEndB, bool mBarricadesActive, bool mMarkersShown,
// bool mMarkersFullRing, byte mAreaIdA, byte mAreaIdB, int32 id of the
// approach barricade (-1 none).
// Main thread only.

#include "game/objects/OrientedBox.h"
#include "game/world/EActor.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

inline constexpr int32_t kBridgeInstallPointVersion = 258;
inline constexpr int32_t kBridgeInstallPointFirstWithMarkerRadius = 257;
inline constexpr int32_t kBridgeInstallPointFirstWithAreaIds = 258;

class EBridgeInstallPoint : public EActor
{
public:
    // Command purposes whose target positions are the two ends' approach
    // spots.
    static constexpr int32_t kPurposeEndA = 23;
    static constexpr int32_t kPurposeApproachA = 35;
    static constexpr int32_t kPurposeApproachB = 32;
    // The route finder's test of the free area.
    static constexpr int32_t kAreaTestMovementClass = 10;
    static constexpr int32_t kAreaTestFlags = 8;

    EBridgeInstallPoint() : EActor(kActorBridgeInstallPoint) {}
    // Releases the markers and leaves the scene grid; the barricades are the
    // scene's.
    ~EBridgeInstallPoint() override;

    bool SerializeTo(EArchive* archive) override;
    // False when the actor's part or the box fails or the archive runs
    // short. Barricade identifiers the scene does not know give none; the
    // saved marker flags are applied again through SetHighlight.
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    // Out of the scene grid while it reads, back in afterwards (also when
    // the read fails); in the editor the point joins the editor's list.
    bool ReadMapData(BLFile* file) override;

    // The ends lie 50 units beyond the box's two x faces, shifted 400 units
    // along its y axis.
    void ComputeEndPoints();
    const kit::Vector& GetEndA() const { return mEndA; }
    const kit::Vector& GetEndB() const { return mEndB; }
    // The height of a laid bridge's deck.
    static float GetDeckHeight() { return 39.0f; }

    // Purposes 23 (at end A), 35 (approach of end A) and 32 (approach of end
    // B) stand at the ends, moved along the box's x axis by the unit's
    // radius; the rest is the actor's. directionOut, when given, gets the
    // box's x axis.
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t purpose,
                                         kit::Vector* directionOut) const;
    kit::Vector GetCommandTargetPosition(const EActor* other, int32_t mode,
                                         const kit::Vector& hint) const override;

    // Whether the gap, widened by 1.3 across it, and a 650-unit approach on
    // its +y side hold nothing that the route finder's box test hits.
    bool IsAreaFree() const;
    // On: both barricades; off: the approach barricade leaves the scene (the
    // gap barricade stays).
    void SetBarricades(bool on);
    // While a game runs and the point is not installed: the barricade over
    // the gap and the one over the approach, with the terrain "Barricade",
    // registered with the scene and the route finder.
    void PlaceBarricades();
    // Installed; the gap barricade stays in the scene as its own.
    void MarkInstalled();
    // Builds or removes the marker ring around end A: every tenth degree of
    // the ring with fullRing, else the part of it in water closed along the
    // shore. The same arguments twice change nothing.
    void SetHighlight(bool show, bool fullRing);

    // The editor's operations: each takes the point out of the scene grid,
    // changes the box, derives the ends and puts the point back.
    void SetArea(const OrientedBox& area);
    void SetArea(const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation);
    void Move(const kit::Vector& offset);
    // The half length along x never drops below 1.
    void ChangeLength(float delta);
    // About the vertical axis, in degrees.
    void Rotate(float degrees);

    const OrientedBox& GetArea() const { return mArea; }
    bool IsInstalled() const { return mInstalled; }
    bool IsInUse() const { return mInUse; }
    void SetInUse(bool inUse) { mInUse = inUse; }
    float GetMarkerRadius() const { return mMarkerRadius; }
    void SetMarkerRadius(float radius) { mMarkerRadius = radius; }
    bool AreBarricadesActive() const { return mBarricadesActive; }
    bool AreMarkersShown() const { return mMarkersShown; }
    bool IsFullRing() const { return mMarkersFullRing; }
    EVirtualObject* GetGapBarricade() const { return mGapBarricade; }
    EVirtualObject* GetApproachBarricade() const { return mApproachBarricade; }
    // The marker ring's drawing; null while no marker is shown.
    const std::shared_ptr<kit::MeshBuffer>& GetMarkerMesh() const { return mMarkerMesh; }
    const std::shared_ptr<kit::MeshBufferObject>& GetMarkerObject() const { return mMarkerObject; }

    // ---- Pontoon build (EActionInstall_Pontoon.cpp) ----
    // A build that ends early takes its gap barricade away itself (the
    // scene deletes it); the point then holds none.
    void ForgetGapBarricade() { mGapBarricade = nullptr; }
    // ---- end of pontoon build ----

    // written by the scene grid's area map
    uint8_t mAreaIdA = 0;
    uint8_t mAreaIdB = 0;

private:
    // Out of the grid, the change, the ends, back into the grid.
    template <typename Change>
    void EditArea(Change change);
    void ReleaseMarkers();

    // saved
    OrientedBox mArea;
    bool mInstalled = false;
    kit::Vector mEndA{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mEndB{0.0f, 0.0f, 0.0f, 1.0f};
    EVirtualObject* mGapBarricade = nullptr;
    EVirtualObject* mApproachBarricade = nullptr;
    bool mInUse = false;
    float mMarkerRadius = 200.0f;
    bool mBarricadesActive = false;
    bool mMarkersShown = false;
    bool mMarkersFullRing = false;
    // presentation (rebuilt by SetHighlight)
    std::shared_ptr<kit::MeshBuffer> mMarkerMesh;
    std::shared_ptr<kit::MeshBufferObject> mMarkerObject;
};
