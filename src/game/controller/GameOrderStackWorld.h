#pragma once
// The order stack's world in the running game: prototypes from the
// prototype manager, entry points, vehicles and persons of the scene, the
// route finder's placement test and the movement actions.
//
// The mission's money, the freeplay's vehicle stock, the in-game page
// (navigator and vehicle browser), the unit voices and the turn passing of
// network games are not here yet: until their owners answer, the world
// answers as a game without a mission (no money limit, nothing charged, no
// arrival hook), without freeplay stock and without the in-game page
// (travel times are the orders' own, nothing is shown or locked), and no
// voice plays. Main thread only.

#include "game/controller/OrderStackWorld.h"

class GameOrderStackWorld : public IOrderStackWorld
{
public:
    bool LookUpPrototype(const BLWString& name, OrderPrototypeInfo* info) override;

    int32_t GetMoney() override;
    void SpendMoney(int32_t amount) override;
    void OnVehicleArrived(EVehicle* vehicle) override;

    bool IsFreeplayWithStock() override;
    bool IsFreeplay() override;
    int32_t GetStock(const BLWString& prototype) override;
    void TakeFromStock(const BLWString& prototype) override;
    void RequestNextActivePlayer() override;

    bool HasInGamePage() override;
    float GetDistanceFactor(int32_t category) override;
    void NotifyIncoming(int32_t category, int32_t vehicleType, int32_t crew, float travelTime) override;
    void NotifyRestored(int32_t category, int32_t vehicleType, int32_t crew, float travelTime,
                        float timeLeft) override;
    void SetUnitLocked(const char16_t* unit, bool locked) override;
    void SetUnitCountdown(const char16_t* unit, float seconds) override;

    std::vector<const EntryExitPoint*> GetEntryPoints() override;
    float GetGroundHeight(float x, float y) override;
    EVehicle* CreateVehicle(const EOrder& order) override;
    void PlaceVehicle(EVehicle* vehicle, const float position[3], float heading) override;
    void GetVehiclePosition(EVehicle* vehicle, float position[3]) override;
    bool HasCollision(EVehicle* vehicle, int32_t flags, float radius) override;
    void SetHidden(EVehicle* vehicle, bool hidden) override;
    EVehicle* FindVehicle(int32_t id) override;
    void LoadDrones(EVehicle* vehicle) override;
    void DriveIn(EVehicle* vehicle, int32_t category, const float destination[3], bool hasTarget) override;
    void FlyPass(EVehicle* vehicle, const float target[2], const float farPoint[2]) override;
    void SendToTarget(EVehicle* vehicle, int32_t category, const float target[4]) override;
    void PlayArrivedVoice(EVehicle* vehicle) override;
    void AddCrewMember(EVehicle* vehicle, const BLWString& prototype, int32_t owner, int32_t level) override;
};
