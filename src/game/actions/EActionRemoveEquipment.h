#pragma once
// EActionRemoveEquipment: a person puts the equipment in its hands down. It
// plays the put-down animation ("putobj", or "putobj2" for the jump pad, the
// roadblock, the rifle and the fire axe), then the model leaves the hands
// and, for a kind of the table below, a loose object of that equipment is
// left where the model was, which deletes itself after 6 seconds; then the
// second animation plays and the action ends. Any other kind only plays
// the animations. Never fails. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionRemoveEquipment : public EAction
{
    VX_ACTION_CLASS("EActionRemoveEquipment")

    // How long the loose object stays.
    static constexpr float kLooseObjectSeconds = 6.0f;
    static constexpr int32_t kJumpPad = 8;

    // One equipment kind that leaves an object behind.
    struct Entry
    {
        int32_t mKind;
        const char16_t* mObjectName;
        // below "mod:Prototypes/Objects/Equipment/"
        const char16_t* mPrototype;
        const char* mPutDown;
        const char* mAfter;
    };
    // The entry of the kind; null for a kind outside the table.
    static const Entry* FindEntry(int32_t kind);
    // The put-down animation of the kind and the one after it.
    static const char* PutDownAnimation(int32_t kind);
    static const char* AfterAnimation(int32_t kind);
    // Where the person's equipment model is: the model's own pose, else the
    // right hand's.
    static void EquipmentPose(const EPerson& person, kit::Vector& position, kit::Matrix3& rotation);

    int32_t Update() override;
    // The owner, the equipment kind and the step (words 0 and 1).
    void GetInfo(EActionInfo* info) const override;
    // The common part, the step (int32), the kind (count); a record cut
    // short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetKind() const { return mKind; }
    int32_t GetStep() const { return mStep; }

private:
    // Leaves the loose object of the entry at the pose.
    void LeaveObject(const Entry& entry, const kit::Vector& position, const kit::Matrix3& rotation) const;

    // saved
    int32_t mKind = 0;
    int32_t mStep = 0;
};
