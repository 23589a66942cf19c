/*
 * Puts a gun into a person's hands or takes its equipment away, all within a single update. The
 * choice is fixed when the action is set up and is the only state it adds to the saved common
 * part.
 */
#include "game/actions/EActionEquipWeapon.h"

#include "game/persons/EPerson.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionEquipWeapon::Init(EGenericObject* owner, bool draw)
{
    EAction::Init(owner);
    mDraw = draw;
    return true;
}

// The kind is ignored: kinds 1 and 7 both end in kEquipmentGun. Putting a weapon away is possible
// only through Init with false.
bool EActionEquipWeapon::InitEquipWeapon(EGenericObject* owner, int32_t weaponKind)
{
    (void)weaponKind;
    return Init(owner, true);
}

int32_t EActionEquipWeapon::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    // An owner that is not a person ends the action as done, not as failed.
    if (person == nullptr)
        return kActionDone;
    if (mDraw)
        person->SetEquipment(kEquipmentGun);
    else
        person->RemoveEquipment();
    person->PlayIdleAnimation();
    return kActionDone;
}

void EActionEquipWeapon::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFlag(0, mDraw);
}

bool EActionEquipWeapon::SerializeTo(EArchive* archive)
{
    // The null test must stay first, as it keeps a null archive from reaching the base class.
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mDraw);
    return true;
}

bool EActionEquipWeapon::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    bool draw = false;
    if (!maprecord::ReadBool(archive, draw))
    {
        ConsolePrintf("?EActionEquipWeapon::SerializeFrom failed");
        return false;
    }
    mDraw = draw;
    return true;
}
