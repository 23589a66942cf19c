#pragma once
// EActionJump: a person jumps from where it stands (a bridge, a roof edge)
// along an arc down to a target point and lands there or in water. It
// moves 875 units a second along the straight line to the target; the arc
// only sets its height: target z + h x y(t), where t is the progress over
// the horizontal start-to-target distance d (1 when 0), h the start height
// above the target and y the second coordinate of the quadratic curve
// through (0, 1), (200 / d, 100 / h + 1), (1, 0). The arc is evaluated in
// its expanded form h(1 - t)^2 + 2t(1 - t)(100 + h), which stays finite
// when the start and the target stand at one height.
//
// The jump cannot be replaced by a push in mode 4 or 5 while it runs. On
// its first airborne tick it raises the person's jump counter and rope
// counter; the landing (on ground or in water) lowers both again. A person
// that touches water stops there; one that cannot dive starts drowning.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;

class EActionJump : public EAction
{
    VX_ACTION_CLASS("EActionJump")

    // Units a second along the line to the target.
    static constexpr float kSpeed = 875.0f;
    static constexpr float kDrowningSearchRadius = 200.0f;
    static constexpr float kFreeSpotRadius = 500.0f;
    static constexpr float kSearchMargin = 0.5f;
    static constexpr int32_t kDrowningSearchFlags = 8;
    static constexpr const char16_t* kSplashSound = u"mod:/Audio/FX/vehicles/watersplash01.wav";

    enum Stage : int32_t
    {
        kStageStart = 0,
        kStageRising = 1,
        kStageFalling = 2,
    };

    EActionJump() = default;

    using EAction::Init;
    // Refused for a non-person. Not interruptible; the start is the
    // owner's position (its height offset as z in free placement).
    bool Init(EGenericObject* owner, float x, float y, float z, bool freeSpotAtEnd = false);
    int32_t Update() override;

    // The common part, the stage, the start and target x, y, z, the
    // placement mode to restore and the free-spot flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // h x y(t) of the arc for the start height h above the target.
    static float ArcHeight(float h, float t);

    int32_t GetStage() const { return mStage; }
    const kit::Vector& GetStart() const { return mStart; }
    const kit::Vector& GetTarget() const { return mTarget; }
    int32_t GetRestorePlacement() const { return mRestorePlacement; }
    bool GetFreeSpotAtEnd() const { return mFreeSpotAtEnd; }

private:
    // The owner's position with its height offset as z in free placement.
    static kit::Vector CurrentPosition(const EGenericObject& owner);
    // Both counters down by one, not below 0.
    static void LowerCounters(EPerson& person);
    void MoveToFreeSpot(EPerson& person, bool place);
    int32_t LandInWater(EPerson& person, const kit::Vector& at);
    int32_t Land(EPerson& person);

    int32_t mStage = kStageStart;
    kit::Vector mStart{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mRestorePlacement = 0;
    bool mFreeSpotAtEnd = false;
};
