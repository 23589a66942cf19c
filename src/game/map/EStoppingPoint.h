#pragma once
// A stopping point: a place at the roadside where civil traffic halts, a bus
// stop, a taxi stand or a plain halt for driver cars. Three areas lie along
// its local y axis: the trigger area in which a passing vehicle notices the
// stop, the halt area where it halts and the wait area where passengers
// wait. In a game bus stops and taxi stands make a waiting point on their
// wait area.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EPath;
class EWaitingPoint;

class EStoppingPoint : public EActor
{
public:
    enum Kind : int32_t
    {
        kBusStop = 0,
        kTaxiStand = 1,
        kCarHalt = 2,
    };
    static constexpr int32_t kMapVersion = 258;

    EStoppingPoint();
    ~EStoppingPoint() override;

    // Snapped to the ground (from 150 above), then the trigger area follows.
    void SetPosition(const kit::Vector& position);
    const kit::Vector& GetPosition() const { return mPosition; }
    const kit::Vector& GetTriggerCentre() const { return mTriggerCentre; }
    // The trigger centre 250 against local y and its 1000 x 250 rectangle.
    void BuildTriggerArea();
    // Height is ignored.
    bool IsInTriggerArea(float x, float y) const { return mTriggerArea.IsPointInside(x, y); }
    const EPolygon& GetTriggerArea() const { return mTriggerArea; }
    // The editor's drawing of the three areas and their labels.
    virtual void DrawAreas() const;

    // The waiting point made for a bus stop or taxi stand, and the stop's
    // path, looked up by identifier; null when there is none (any more).
    EWaitingPoint* GetWaitingPoint() const;
    EPath* GetPath() const;

    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ---- Fields, in order
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mTriggerCentre{0.0f, 0.0f, 0.0f, 1.0f};
    // local x along the road, local y across it
    kit::Matrix3 mRotation;
    int32_t mWaitingPointId = -1;
    EPolygon mTriggerArea;
    // no vehicle has claimed the stop
    bool mFree = true;
    int32_t mPathId = -1;
    int32_t mKind = kBusStop;
    bool mRandomHalt = true;

private:
    // In a game, for a bus stop or a taxi stand.
    void CreateWaitingPoint();
};
