#pragma once
// EActionMoveWithHose: sends a hose holder to a destination (a point or an
// object) along the joints of his hose, so that he walks back around the
// corners he came by instead of dragging the hose straight across. It
// queues the find-path to the destination and, in front of it, the joints'
// walking points that lie on the way, then ends (1). A person without a
// hose only walks to the destination. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;
class EArchive;

class EActionMoveWithHose : public EAction
{
    VX_ACTION_CLASS("EActionMoveWithHose")

    // The find-path towards an object: its command kind and the three
    // values.
    static constexpr int32_t kObjectKind = 10;
    static constexpr float kObjectArgs[3] = {0.0f, 50.0f, 200.0f};
    // The find-path set-up flags of the destination point and of the
    // joints' walking points.
    static constexpr uint32_t kDestinationFlags = 2;
    static constexpr uint32_t kJointFlags = 1;
    // The command kind of the destination at an object.
    static constexpr int32_t kDestinationKind = 8;

    using EAction::Init;
    // To the point; no target object.
    bool Init(EGenericObject* owner, float x, float y, float z);
    // To the object's command position for the owner (kind 8); false for
    // null.
    bool InitToObject(EGenericObject* owner, EActor* object);
    int32_t Update() override;
    // The owner and the destination's x, y, z.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the target object's identifier and the
    // destination's x, y, z.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetDestination() const { return mDestination; }
    int32_t GetTargetId() const { return mTargetId; }

private:
    // saved
    kit::Vector mDestination{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mTargetId = -1;
};

template <>
struct EActionPushTraits<EActionMoveWithHose> : EActionPushDefaults<EActionMoveWithHose>
{
    static bool Accepts(float, float, float) { return true; }
    static bool Accepts(const EActor* object) { return object != nullptr; }
    static bool SetUp(EActionMoveWithHose& action, EGenericObject* owner, float x, float y, float z)
    {
        return action.Init(owner, x, y, z);
    }
    static bool SetUp(EActionMoveWithHose& action, EGenericObject* owner, EActor* object)
    {
        return action.InitToObject(owner, object);
    }
};
