#pragma once
// What the boat transporter (type 13) and the low loader (type 101) share:
// a truck that carries another vehicle on its back, shows it as a dummy
// vehicle fixed to the truck while it travels, and puts it down or takes
// it up again by sliding the dummy over two ramp poses from the truck's
// prototype ("FMB1"/"FMB2" or "RL1"/"RL2").
//
// Unloading: the real vehicle is created hidden at its final place (or an
// existing one is taken), the dummy slides from the carried pose to the
// upper and the lower ramp pose and on to the vehicle, then the vehicle is
// shown and the dummy hidden. States 3, 4, 5, 6, 7, then idle and empty.
// Loading: the dummy slides from the real vehicle's place (the vehicle is
// hidden) up to the carried pose; the load action then deletes the real
// vehicle. States 2, 1, 4, 5, 6, 7, then idle and loaded. While a transfer
// runs the truck takes no commands.
//
// The load and unload actions start the transfers (StartTransfer) and stop
// them (AbortLoad, AbortUnload); on a serving machine each of those also
// queues its event to the clients through TransporterHooks, and the clients
// repeat the transfer. Everything else happens in the per-frame update,
// which runs on servers and clients alike.
//
// The dummy is a scene vehicle held by identifier, or for a truck that is
// not a scene vehicle of its own a local vehicle that the equipment owns
// (identifier -2). Transferred vehicles and the landing stage are held by
// identifier too, so that one the scene deleted meanwhile is simply none.
// The dummy is not entered into the part list, which holds plain objects
// only. Main thread only.

#include "game/vehicles/EVFLoadingRamp.h"
#include "game/vehicles/EVehicleFunction.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <memory>

class EGenericObject;
class EVehicle;
struct VehicleSettings;

// The one-off events of a transfer; the network layer sends each as the
// class's own multiplayer event (start upload, start unload, abort upload,
// abort unload of "TFMB" or "TRL").
enum class TransferEvent
{
    StartLoad,
    StartUnload,
    AbortLoad,
    AbortUnload,
};

// What the transporters ask of the network layer above them: it installs
// the hook when a session starts and empties it when it ends. Until then
// nothing is queued.
struct TransporterHooks
{
    // Queues the event of the truck's class to the clients, with the
    // transferred vehicle (null for the aborts and when there is none).
    std::function<void(EVehicle* truck, TransferEvent event, EVehicle* object)> queueEvent;
};

TransporterHooks& GetTransporterHooks();

class EVFTransporter : public EVehicleFunction
{
public:
    // mDummyId of a dummy that is not an actor of the scene.
    static constexpr int32_t kLocalDummy = -2;
    // Transfer states (mState).
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kLoadSlideStart = 1;
    static constexpr int32_t kLoadOpenDoor = 2;
    static constexpr int32_t kUnloadStart = 3;
    static constexpr int32_t kFirstSlide = 4;
    static constexpr int32_t kSecondSlide = 5;
    static constexpr int32_t kLastSlide = 6;
    static constexpr int32_t kFinish = 7;
    // End speeds of the slides: the first slide of a load ends at 6, all
    // others at 5.
    static constexpr float kSlideEndSpeed = 5.0f;
    static constexpr float kLoadFirstSlideEndSpeed = 6.0f;
    // Free spots for an unloaded vehicle are searched within this radius.
    static constexpr float kFreeSpotRadius = 120.0f;
    // The load doors.
    static constexpr int32_t kLoadDoors = 3;
    // Object flag 0x2000: the carried object is drawn by nobody.
    static constexpr uint32_t kCarriedInvisibleFlag = 0x2000;
    static constexpr const char16_t* kWinchSample = u"mod:Audio/FX/Vehicles/winch01.wav";

    // A pose in the truck's frame.
    struct Pose
    {
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Matrix3 mRotation;
    };

    // What tells the two classes apart beyond their own operations.
    struct Traits
    {
        const char16_t* mCarriedChild;
        const char16_t* mUpperChild;
        const char16_t* mLowerChild;
        const char16_t* mDummyPrototype;
        // "%S" is the unit name.
        const char* mWrongIdText;
        const char* mNoFreeSpotText;
        // the value passed with the open-door animation of door type 3
        float mOpenDoorValue;
    };

    EVFTransporter(EVehicle* vehicle, int32_t type, const Traits& traits);
    // Release.
    ~EVFTransporter() override;

    // ---- Equipment operations (EVFTransporter.cpp)
    // The loaded flag, the three identifiers, state and timer, the landing
    // stage (boat transporter only), the vehicle's animation time and the
    // ramp's record. A record that cannot be read whole changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The dummy found again by its identifier, tied to the truck and shown
    // while loaded or in a transfer.
    void OnLoaded() override;
    // Both true, nothing written.
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    // The carried child's names and pose, the ramp poses, and, with the
    // carried child, the dummy (not on a client or in the editor) and the
    // loaded flag. Always true.
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    bool UpdateParts(const kit::Vector& velocity) override;
    // Release, then empty the part list.
    void OnDestroyed() override;
    // A local dummy is deleted; a scene one leaves the scene.
    void Release() override;
    // The dummy's identifier, once: mode 0 answers 2 until it went out; a
    // writing mode writes a byte mark, in mode 1 followed by the identifier.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override {}
    // ---- end of equipment operations

