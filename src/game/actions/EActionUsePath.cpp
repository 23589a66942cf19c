/*
 * Keeps a path identifier, a speed and a flag from the Init call and applies them to the owner
 * with one AssignPath call in Update. Because the identifier is kept and not a pointer, Update
 * looks the path up again and notices when it is gone. A null path sets mLeavePath, which Update
 * tests first, so the other fields do not matter then. Saved records hold the common part first,
 * then the fields in the order in which ReadFields takes them.
 */
#include "game/actions/EActionUsePath.h"

#include "game/map/EPath.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionUsePath::Init(EGenericObject* owner, const char* pathName, float speed, bool pathFlag)
{
    EAction::Init(owner);
    if (pathName == nullptr)
    {
        mLeavePath = true;
        return true;
    }
    const EScene* scene = EScene::GetInstance();
    const EPath* path = scene != nullptr ? scene->FindPathByName(pathName) : nullptr;
    // With -1 Update finds no path and leaves the owner as it was.
    mPathId = path != nullptr ? path->GetId() : -1;
    mSpeed = speed;
    mPathFlag = pathFlag;
    mLeavePath = false;
    return true;
}

bool EActionUsePath::InitUsePath(EGenericObject* owner, EActor* path, bool pathFlag, float speed)
{
    EAction::Init(owner);
    if (path == nullptr)
    {
        mLeavePath = true;
        return true;
    }
    mPathId = path->GetId();
    mSpeed = speed;
    mPathFlag = pathFlag;
    mLeavePath = false;
    return true;
}

int32_t EActionUsePath::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mLeavePath)
    {
        // The null path is what takes the owner off its path; the remaining arguments carry no
        // stored values.
        mOwner->AssignPath(nullptr, 1, 0.0f, 0);
        return kActionDone;
    }
    const EScene* scene = EScene::GetInstance();
    if (EPath* path = scene != nullptr ? scene->GetPath(mPathId) : nullptr)
        mOwner->AssignPath(path, mPathFlag ? 1 : 0, mSpeed, 0);
    return kActionDone;
}

void EActionUsePath::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mPathId);
    info->SetFlag(1, mPathFlag);
    info->SetFlag(2, mLeavePath);
}

void EActionUsePath::WriteFields(EArchive* archive) const
{
    archive->WriteInt(mPathId);
    archive->WriteBool(mPathFlag);
    archive->WriteFloat(mSpeed);
    archive->WriteBool(mLeavePath);
}

bool EActionUsePath::ReadFields(EArchive* archive)
{
    // Read into locals first, so the members change together after the last read has succeeded.
    int32_t pathId = -1;
    bool pathFlag = true;
    float speed = 0.0f;
    bool leavePath = true;
    if (!maprecord::ReadInt(archive, pathId) || !maprecord::ReadBool(archive, pathFlag) ||
        !maprecord::ReadFloat(archive, speed) || !maprecord::ReadBool(archive, leavePath))
        return false;
    mPathId = pathId;
    mPathFlag = pathFlag;
    mSpeed = speed;
    mLeavePath = leavePath;
    return true;
}

bool EActionUsePath::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WriteFields(archive);
    return true;
}

bool EActionUsePath::SerializeFrom(EArchive* archive)
{
    return EAction::SerializeFrom(archive) && ReadFields(archive);
}
