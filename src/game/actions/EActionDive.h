#pragma once
// EActionDive: a diver standing in the water goes under for a given time,
// searches the dive area around him and comes up with what he found.
//
// - Down (0): a diver out of the water, or with no dive area (a virtual
//   object whose terrain gives divers a positive value) within 100, ends at
//   once. Otherwise "diverdown", the splash "watersplashes01", the sound
//   "godown01.wav"; the diver takes no orders.
// - Submerging (1): once the animation has played he is hidden and leaves
//   the selection.
// - Under water (2) for the duration; then he shows again at a free place
//   near him (searched at 200, 400, then 800), plays "diverup" with a
//   splash, and searches the area (FindInArea): a hidden person lost there
//   is noted; a sunken object gets the buoy "fgrr_signal" on the surface
//   above it, raised out of anything it collides with, and is marked
//   Recoverable.
// - Surfacing (3): once the animation has played he is selected again,
//   takes orders and idles; a person found is shown and lifted
//   (EActionLiftPerson).
// An abort while he is under water (1 and 2) shows him where he went down.
// Not interruptible. The splash is not saved. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EGenericObject;
class EVirtualObject;
class ParticleEffect;
struct EActionInfo;

class EActionDive : public EAction
{
    VX_ACTION_CLASS("EActionDive")

    static constexpr float kAreaRadius = 100.0f;
    static constexpr float kFreePlaceRadii[3] = {200.0f, 400.0f, 800.0f};
    static constexpr float kFreePlaceMargin = 0.5f;
    static constexpr int32_t kFreePlaceFlags = 8;
    static constexpr float kBuoyRaiseStep = 5.0f;
    static constexpr int32_t kBuoyCollisionMode = 8;
    static constexpr int32_t kBuoyTraceAccuracy = 2;
    static constexpr uint32_t kHiddenFlag = 0x2000;
    static constexpr uint32_t kRecoverableFlag = 0x800;
    // Vehicles of this function kind lie in the water on purpose.
    static constexpr int32_t kFireBoat = 12;
    static constexpr const char* kSplashEffect = "watersplashes01";
    static constexpr const char16_t* kDownSound = u"mod:Audio/FX/misc/godown01.wav";
    static constexpr const char16_t* kBuoyPrototype = u"mod:Prototypes/Objects/Misc/buoy01.k7p";
    static constexpr const char16_t* kBuoyName = u"fgrr_signal";

    EActionDive();
    ~EActionDive() override;

    using EAction::Init;
    // False unless the owner is a person.
    bool Init(EGenericObject* owner, float seconds);
    int32_t Update() override;
    // The splash goes; the diver takes orders again and, aborted under
    // water, shows where he went down.
    void Stop(bool aborted) override;
    // The owner, the find in word 0, the buoy in word 1 and the dive area
    // under the diver in word 2 (-1 for none).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the duration, state, find, buoy, the duration
    // again (the one kept), timer and the restore flag; a record cut short
    // changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The first virtual object within 100 of the diver, in the grid's
    // order, whose terrain gives divers a positive value; null none.
    EVirtualObject* FindDiveArea() const;
    // What the diver finds in the area: none as soon as a buoy lies there;
    // else the first object lying wholly under water inside the outline, or
    // hidden non-diver person, in the area's order (fire boats skipped).
    EGenericObject* FindInArea(EVirtualObject* area) const;

    // saved
    float mDuration = 0.0f;
    int32_t mState = 0;
    int32_t mFound = -1;
    int32_t mBuoy = -1;
    float mTimer = 0.0f;
    bool mRestoreCommandable = true;
    // owned; never saved
    ParticleEffect* mSplashEffect = nullptr;

private:
    int32_t GoDown();
    int32_t Surface();
    int32_t Finish();
    // The buoy over the object; null when the prototype cannot be loaded.
    EGenericObject* PlaceBuoy(EGenericObject& found);
    void StartSplash();
    void DestroySplash();
};
