/*
 * Ends a stretcher transport in a single update. All tests come before the first change, so a
 * failed one leaves helicopter and person as they were. Then the person is placed in the world,
 * and the links between person and helicopter are cut last.
 */
#include "game/actions/EActionUnfastenPerson.h"

#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVehicle.h"

int32_t EActionUnfastenPerson::Update()
{
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    if (helicopter == nullptr || helicopter->GetFunctionType() != kHelicopterType)
        return kActionFailed;
    // The cast is unchecked and rests on the function type test above.
    auto* function = static_cast<EVFRescueHelicopter*>(helicopter->GetEquipment());
    if (function == nullptr || !function->HasRopePerson() || !function->IsLanded())
        return kActionFailed;
    const EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr ? scene->GetPerson(function->mRopePersonId) : nullptr;
    if (person == nullptr)
        return kActionFailed;

    person->Show();
    person->SetHeightOffset(0.0f);
    person->SetPlacement(6);
    kit::Matrix3 rotation = helicopter->GetRotation();
    // The offset is turned into world axes before it is added: a quarter turn that takes x to y
    // makes (33, -55, 35) into (55, 33, 35).
    kit::Vector spot =
        helicopter->GetPosition() + rotation * kit::Vector(EVFTwinRopeHelicopter::kRope1OffsetX,
                                                           EVFTwinRopeHelicopter::kRope1OffsetY,
                                                           EVFTwinRopeHelicopter::kRopeOffsetZ);
    spot.w = 1.0f;
    person->PlaceCustom(spot, rotation);
    person->SetRotation(rotation);
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a finder the person stays at the stretcher point itself.
    if (finder != nullptr)
        finder->FindFreePosition(person, spot, kSearchRadius, kMargin, 0, nullptr);
    person->SetPosition(spot);

    // the stretcher comes back empty
    person->SetLinkedVehicle(nullptr);
    function->AttachRopePerson(nullptr);
    function->mRopePersonId = -1;
    return kActionDone;
}
