#pragma once
// The equipment of function type 26, the bus: it drives its standard path
// and halts at bus stops (stopping-point kind 0) where somebody waits or
// when it carries passengers. At the stop a random number of passengers get
// out one after another, then waiting persons get in one after another
// until a random number of passengers is reached, and the bus drives on. A
// bus claims the stop it serves (the stop's available flag) until it is
// more than 500 away from it, so that no other bus halts there meanwhile.
// Nothing is replicated and nothing is stored in the map.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EVFBus : public EVehicleFunction
{
public:
    enum Phase : int32_t
    {
        kDriving = 0,
        kApproaching = 1,
        kAlighting = 2,
        kBoarding = 3,
    };
    static constexpr int32_t kSeats = 8;
    // The bus stops with its length at the stop: this share of its model's
    // collision box length past the halt position.
    static constexpr float kHaltLead = 0.3f;
    // A boarded person waits this long once inside; the bus waits this long
    // before it drives on.
    static constexpr float kBoardedWait = 5.0f;
    static constexpr float kDepartWait = 2.0f;
    // The passengers to reach by boarding: a random value modulo this.
    static constexpr int32_t kBoardingTargets = 9;

    EVFBus(EVehicle* vehicle, int32_t type);
    ~EVFBus() override;

    // byte 0, int32 mTargetCount, int32 mPhase, int32 mStop, int32
    // mLastStop, int32 mBoardingPerson.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool Init() override;
    // False for a destroyed vehicle.
    bool Update() override;
    bool UpdateReplica() override;
    // The person walking up to the wreck stops.
    void OnDestroyed() override;

    // mStop becomes the bus stop to serve now (claimed), or -1.
    void FindStoppingPoint();

    // saved
    int32_t mStop = -1;
    int32_t mLastStop = -1;
    // kept 0, saved
    uint8_t mReserved = 0;
    int32_t mBoardingPerson = -1;
    int32_t mPhase = kDriving;
    // first the passengers who stay aboard, then the passengers to reach by
    // boarding
    int32_t mTargetCount = 0;

private:
    void UpdateDriving();
    void UpdateAlighting();
    void UpdateBoarding(EStoppingPoint* stop);
    // The stop served now becomes the last one; the one remembered before
    // loses this bus's claim.
    void RememberLastStop();
};
