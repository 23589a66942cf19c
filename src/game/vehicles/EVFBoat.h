#pragma once
// The bridge-laying truck (function type 2, "TEC FGrB BLF"): a motor boat
// ("boat") and two folding supports ("support1", "support2") made from the
// vehicle prototype's children, and a crane whose hook hangs from a rope
// below the crane tip (the model's bone "bone05").
//
// At a bridge install point the install action drives a long sequence
// step by step: it sets the boat state and the rope target, launches the
// boat and creates and drops pontoon segments. This class moves the boat
// and the pontoon in each state, runs the winch and draws the rope, lets
// boat and pontoon fall into the water, wobbles what floats, and keeps the
// save record and the network state.
//
// States (mState), set by the install action (1, 2, 4, 7, 8, 11) and here
// (3, 5, 6, 9, 10): 0 carried, 1 hanging from the hook, 2 falling, 3
// floating, 4 approach, 5 align, 6 pontoon falling, 7 to the pontoon, 8
// push, 9 push ahead, 10 place, 11 return.
//
// Ownership: while carried, the boat is one of the truck's parts and this
// class owns it (mBoat). Launched, it is a scene actor of its own, held by
// identifier (mBoatId) like the pontoon being worked and the install
// point, so that an actor the scene deleted meanwhile is simply none.
//
// Headings are compared in whole degrees (VectorToAngles), so a difference
// below one degree never turns the boat. Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EBridgeInstallPoint;
class EGenericObject;
class EObject;
class EPrototype;
class ParticleEffect;
namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

class EVFBoat : public EVehicleFunction
{
public:
    static constexpr int32_t kFunctionType = 2;

    enum State : int32_t
    {
        kCarried = 0,
        kHanging = 1,
        kFalling = 2,
        kFloating = 3,
        kApproach = 4,
        kAlign = 5,
        kPontoonFalling = 6,
        kToPontoon = 7,
        kPush = 8,
        kPushAhead = 9,
        kPlace = 10,
        kReturn = 11,
    };

    // The boat drives this many world units a second.
    static constexpr float kBoatSpeed = 120.0f;
    // A target this close (horizontally) is reached.
    static constexpr float kArrived = 10.0f;
    // How far below the rope's end the boat and a pontoon hang.
    static constexpr float kBoatBelowHook = 60.0f;
    static constexpr float kPontoonBelowHook = 75.0f;
    // Falls: h = h0 - 4.905 x 50 x t^2.
    static constexpr float kFallFactor = 4.905f * 50.0f;
    // A pontoon lands this far above the water point.
    static constexpr float kPontoonLandingLift = 5.0f;
    // Consecutive pontoons overlap by this much.
    static constexpr float kPontoonOverlap = 12.0f;
    // The winch pays out or hauls in this much a second, outside a band of
    // this half width around its target.
    static constexpr float kWinchSpeed = 200.0f;
    static constexpr float kWinchBand = 2.0f;
    // Floating wobble: targets within +-7.5 degrees, approached at 6
    // degrees a second; a new one is drawn within 0.2 of the old.
    static constexpr float kWobbleRange = 15.0f;
    static constexpr float kWobbleSpeed = 6.0f;
    static constexpr float kWobbleReached = 0.2f;
    // The rope ribbon is this wide; its texture repeats every this many
    // units of length.
    static constexpr float kRopeHalfWidth = 2.5f;
    static constexpr float kRopeTextureLength = 50.0f;
    static constexpr int32_t kRopeRenderStage = 8;
    // The crane tip lies this far along the tip bone's own x axis.
    static constexpr float kTipReach = 110.0f;
    // The water point lies this far behind the install point, at half the
    // deck height above the install box's height.
    static constexpr float kWaterPointBack = 157.0f;
    // The motor: a start sample followed by the loop.
    static constexpr const char16_t* kMotorStartSample = u"mod:Audio/FX/vehicles/Motorboat01.wav";
    static constexpr const char16_t* kMotorLoopSample = u"mod:Audio/FX/vehicles/Motorboat02.wav";

    EVFBoat(EVehicle* vehicle, int32_t type);
    // Release; a boat still carried is deleted with the truck.
    ~EVFBoat() override;

    // ---- Equipment operations (EVFBoat.cpp)
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The rope, the boat and the supports from the prototype, the pontoon
    // prototype; true only with a boat and the pontoon prototype.
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    bool UpdateParts(const kit::Vector& velocity) override;
    void OnDestroyed() override;
    void Release() override;
    // The winch flag (priority 2) and the rope length (2 beyond 50, 1
    // beyond 1), each behind a bool change mark.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override;
    virtual void SetRopeVisible(bool visible);
    // ---- end of equipment operations

    // ---- What the install action calls (EVFBoat.cpp)
    // "out" or "in" on each support, played once.
    void SetSupportsOut(bool out);
    // A positive length starts the winch towards it; 0 or less hides the
    // rope and stops the winch.
    void SetRopeTarget(float length);
    // "GoHome", "GoHomeButton" (when the truck has it), "MoveTo" and
    // "Install".
    void SetCommandsEnabled(bool on);
    // A new pontoon in the scene, free height, turned like the truck; only
    // with an install point.
    void CreatePontoon();
    // Releases the pontoon from the hook; only with an install point and a
    // pontoon.
    void DropPontoon();
    // The hanging boat becomes a scene actor and the manoeuvre's points are
    // laid out from the install point; only with an install point. The
    // caller then sets state 2.
    void LaunchBoat();
    // The install point being worked; none outside an installation.
    EBridgeInstallPoint* GetInstallPoint() const;
    void SetInstallPoint(EBridgeInstallPoint* point);
    void SetInstalled(bool installed);
    // The rope length reached: the z of the crane tip minus that of the
    // hook end.
    float GetCurrentRopeLength() const { return mRopeTop.z - mRopeBottom.z; }
    // ---- end of what the install action calls

