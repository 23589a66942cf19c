#pragma once
// EActionTreeChopped: a tree that a squad person has cut down falls over and
// lies as a log. It runs on the tree's own action list; the equipment user
// inserts it with the direction from the person to the tree. A tree less
// than 290 high (a bush) is replaced at once by a flattened bush. A taller
// one gets a log (hidden until the landing) turned to the first of eighteen
// headings around the fall direction where it fits, turns over within the
// fall time (k7_chop_time) along that heading, slowly at first, raises dust
// where it lands, and is replaced by the log. The action ends with result 3
// five seconds after the landing; the hidden tree stays in the scene. The
// log is a scene object that others may delete: it is held by identifier.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EGenericObject;
class ParticleEffect;

class EActionTreeChopped : public EAction
{
    VX_ACTION_CLASS("EActionTreeChopped")

    // A tree whose box is lower than this becomes a flattened bush.
    static constexpr float kLowTreeHeight = 290.0f;
    static constexpr const char16_t* kBushPrototype = u"mod:Prototypes/Objects/Bushes/destroyedbush.k7p";
    static constexpr const char16_t* kLogPrototype = u"mod:Prototypes/Objects/Trees/log01.k7p";
    static constexpr const char16_t* kFallSound1 = u"mod:Audio/FX/misc/treefall01.wav";
    static constexpr const char16_t* kFallSound2 = u"mod:Audio/FX/misc/treefall02.wav";
    // A 15-bit draw below this picks the first sample.
    static constexpr int32_t kSoundThreshold = 32384;
    static constexpr const char* kDustEffect = "lumberdust01";
    static constexpr int32_t kHeadingCount = 18;
    static constexpr float kHeadingStep = 10.0f;
    static constexpr float kFreePlaceRadius = 500.0f;
    static constexpr float kFreePlaceMargin = 0.5f;
    // The action ends this long after the landing.
    static constexpr float kDustTime = 5.0f;
    // The movement class of the log and the flattened bush.
    static constexpr int32_t kTerrainClass = 10;
    static constexpr uint32_t kCutableFlag = 0x200u;

    EActionTreeChopped() = default;
    // Destroys the dust; the log stays in the scene.
    ~EActionTreeChopped() override;

    using EAction::Init;
    // The base Init's answer; the tree keeps its height while it turns.
    bool Init(EGenericObject* owner, const kit::Vector& direction);
    int32_t Update() override;
    // The owner, the fall time (word 0) and the elapsed time (word 1).
    void GetInfo(EActionInfo* info) const override;

    // The common part, the start position, the fall axis, the start
    // rotation, the tree position, the fall time, the elapsed time, the
    // landed flag, the heading, the log's identifier (-1 none), the dust
    // block and the first-update flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetHeading() const { return mHeading; }
    float GetFallTime() const { return mFallTime; }
    float GetElapsed() const { return mElapsed; }
    bool IsFelled() const { return mFelled; }
    const kit::Vector& GetFallAxis() const { return mFallAxis; }
    const kit::Vector& GetStartPosition() const { return mStartPosition; }
    int32_t GetLogId() const { return mLogId; }
    ParticleEffect* GetDustEffect() const { return mDustEffect; }

    // The rotation by the angle in degrees about the vertical axis.
    static kit::Matrix3 HeadingRotation(float degrees);

private:
    // A new scene object from the prototype; null when it cannot be made.
    static EGenericObject* MakeSceneObject(const char16_t* path);
    EGenericObject* FindLog() const;
    // The first pass: the log, its heading and the fall axis, the sound.
    void PrepareFall(EGenericObject& tree);
    // Dust, mission hooks, the log in place of the tree.
    void Land(EGenericObject& tree);

    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mFallAxis{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mTreePosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mStartRotation;
    float mFallTime = 0.0f;
    float mElapsed = 0.0f;
    bool mFelled = false;
    float mHeading = 0.0f;
    ParticleEffect* mDustEffect = nullptr;
    int32_t mLogId = -1;
    bool mFirst = true;
};
