#pragma once
// EActionUseEquipment: a squad person uses the equipment it carries on a
// target object or at a point. The kind it carries when the action is set
// up decides what happens:
// - jaws of life (2): free the person enclosed in the target vehicle; the
//   use fails as soon as nobody is enclosed any more or the user stands
//   more than 100 away; at the end the driver is set down beside the
//   vehicle;
// - chainsaw (4) and fire axe (512): cut; at the end a cuttable target falls
//   (EActionTreeChopped), an open house's door breaks (EActionDoorSplinter,
//   axe only); a burning object cannot be axed;
// - jump pad (8): lay a jump pad in front of an open house that has none,
//   which then inflates (EActionJumppadBlowup);
// - roadblock (16) and barrier tape (0x1000000): roll one out; the standing
//   roadblock or tape end stays in the world;
// - fire hose (256): couple the hose to a hydrant or a hose-connector
//   vehicle, or uncouple it; a supply taken by someone else sends the person
//   to the cheapest free supply for its firefighting;
// - other kinds wait for the duration.
// Timed uses run for the duration the pusher gives. The objects the action
// places are held by identifier; the destructor deletes only what the scene
// still holds, and gives back the hose supplies the owner reserved.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EOpenHouse;
class EPerson;
class EVehicle;
class ParticleEffect;

class EActionUseEquipment : public EAction
{
    VX_ACTION_CLASS("EActionUseEquipment")

    // Equipment kinds.
    static constexpr int32_t kExtinguisher = 1;
    static constexpr int32_t kJaws = 2;
    static constexpr int32_t kChainsaw = 4;
    static constexpr int32_t kJumpPad = 8;
    static constexpr int32_t kRoadblock = 16;
    static constexpr int32_t kFlashGrenade = 32;
    static constexpr int32_t kHose = 256;
    static constexpr int32_t kAxe = 512;
    static constexpr int32_t kGloves = 0x200000;
    static constexpr int32_t kBarrierTape = 0x1000000;

    static constexpr float kWorkReach = 100.0f;
    static constexpr float kHydrantReach = 50.0f;
    static constexpr float kConnectorReach = 250.0f;
    static constexpr float kHoseReach = 500.0f;
    static constexpr uint32_t kCutableFlag = 0x200u;

    static constexpr const char16_t* kJumpPadPrototype = u"mod:Prototypes/Objects/Equipment/jumppad01.k7p";
    static constexpr const char16_t* kCushionPrototype = u"mod:Prototypes/Objects/Equipment/jumppad02.k7p";
    static constexpr const char16_t* kRoadblockPrototype = u"mod:Prototypes/Objects/Equipment/roadblock.k7p";
    static constexpr const char16_t* kRoadblockStandPrototype =
        u"mod:Prototypes/Objects/Equipment/roadblock02.k7p";
    static constexpr const char16_t* kTapePrototype = u"mod:Prototypes/Objects/Equipment/barrier_tape2.k7p";
    static constexpr const char* kSplinterEffect = "axsplints01";
    static constexpr const char* kSawEffect = "sawssplints01";
    static constexpr const char16_t* kShearsSound = u"mod:Audio/FX/equipment/Shears01.wav";
    static constexpr const char16_t* kChainsawSound = u"mod:Audio/FX/equipment/chainsaw01.wav";
    static constexpr const char16_t* kChainsawLoopSound = u"mod:Audio/FX/equipment/chainsaw02.wav";
    static constexpr const char16_t* kAxeSound = u"mod:Audio/FX/equipment/axe01.wav";
    static constexpr const char16_t* kRoadblockSound = u"mod:/Audio/FX/equipment/Roadblock01.wav";
    static constexpr const char16_t* kCouplingSound = u"mod:Audio/FX/equipment/hosecoupling.wav";

    // Score categories credited on the host.
    static constexpr int32_t kScoreChainsaw = 10;
    static constexpr int32_t kScoreAxeAtDoor = 11;
    static constexpr int32_t kScoreJaws = 12;

    EActionUseEquipment() = default;
    // Destroys the effects, deletes the placed objects the scene still
    // holds, stops the sample and gives back the owner's hose supplies.
    ~EActionUseEquipment() override;

    using EAction::Init;
    // A null target refuses; a jump pad needs an open house without one.
    bool Init(EGenericObject* owner, EGenericObject* target, int32_t value, float duration);
    // A use at a point; never for a jump pad.
    bool InitAtPosition(EGenericObject* owner, const kit::Vector& position, float duration);
    int32_t Update() override;
    // The owner, the target, the value, the equipment kind and the freed
    // person (words 0 to 3).
    void GetInfo(EActionInfo* info) const override;

