#pragma once
// Object replication events: the server mirrors actors coming into the scene
// and leaving it.
//
// MPCreateObjectEvent (2)    MPCreateActorEvent (3)    MPRemoveObjectEvent (4)
//   int32  object id           int32  actor type         int32  actor id
//   table  prototype file      int32  actor id
//                              bool   add the offset

#include "game/events/MPEvent.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class MPCreateObjectEvent : public MPEvent
{
public:
    MPCreateObjectEvent();
    MPCreateObjectEvent(int32_t id, const BLString& prototypeFile);
    const char* GetName() const override { return "MPCreateObjectEvent"; }
    // The prototype (loaded on first use) makes the object with the id; it
    // joins the scene without the id offset. A taken id keeps its object.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mId = -1;
    BLString mPrototypeFile;
};

class MPCreateActorEvent : public MPEvent
{
public:
    MPCreateActorEvent();
    MPCreateActorEvent(int32_t type, int32_t id, bool offset);
    const char* GetName() const override { return "MPCreateActorEvent"; }
    // The actor of the type with the id, registered with the offset flag.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mType = 0;
    int32_t mId = -1;
    bool mOffset = false;
};

class MPRemoveObjectEvent : public MPEvent
{
public:
    MPRemoveObjectEvent();
    explicit MPRemoveObjectEvent(int32_t id);
    const char* GetName() const override { return "MPRemoveObjectEvent"; }
    // The actor of the id leaves the scene; an unknown id does nothing.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mId = -1;
};
