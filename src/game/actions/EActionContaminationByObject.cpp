/*
 * Keeps a source object exposing nearby persons to contamination. Init checks the actors and hands
 * the values to SetUp. Update then runs in a fixed order: find the followed object by id, move the
 * owner to it, apply the carrier pause, and only then spread, so the search is centred on this
 * tick's position. The shared mEffectRunning flag records whether the particle effect is on and is
 * saved with the other fields.
 */
#include "game/actions/EActionContaminationByObject.h"

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

// Null yields false, so Init has to test the optional followed object for null before asking.
bool IsPlainObject(const EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorObject;
}

} // namespace

void EContaminationSource::SetUp(EGenericObject* followed, int32_t kind, float radius)
{
    // Update takes -1 as a source that stands alone: no lookup, no following, and no end through a
    // lost object.
    mFollowedId = followed != nullptr ? followed->GetId() : -1;
    mKind = kind;
    mRadius = radius;
    // the source object's own effect runs from its creation
    mEffectRunning = true;
}

void EContaminationSource::FollowTo(EGenericObject& followed)
{
    const kit::Vector& at = followed.GetPosition();
    const kit::Vector& own = mOwner->GetPosition();
    // The comparison is exact, without a tolerance. A change in z alone skips this call and
    // reaches the owner through the height offset below: a followed z of 120 gives 170.
    if (at.x != own.x || at.y != own.y)
        mOwner->SetPositionXYZ(at.x, at.y, at.z + EActionContaminationByObject::kFollowHeight);
    mOwner->SetHeightOffset(at.z + EActionContaminationByObject::kFollowHeight);
}

// Carried states of no, yes, yes, no over four ticks give one stop on the second and one start on
// the fourth.
bool EContaminationSource::StopWhileCarried(bool carried)
{
    if (carried)
    {
        if (mEffectRunning)
        {
            mOwner->StopParticleEffect();
            mEffectRunning = false;
        }
        return true;
    }
    if (!mEffectRunning)
    {
        mOwner->StartParticleEffect();
        mEffectRunning = true;
    }
    return false;
}

void EContaminationSource::Spread()
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    const EScene* scene = EScene::GetInstance();
    if (finder == nullptr || scene == nullptr)
        return;
    // A copy, not a reference, so the centre stays fixed for the whole loop even if an exposure
    // moves the owner.
    const kit::Vector at = mOwner->GetPosition();
    std::vector<EActor*> found;
    finder->QueryBox(kit::Vector(at.x - mRadius, at.y - mRadius, at.z, 1.0f),
                     kit::Vector(at.x + mRadius, at.y + mRadius, at.z, 1.0f), found, 0);
    // an exposure may change the world: the persons are looked up again
    std::vector<int32_t> ids;
    for (const EActor* actor : found)
    {
        if (actor != nullptr && actor->GetType() == kActorPerson)
            ids.push_back(actor->GetId());
    }
    for (const int32_t id : ids)
    {
        EPerson* person = scene->GetPerson(id);
        // State is read at each person's turn, so someone removed or contaminated by an earlier
        // exposure in this loop is passed over.
        if (person == nullptr || person->mLinkedVehicleId != -1 || person->GetCarrierId() != -1 ||
            person->IsContaminated())
            continue;
        // The box reaches beyond the radius at its corners: with radius 100, a person 80 away in
        // both x and y is inside it but about 113 off, and is left out.
        if ((person->GetPosition() - at).Length() <= mRadius)
            person->TryContaminate(mKind, -1);
    }
}

void EContaminationSource::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mFollowedId);
    info->SetInt(1, mKind);
    info->SetFloat(2, mRadius);
    info->SetFlag(3, mEffectRunning);
}

bool EContaminationSource::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mFollowedId);
    archive->WriteCount(static_cast<uint32_t>(mKind));
    archive->WriteFloat(mRadius);
    archive->WriteBool(mEffectRunning);
    return true;
}

bool EContaminationSource::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t followed = -1;
    uint32_t kind = 0;
    float radius = 0.0f;
    bool running = false;
    in.Int(followed);
    in.Count(kind);
    in.Float(radius);
    in.Bool(running);
    // The members are assigned only after all four reads succeeded, so a broken record leaves them
    // as they were.
    if (!in.Ok())
    {
        ConsolePrintf("?%s::SerializeFrom failed", GetClassName());
        return false;
    }
    mFollowedId = followed;
    mKind = static_cast<int32_t>(kind);
    mRadius = radius;
    mEffectRunning = running;
    return true;
}

bool EActionContaminationByObject::Init(EGenericObject* owner, EGenericObject* followed, int32_t kind,
                                        float radius)
{
    if (!EAction::Init(owner) || !IsPlainObject(owner))
        return false;
    if (followed != nullptr && !IsPlainObject(followed))
        return false;
    SetUp(followed, kind, radius);
    return true;
}

int32_t EActionContaminationByObject::Update()
{
    const EScene* scene = EScene::GetInstance();
    if (mOwner == nullptr || scene == nullptr)
        return kActionRunning;
    EGenericObject* followed = nullptr;
    if (mFollowedId != -1)
    {
        followed = scene->GetGenericObject(mFollowedId);
        if (followed == nullptr)
            return kActionDoneRemoveOwner;
        FollowTo(*followed);
    }
    // Following comes before this test, so a paused source still moves along with its object.
    if (StopWhileCarried(mOwner->GetCarrierId() != -1 ||
                         (followed != nullptr && followed->GetCarrierId() != -1)))
        return kActionRunning;
    Spread();
    return kActionRunning;
}
