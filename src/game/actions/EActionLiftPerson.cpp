/*
 * Lets a unit take up a person, with the method chosen anew on each Update from what the owner can
 * do. Update first resolves the person from its identifier and checks the start conditions, then
 * hands over to Approach, Tow, ShoulderLift or StretcherLift. These share mState, so its numbers
 * mean different things in each. Taking a person links both sides, through AddContained on the
 * owner and SetCarrier on the person, and RefreshInfoBar follows. mCommitted marks that the start
 * conditions no longer apply.
 */
#include "game/actions/EActionLiftPerson.h"

#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Where an object counts for the reach: a free-placed one at its height
// offset.
kit::Vector ReachPoint(const EGenericObject& object)
{
    // Both ends of the distance are built here, so a free-placed object and a grounded one are
    // compared by the height they really count at.
    kit::Vector at = object.GetPosition();
    if (object.GetPlacement() == EGenericObject::kPlacementFree)
        at.z = object.GetHeightOffset();
    return kit::Vector(at.x, at.y, at.z, 1.0f);
}

bool Lists(const EGenericObject& object, const char* command)
{
    return PrototypeListsCommand(object.GetPrototype(), command);
}

} // namespace

EActionLiftPerson::EActionLiftPerson()
{
    mInterruptible = false;
}

bool EActionLiftPerson::Init(EGenericObject* owner, EGenericObject* person)
{
    EAction::Init(owner);
    if (EActor::AsPerson(person) == nullptr)
        return false;
    mPerson = person->GetId();
    mState = 0;
    return true;
}

// The order matters: a person already in someone's hands is refused first, even if treated or
// drowning. After that, a treated or drowning person is accepted whatever the owner holds, and the
// equipment test decides the rest.
bool EActionLiftPerson::MayStart(const EPerson& person) const
{
    // carried, contained, led, or hanging on a helicopter
    if (person.GetCarrierId() != -1 || person.mCarried != 0 || person.mLinkedVehicleId != -1)
        return false;
    if (person.mTreated != 0 || person.IsDrowning())
        return true;
    const EPerson* owner = EActor::AsPerson(mOwner);
    if (owner == nullptr)
        return false;
    const int32_t equipment = owner->GetEquipment();
    return equipment == 0 || equipment == kEquipmentGloves || equipment == kEquipmentHandcuffs;
}

bool EActionLiftPerson::InReach(const EPerson& person) const
{
    // The distance includes height although the radii are flat ones. With radii 30 and 20 the
    // limit is 30 + 75 + 20 = 125, measured between the two centres.
    const float distance = (ReachPoint(*mOwner) - ReachPoint(person)).Length();
    return distance <= mOwner->GetRadius2D() + kReach + person.GetRadius2D();
}

int32_t EActionLiftPerson::Update()
{
    const EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr && mPerson != -1 ? scene->GetPerson(mPerson) : nullptr;
    // a person that vanished after it was taken cannot be carried on
    if (person == nullptr || mOwner == nullptr)
        return kActionFailed;
    // Repeated until the person is taken, so somebody else picking the person up while the
    // stretcher is being put down ends this action as failed.
    if (!mCommitted && !MayStart(*person))
        return kActionFailed;
    if (person->IsPhysicsDriven())
        person->DisablePhysics();
    // Tested in state 0 only; later states have either begun the lift or are walking towards the
    // person.
    if (mState == 0 && !InReach(*person))
        return kActionFailed;

    const EPerson* owner = EActor::AsPerson(mOwner);
    const bool diver = owner != nullptr && owner->CanDive();
    // This comes before the command checks, so a diver on land walks even if he also lists one of
    // the lifting commands.
    if (diver && !mOwner->mInWater)
        return Approach(*person);
    if (diver && Lists(*mOwner, "swimperson"))
        return Tow(*person);
    if (Lists(*mOwner, "getinjuredup"))
        return ShoulderLift(*person);
    if (Lists(*mOwner, "paramedicput"))
        return StretcherLift(*person);
    return kActionRunning;
}

// Runs through the states 0, 3, 4, 5. The first two calls each order a walk to the person's
// present position; the third reaches kLastApproach and returns done without another walk.
int32_t EActionLiftPerson::Approach(const EPerson& person)
{
    switch (mState)
    {
    case 0:
        mState = 3;
        break;
    case 3:
        mState = 4;
        break;
    case 4:
        mState = kLastApproach;
        break;
    default:
        mState = 0;
        break;
    }
    if (mState == kLastApproach)
        return kActionDone;
    mOwner->GoToPosition(1, nullptr, person.GetPosition(), false);
    return kActionRunning;
}

