/*
 * Carries a damage kind from the set-up or a loaded record to one InjureBy call on the owner, then
 * reports done.
 */
#include "game/actions/EActionBecomeDead.h"

#include "game/persons/EPerson.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionBecomeDead::Init(EGenericObject* owner, uint32_t damageKind)
{
    if (!EAction::Init(owner))
        return false;
    mDamageKind = damageKind;
    return true;
}

int32_t EActionBecomeDead::Update()
{
    // An owner that is no person makes the cast give null, so the injury is skipped and the action
    // still ends as done.
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->InjureBy(static_cast<int32_t>(mDamageKind), nullptr);
    return kActionDone;
}

void EActionBecomeDead::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, static_cast<int32_t>(mDamageKind));
}

bool EActionBecomeDead::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(mDamageKind);
    return true;
}

bool EActionBecomeDead::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Read into a local first, so a failed read leaves the stored kind as it was.
    uint32_t kind = 0;
    if (!maprecord::ArchiveComplete(archive->ReadCount(&kind), 4))
        return false;
    mDamageKind = kind;
    return true;
}
