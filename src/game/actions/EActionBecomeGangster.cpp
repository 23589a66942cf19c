/*
 * Holds a behaviour and two escape values until the first update, which gives the owner person the
 * gangster role, configures that role and then sets the escape mode on the person. Both set-up
 * forms end in the same Init, and the saved record depends on the archive version.
 */
#include "game/actions/EActionBecomeGangster.h"

#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionBecomeGangster::Init(EGenericObject* owner, uint32_t behaviour, bool escape, bool escapeOption)
{
    if (!EAction::Init(owner))
        return false;
    mBehaviour = behaviour;
    mEscape = escape;
    mEscapeOption = escapeOption;
    return true;
}

bool EActionBecomeGangster::InitBecomeGangster(EGenericObject* owner, int32_t behaviour, bool escape,
                                               bool escapeOption)
{
    // The cast keeps the bits, and the update casts back: -1 is stored as 4294967295 and reaches
    // the role as -1 again.
    return Init(owner, static_cast<uint32_t>(behaviour), escape, escapeOption);
}

int32_t EActionBecomeGangster::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return kActionDone;
    // The role has to be set first, because the behaviour is stored in the role object fetched
    // next. If that object is of another type, the behaviour is dropped but the escape mode still
    // applies.
    person->SetRole(kPersonRoleGangster);
    if (auto* gangster = dynamic_cast<PersonRoleGangster*>(person->GetRole()))
        gangster->SetBehaviour(static_cast<int32_t>(mBehaviour));
    person->SetEscapeMode(mEscape, false, mEscapeOption);
    return kActionDone;
}

void EActionBecomeGangster::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, static_cast<int32_t>(mBehaviour));
    info->SetFlag(1, mEscape);
}

bool EActionBecomeGangster::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(mBehaviour);
    archive->WriteBool(mEscape);
    if (archive->GetVersion() >= kEscapeOptionVersion)
        archive->WriteBool(mEscapeOption);
    return true;
}

bool EActionBecomeGangster::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    uint32_t behaviour = 0;
    bool escape = false;
    // Stays true for archives before version 280, where the option is not read.
    bool option = true;
    if (!maprecord::ArchiveComplete(archive->ReadCount(&behaviour), 4) ||
        !maprecord::ReadBool(archive, escape))
        return false;
    if (archive->GetVersion() >= kEscapeOptionVersion && !maprecord::ReadBool(archive, option))
        return false;
    mBehaviour = behaviour;
    mEscape = escape;
    mEscapeOption = option;
    return true;
}
