/*
 * Sends civilians standing in front of an officer to a point and marks that point with a flag. The
 * work happens in one go: the first Update calls SendAway, which searches the grid around the
 * officer, filters the persons found, orders them off and plants the flag. After that, Update only
 * counts time until the action ends. The elapsed time doubles as the phase marker, with exactly 0
 * meaning that nobody has been sent yet.
 */
#include "game/actions/EActionSendPeople.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <vector>

namespace
{

constexpr float kSendEndSeconds = 2.0f;
constexpr float kFlagSeconds = 5.0f;
// cos 100 degrees: a person farther round than this from the officer's back
// stands in front of him
constexpr float kSendFrontCosine = -0.17364817766693033f;

// The horizontal unit vector; false when it has no length.
bool FlatUnit(kit::Vector v, kit::Vector& out)
{
    v.z = 0.0f;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The negated test refuses a NaN length as well as zero, so the division below cannot spread
    // either.
    if (!(length > 0.0f))
        return false;
    out = kit::Vector(v.x / length, v.y / length, 0.0f, 0.0f);
    return true;
}

bool MayBeSent(const EPerson& person)
{
    return person.IsCivilian() && person.mLifeState == kPersonHealthy && person.mCarried == 0 &&
           person.GetCarrierId() == -1 && !person.IsHidden() && person.mLinkedVehicleId == -1;
}

} // namespace

bool EActionSendPeople::Init(EGenericObject* owner, float radius, const kit::Vector& point)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr)
        return false;
    mPoint = point;
    mRadius = radius;
    mElapsed = 0.0f;
    return true;
}

int32_t EActionSendPeople::Update()
{
    // With ticks of 0.1 s the first Update sends the people and leaves 0.1 here; later ones add to
    // it, and the action is done after about 20 Updates.
    if (mElapsed != 0.0f)
    {
        mElapsed += TickSeconds();
        return mElapsed >= kSendEndSeconds ? kActionDone : kActionRunning;
    }
    return SendAway();
}

int32_t EActionSendPeople::SendAway()
{
    EScene* scene = EScene::GetInstance();
    if (mOwner == nullptr || scene == nullptr)
        return kActionDone;
    // Played before the search, so the officer makes the gesture even when nobody is in range.
    mOwner->PlayAnimation(BLString("stopperson"), 1, 0, 0);
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(mOwner, mRadius, kActorPerson))
        return kActionDone;
    // a copy: walking off may query the grid again
    const std::vector<EActor*> found = grid.GetResults();
    kit::Vector facing;
    // Without a horizontal facing, front and back cannot be told apart, and the loop below then
    // sends nobody.
    const bool hasFacing = FlatUnit(mOwner->GetRotation().Column(0), facing);
    for (EActor* actor : found)
    {
        EPerson* person = EActor::AsPerson(actor);
        if (person == nullptr || person == mOwner || !MayBeSent(*person))
            continue;
        kit::Vector toOfficer;
        if (!hasFacing || !FlatUnit(mOwner->GetPosition() - person->GetPosition(), toOfficer))
            continue;
        // Both vectors have length 1, so this is the cosine of the angle between them. With the
        // officer at (0, 0) facing (1, 0), a person at (10, 0) gives -1 and is sent; one at (0,
        // 10) gives 0 and stays.
        const float cosine = toOfficer.x * facing.x + toOfficer.y * facing.y;
        if (cosine < kSendFrontCosine)
            person->GoToGroundPoint(4, mPoint, false);
    }
    // Reached whenever the grid found any person, even if none of them passed the tests above.
    PlantStarterFlag();
    mElapsed = TickSeconds();
    return kActionRunning;
}

void EActionSendPeople::PlantStarterFlag()
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    EPrototype* prototype = manager != nullptr ? manager->GetPrototype(BLWString(kStarterFlag)) : nullptr;
    // The flag is only a marker: without a scene or prototype it is left out, and the people
    // already sent keep walking.
    if (scene == nullptr || prototype == nullptr)
        return;
    auto* flag = new EObject(prototype);
    flag->InitInstance();
    scene->AddActor(flag, false);
    flag->SetHeightOffset(mPoint.z);
    flag->SetPosition(mPoint);
    // The flag's lifetime runs on its own actions, so it can outlast this one, which ends after
    // about 2 of the 5 seconds.
    flag->PushAction<EActionWait>(4, kFlagSeconds);
    flag->PushAction<EActionDeleteOwner>(0);
}

void EActionSendPeople::Stop(bool aborted)
{
    (void)aborted;
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

void EActionSendPeople::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetFloat(0, mRadius);
}

bool EActionSendPeople::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mPoint);
    archive->WriteFloat(mRadius);
    archive->WriteFloat(mElapsed);
    return true;
}

bool EActionSendPeople::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader read(archive);
    kit::Vector point = mPoint;
    float radius = 0.0f;
    float elapsed = 0.0f;
    read.Vector(point);
    read.Float(radius);
    read.Float(elapsed);
    // One check covers the three reads above; the members are assigned only after it, so a short
    // record leaves them unchanged.
    if (!read.Ok())
        return false;
    mPoint = point;
    mRadius = radius;
    // A loaded value other than 0 resumes the countdown, so the people are not sent and the flag
    // is not planted a second time.
    mElapsed = elapsed;
    return true;
}
