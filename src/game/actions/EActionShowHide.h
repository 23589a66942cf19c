#pragma once
// One-step script actions that take objects off the map, bring them back
// and set their placement and transform in the order of the object's action
// list rather than at once. Hiding remembers where the object stood (its
// show position) and parks it off the map; showing puts it back there
// (EGenericObject::Hide and Show).
// - EActionShowHide hides or shows; after showing it can move the object to
//   a free place within 100, else 250, else 1000. Pushed even while the
//   object's physics runs.
// - EActionShowIfNotColliding holds the head of the list until it may show
//   a hidden object: a game runs, the mission allows it and the show
//   position is free.
// - EActionSetInitialPosition sets the show position: a hidden object
//   reappears there.
// - EActionSetPlacement sets the placement mode of a person (others are
//   left alone).
// - SetPositionAndRotationAndInterpolate makes one movement step to a
//   transform, placed on the ground or not.
// None refuses its set-up or fails. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionShowHide : public EAction
{
    VX_ACTION_CLASS("EActionShowHide")

    // The free-place search radii after showing, tried in this order.
    static constexpr float kSearchRadii[3] = {100.0f, 250.0f, 1000.0f};

    using EAction::Init;
    bool Init(EGenericObject* owner, bool hide, bool findFreePlace, int32_t searchFlags);
    int32_t Update() override;
    // The owner and, in word 0, the hide flag.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then hide, find free place and search flags.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool IsHiding() const { return mHide; }
    bool IsFindingFreePlace() const { return mFindFreePlace; }
    int32_t GetSearchFlags() const { return mSearchFlags; }

private:
    // saved
    bool mHide = true;
    bool mFindFreePlace = false;
    int32_t mSearchFlags = 0;
};

class EActionShowIfNotColliding : public EAction
{
    VX_ACTION_CLASS("EActionShowIfNotColliding")

    // The margin around the object's volumes that must be free.
    static constexpr float kMargin = 10.0f;
    // The collision flags for helicopters; 0 for everything else.
    static constexpr int32_t kHelicopterFlags = 32;

    // Running while there is no game, the mission forbids or the show
    // position collides; done once the object is shown (or was not hidden).
    int32_t Update() override;
};

class EActionSetInitialPosition : public EAction
{
    VX_ACTION_CLASS("EActionSetInitialPosition")

    using EAction::Init;
    bool Init(EGenericObject* owner, const kit::Vector& position);
    int32_t Update() override;
    // The common part, then the position (x, y, z; w reads back as 1).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetPosition() const { return mPosition; }

private:
    // saved
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

class EActionSetPlacement : public EAction
{
    VX_ACTION_CLASS("EActionSetPlacement")

    using EAction::Init;
    bool Init(EGenericObject* owner, int32_t placement);
    int32_t Update() override;
    // The owner and, in word 0, the placement mode.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the placement mode as a count.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetPlacement() const { return mPlacement; }

private:
    // saved
    int32_t mPlacement = 6;
};

class SetPositionAndRotationAndInterpolate : public EAction
{
    VX_ACTION_CLASS("SetPositionAndRotationAndInterpolate")

    using EAction::Init;
    bool Init(EGenericObject* owner, const kit::Vector& position, const kit::Matrix3& rotation,
              bool applyPlacement);
    int32_t Update() override;
    // The common part, then position (x, y, z), rotation and apply
    // placement.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetPosition() const { return mPosition; }
    const kit::Matrix3& GetRotation() const { return mRotation; }
    bool IsApplyingPlacement() const { return mApplyPlacement; }

private:
    // saved
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    bool mApplyPlacement = true;
};
