#pragma once
// EActionSendPeople: a police officer sends the bystanders in front of him
// to a point. The first Update plays "stopperson" and collects the persons
// within the radius of the officer's box; with none the action is done at
// once. Every healthy, free, visible civilian among them (not led, carried
// or fastened to a vehicle) in front of him (its direction to him more
// than 100 degrees off his facing) walks to the point. A starter flag
// then marks the point; it waits 5 seconds and removes itself. The action
// ends about 2 seconds later. Stop idles the officer. Interruptible. Main
// thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionSendPeople : public EAction
{
    VX_ACTION_CLASS("EActionSendPeople")

    // The object that marks the point.
    static constexpr char16_t kStarterFlag[] = u"mod:Prototypes/Objects/Equipment/starterflag.k7p";

    using EAction::Init;
    // False unless the owner is a person.
    virtual bool Init(EGenericObject* owner, float radius, const kit::Vector& point);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; word 0 the radius (float).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the point (vector), the radius and the elapsed
    // seconds.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetPoint() const { return mPoint; }
    float GetRadius() const { return mRadius; }
    float GetElapsed() const { return mElapsed; }

private:
    // The first Update: the persons sent and the flag set; the result.
    int32_t SendAway();
    void PlantStarterFlag();

    // saved
    kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    float mRadius = 0.0f;
    float mElapsed = 0.0f;
};
