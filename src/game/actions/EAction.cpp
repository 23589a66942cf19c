#include "game/actions/EAction.h"

#include "game/scene/EScene.h"

namespace
{

int32_t g_lastActionId = 0;

} // namespace

EAction::EAction() : mId(++g_lastActionId) {}

bool EAction::Init(EGenericObject* owner)
{
    mOwner = owner;
    return true;
}

void EAction::GetInfo(EActionInfo* info) const
{
    if (info != nullptr)
        info->mOwner = mOwner;
}

bool EAction::InitWithName(EGenericObject* owner, const char* name)
{
    EAction::Init(owner);
    mName = BLString(name != nullptr ? name : "");
    return true;
}

bool EAction::IsClass(const char* className) const
{
    return className != nullptr && BLString(GetClassName()).EqualsNoCase(className);
}

bool EAction::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    const EScene* scene = EScene::GetInstance();
    archive->WriteString(mName);
    archive->WriteInt(mOwner != nullptr && scene != nullptr ? scene->GetGenericObjectId(mOwner) : -1);
    archive->WriteBool(mInterruptible);
    archive->WriteBool(mStarted);
    return true;
}

bool EAction::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    BLString name;
    archive->ReadString(&name);
    int32_t ownerId = -1;
    bool interruptible = true;
    bool started = false;
    if (archive->ReadInt(&ownerId) <= 0 || archive->ReadBool(&interruptible) <= 0 ||
        archive->ReadBool(&started) <= 0)
        return false;
    const EScene* scene = EScene::GetInstance();
    mName = name;
    mOwner = scene != nullptr && ownerId != -1 ? scene->GetGenericObject(ownerId) : nullptr;
    mInterruptible = interruptible;
    mStarted = started;
    return true;
}
