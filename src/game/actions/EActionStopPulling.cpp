/*
 * Works in two phases told apart by mFirst: the first Update breaks the link between owner and
 * object and starts the animation, and later ones wait until the object can be settled. Init
 * copies the object's identifier from the owner, because the first Update clears it there. Each
 * Update looks the object up again, so no pointer is kept between updates.
 */
#include "game/actions/EActionStopPulling.h"

#include "game/actions/EActionPull.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionStopPulling::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    mFirst = true;
    mTarget = owner != nullptr ? owner->mPulledObjectId : -1;
    return true;
}

int32_t EActionStopPulling::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    const EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    if (mFirst)
    {
        // The link is cut on both sides, at the owner here and at the object through its carrier
        // below.
        mOwner->SetPulledObject(-1);
        if (object != nullptr)
        {
            object->SetCarrier(nullptr, false);
            mOwner->SetRotation(EActionPull::FacingTurn(*mOwner, *object));
        }
        mOwner->PlayAnimation(BLString("putheavyobj"), 0, 1, 0);
        mFirst = false;
        return kActionRunning;
    }
    // An owner that has come to pull something again also holds the action here, until that link
    // is cleared.
    if (mOwner->mPulledObjectId != -1 || !mOwner->IsAnimationFinished())
        return kActionRunning;
    if (object != nullptr)
    {
        mOwner->SetRotation(EActionPull::FacingTurn(*mOwner, *object));
        mOwner->PlayAnimation(BLString("idle"), 0, 1, 0);
        if (EPerson* person = EActor::AsPerson(mOwner))
            person->mIdlePlaying = 1;
        // the first radius that finds a spot; else where the last search
        // left the point
        kit::Vector spot = object->GetPosition();
        if (const ERouteFinder* router = ERouteFinder::GetInstance())
        {
            // The radii grow so that the object moves no further than needed: with no room within
            // 50 and 100 but a spot within 200, the loop stops there and 500 is not tried.
            for (float radius : kSpotRadii)
            {
                if (router->FindFreePosition(object, spot, radius, kSpotMargin, 0, nullptr))
                    break;
            }
        }
        // Without a route finder the spot is still the object's own position, so it is placed
        // where it lies.
        object->SetTransformAndPlace(spot, object->GetRotation());
    }
    return kActionDone;
}

void EActionStopPulling::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionStopPulling::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mFirst);
    archive->WriteInt(mTarget);
    return true;
}

bool EActionStopPulling::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    bool first = true;
    int32_t target = -1;
    // Read in the order SerializeTo writes, and into locals, so that a failed read leaves both
    // fields alone.
    in.Bool(first);
    in.Int(target);
    if (!in.Ok())
        return false;
    mFirst = first;
    mTarget = target;
    return true;
}
