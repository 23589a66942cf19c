/*
 * Injures the owner once and then scales down the energy that is left, all in a single update. The
 * kind and the factor come from the set-up or from a loaded record.
 */
#include "game/actions/EActionBecomeInjured.h"

#include "game/persons/EPerson.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionBecomeInjured::Init(EGenericObject* owner, int32_t kind, float factor)
{
    // The base's answer is not passed on: this set-up reports true in every case.
    EAction::Init(owner);
    mKind = kind;
    mFactor = factor;
    return true;
}

int32_t EActionBecomeInjured::Update()
{
    if (EPerson* person = EActor::AsPerson(mOwner))
    {
        // the injury leaves the person exactly injured; the factor scales
        // what is left
        person->Injure(mKind, true, -1);
        // Must follow the injury, which sets the energy scaled here: if it leaves 40, a factor of
        // 0.5 keeps 20.
        person->mLife *= mFactor;
    }
    return kActionDone;
}

void EActionBecomeInjured::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mKind);
}

bool EActionBecomeInjured::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(static_cast<uint32_t>(mKind));
    archive->WriteFloat(mFactor);
    return true;
}

bool EActionBecomeInjured::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Both values go through locals, so the members change together or not at all.
    uint32_t kind = 0;
    float factor = 0.0f;
    if (!maprecord::ArchiveComplete(archive->ReadCount(&kind), 4) || !maprecord::ReadFloat(archive, factor))
        return false;
    mKind = static_cast<int32_t>(kind);
    mFactor = factor;
    return true;
}
