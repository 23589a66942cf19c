#pragma once
// EActionPutInBase: a person hands the person it carries and the person it
// leads over at a base; both leave the world (each gets a delete-owner
// action in mode 4, unless its head action may not be interrupted). The
// carrier lets go of the carried person and takes its prototype without
// the patient back when it offers "paramedicget"; the led person is
// released from the link. Done in one update. Only persons run it.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EPerson;

class EActionPutInBase : public EAction
{
    VX_ACTION_CLASS("EActionPutInBase")

public:
    // False for an owner that is no person.
    bool Init(EGenericObject* owner) override;
    int32_t Update() override;

private:
    // The delete-owner action in mode 4 while the person's head allows it.
    static void RemoveFromWorld(EPerson& person);
};

// Pushed with no values.
template <>
struct EActionPushTraits<EActionPutInBase> : EActionPushDefaults<EActionPutInBase>
{
};
