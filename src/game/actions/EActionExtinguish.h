#pragma once
// EActionExtinguish: a unit fights the fire of one target object. A squad
// person sprays with the extinguisher (reach 300) or the hose (750), a fire
// engine through its water cannon (the cannon's own reach), any other unit
// with the reach its kind has. Every update chooses or keeps one fire object
// of the target, points the person or the cannon at it and cools the fire
// objects of the unit's side of the target (inside or outside), until no
// burning fire object is left within reach.
//
// The chosen fire object is held by its identifier and looked up at each
// use: fire objects go when their object burns down or changes prototype
// while the object stays, and one that went counts as none.
//
// Results: 1 once some update sprayed and nothing burns in reach any more
// (or a hose holder lost its hose); 2 when the target went, sits in a
// container, has no fire objects or nothing was ever sprayed.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EFireObject;
class EPerson;
class EVFCannon;
class PersonRoleSquad;

// What the fire-fighting actions share.
namespace firefight
{

inline constexpr int32_t kEquipmentExtinguisher = 1;
inline constexpr int32_t kEquipmentHose = 256;
// The heat kinds of EGenericObject::AddHeat for the outside and the inside
// fire objects.
inline constexpr int32_t kHeatOutside = 7;
inline constexpr int32_t kHeatInside = 8;
// The score categories of extinguishing and of cooling updates.
inline constexpr int32_t kScoreExtinguish = 4;
inline constexpr int32_t kScoreCool = 5;
// The jet's build-up value that a new or released cannon target starts at.
inline constexpr float kJetBuildUp = 25.0f;

inline constexpr const char16_t* kExtinguisherStart = u"mod:Audio/FX/equipment/fireextinguisher01.wav";
inline constexpr const char16_t* kExtinguisherLoop = u"mod:Audio/FX/equipment/fireextinguisher02.wav";
inline constexpr const char16_t* kHoseLoop = u"mod:Audio/FX/misc/Hose01.wav";
inline constexpr const char16_t* kCannonLoop = u"mod:Audio/FX/vehicles/extinguish01.wav";

// The water cannon of a vehicle whose function is one (types 8, 10, 11);
// null for anything else.
EVFCannon* CannonOf(EGenericObject* object);
// The looping sample of a vehicle's spraying by its function type.
const char16_t* VehicleLoop(int32_t functionType);
// The squad role of a squad person; null otherwise.
PersonRoleSquad* SquadRoleOf(EPerson* person);
// The person holds a hose that the scene still has.
bool HoldsHose(const EPerson& person);
// The sample of the extinguisher: the start sound that turns into the loop;
// its handle, 0 without a sound front end.
int32_t StartExtinguisherSound(const EGenericObject& at);
// On a host game type, the owner's player slot gets the category.
void CreditScore(const EGenericObject& owner, int32_t category);
// How far the turntable ladder's cannon reaches: the running mission's
// answer, 1250 without one.
float LadderReach();
// The fire object of that identifier in the scene; null for -1 or one that
// went.
EFireObject* LookUpFire(int32_t id);
// A loaded spraying action's sample: the old one stops; when the record had
// one, the owner's spraying loop starts again (the extinguisher's or the
// hose's for a person, its function's for a vehicle); the handle, 0
// otherwise.
void RestartSprayLoop(int32_t& handle, bool hadOne, EGenericObject* owner);

} // namespace firefight

class EActionExtinguish : public EAction
{
    VX_ACTION_CLASS("EActionExtinguish")

    // Reaches by what the owner is and holds.
    static constexpr float kExtinguisherReach = 300.0f;
    static constexpr float kHoseReach = 750.0f;
    static constexpr float kOtherReach = 1500.0f;
    // A hose holder this near to the aim point walks back once.
    static constexpr float kHoseMinimumGap = 200.0f;
    // An extinguisher user turns only for an aim further than this.
    static constexpr float kFacingThreshold = 0.01f;
    // The walk back: the target's command kind and its three values.
    static constexpr int32_t kWalkBackKind = 33;
    static constexpr int32_t kWalkBackArgs[3] = {0, 50, 200};

    EActionExtinguish() = default;
    // Stops the kept sample.
    ~EActionExtinguish() override;

    using EAction::Init;
    // False for a null target; otherwise keeps its identifier and the
    // strength (heat removed per second from each fire object).
    bool Init(EGenericObject* owner, EGenericObject* target, float strength);
    bool InitExtinguish(EGenericObject* owner, EGenericObject* target, float value) override
    {
        return Init(owner, target, value);
    }

    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner, the target's identifier and the strength as a writable
    // reference.
    void GetInfo(EActionInfo* info) const override;

    // The common part, then target id, has extinguished, inside, strength,
    // started, the chosen fire object's identifier (-1 none), the sample's
    // handle and walked back. Loading starts the looping sample again when
    // a handle above 0 was saved.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The choice of the fire object to spray: 0 go on, 1 done, 2 failed.
    int32_t SelectFireObject();
    // How far the owner reaches.
    float GetReach() const;

    int32_t GetTargetId() const { return mTargetId; }
    float GetStrength() const { return mStrength; }
    bool IsInside() const { return mInside; }
    bool HasExtinguished() const { return mHasExtinguished; }
    bool HasWalkedBack() const { return mWalkedBack; }
    int32_t GetSoundHandle() const { return mSoundHandle; }
    // The chosen fire object, looked up; null for none or one that went.
    EFireObject* GetFireObject() const;
    int32_t GetFireObjectId() const { return mFireObjectId; }

private:
    // "End": 1 after some spraying, else 2.
    int32_t End() const { return mHasExtinguished ? 1 : 2; }
    void StartUse();
    // Clears the cannon's target when it has one.
    static void ReleaseCannon(EVFCannon& cannon);
    // Heat from the person's or the cannon's side; false ends the update
    // with the result in `result`.
    bool AimPerson(EPerson& person, EFireObject& fire, int32_t& result);

    // saved
    int32_t mTargetId = 0;
    bool mHasExtinguished = false;
    bool mInside = false;
    float mStrength = 0.0f;
    bool mSetUp = false;
    int32_t mFireObjectId = -1;
    int32_t mSoundHandle = 0;
    bool mWalkedBack = false;
};

template <>
struct EActionPushTraits<EActionExtinguish> : EActionPushWithRequiredObject<EActionExtinguish>
{
};
