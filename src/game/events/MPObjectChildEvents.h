#pragma once
// Child model events: the server tells its clients that a child model of an
// object was switched on or off; a client switches the same child.
//
// MPChildEnabledEvent (100)
//   int32  object id
//   int32  child id
//   bool   on

#include "game/events/MPEvent.h"

#include <cstdint>

class MPChildEnabledEvent : public MPEvent
{
public:
    MPChildEnabledEvent();
    MPChildEnabledEvent(int32_t objectId, int32_t childId, bool on);
    const char* GetName() const override { return "MPChildEnabledEvent"; }
    // EGenericObject::SetChildEnabledById on the object the scene knows.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    int32_t mChildId = 0;
    bool mOn = false;
};
