#pragma once
// EActionUsePath: hands the owner over to a map path that it then follows
// on its own (outside the action list), or takes it off its path. Ends in
// its first Update; a path that is gone by then, or a name that no path
// has, changes nothing and is no failure. Never refuses. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionUsePath : public EAction
{
    VX_ACTION_CLASS("EActionUsePath")

    using EAction::Init;
    // By the path's name: null takes the owner off its path; an unknown
    // name keeps the path identifier -1. A speed below 0.01 lets the owner
    // take the path's own.
    bool Init(EGenericObject* owner, const char* pathName, float speed, bool pathFlag);
    // By the path itself (note the order: flag, then speed); null takes the
    // owner off its path.
    bool InitUsePath(EGenericObject* owner, EActor* path, bool pathFlag, float speed) override;
    int32_t Update() override;
    // The owner, then the path identifier, the path flag and the leave-path
    // flag in words 0 to 2.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then path identifier, path flag, speed and leave
    // path.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetPathId() const { return mPathId; }
    bool GetPathFlag() const { return mPathFlag; }
    float GetSpeed() const { return mSpeed; }
    bool IsLeavingPath() const { return mLeavePath; }

private:
    void WriteFields(EArchive* archive) const;
    // Leaves the fields as they were when the record is cut short.
    bool ReadFields(EArchive* archive);

    // saved
    int32_t mPathId = -1;
    bool mPathFlag = true;
    float mSpeed = 5.0f;
    bool mLeavePath = true;
};