// Needs no state of its own: the person is taken and the action finished within one update, so
// mCommitted can stay false.
int32_t EActionLiftPerson::Tow(EPerson& person)
{
    mOwner->PlayAnimation(BLString("swimperson"), 1, 0, 0);
    mOwner->AddContained(&person);
    person.PlayAnimation(BLString("swimperson02"), 1, 0, 0);
    person.SetCarrier(mOwner, false);
    if (person.GetRoleType() == kPersonRoleDrowning)
        person.SetRole(kPersonRoleCivilian);
    RefreshInfoBar(person);
    return kActionDone;
}

int32_t EActionLiftPerson::ShoulderLift(EPerson& person)
{
    if (mState == 0)
    {
        mOwner->PlayAnimation(BLString("getinjuredup"), 1, 0, 0);
        mOwner->AddContained(&person);
        person.PlayAnimation(BLString("getinjuredup02"), 1, 0, 0);
        person.SetCarrier(mOwner, false);
        // The person now has a carrier, which MayStart refuses; without this flag the next update
        // would fail the lift that has just begun.
        mCommitted = true;
        mState = 1;
        return kActionRunning;
    }
    // Waits for the slower of the two animations, so neither figure is cut off in the middle of
    // the lift.
    if (mState == 1 && mOwner->IsAnimationFinished() && person.IsAnimationFinished())
    {
        RefreshInfoBar(person);
        return kActionDone;
    }
    return kActionRunning;
}

// State 0 starts putting the stretcher down, state 1 waits for that and loads the person, and
// state 2 waits until the stretcher is up again. The person is linked to the owner only in state
// 1, so until then the start conditions are still checked.
int32_t EActionLiftPerson::StretcherLift(EPerson& person)
{
    if (mState == 0)
    {
        mOwner->PlayAnimation(BLString("paramedicput"), 1, 0, 0);
        mState = 1;
        return kActionRunning;
    }
    if (mState == 1)
    {
        if (!mOwner->IsAnimationFinished())
            return kActionRunning;
        if (person.mCarried == 0 && person.GetCarrierId() == -1)
        {
            // Without a prototype or a variant file the owner keeps its present model, and the
            // person is loaded all the same.
            BLWString variant;
            if (const EPrototype* prototype = mOwner->GetPrototype();
                prototype != nullptr && EPerson::GetInjuredVariantFile(prototype->GetFileName(), variant))
                mOwner->ChangePrototype(variant);
            mOwner->AddContained(&person);
            person.SetCarrier(mOwner, true);
            RefreshInfoBar(person);
        }
        mOwner->PlayAnimation(BLString("paramedicget"), 0, 1, 0);
        // From here on the person has a carrier, so the start conditions must be switched off
        // before state 2 runs.
        mCommitted = true;
        mState = 2;
        return kActionRunning;
    }
    if (mState == 2 && mOwner->IsAnimationFinished())
    {
        if (EPerson* owner = EActor::AsPerson(mOwner))
            owner->PlayIdleAnimation();
        return kActionDone;
    }
    return kActionRunning;
}

// Does nothing unless both hooks are set. An info bar showing some third object is left alone, so
// a lift elsewhere does not change what the player is looking at.
void EActionLiftPerson::RefreshInfoBar(const EPerson& person) const
{
    const ObjectHooks& hooks = GetObjectHooks();
    if (!hooks.getInfoObject || !hooks.setInfoObject)
        return;
    const EGenericObject* shown = hooks.getInfoObject();
    if (shown != nullptr && (shown == mOwner || shown == &person))
        hooks.setInfoObject(mOwner, true);
}

void EActionLiftPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mPerson);
}

bool EActionLiftPerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mPerson);
    archive->WriteCount(static_cast<uint32_t>(mState));
    archive->WriteBool(mCommitted);
    return true;
}

bool EActionLiftPerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t person = 0;
    uint32_t state = 0;
    bool committed = false;
    in.Int(person);
    in.Count(state);
    in.Bool(committed);
    // Checked once after all reads; the fields are assigned only when the whole record was good.
    if (!in.Ok())
        return false;
    mPerson = person;
    mState = static_cast<int32_t>(state);
    mCommitted = committed;
    return true;
}
