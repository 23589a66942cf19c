/*
 * Ties a person to the owner within a single update. Update finds the person by identifier,
 * rejects unfit ones and then takes one of two branches according to the owner's prototype. The
 * dog branch links nothing itself: it pushes another action of this class onto the handler, with
 * the dog as the person to be led, and that action makes the link on its own update.
 */
#include "game/actions/EActionLinkPerson.h"

#include "game/actions/EActionPush.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Both flags are needed: an object in the water that may not dive does not count as swimming.
bool IsSwimming(const EGenericObject& object)
{
    return object.mInWater && object.mMayDive;
}

} // namespace

EActionLinkPerson::EActionLinkPerson()
{
    mInterruptible = false;
}

bool EActionLinkPerson::Init(EGenericObject* owner, EGenericObject* person, bool ignoreDistance)
{
    EAction::Init(owner);
    if (person == nullptr)
        return false;
    mLedPersonId = person->GetId();
    mIgnoreDistance = ignoreDistance;
    return true;
}

int32_t EActionLinkPerson::Update()
{
    const EScene* scene = EScene::GetInstance();
    EPerson* led = scene != nullptr ? scene->GetPerson(mLedPersonId) : nullptr;
    // nobody leads a person fastened to a vehicle
    if (mOwner == nullptr || led == nullptr || led->mLifeState != kPersonHealthy ||
        led->mLinkedVehicleId != -1)
        return kActionFailed;
    // A gap of 0 passes the reach test of either branch.
    const float gap = mIgnoreDistance ? 0.0f : mOwner->GetDistance(led);
    if (PrototypeListsCommand(mOwner->GetPrototype(), "bark"))
        return UpdateDog(*led, gap);
    return UpdateLeader(*led, gap);
}

int32_t EActionLinkPerson::UpdateDog(EPerson& handler, float gap)
{
    EPerson* dog = EActor::AsPerson(mOwner);
    if (dog == nullptr || !dog->IsSquad())
        return kActionFailed;
    // A gap of exactly 50 is still in reach. The role is switched before failing, and its cast
    // relies on the squad test above.
    if (gap > kDogReach)
    {
        static_cast<PersonRoleSquad*>(dog->GetRole())->mDogState = kDogFreeSearch;
        return kActionFailed;
    }
    if (handler.IsPhysicsDriven())
        return kActionDone;
    // the handler leads the dog from now on
    const EAction* head = handler.GetCurrentAction();
    // A handler busy with something that cannot be interrupted keeps doing it, and the dog's
    // action ends without a link. Otherwise mode 4 replaces the handler's whole list. The new
    // action measures the gap again, this time against the reach for persons.
    if (head == nullptr || head->IsInterruptible())
        handler.PushAction<EActionLinkPerson>(4, static_cast<EGenericObject*>(dog));
    return kActionDone;
}

int32_t EActionLinkPerson::UpdateLeader(EPerson& led, float gap)
{
    if (gap > kPersonReach)
        return kActionFailed;
    // Someone already being led stays with his present leader; nothing of the link is touched.
    if (led.mCarried != 0)
        return kActionDone;
    mOwner->SetLinkedPerson(led.GetId());
    const bool swimming = IsSwimming(*mOwner);
    if (!mOwner->HasCommand(BLString("CallDog")))
        mOwner->PlayAnimation(BLString(swimming ? "swimidle" : "arrestidle"), 1, 0, 0);
    if (!swimming)
        led.PlayIdleAnimation();
    if (led.IsGangster())
        led.RemoveEquipment();
    led.SetCarried(true, mOwner);
    const kit::Matrix3 rotation = mOwner->GetRotation();
    kit::Vector anchor;
    led.GetAnchorOffset(anchor);
    // The offset is given in the owner's own axes, so it is turned before it is added. With an
    // unturned owner at (100, 0, 50) and an offset of (0, 0, -20), the person stands at (100, 0,
    // 30).
    kit::Vector spot = mOwner->GetPosition() + rotation * anchor;
    // A position carries w 1, which the sum does not guarantee.
    spot.w = 1.0f;
    led.SetRotation(rotation);
    led.SetPosition(spot);
    ObjectHooks& hooks = GetObjectHooks();
    // Either hook may be unset, so both are tested before use. The info object is set again only
    // if it is this owner.
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == mOwner)
        hooks.setInfoObject(mOwner, true);
    return kActionDone;
}

void EActionLinkPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mLedPersonId);
}

bool EActionLinkPerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mLedPersonId);
    archive->WriteBool(mIgnoreDistance);
    return true;
}

bool EActionLinkPerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t led = 0;
    bool ignore = false;
    if (!maprecord::ReadInt(archive, led) || !maprecord::ReadBool(archive, ignore))
        return false;
    mLedPersonId = led;
    mIgnoreDistance = ignore;
    return true;
}
