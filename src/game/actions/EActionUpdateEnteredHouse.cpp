/*
 * Checks that the person has arrived near the expected point and then writes its new house to
 * everything that moves with it. The house is held by identifier and looked up in Update, so one
 * that has left the scene since Init counts as no house. The distance test comes before the first
 * change, so a failed action leaves all house records as they were. MovePulledObject needs no
 * action of its own and works on the person and house it is given.
 */
#include "game/actions/EActionUpdateEnteredHouse.h"

#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

// An identifier of -1 or a missing scene gives null, so callers need just one test.
EPerson* PersonById(const EScene* scene, int32_t id)
{
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

} // namespace

EActionUpdateEnteredHouse::EActionUpdateEnteredHouse()
{
    mInterruptible = false;
}

bool EActionUpdateEnteredHouse::Init(EGenericObject* owner, const kit::Vector& position, EOpenHouse* house)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr)
        return false;
    // For a null house mHouse keeps its 0, which Update takes as leaving.
    if (house != nullptr)
        mHouse = house->GetId();
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    return true;
}

void EActionUpdateEnteredHouse::MovePulledObject(EPerson& person, EOpenHouse* house)
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* pulled = person.mPulledObjectId != -1 && scene != nullptr
                                 ? scene->GetGenericObject(person.mPulledObjectId)
                                 : nullptr;
    if (pulled == nullptr)
        return;
    if (house == nullptr)
    {
        // The old house is found through the object's own identifier, so this must come before
        // that identifier is cleared.
        if (EOpenHouse* left = pulled->mHouseId != -1 ? scene->GetOpenHouse(pulled->mHouseId) : nullptr)
            left->RemoveObjectId(pulled->GetId());
        pulled->mHouseId = -1;
        return;
    }
    pulled->mHouseId = house->GetId();
    house->AddObjectId(pulled->GetId());
}

int32_t EActionUpdateEnteredHouse::Update()
{
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner == nullptr)
        return kActionFailed;
    const EScene* scene = EScene::GetInstance();
    EOpenHouse* house = mHouse > 0 && scene != nullptr ? scene->GetOpenHouse(mHouse) : nullptr;

    const kit::Vector& at = owner->GetPosition();
    const float dx = at.x - mPosition.x;
    const float dy = at.y - mPosition.y;
    // Only x and y count, so a difference in height does not matter. Offsets of 36 and 48 give
    // exactly 60, which still passes.
    if (std::sqrt(dx * dx + dy * dy) > kMaxDistance)
    {
        // (the wording is the one players and logs have always seen)
        ConsolePrintf("?ActionUpdateEnteredHouse: Owner is to far away from desired position.");
        return kActionFailed;
    }

    owner->SetHouse(house);
    if (EPerson* follower = PersonById(scene, owner->mLinkedPersonId))
        follower->SetHouse(house);
    if (EPerson* carried = PersonById(scene, owner->mCarriedPersonId))
        carried->SetHouse(house);
    MovePulledObject(*owner, house);
    // On leaving there is no house here, so no entrance is updated.
    if (house != nullptr)
        house->UpdateEntrance();
    return kActionDone;
}

void EActionUpdateEnteredHouse::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mHouse);
    info->SetFloat(1, mPosition.x);
    info->SetFloat(2, mPosition.y);
}

bool EActionUpdateEnteredHouse::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mHouse);
    saverecord::WriteVector(archive, mPosition);
    return true;
}

bool EActionUpdateEnteredHouse::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t house = 0;
    kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    in.Int(house);
    in.Vector(position);
    // Both values go into locals first, so a short record leaves the house and the point
    // unchanged.
    if (!in.Ok())
        return false;
    mHouse = house;
    mPosition = position;
    return true;
}
