#pragma once
// The equipment of function type 27, the delivery car: it carries its own
// driver, a delivery man made in Init, drives its standard path and halts
// at car halts (stopping-point kind 2) that have a person path (one with
// the random-halt flag about half the times it passes). There the driver
// gets out, walks the halt's path (his civilian role's delivery round),
// comes back and gets in, and the car drives on. Nothing is replicated and
// nothing is stored in the map.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EPerson;

class EVFDriverCar : public EVehicleFunction
{
public:
    enum Phase : int32_t
    {
        kDriving = 0,
        kApproaching = 1,
        kStopped = 2,
        kDriverLeaving = 3,
        kDriverAway = 4,
    };
    static constexpr int32_t kSeats = 1;
    // The driver's prototype for a vehicle without a prototype.
    static constexpr const char16_t* kDefaultDriver = u"mod:Prototypes/Persons/Civil/civildeliveryman.k7p";
    // The civilian behaviour of a delivery man.
    static constexpr int32_t kDeliveryBehaviour = 5;
    // A random halt is skipped when a random value (0 to 32767) is above
    // this.
    static constexpr int32_t kRandomHaltLimit = 16384;
    // The car's wait before it drives on.
    static constexpr float kDepartWait = 2.0f;

    EVFDriverCar(EVehicle* vehicle, int32_t type);
    // Forgets both stops, then the base.
    ~EVFDriverCar() override;

    // int32 mPhase, int32 mStop, int32 mLastStop, int32 mDriver (person
    // identifier, -1 none). On a save read the driver Init made meanwhile
    // leaves the car: the saved one comes back instead.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    // Nothing on a client in a running match; else one seat and, unless the
    // scene builds a last-sent copy, the driver.
    bool Init() override;
    // False for a destroyed vehicle.
    bool Update() override;
    bool UpdateReplica() override;
    // The driver's role loses the car.
    void OnDestroyed() override;
    // The car halt while the car stands there (stopped, driver out or away);
    // null while it drives.
    EStoppingPoint* GetCurrentStoppingPoint() const override;

    // mStop becomes the car halt to serve now, or -1.
    void FindStoppingPoint();
    EPerson* GetDriver() const;

    // saved
    int32_t mStop = -1;
    int32_t mLastStop = -1;
    int32_t mPhase = kDriving;
    int32_t mDriver = -1;

private:
    void CreateDriver();
    // The driver's role gets the car's identifier once the car has one.
    void LinkDriver();
};
