#pragma once
// EActionThrowStone: a rioter throws a brick at a point. Two animations
// ("throwgrenade01", "throwgrenade02"); at the release a plain object
// "stone" is made from the brick prototype and launched as the flash
// grenade is (a 45-degree lob, at most 700 away); it lies for the lie time
// and then deletes itself. Any owner may throw: a person from its hand, any
// other object from its centre. A missing prototype throws nothing; the
// throw still ends with 1. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionThrowStone : public EAction
{
    VX_ACTION_CLASS("EActionThrowStone")

    static constexpr const char16_t* kStonePrototype =
        u"mod:Prototypes/Objects/Equipment/demonstr_brick01.k7p";
    static constexpr float kMaxThrow = 700.0f;

    enum State : int32_t
    {
        kStateStart = 0,
        kStateWindUp = 1,
        kStateRelease = 2,
        kStateFinish = 3,
    };

    using EAction::Init;
    // Stores the point and the lie time; true.
    bool Init(EGenericObject* owner, float x, float y, float z, float lieTime);
    // The gangster's throw: the value is the lie time.
    bool InitThrow(EGenericObject* owner, const kit::Vector& target, float value) override;
    int32_t Update() override;
    // The owner, the point (floats, words 0 to 2), the brick (word 3) and a
    // writable reference to the keep-animated byte (word 4).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then point, state, lie time, brick and keep-animated.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetTargetPoint() const { return mTargetPoint; }
    int32_t GetState() const { return mState; }
    float GetLieTime() const { return mLieTime; }
    int32_t GetStoneId() const { return mThrownObject; }
    uint8_t GetKeepAnimated() const { return mKeepAnimated; }
    void SetKeepAnimated(uint8_t keep) { mKeepAnimated = keep; }

private:
    void Release();

    // saved
    int32_t mState = kStateStart;
    float mLieTime = 0.0f;
    kit::Vector mTargetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mThrownObject = -1;
    uint8_t mKeepAnimated = 0;
};
