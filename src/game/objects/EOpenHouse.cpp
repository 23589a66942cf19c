#include "game/objects/EOpenHouse.h"

#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"

#include <algorithm>

namespace
{

void AppendOnce(std::vector<int32_t>& list, int32_t id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

void Erase(std::vector<int32_t>& list, int32_t id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

} // namespace

EOpenHouse::~EOpenHouse()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const std::vector<int32_t>* list : {&mSquadOccupants, &mOtherOccupants})
    {
        for (int32_t id : *list)
        {
            EPerson* person = scene->GetPerson(id);
            if (person != nullptr && person->GetHouseRef() == GetId())
                person->ForgetHouse();
        }
    }
}

void EOpenHouse::EvictAllOccupants()
{
    EScene* scene = EScene::GetInstance();
    for (std::vector<int32_t>* list : {&mSquadOccupants, &mOtherOccupants})
    {
        while (!list->empty())
        {
            const int32_t id = list->front();
            EPerson* person = scene != nullptr ? scene->GetPerson(id) : nullptr;
            if (person != nullptr && person->GetHouseRef() == GetId())
                person->SetHouse(nullptr);
            // a person that is gone, or that names another house, is only
            // dropped from the list
            if (!list->empty() && list->front() == id)
                list->erase(list->begin());
        }
    }
}

void EOpenHouse::AddSquadOccupant(const EPerson* person)
{
    if (person != nullptr)
        AppendOnce(mSquadOccupants, person->GetId());
}

void EOpenHouse::AddOtherOccupant(const EPerson* person)
{
    if (person != nullptr)
        AppendOnce(mOtherOccupants, person->GetId());
}

void EOpenHouse::RemoveSquadOccupant(const EPerson* person)
{
    if (person != nullptr)
        Erase(mSquadOccupants, person->GetId());
}

void EOpenHouse::RemoveOtherOccupant(const EPerson* person)
{
    if (person != nullptr)
        Erase(mOtherOccupants, person->GetId());
}

void EOpenHouse::RemoveOccupant(int32_t id)
{
    Erase(mOccupantIds, id);
}

bool EOpenHouse::AllowsJumpPad() const
{
    return HasJumpPadTarget();
}

const EOpenHousePrototype* EOpenHouse::GetHousePrototype() const
{
    const EPrototype* prototype = GetPrototype();
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypeOpenHouse)
        return nullptr;
    return static_cast<const EOpenHousePrototype*>(prototype);
}

kit::Vector EOpenHouse::GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                                 kit::Vector* directionOut) const
{
    return EGenericObject::GetCommandTargetPosition(unit, kind, directionOut);
}

bool EOpenHouse::Update()
{
    return EGenericObject::Update();
}

bool EOpenHouse::UpdateClient()
{
    return EGenericObject::UpdateClient();
}

bool EOpenHouse::HasJumpPadTarget() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    return prototype != nullptr && prototype->mJumppadUsed;
}

kit::Vector EOpenHouse::GetJumpPadTargetPosition() const
{
    return kit::Vector{0.0f, 0.0f, 0.0f, 1.0f};
}

kit::Matrix3 EOpenHouse::GetJumpPadTargetRotation() const
{
    return kit::Matrix3{};
}

void EOpenHouse::EvacuateByJumpPad(EGenericObject*) {}

bool EOpenHouse::ShouldShowInterior(int32_t) const
{
    return mInteriorForced != 0 || mBasketAtHouse != 0;
}

bool EOpenHouse::IsInteriorShown() const
{
    return mInteriorShown != 0;
}

void EOpenHouse::UpdateEntrance() {}

void EOpenHouse::OpenInterior(bool) {}

void EOpenHouse::CloseEntrance(bool) {}

void EOpenHouse::SetInteriorForced(bool forced, bool, bool)
{
    mInteriorForced = forced ? 1 : 0;
}

void EOpenHouse::ShowUpperPart(bool) {}

void EOpenHouse::SetHouseLightMode(int32_t mode)
{
    mHouseLightMode = mode;
}