    // ---- Rope (EVFBoat.cpp)
    // The crane tip: the tip bone's point 110 along its x axis, in the
    // world; the truck's position without the bone or its pose.
    kit::Vector GetCraneTip() const;
    // The rope from the crane tip down by mRopeLength, facing the camera;
    // shown.
    void UpdateRope();
    bool IsRopeVisible() const;
    const kit::MeshBuffer* GetRopeBuffer() const { return mRopeMesh.get(); }
    // ---- end of rope

    // ---- Boat and pontoon (EVFBoat_Motion.cpp)
    // The carried boat, or the launched one while the scene knows it.
    EGenericObject* GetBoat() const;
    bool IsBoatCarried() const { return mBoat != nullptr; }
    EGenericObject* GetPontoon() const;
    EObject* GetSupport1() const { return mSupport1; }
    EObject* GetSupport2() const { return mSupport2; }
    // A horizontal unit vector's heading in whole degrees (0 to 359).
    static float HeadingOf(const kit::Vector& direction);
    // target - current, brought into -180 .. 180 by one wrap.
    static float HeadingDifference(float target, float current);
    // ---- end of boat and pontoon

    // ---- Fields
    // saved
    kit::Vector mWaterPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mApproachPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mAlignPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPickupPoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPontoonOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPlacePoint{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mSteerTarget{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mFinalRotation;
    EPrototype* mPontoonPrototype = nullptr;
    int32_t mState = kCarried;
    float mWobbleRoll = 0.0f;
    float mWobblePitch = 0.0f;
    float mWobbleRollTarget = 0.0f;
    float mWobblePitchTarget = 0.0f;
    bool mInstalled = false;
    int32_t mMotorSound = 0;
    bool mWinchMoving = false;
    float mRopeLength = 0.0f;
    kit::Vector mRopeTop{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mRopeBottom{0.0f, 0.0f, 0.0f, 1.0f};
    float mRopeTarget = 0.0f;
    bool mPontoonOnRope = false;
    float mFallTime = 0.0f;
    float mFallStartHeight = 0.0f;
    // the launched boat, the pontoon being worked and the install point,
    // by identifier (-1 none)
    int32_t mBoatId = -1;
    int32_t mPontoonId = -1;
    int32_t mInstallPointId = -1;
    // derived (rebuilt by Init)
    kit::Vector mBoatOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mBoatOffsetRotation;
    kit::Vector mSupport1Offset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mSupport1Rotation;
    kit::Vector mSupport2Offset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mSupport2Rotation;
    // presentation (never saved beyond the splash's own state)
    ParticleEffect* mSplashEffect = nullptr;
    // ---- end of the fields

private:
    // ---- EVFBoat.cpp
    void MakeRope();
    void ReleaseRope();
    void MakeParts();
    // The carried boat out of the part list and deleted.
    void DiscardCarriedBoat();
    void StopMotor();
    // A new motor loop at the water point, replacing a running one.
    void StartMotor();
    // A new splash effect at the point; the previous one goes.
    void Splash(const kit::Vector& at);
    void DestroySplash();
    // The boat and supports at their rest places on the truck.
    void PlaceCarriedParts(const kit::Vector& position, const kit::Matrix3& boatRotation,
                           const kit::Matrix3& supportRotation);
    // Keeps the truck's fields that the scene's selection feedback reads in
    // step: laid, and an install point in work.
    void PublishState();

    // ---- EVFBoat_Motion.cpp
    void StepState(float dt);
    void StepHanging(EGenericObject& boat);
    // Falls for dt; true on landing at the height.
    bool StepFall(EGenericObject& object, float landing, float dt);
    void StepBoatFalling(EGenericObject& boat, float dt);
    void StepPontoonFalling(EGenericObject& pontoon, float dt);
    void StepApproach(EGenericObject& boat, float dt);
    void StepAlign(EGenericObject& boat, float dt);
    void StepToPontoon(EGenericObject& boat, EGenericObject& pontoon, float dt);
    void StepPush(EGenericObject& boat, EGenericObject& pontoon, float dt);
    void StepPushAhead(EGenericObject& boat, EGenericObject& pontoon, float dt);
    void StepPlace(EGenericObject& boat, EGenericObject& pontoon, float dt);
    void StepReturn(EGenericObject& boat, float dt);
    void Wobble(float dt);
    // The boat's heading difference for a direction, with the steering axis
    // of its local frame.
    static float SteeringDifference(const EGenericObject& boat, const kit::Vector& direction,
                                    const kit::Vector& localAxis);
    static void Turn(EGenericObject& boat, float difference, float step);
    static void Move(EGenericObject& boat, const kit::Vector& direction, float dt);
    // The pontoon at the boat's offset, turned with the boat.
    void CarryPontoon(const EGenericObject& boat, EGenericObject& pontoon, bool turn) const;

    // the carried boat and the supports: parts this class owns
    EObject* mBoat = nullptr;
    EObject* mSupport1 = nullptr;
    EObject* mSupport2 = nullptr;
    std::shared_ptr<kit::MeshBuffer> mRopeMesh;
    std::shared_ptr<kit::MeshBufferObject> mRopeObject;
};
