#pragma once
// An action class that the action-list target and its seeds share: the
// common part of an action's saved state and a few fields of its own, made
// through the class factory as loading makes every action.

#include "game/actions/EAction.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/EArchive.h"

namespace vxfuzz
{

inline constexpr const char* kFuzzActionClass = "EActionFuzzRecord";

class FuzzAction : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return kFuzzActionClass; }
    int32_t Update() override { return kActionRunning; }
    bool SerializeTo(EArchive* archive) override
    {
        return EAction::SerializeTo(archive) && archive->WriteInt(mCount) > 0 &&
               archive->WriteFloat(mSeconds) > 0 && archive->WriteString(mTag) > 0;
    }
    bool SerializeFrom(EArchive* archive) override
    {
        if (!EAction::SerializeFrom(archive) || archive->ReadInt(&mCount) <= 0 ||
            archive->ReadFloat(&mSeconds) <= 0)
            return false;
        archive->ReadString(&mTag);
        return true;
    }

    int32_t mCount = 0;
    float mSeconds = 0.0f;
    BLString mTag;
};

inline void RegisterFuzzActions()
{
    static BLClassCreator<FuzzAction> creator(kFuzzActionClass);
    BLClassFactory::GetInstance()->Register(&creator);
}

} // namespace vxfuzz
