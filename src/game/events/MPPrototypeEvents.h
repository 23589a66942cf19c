#pragma once
// Prototype events: the server tells its clients that an object took
// another prototype; a client makes the same change.
//
// MPChangePrototypeEvent (74)
//   int32         object id
//   table string  prototype file (through the archive string table)

#include "game/events/MPEvent.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class MPChangePrototypeEvent : public MPEvent
{
public:
    MPChangePrototypeEvent();
    MPChangePrototypeEvent(int32_t objectId, const BLWString& file);
    const char* GetName() const override { return "MPChangePrototypeEvent"; }
    // EGenericObject::ChangePrototype on the object the scene knows. A file
    // that is no "base:" or "mod:" device path inside its tree is ignored
    // with a console line.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    BLWString mFile;
};
