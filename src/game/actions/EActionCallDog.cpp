/*
 * Whistles for a dog, sends it to the owner and links the two, all in one update. The dog is
 * either the one given at set-up or, when the stored id is the owner's own, the nearest suitable
 * one found by searching the scene's persons. The whistle flag and the dog's id are saved, so an
 * action loaded before its update carries on the same way.
 */
#include "game/actions/EActionCallDog.h"

#include "game/actions/EActionLinkPerson.h"
#include "game/actions/EActionPush.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

const char16_t* const kWhistle = u"mod:Audio/FX/misc/rescuedog_whistle.wav";

} // namespace

bool EActionCallDog::Init(EGenericObject* owner, EGenericObject* dog)
{
    EAction::Init(owner);
    if (dog == nullptr)
        return false;
    // Passing the owner itself as the dog is valid and asks for the nearest dog to be found in the
    // update.
    mDogId = dog->GetId();
    return true;
}

// Needs an owner, which Update checks before calling. Returns 0 if no dog qualifies.
int32_t EActionCallDog::FindNearestDog() const
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (persons == nullptr)
        return 0;
    const kit::Vector& from = mOwner->GetPosition();
    float best = 1e30f;
    int32_t bestId = 0;
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        const EPerson* dog = EActor::AsPerson(node->mValue);
        // A dog is recognised by its prototype listing the "bark" command. Those being carried or
        // in a life state above healthy are passed over.
        if (dog == nullptr || !PrototypeListsCommand(dog->GetPrototype(), "bark") || dog->mCarried != 0 ||
            dog->mLifeState > kPersonHealthy)
            continue;
        const kit::Vector d = dog->GetPosition() - from;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Strictly nearer, so of two dogs at the same distance the one met first in the map wins.
        if (distance < best)
        {
            best = distance;
            bestId = dog->GetId();
        }
    }
    return bestId;
}

int32_t EActionCallDog::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mWhistlePending)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kWhistle), mOwner->GetPosition());
        // Cleared even when there is no sound object, so the whistle is tried once and not made up
        // for later.
        mWhistlePending = false;
    }
    // The search result replaces the stored id, so GetInfo and the saved record name the dog found
    // from here on.
    if (mDogId == mOwner->GetId())
        mDogId = FindNearestDog();

    const EScene* scene = EScene::GetInstance();
    EGenericObject* dog = scene != nullptr ? scene->GetGenericObject(mDogId) : nullptr;
    if (dog == nullptr)
        return kActionDone;
    dog->GoToObject(4, mOwner, kApproachKind, 0, kApproachNear, kApproachFar);
    // A negative id means the owner has no linked person yet. An existing link is left alone, and
    // the dog still comes.
    if (mOwner->mLinkedPersonId < 0)
        dog->PushAction<EActionLinkPerson>(0, mOwner);
    EPerson* person = EActor::AsPerson(dog);
    // IsSquad has to hold before the unchecked cast to the squad role; for other dogs the state is
    // not touched.
    if (person != nullptr && person->IsRescueDog() && person->IsSquad())
        static_cast<PersonRoleSquad*>(person->GetRole())->mDogState = kDogFreeSearch;
    return kActionDone;
}

void EActionCallDog::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mDogId);
}

bool EActionCallDog::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mDogId);
    archive->WriteBool(mWhistlePending);
    return true;
}

bool EActionCallDog::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // The members are set only after both reads succeed.
    int32_t dog = 0;
    bool whistle = true;
    if (!maprecord::ReadInt(archive, dog) || !maprecord::ReadBool(archive, whistle))
        return false;
    mDogId = dog;
    mWhistlePending = whistle;
    return true;
}
