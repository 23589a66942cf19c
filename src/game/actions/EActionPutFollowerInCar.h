#pragma once
// EActionPutFollowerInCar: a person whom civilians follow loads them into a
// vehicle one by one, until the vehicle is full.
//
// - The checks of the loading actions open every update (vehicle there and
//   whole, a free place while the door is still to close, the owner within
//   100).
// - 1: the first civilian within 500 of the owner that follows the owner,
//   leads nobody, rides in no vehicle and is clean becomes the follower: it
//   stops following, walks to the owner (mode 4, approach kind 43), turns
//   to the vehicle and is tagged "putFollowInCar"; the rear door (type 3)
//   opens and the owner plays "carenter". Nobody near: a wait of 1 s runs
//   first. Nobody suitable: the search repeats next update.
// - 2: after 0.6 s, once the tag is done (the follower has arrived); a
//   follower gone or no longer suitable closes the door without it.
// - 3: the follower is loaded, the mission told, its path and actions end.
// - 4, 5: the door closes ("car_close"); with room left a wait of 1 s and
//   the next follower, otherwise done (a full vehicle drives home outside
//   freeplay and network games).
// The follower is held by its identifier and looked up at each use.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionPutFollowerInCar : public EAction
{
    VX_ACTION_CLASS("EActionPutFollowerInCar")

public:
    enum State : int32_t
    {
        kCallFollower = 1,
        kDoorOpening = 2,
        kLoad = 3,
        kCloseDoor = 4,
        kDoorClosing = 5,
    };
    static constexpr float kSearchMargin = 500.0f;
    static constexpr const char* kTag = "putFollowInCar";

    using EAction::Init;
    // False for a null target or one that is no vehicle.
    bool Init(EGenericObject* owner, EGenericObject* vehicle);

    int32_t Update() override;
    // Word 0: the vehicle.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle, the state (a count), the timer,
    // the door type (a count) and the follower's identifier (0 for none).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicle; }
    int32_t GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    int32_t GetDoorType() const { return mDoorType; }
    // 0 for none.
    int32_t GetFollowerId() const { return mFollowerId; }

private:
    // The follower, while it exists as a person; null otherwise.
    EPerson* Follower() const;
    // A civilian who leads nobody, rides nowhere and is clean.
    static bool IsLoadable(const EPerson& person);
    int32_t CallFollower(EVehicle& vehicle);

    int32_t mVehicle = 0;
    float mTimer = 0.0f;
    int32_t mState = kCallFollower;
    int32_t mDoorType = 2;
    int32_t mFollowerId = 0;
};

// Pushed with the vehicle (required).
template <>
struct EActionPushTraits<EActionPutFollowerInCar> : EActionPushWithRequiredObject<EActionPutFollowerInCar>
{
};
