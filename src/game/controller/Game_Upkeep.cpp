// The controller's small duties: the quicksave key, the developer key that
// kills, removes or breaks the selected units, the liquids' camera
// position each tick, and keeping the fire cursor off the fire objects of an actor that
// leaves the scene.

#include "game/actions/EAction.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/ELiquid.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "input/InputManager.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace QOR
{

namespace
{

constexpr const char* kQuicksavePath = "save:quicksave.vsg";
constexpr float kQuicksaveMessageSeconds = 6.0f;

// Every action the developer key inserts aborts what the object did.
constexpr int32_t kKillInsertMode = 4;
constexpr float kDisappearSeconds = 5.0f;
constexpr float kDisappearDelay = 0.0f;
// The person's damage kinds: 0 with the right Ctrl, 2 for the fatal attack.
constexpr int32_t kInjureKind = 0;
constexpr int32_t kInjureByKind = 2;

// Where an enclosed person is set down: within the first radius, else
// within radii growing by the step up to the last.
constexpr float kFirstSetDownRadius = 100.0f;
constexpr float kSetDownRadiusStep = 50.0f;
constexpr float kLastSetDownRadius = 500.0f;
constexpr float kSetDownMargin = 0.5f;
constexpr float kBloodSpotSize = 32.0f;
constexpr float kBloodSpotTime = 60.0f;

// A quicksave runs: the key is ignored until it has ended.
bool g_quicksaveRunning = false;

bool IsPolish()
{
    const char16_t* language = s_language.GetWideText().GetText();
    return language != nullptr && std::u16string_view(language) == u"pl";
}

struct KillKeys
{
    bool shift = false;
    bool leftCtrl = false;
    bool rightCtrl = false;
};

KillKeys ReadKillKeys()
{
    KillKeys keys;
    if (const InputManager* input = InputManager::GetInstance())
    {
        keys.shift = input->IsShiftDown();
        keys.leftCtrl = input->IsLeftCtrlDown();
        keys.rightCtrl = input->IsRightCtrlDown();
    }
    return keys;
}

// Inserts the action with the insert mode 4, made only when the object's
// first action, if any, may be interrupted (make answers the new action or
// null), then sets it up. An action whose set-up fails is taken out again;
// one that stays is written into the object's recording. False when nothing
// was inserted.
template <typename Make, typename SetUp>
bool InsertKillAction(EGenericObject& object, Make&& make, SetUp&& setUp)
{
    EActionList& list = object.GetActionList();
    const EAction* head = list.GetHead();
    if (head != nullptr && !head->IsInterruptible())
        return false;
    EAction* action = make();
    if (action == nullptr)
        return false;
    if (!list.Insert(kKillInsertMode, action))
        return false;
    if (!setUp(*action))
    {
        list.Remove(action);
        return false;
    }
    ActionPush::RecordIfRecorded(object, *action, kKillInsertMode);
    return true;
}

// The object is taken out of the world at its next step.
bool InsertDeleteOwnerAction(EGenericObject& object)
{
    return InsertKillAction(
        object, [] { return new EActionDeleteOwner(); },
        [&object](EAction& action) { return action.Init(&object); });
}

// The person fades out over 5 seconds, without a delay.
bool InsertDisappearAction(EPerson& person)
{
    return InsertKillAction(
        person, [] { return new EActionDisappear(); },
        [&person](EAction& action) {
            return static_cast<EActionDisappear&>(action).Init(&person, kDisappearSeconds, kDisappearDelay,
                                                               true);
        });
}

// The point beside the vehicle's left flank, on the ground.
kit::Vector VehicleEdgePoint(const EVehicle& vehicle, EScene& scene)
{
    const kit::Matrix3& rotation = vehicle.GetRotation();
    const float radius = vehicle.GetRadius2D();
    kit::Vector point = vehicle.GetPosition();
    point.x += rotation.m[1] * radius;
    point.y += rotation.m[4] * radius;
    point.z += rotation.m[7] * radius;
    point.z = scene.GetGrid().GetGroundHeight(point);
    return point;
}

// The vehicle's enclosed person comes out beside it, at a free place when
// there is one; the vehicle then holds nobody any more.
void SetDownEnclosedPerson(EVehicle& vehicle, EScene& scene)
{
    if (EGenericObject* driver = vehicle.FindDriver())
    {
        driver->Show();
        kit::Vector point = VehicleEdgePoint(vehicle, scene);
        const ERouteFinder* router = ERouteFinder::GetInstance();
        bool found = router != nullptr &&
                     router->FindFreePosition(driver, point, kFirstSetDownRadius, kSetDownMargin, 0, nullptr);
        for (float radius = kFirstSetDownRadius + kSetDownRadiusStep;
             router != nullptr && !found && radius <= kLastSetDownRadius; radius += kSetDownRadiusStep)
            found = router->FindFreePosition(driver, point, radius, kSetDownMargin, 0, nullptr);
        if (!found)
            ConsolePrintf("?No free position found to place enclosed person");
        driver->SetPosition(point);
        EPerson* person = EActor::AsPerson(driver);
        if (person != nullptr && person->mLeavesBloodSpots)
        {
            auto* spot = new EBloodSpot();
            spot->Place(person, person->GetPosition(), kBloodSpotSize, kBloodSpotTime, false);
            scene.AddBloodSpot(spot);
        }
    }
    vehicle.mDriverName = BLWString();
    vehicle.ClearFlags(EVehicle::kPersonEnclosedFlag);
}

void KillPerson(EPerson& person, const KillKeys& keys)
{
    if (keys.shift)
        InsertDeleteOwnerAction(person);
    else if (keys.rightCtrl)
        person.Injure(kInjureKind, true, -1);
    else if (!keys.leftCtrl)
        person.InjureBy(kInjureByKind, nullptr);
    else
        InsertDisappearAction(person);
}

void KillObject(EGenericObject& object, const KillKeys& keys, EScene& scene)
{
    EVehicle* vehicle = EActor::AsVehicle(&object);
    if (keys.shift)
    {
        InsertDeleteOwnerAction(object);
        if (vehicle != nullptr && vehicle->HasLinkedObjectName())
            SetDownEnclosedPerson(*vehicle, scene);
    }
    else if (vehicle != nullptr && keys.rightCtrl)
    {
        vehicle->SetDefect(true);
    }
    else
    {
        object.Explode();
    }
}

// The identifier of the fire-object map's entry after the identifier (the
// identifier need not be in the map any more); -1 past the last.
int32_t NextFireEntry(const EScene::ActorMap& fires, int32_t id)
{
    for (const EScene::ActorMap::Node* node = fires.First(); node != nullptr; node = fires.Next(node))
    {
        if (node->mKey > id)
            return node->mKey;
    }
    return -1;
}

int32_t FirstFireEntry(const EScene::ActorMap& fires)
{
    const EScene::ActorMap::Node* node = fires.First();
    return node != nullptr ? node->mKey : -1;
}

EActor* FireOfEntry(const EScene::ActorMap& fires, int32_t id)
{
    const EScene::ActorMap::Node* node = id != -1 ? fires.Find(id) : nullptr;
    return node != nullptr ? node->mValue : nullptr;
}

} // namespace

void Game::OnQuicksaveKey(float value)
{
    if (value >= 0.0f || g_quicksaveRunning)
        return;
    const Game* game = GetInstance();
    if (game == nullptr)
        return;
    if (EFreeplay::GetController() != nullptr && !k7_fp_debug.GetBool())
        return;
    const EMission* mission = game->GetMission();
    if (game->mInputLocked || mission == nullptr || mission->IsCutsceneMode())
        return;

    g_quicksaveRunning = true;
    BLWString comment(IsPolish() ? u"Szybki zapis: " : u"Quicksave ");
    BLWString date;
    GetDefaultSaveGameComment(date);
    comment += date;
    // a failed save leaves its own line; the player is told nothing else
    const bool saved = SaveGame(BLString(kQuicksavePath), &comment);
    if (Game* after = GetInstance(); saved && after != nullptr)
        after->ShowScreenMessage(BLWString(u"Quicksave!"), kQuicksaveMessageSeconds);
    g_quicksaveRunning = false;
}

void Game::OnKillKey(float value)
{
    if (value >= 0.0f || !cheat_developerkeys.GetBool())
        return;
    const Game* game = GetInstance();
    EScene* scene = EScene::GetInstance();
    if (game == nullptr || scene == nullptr || game->mInputLocked)
        return;
    const KillKeys keys = ReadKillKeys();

    // deleting, injuring and destroying may change the selection and take
    // objects out of the scene: each is looked up again by its identifier
    std::vector<int32_t> ids;
    for (const EGenericObject* object : scene->GetSelection())
    {
        if (object != nullptr)
            ids.push_back(object->GetId());
    }
    for (int32_t id : ids)
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        if (EPerson* person = EActor::AsPerson(object))
            KillPerson(*person, keys);
        else
            KillObject(*object, keys, *scene);
    }
}

