#pragma once
// The equipment of function type 25, the taxi: it drives its standard path
// and halts at taxi stands (stopping-point kind 1) where somebody waits or
// when it carries passengers. At the stand every passenger gets out, then
// one waiting person is called in, and the taxi drives on. A stand served
// last is not served again until the taxi has been more than 500 away from
// it. Nothing is replicated and nothing is stored in the map.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EVFTaxi : public EVehicleFunction
{
public:
    static constexpr int32_t kSeats = 1;
    // The called person waits this long once inside.
    static constexpr float kBoardedWait = 1.0f;
    // The taxi's wait before it drives on, after a person got in.
    static constexpr float kDepartWait = 2.0f;

    EVFTaxi(EVehicle* vehicle, int32_t type);
    ~EVFTaxi() override;

    // byte mBoardingCalled, int32 mStop, int32 mLastStop, int32
    // mBoardingPerson; stops and the person as identifiers, -1 none.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    // The person walking up to the wreck stops.
    void OnDestroyed() override;

    // mStop becomes the taxi stand to serve now, or -1.
    void FindStoppingPoint();

    // saved
    int32_t mStop = -1;
    int32_t mLastStop = -1;
    uint8_t mBoardingCalled = 0;
    int32_t mBoardingPerson = -1;
};