    // ---- Transfers (EVFTransporter.cpp)
    bool IsLoaded() const { return mLoaded; }
    // Also kept in the vehicle's field that the landing-stage markers and
    // the object counters read.
    void SetLoaded(bool loaded);
    int32_t GetState() const { return mState; }
    // A load of the vehicle; false without one or while loaded.
    bool StartLoad(EVehicle* object);
    // An unload; the vehicle to unload, or null to create it from the unit
    // catalogue. False while empty or when the vehicle cannot be created.
    bool StartUnload(EVehicle* object);
    // Stops a load or an unload: nothing at idle or in the last state.
    // Otherwise the dummy goes back to the carried pose (loaded) and the
    // door type 3 closes; the truck takes commands again, a vehicle hidden
    // for a load comes back and the dummy of a load is hidden, and a
    // vehicle that this machine created for an unload is deleted (the
    // truck stays loaded).
    void AbortTransfer(EVehicle* object, bool load);
    // The real vehicle for an unload, hidden at its place; out identifier
    // -1 first. A client creates nothing and answers true.
    bool CreateUnloadedVehicle(int32_t& id);
    // Shows or hides a carried object's model, child models, their effects
    // and the lights without touching its hidden flag.
    static void SetCarriedVisible(bool visible, EGenericObject* object);
    // The dummy, or null; a scene dummy the scene no longer knows is none.
    EVehicle* GetDummy() const;
    // Ties the dummy to the truck: picking it picks the truck; out of the
    // grid, unselectable, not commandable.
    void AttachDummy();
    // The dummy at the carried pose on the truck, without placement; a
    // scene dummy that vanished releases the parts instead.
    void HoldDummy();
    void UpdateTransfer();
    // The pose in the truck's frame as world position and rotation, taken
    // from the truck's engine entity.
    void PoseOnTruck(const Pose& pose, kit::Vector& position, kit::Matrix3& rotation) const;
    // ---- end of transfers

    // ---- Fields
    bool mLoaded = false;
    Pose mCarriedOffset;
    Pose mRampUpper;
    Pose mRampLower;
    BLWString mCarriedName;
    BLWString mCarriedPrototypeName;
    int32_t mState = kIdle;
    int32_t mLoadId = 0;
    int32_t mUnloadId = 0;
    float mTimer = 0.0f;
    int32_t mDummyId = -1;
    bool mDummySent = false;
    EVFLoadingRamp mRamp;
    // boat transporter only; the low loader neither uses nor saves it
    int32_t mLandingStageId = -1;
    // this machine made the vehicle of the running unload
    bool mUnloadMade = false;
    // ---- end of the fields

protected:
    // ---- What each class does its own way
    virtual bool HasLandingStage() const { return false; }
    // The end of the wait in state 3 of an unload and in state 1 of a
    // load.
    virtual bool UnloadWaitOver() const { return true; }
    virtual bool LoadWaitOver() const { return true; }
    // The dummy tied to the truck: what the class adds.
    virtual void AttachDummyExtras(EVehicle& dummy) { (void)dummy; }
    // The dummy tied again after a save was read: what the class adds.
    virtual void RelinkDummyExtras(EVehicle& dummy) { (void)dummy; }
    // The slide of state 5 of an unload without an unloaded vehicle; false
    // when none starts.
    virtual bool StartFallbackSlide(EVehicle& dummy) = 0;
    // The end of the unload slides (state 6).
    virtual void OnUnloadSlidesDone() {}
    // The end of the load slides (state 6).
    virtual void OnLoadSlidesDone() = 0;
    // The object of a load, before the load starts: selection and place.
    virtual void PrepareLoad(EVehicle& object) = 0;
    // The boat transporter's stage checks; true for the low loader.
    virtual bool MayCreateUnloadedVehicle() const { return true; }
    // The new vehicle made for an unload: what the class adds before it is
    // placed (mission, effects, speed).
    virtual void SetUpUnloadedVehicle(EVehicle& vehicle, const VehicleSettings* settings) = 0;
    // Where the new vehicle goes.
    virtual void UnloadPose(kit::Vector& position, kit::Matrix3& rotation) const = 0;
    // The new vehicle stands at its free spot: what the class adds.
    virtual void FinishUnloadedVehicle(EVehicle& vehicle) { (void)vehicle; }
    // The state an abort runs the update once with, for a load.
    virtual int32_t AbortLoadState() const { return kUnloadStart; }
    // OnLoaded looks for the dummy only when this holds.
    virtual bool MayRelinkDummy() const { return true; }
    // The low loader forgets the identifier too.
    virtual void ForgetDummy() {}

    // The behind point: the truck's position moved back by its own and the
    // dummy's 2-D radius.
    kit::Vector BehindPoint(float dummyRadius) const;
    // A slide of the dummy to the pose; the update steps it.
    void StartSlide(const kit::Vector& position, const kit::Matrix3& rotation, float endSpeed);
    // One step of the running slide; true while it runs.
    bool StepSlide();
    // The vehicle of that identifier, null when the scene does not know it.
    static EVehicle* FindVehicle(int32_t id);
    void QueueEvent(TransferEvent event, EVehicle* object) const;
    const Traits& GetTraits() const { return mTraits; }

private:
    void MakeDummy();
    void UpdateUnload(EVehicle* dummy);
    void UpdateLoad(EVehicle* dummy);

    const Traits& mTraits;
    // the dummy is linked (it is "none" otherwise)
    bool mDummyLinked = false;
    // the local dummy, owned here
    std::unique_ptr<EVehicle> mLocalDummy;
};