void Game::UpdateLiquids()
{
    NoteStep("liquids");
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* liquids = scene != nullptr ? scene->GetMapOfKind(kActorLiquid) : nullptr;
    if (liquids == nullptr)
        return;
    for (const EScene::ActorMap::Node* node = liquids->First(); node != nullptr; node = liquids->Next(node))
    {
        static_cast<ELiquid*>(node->mValue)->UpdateCameraPosition();
    }
}

void Game::OnActorRemoved(EActor* actor)
{
    if (mCycleActor == -1 || actor == nullptr)
        return;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* fires = scene != nullptr ? scene->GetMapOfKind(kActorFireObject) : nullptr;
    if (fires == nullptr)
        return;
    const int32_t entry = mCycleActor;

    // 1. the cursor steps over the fire objects that go with the actor
    if (EActor::AsPerson(actor) != nullptr || EActor::AsVehicle(actor) != nullptr)
    {
        const EActor* own = EActor::AsGenericObject(actor)->GetOwnFireObject();
        if (own != nullptr && own == FireOfEntry(*fires, entry))
            mCycleActor = NextFireEntry(*fires, entry);
    }
    else if (const EGenericObject* object = EActor::AsGenericObject(actor))
    {
        for (const EActor* fire : object->mFireObjects)
        {
            if (fire == nullptr || fire != FireOfEntry(*fires, mCycleActor))
                continue;
            mCycleActor = NextFireEntry(*fires, mCycleActor);
            if (mCycleActor == -1)
                break;
        }
    }

    // 2. a fire object the actor owns that was not in its list
    if (const EFireObject* fire = EActor::AsFireObject(FireOfEntry(*fires, mCycleActor));
        fire != nullptr && fire->GetOwner() != nullptr && fire->GetOwner() == EActor::AsGenericObject(actor))
        mCycleActor = FirstFireEntry(*fires);

    // 3. past the last entry: back to the first, unless that is where the
    // cursor stood, which goes with the actor
    if (mCycleActor == -1)
    {
        const int32_t first = FirstFireEntry(*fires);
        if (first != entry)
            mCycleActor = first;
    }
}

} // namespace QOR
