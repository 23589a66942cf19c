#pragma once
// EActionPlantBomb: a bomber runs to a prepared (hidden) bomb object, takes
// the last steps once within 200, plants it within 80 (the bomb is shown and
// counts down by EActionBomb), turns into a gangster (armed with a gun or
// not) and flees along the nearest escape path whose name begins with the
// prefix. Pushed back out of 80 it repeats the last steps. Not
// interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EPath;
class EPerson;
struct EActionInfo;

class EActionPlantBomb : public EAction
{
    VX_ACTION_CLASS("EActionPlantBomb")

    static constexpr float kSpeed = 4.0f;
    static constexpr float kLastSteps = 200.0f;
    static constexpr float kPlantReach = 80.0f;
    static constexpr int32_t kEquipmentGun = 64;
    static constexpr int32_t kArmedBehaviour = 1;
    static constexpr int32_t kUnarmedBehaviour = 5;

    enum State : int32_t
    {
        kStateStart = 0,
        kStateApproach = 1,
        kStateAtBomb = 2,
        kStateDone = 4,
    };

    using EAction::Init;
    // False when the owner is no person or the bomb is missing; else not
    // interruptible, with both positions stored (a hidden bomb's where it
    // will show); true.
    bool Init(EGenericObject* owner, EGenericObject* bomb, const BLWString& escapePathPrefix, float bombTime,
              bool armed, int32_t culprit);
    // 1 once the bomb is gone.
    int32_t Update() override;
    // The owner and the bomb (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then state, bomb, start position, prefix, armed,
    // bomb position, countdown and culprit.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    int32_t GetBombId() const { return mBomb; }
    const BLWString& GetEscapePathPrefix() const { return mEscapePathPrefix; }
    bool IsArmed() const { return mArmed; }
    float GetBombTime() const { return mBombTime; }
    int32_t GetCulprit() const { return mCulprit; }
    const kit::Vector& GetStartPosition() const { return mStartPosition; }
    const kit::Vector& GetBombPosition() const { return mBombPosition; }

    // ---- Shared with the pickpocket ----
    // The scene's path whose name begins with the prefix and whose centre
    // line is nearest to the point (the first of equal ones); null for none.
    static EPath* FindEscapePath(const kit::Vector& point, const BLWString& prefix);
    // The person becomes a gangster: a gun and behaviour 1 when armed, else
    // behaviour 5.
    static void BecomeGangster(EPerson& person, bool armed);

private:
    // saved
    int32_t mState = kStateStart;
    int32_t mBomb = -1;
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mBombPosition{0.0f, 0.0f, 0.0f, 1.0f};
    BLWString mEscapePathPrefix;
    bool mArmed = false;
    float mBombTime = 0.0f;
    int32_t mCulprit = -1;
};

template <>
struct EActionPushTraits<EActionPlantBomb> : EActionPushDefaults<EActionPlantBomb>
{
    static bool Accepts(const EGenericObject* bomb, const BLWString&, float, bool, int32_t)
    {
        return bomb != nullptr;
    }
};