    // The common part, the duration, the elapsed time, the first-update
    // flag, the target, the value, the freed person, both placed objects,
    // the sound handle, both effect blocks, the strike flag, the kind and the
    // placement step (as counts), the position and the at-position flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // A jump pad fits in front of the house where the person stands: a
    // temporary cushion there collides with nothing but the person.
    bool CanPlaceJumppad(EOpenHouse& house) const;

    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }
    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetValue() const { return mValue; }
    int32_t GetKind() const { return mKind; }
    int32_t GetPersonId() const { return mPersonId; }
    int32_t GetPlacementStep() const { return mPlacementStep; }
    int32_t GetPlaced1Id() const { return mPlaced1Id; }
    int32_t GetPlaced2Id() const { return mPlaced2Id; }
    int32_t GetSoundHandle() const { return mSoundHandle; }
    bool IsStrikeReady() const { return mStrikeReady; }
    bool IsAtPosition() const { return mAtPosition; }
    const kit::Vector& GetPosition() const { return mPosition; }
    ParticleEffect* GetSplinterEffect() const { return mSplinterEffect; }
    ParticleEffect* GetSawEffect() const { return mSawEffect; }

private:
    EPerson* OwnerPerson() const;
    EGenericObject* FindTarget() const;
    EGenericObject* FindPlaced(int32_t id) const;
    void GoIdle() const;
    void StopSound();

    // The first update's step of the kind; kActionRunning goes on.
    int32_t StartStep(int32_t kind, EGenericObject* target);
    int32_t StartJaws(EGenericObject* target);
    int32_t StartChainsaw(EGenericObject* target);
    int32_t StartAxe(EGenericObject* target);
    void AxeSwing(EGenericObject& target);
    // Every running update of the jaws: the enclosed person and the reach.
    int32_t JawsCheck(EGenericObject* target);
    int32_t EndStep(EGenericObject* target);
    int32_t FreeEnclosedPerson(EVehicle& vehicle);
    int32_t LayJumpPad(EGenericObject* target);

    // Roll-outs (EActionUseEquipment_Placement.cpp).
    void PlaceRoadblock();
    void PlaceBarrierTape();
    int32_t RoadblockRollOut();
    int32_t TapeRollOut();
    // The first two steps both roll-outs share: the put-down, then the roll
    // shown and playing its animation with the sound while the other piece
    // waits hidden; the person walks along with the tape, else stands idle.
    int32_t StartRollOut(EGenericObject& roll, EGenericObject& other, const char* rollAnimation,
                         bool walkAlong);
    // A new scene object of the prototype, placement mode 2, placed at the
    // point with the rotation and hidden; null without the prototype.
    EGenericObject* PlaceObject(const char16_t* prototype, const kit::Vector& at,
                                const kit::Matrix3& rotation);
    void DeletePlaced();

    // Hoses (EActionUseEquipment_Hose.cpp).
    void ReserveSupply(EGenericObject& target);
    int32_t CoupleHose(EGenericObject* target);
    int32_t FindBetterSupply();
    void ReleaseReservations();

    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    bool mFirst = true;
    bool mStrikeReady = true;
    int32_t mTargetId = 0;
    int32_t mValue = 0;
    int32_t mSoundHandle = 0;
    int32_t mPersonId = 0;
    int32_t mKind = 0;
    int32_t mPlaced1Id = -1;
    int32_t mPlaced2Id = -1;
    int32_t mPlacementStep = 0;
    ParticleEffect* mSplinterEffect = nullptr;
    ParticleEffect* mSawEffect = nullptr;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mAtPosition = false;
    // Whose hose reservations the destructor gives back (the owner's
    // identifier, kept apart from the owner, which may be gone by then).
    int32_t mReserverId = -1;
};

template <>
struct EActionPushTraits<EActionUseEquipment> : EActionPushDefaults<EActionUseEquipment>
{
    static bool Accepts(const EGenericObject* target, int32_t, float) { return target != nullptr; }
    static bool Accepts(const kit::Vector&, float) { return true; }
    static bool SetUp(EActionUseEquipment& action, EGenericObject* owner, EGenericObject* target,
                      int32_t value, float duration)
    {
        return action.Init(owner, target, value, duration);
    }
    static bool SetUp(EActionUseEquipment& action, EGenericObject* owner, const kit::Vector& position,
                      float duration)
    {
        return action.InitAtPosition(owner, position, duration);
    }
};
