// Mission 4's wolves: the pack wolves from the start, the wolf traps and the
// wolves their spawn points make, what every idle wolf does each step
// (attack, howl at vehicles, walk home or roam), the triggers that send
// wolves home or put persons in the cold, dead wolves, the dog handlers'
// pairs, the attack hints and the shot values.

#include "game/missions/EMission04.h"

#include "audio/AudioInit.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionCallDog.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionWolfAttack.h"
#include "game/controller/GameQueries.h"
#include "game/map/ESpawnPoint.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"

#include <algorithm>
#include <vector>

namespace names = scriptnames::m04;
using scriptnames::NameIs;

namespace
{

// Seconds until the next howl, one for the pack wolves and one for the trap
// wolves; for the whole process, neither reset by a start nor saved.
float g_packHowlCountdown = 0.0f;
// Both countdowns begin at zero, so the first idle wolf that takes time off one of them brings it
// below zero and howls in that same step, provided audio is up.
float g_trapHowlCountdown = 0.0f;

// Handed to the route finder to ask how fast this class moves at a place; a factor of 0 there
// means the place cannot be walked on.
constexpr int32_t kAnimalMovementClass = 13;
// Pack and trap wolves both get this value when they are registered, and FindTargets passes over
// any person who has it, so wolves do not hunt each other.
constexpr int32_t kWolfBehaviour = 14;
constexpr int32_t kOtherWolfBehaviour = 15;
constexpr int32_t kFleeingAnimalBehaviour = 10;
constexpr uint32_t kFlagTwo = 2;
constexpr uint32_t kFlagShootable = 256;
constexpr uint32_t kFlagOnRope = 0x1000000;
// How long a wolf that was sent home is left alone by the update loops before it looks for targets
// again.
constexpr float kReturnSeconds = 3.0f;
constexpr const char16_t* kAttackSound = u"mod:Audio/FX/Animals/wolf01.wav";
constexpr const char16_t* kHowlEven = u"mod:Audio/FX/Animals/wolf04.WAV";
constexpr const char16_t* kHowlOdd = u"mod:Audio/FX/Animals/wolf05.WAV";
// The find-path and walk values of the wolves' approach.
constexpr int32_t kAttackKind = 0;
// Used for the walk from the end of a trap path to the victim; attacks begun by the update loops
// pass kAttackKind instead.
constexpr int32_t kTrapAttackKind = 36;
constexpr int32_t kApproachValue = 0;
constexpr int32_t kApproachNear = 50;
constexpr int32_t kApproachFar = 200;

// The mission's records hold ids and not pointers, so each use resolves the id again and has to
// cope with null. An id of -1 means nobody and is answered without asking the scene.
EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

EGenericObject* ObjectById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetGenericObject(id) : nullptr;
}

ESpawnPoint* SpawnPointById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetSpawnPoint(id) : nullptr;
}

// A person without a role gives -1, which equals none of the behaviour constants, so FindTargets
// does not sort such a person out as a wolf or fleeing animal.
int32_t BehaviourOf(const EPerson& person)
{
    const PersonRoleInfo* role = person.GetRole();
    return role != nullptr ? role->GetBehaviour() : -1;
}

// A place animals can walk to; without a route finder every place is.
bool IsReachable(const kit::Vector& position)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    return router == nullptr || router->GetSpeedFactor(kAnimalMovementClass, position) != 0.0f;
}

// Frozen, or behind a head action that may not be interrupted: an insert
// that replaces the queue is refused.
bool IsBlocked(const EGenericObject& object)
{
    const EAction* head = object.GetCurrentAction();
    return object.IsPhysicsDriven() || (head != nullptr && !head->IsInterruptible());
}

// Weaker than IsBlocked: a physics-driven object passes as long as its head action may be
// interrupted. SendHome and FadeAway ask this one; the howl, the call to the dog and the walk from
// a trap path's end ask IsBlocked.
bool HeadInterruptible(const EGenericObject& object)
{
    const EAction* head = object.GetCurrentAction();
    return head == nullptr || head->IsInterruptible();
}

// The grid's shared result list is refilled by any later query (the walks
// the wolves get make some): the caller reads a copy.
std::vector<EActor*> CollectNear(EGenericObject& wolf, float margin, int32_t typeMask)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return {};
    SceneGrid& grid = scene->GetGrid();
    // When the query fails the shared list is not read at all, and the caller gets an empty copy.
    if (!grid.CollectActorsNearActor(&wolf, margin, typeMask))
        return {};
    return grid.GetResults();
}

void PlayAt(const char16_t* sample, const EGenericObject& at)
{
    if (!IsAudioInitialized())
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3DAt(BLWString(sample), at.GetPosition());
}

// One wolf's share of the routine's howl countdown.
void CountDownHowl(float& countdown, const EGenericObject& wolf)
{
    // Every wolf that gets here takes a full step off the shared value, so the countdown runs
    // faster the more wolves are idle: with five of them, 20 seconds are used up in about 4.
    countdown -= TickSeconds();
    // Without audio the value just keeps falling, so the first idle wolf counted after audio comes
    // up howls at once.
    if (countdown >= 0.0f || !IsAudioInitialized())
        return;
    PlayAt(BLRand() % 2 == 0 ? kHowlEven : kHowlOdd, wolf);
    // The remainder adds at most 24, so the next howl is at most 39 seconds of countdown away. A
    // draw of 60 leaves 10 and gives 25 seconds.
    countdown = 15.0f + static_cast<float>(BLRand() % 25);
}

// An exact comparison without tolerance: a wolf that stops even slightly beside its home still
// counts as away, and UpdatePackWolves sends it off again.
bool SamePosition(const kit::Vector& a, const kit::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Assigning no path takes the object off the one it follows. A trap wolf without a path is given
// its own again by UpdateSpawnedWolves once it has nothing else to do.
void DropPath(EGenericObject& object)
{
    object.AssignPath(nullptr, 1, 0.0f, 0);
}

// A short wait that replaces the queue, then the walk to the place.
void SendHome(EGenericObject& wolf, const kit::Vector& home)
{
    // Mode 4 replaces the queue and mode 0 adds to its end. Behind a head action that may not be
    // interrupted the wait is left out, and the walk home simply queues up after what is running.
    if (HeadInterruptible(wolf))
        wolf.PushWait(4, 1.0f);
    wolf.GoToGroundPoint(0, home, false);
}

void FadeAway(EGenericObject& wolf, float seconds)
{
    // Behind an uninterruptible head action nothing is pushed and the caller is not told, so the
    // body then stays where it is.
    if (HeadInterruptible(wolf))
        wolf.PushAction<EActionDisappear>(4, seconds, 0.0f, true);
}

} // namespace

// The countdowns are local to this file, so other code can read and set them only through this
// pair of methods.
float EMission04::GetHowlCountdown(bool pack)
{
    return pack ? g_packHowlCountdown : g_trapHowlCountdown;
}

// The value is stored as given. Zero or less makes the next idle wolf of that kind howl in its
// next step, if audio is up.
void EMission04::SetHowlCountdown(bool pack, float seconds)
{
    (pack ? g_packHowlCountdown : g_trapHowlCountdown) = seconds;
}

// ---- What a wolf finds around it ----

EMission04::WolfTargets EMission04::FindTargets(EGenericObject& wolf) const
{
    // Holds at most one person of each sort. A later match overwrites an earlier one, so the last
    // in the grid's list stays and not the nearest. Which sort goes first is left to the callers:
    // civilian, then squad, then dog.
    WolfTargets found;
    for (EActor* actor : CollectNear(wolf, mWolfAttackRadius, kActorPerson))
    {
        EPerson* person = EActor::AsPerson(actor);
        // Only a healthy person who is visible, on foot, outside any house and not moved by
        // physics can be a target.
        if (person == nullptr || person->mLifeState != kPersonHealthy || person->IsPhysicsDriven() ||
            person->IsHidden() || person->IsInVehicle() || person->GetHouse() != nullptr)
            continue;
        const int32_t behaviour = BehaviourOf(*person);
        // The fleeing behaviour rules out animals only, while the two wolf behaviours rule out
        // whoever has them.
        if ((person->IsAnimal() && behaviour == kFleeingAnimalBehaviour) || behaviour == kWolfBehaviour ||
            behaviour == kOtherWolfBehaviour)
            continue;
        // The wolf has to get there on foot, so a person on ground closed to animals, or hanging
        // on a rope, is passed over.
        if (!IsReachable(person->GetPosition()) || (person->GetFlags() & kFlagOnRope) != 0)
            continue;
        if (person->IsCivilian())
            found.mCivilian = person;
        else if (person->IsRescueDog())
            found.mDog = person;
        else if (person->IsSquad())
            found.mSquad = person;
    }
    return found;
}

// -1 when no vehicle stands near; otherwise the reachable ones each got
// their howl and their count is answered.
int32_t EMission04::HowlAtVehicles(EGenericObject& wolf)
{
    // The callers treat the answers differently. With one vehicle near but on ground closed to
    // animals the answer is 0: a pack wolf then stays where it is for this step, while a trap wolf
    // goes on to its path.
    const std::vector<EActor*> near = CollectNear(wolf, mBarkOnVehicleRadius, kActorVehicle);
    if (near.empty())
        return -1;
    // Ids are gathered first and resolved again before each howl, because HowlAt changes the
    // wolf's queue and path while the list is being worked through.
    std::vector<int32_t> reachable;
    for (EActor* actor : near)
    {
        const EVehicle* vehicle = EActor::AsVehicle(actor);
        if (vehicle != nullptr && IsReachable(vehicle->GetPosition()))
            reachable.push_back(vehicle->GetId());
    }
    for (int32_t id : reachable)
    {
        if (EGenericObject* vehicle = ObjectById(id))
            HowlAt(wolf, *vehicle);
    }
    return static_cast<int32_t>(reachable.size());
}

// ---- What a wolf does ----

void EMission04::Attack(EGenericObject& wolf, EGenericObject& target, bool dog)
{
    // The path goes first so that it does not keep steering the wolf. Then the walk replaces the
    // queue and the bite is queued behind it. While either is queued the update loops skip this
    // wolf, so the attack is not started over in each step.
    DropPath(wolf);
    wolf.PlayAnimation(BLString("run"), 1, 0, 0);
    wolf.GoToObject(4, &target, kAttackKind, kApproachValue, kApproachNear, kApproachFar);
    wolf.PushAction<EActionWolfAttack>(0, &target, false, false, mWolfHurtFactor);
    // After a dog the wolf pauses for a second. Both update loops count a queued wait as busy, so
    // it looks for no new target until the wait is over.
    if (dog)
        wolf.PushWait(0, 1.0f);
    // One remainder out of six plays the sound, so roughly every sixth attack is heard.
    if (BLRand() % 6 == 1)
        PlayAt(kAttackSound, wolf);
}

void EMission04::HowlAt(EGenericObject& wolf, EGenericObject& vehicle)
{
    DropPath(wolf);
    // A blocked wolf would refuse the replacing turn. It is left out then, and the howl and the
    // wait still queue up behind the running action.
    if (!IsBlocked(wolf))
        wolf.PushAction<EActionTurnTo>(4, &vehicle, 0.0f);
    wolf.PushSwitchAnim(0, BLString("howl"));
    // Keeps the wolf busy for two seconds, since both update loops skip a wolf with a queued wait.
    // Without it the same vehicle would set off the next howl as soon as this one ended.
    wolf.PushWait(0, 2.0f);
    if (BLRand() % 6 == 1)
        PlayAt(kAttackSound, wolf);
}

void EMission04::CallDogBack(EPerson& handler, EPerson& dog)
{
    // A handler who is blocked does not call; nothing is kept for later, so the call depends on
    // the wolf finding the dog again in another step.
    if (!IsBlocked(handler))
        handler.PushAction<EActionCallDog>(4, static_cast<EGenericObject*>(&dog));
}

// ---- Each step ----

void EMission04::UpdatePackWolves()
{
    const float step = TickSeconds();
    for (size_t k = 0; k < mPackWolves.size(); ++k)
    {
        EPerson* wolf = PersonById(mPackWolves[k].mWolf);
        if (wolf == nullptr)
            continue;
        if (mPackWolves[k].mReturning)
        {
            // The step that completes the time also lets the wolf act again: with steps of half a
            // second the sixth reaches 3.0, clears the flag and goes on below.
            mPackWolves[k].mReturningTime += step;
            if (mPackWolves[k].mReturningTime < kReturnSeconds)
                continue;
            mPackWolves[k].mReturning = false;
        }
        // A wolf that is busy or not healthy drops out before the howl countdown, so only idle
        // wolves shorten it. Unlike trap wolves, pack wolves also count a running animation switch
        // as busy.
        if (wolf->HasAction("EActionWolfAttack") || wolf->HasAction("EActionFindPath") ||
            wolf->HasAction("EActionWait") || wolf->HasAction("EActionSwitchAnim") ||
            wolf->mLifeState != kPersonHealthy)
            continue;
        // Stands before the waiting test, so a wolf for which IsWaiting holds still takes its
        // share off the countdown.
        CountDownHowl(g_packHowlCountdown, *wolf);
        if (wolf->IsWaiting())
            continue;

        const WolfTargets targets = FindTargets(*wolf);
        // A civilian is preferred to a squad member, and either one brings the whole pack; a dog
        // is looked at only when neither was found.
        if (EPerson* person = targets.mCivilian != nullptr ? targets.mCivilian : targets.mSquad)
        {
            // The finder's name is the pack's name, as AddPackWolf recorded it, so the loop below
            // reaches the finder's own record too.
            const BLWString pack = wolf->GetName();
            const int32_t targetId = person->GetId();
            for (size_t q = 0; q < mPackWolves.size(); ++q)
            {
                if (!NameIs(mPackWolves[q].mPack, pack))
                    continue;
                EPerson* member = PersonById(mPackWolves[q].mWolf);
                EGenericObject* target = ObjectById(targetId);
                // Members with anything in their queue are left to it, and that goes for the
                // finder as well.
                if (member != nullptr && target != nullptr && !member->HasActions())
                    Attack(*member, *target, false);
            }
            continue;
        }
        if (targets.mDog != nullptr)
        {
            // The handler is asked to call the dog before the bite is queued. Only the wolf that
            // found the dog goes for it; its pack stays out.
            DefendDogFromPack(*targets.mDog);
            Attack(*wolf, *targets.mDog, true);
            continue;
        }
        // Zero counts as well: with a vehicle near that cannot be reached, the wolf neither howls
        // nor walks home.
        if (HowlAtVehicles(*wolf) >= 0)
            continue;
        // With nothing around, the wolf goes back to where it stood when it was added to the pack.
        // One standing exactly there gets no new walk.
        if (!SamePosition(wolf->GetPosition(), mPackWolves[k].mHome) && !wolf->HasAction("EActionFindPath"))
            wolf->GoToGroundPoint(4, mPackWolves[k].mHome, false);
    }
}

void EMission04::UpdateSpawnedWolves()
{
    const float step = TickSeconds();
    for (size_t k = 0; k < mSpawnedWolves.size(); ++k)
    {
        EPerson* wolf = PersonById(mSpawnedWolves[k].mWolf);
        if (wolf == nullptr)
            continue;
        if (mSpawnedWolves[k].mReturning)
        {
            mSpawnedWolves[k].mReturningTime += step;
            if (mSpawnedWolves[k].mReturningTime < kReturnSeconds)
                continue;
            mSpawnedWolves[k].mReturning = false;
        }
        // The same test as for the pack but without the animation switch, so a switch alone does
        // not hold a trap wolf back.
        if (wolf->HasAction("EActionWolfAttack") || wolf->HasAction("EActionFindPath") ||
            wolf->HasAction("EActionWait") || wolf->mLifeState != kPersonHealthy)
            continue;
        CountDownHowl(g_trapHowlCountdown, *wolf);
        if (wolf->IsWaiting())
            continue;

        const WolfTargets targets = FindTargets(*wolf);
        if (EPerson* person = targets.mCivilian != nullptr ? targets.mCivilian : targets.mSquad)
        {
            // Trap wolves hunt singly: the others are not called, whatever their names.
            Attack(*wolf, *person, false);
            continue;
        }
        if (targets.mDog != nullptr)
        {
            DefendDogFromTrapWolf(*targets.mDog);
            Attack(*wolf, *targets.mDog, true);
            continue;
        }
        // Only a howl at a reachable vehicle ends the step here. With none near (-1) or none
        // reachable (0) the wolf goes on to roam.
        if (HowlAtVehicles(*wolf) > 0)
            continue;
        // An attack or a howl took the path away. The idle wolf gets back the one that has its own
        // name and walks it; a wolf still on a path is not disturbed.
        if (wolf->mCurrentPath == nullptr)
        {
            wolf->SetPathByWideName(wolf->GetName(), true, 0.0f);
            wolf->PlayAnimation(BLString("walk"), 1, 0, 0);
        }
    }
}

// The first pair of the dog: a healthy handler in sight calls it back; one
// injured or hidden in a vehicle has it come there.
void EMission04::DefendDogFromPack(EPerson& dog)
{
    const auto pair = std::find_if(mDogHandlers.begin(), mDogHandlers.end(),
                                   [&dog](const DogHandlerPair& p) { return p.mDog == dog.GetId(); });
    if (pair == mDogHandlers.end())
        return;
    EPerson* handler = PersonById(pair->mHandler);
    if (handler == nullptr)
        return;
    if (handler->mLifeState == kPersonHealthy && !handler->IsHidden())
    {
        CallDogBack(*handler, dog);
        return;
    }
    // The handler cannot call here, so the dog is sent to where his vehicle stands now. Without a
    // vehicle the dog gets no order.
    if (const EVehicle* vehicle = handler->GetVehicle())
        dog.GoToGroundPoint(4, vehicle->GetPosition(), false);
}

// The last pair of the dog: its handler calls it back when he can.
void EMission04::DefendDogFromTrapWolf(EPerson& dog)
{
    // Stays -1 when no pair has this dog, and PersonById then answers null. As later pairs
    // overwrite earlier ones, dog 7 paired with handler 3 and then with 5 is called by 5 here but
    // by 3 in DefendDogFromPack.
    int32_t handlerId = -1;
    for (const DogHandlerPair& pair : mDogHandlers)
    {
        if (pair.mDog == dog.GetId())
            handlerId = pair.mHandler;
    }
    EPerson* handler = PersonById(handlerId);
    if (handler != nullptr && handler->mLifeState == kPersonHealthy && !handler->IsInVehicle() &&
        !handler->IsHidden())
        CallDogBack(*handler, dog);
}

// ---- Traps ----

void EMission04::ArmWolfTrap(int32_t victimId, int32_t spawnPointId)
{
    if (ESpawnPoint* point = SpawnPointById(spawnPointId))
        point->SetActive(true, true);
    // The record is made before its wolf exists. RegisterSpawnedWolf finds it by the spawn point's
    // id and fills in the wolf.
    SpawnedWolf trap;
    trap.mSpawnPoint = spawnPointId;
    trap.mVictim = victimId;
    // Only a placeholder. OnPathEndReached puts the wolf's place here, and the no-wolf trigger
    // later sends the wolf back to it.
    trap.mPosition = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    mSpawnedWolves.push_back(trap);
}

void EMission04::RegisterSpawnedWolf(EGenericObject* object, int32_t spawnPointId)
{
    EPerson* wolf = EActor::AsPerson(object);
    // Rescue dogs are animals too, so they have to be excluded by name of their own test.
    if (wolf == nullptr || !wolf->IsAnimal() || wolf->IsRescueDog())
        return;
    // The loop does not stop at the first hit: every record with this spawn point takes over the
    // new wolf.
    for (SpawnedWolf& trap : mSpawnedWolves)
    {
        if (trap.mSpawnPoint != spawnPointId)
            continue;
        trap.mWolf = wolf->GetId();
        wolf->SetBehaviour(kWolfBehaviour);
        wolf->ClearFlags(kFlagTwo);
        wolf->SetFlags(kFlagShootable);
        wolf->ClearFlags(kFlagBit31 | kFlagHelicopterOnly);
        wolf->PlayAnimation(BLString("run"), 1, 0, 0);
        // One wolf is enough, so the point is switched off again. ArmWolfTrap or the death of the
        // wolf switches it on once more.
        if (ESpawnPoint* point = SpawnPointById(spawnPointId))
            point->SetActive(false, false);
    }
}

void EMission04::OnSpawnedPerson(EPerson* person, const BLWString* pathName)
{
    if (person == nullptr || pathName == nullptr)
        return;
    // Path, spawn point, cutscene marker and trap trigger belong together by their index: a wolf
    // on path 2 comes from spawn point 2 and uses marker 2. The lists have to keep the same order.
    for (int32_t n = 0; n < 5; ++n)
    {
        if (!NameIs(*pathName, names::kWolfPaths[n]))
            continue;
        RegisterSpawnedWolf(person, mWolfSpawnPointIds[n]);
        if (!mSpawnCutsceneShown)
            StartSpawnCutscene(names::kSpawnMarkers[n]);
        return;
    }
}

int32_t EMission04::OnPathEndReached(EActor* path, EGenericObject* object)
{
    if (path == nullptr || object == nullptr ||
        std::none_of(std::begin(names::kWolfPaths), std::end(names::kWolfPaths),
                     [path](const BLWString& name) { return NameIs(path->GetName(), name); }))
        return 0;
    for (SpawnedWolf& trap : mSpawnedWolves)
    {
        if (trap.mWolf != object->GetId())
            continue;
        // Noted before the victim is looked up, so the wolf has a place to return to even when the
        // victim is gone.
        trap.mPosition = object->GetPosition();
        EGenericObject* victim = ObjectById(trap.mVictim);
        if (victim == nullptr)
            continue;
        DropPath(*victim);
        // A blocked wolf gets no new walk, but the attack and the wait are queued all the same.
        if (!IsBlocked(*object))
            object->PushAction<EActionFindPath>(4, static_cast<EActor*>(victim), kTrapAttackKind, 0.0f, 50.0f,
                                                200.0f);
        object->PushAction<EActionWolfAttack>(0, victim);
        object->PushWait(0, 1.0f);
        break;
    }
    return 0;
}

// ---- Triggers ----

void EMission04::OnTrigger(const BLWString& triggerName, EGenericObject* object)
{
    if (object == nullptr)
        return;
    const int32_t id = object->GetId();
    if (NameIs(triggerName, names::kNoWolf))
    {
        // Applies to any object, person or wolf: whoever enters this area is no longer exposed to
        // the cold. If it is a wolf, the loops below turn it back.
        RemoveFirst(mExposedPersons, id);
        for (size_t r = 0; r < mPackWolves.size(); ++r)
        {
            if (mPackWolves[r].mWolf != id)
                continue;
            const BLWString pack = mPackWolves[r].mPack;
            for (PackWolf& member : mPackWolves)
            {
                // One wolf in the area sends its whole pack home. Members already on their way are
                // passed over, so their time is not started again.
                if (!NameIs(member.mPack, pack) || member.mReturning)
                    continue;
                if (EPerson* wolf = PersonById(member.mWolf))
                    SendHome(*wolf, member.mHome);
                member.mReturning = true;
                member.mReturningTime = 0.0f;
            }
        }
        for (SpawnedWolf& trap : mSpawnedWolves)
        {
            if (trap.mWolf != id || trap.mReturning)
                continue;
            // Only the trap wolf that entered turns back, to the place noted at the end of its
            // path.
            if (EPerson* wolf = PersonById(trap.mWolf))
                SendHome(*wolf, trap.mPosition);
            trap.mReturning = true;
            trap.mReturningTime = 0.0f;
        }
        return;
    }
    if (NameIs(triggerName, names::kDangerousAreaBegins))
    {
        const EPerson* person = EActor::AsPerson(object);
        if (person == nullptr || person->IsInVehicle())
            return;
        // Civilians count in any condition, squad members only once they are injured or worse.
        const bool exposed =
            person->IsCivilian() || (person->IsSquad() && person->mLifeState >= kPersonInjured);
        // No one is listed twice, because RemoveFirst takes out a single entry; a second one would
        // keep the person exposed after reaching the no-wolf area.
        if (exposed && std::find(mExposedPersons.begin(), mExposedPersons.end(), id) == mExposedPersons.end())
            mExposedPersons.push_back(id);
        return;
    }
    for (int32_t n = 0; n < 5; ++n)
    {
        if (!NameIs(triggerName, names::kWolfTraps[n]))
            continue;
        const EPerson* person = EActor::AsPerson(object);
        // A trap springs once, and only for a healthy civilian. Others may cross the trigger
        // before without using it up.
        if (!mTrapSprung[n] && person != nullptr && person->IsCivilian() &&
            person->mLifeState == kPersonHealthy)
        {
            mTrapSprung[n] = true;
            ArmWolfTrap(id, mWolfSpawnPointIds[n]);
        }
        return;
    }
}

// ---- Deaths, injuries and the dog handlers ----

void EMission04::OnPersonDied(EPerson* person)
{
    if (person == nullptr || !person->IsAnimal() || person->IsRescueDog())
        return;
    const int32_t id = person->GetId();
    const auto trap = std::find_if(mSpawnedWolves.begin(), mSpawnedWolves.end(),
                                   [id](const SpawnedWolf& t) { return t.mWolf == id; });
    if (trap != mSpawnedWolves.end())
    {
        // Copied out first, because erasing the record makes the iterator unusable.
        const int32_t spawnPoint = trap->mSpawnPoint;
        if (ESpawnPoint* point = SpawnPointById(spawnPoint))
            point->SetActive(true, false);
        mSpawnedWolves.erase(trap);
        // The trap is set again: its point is active and a new record waits for the next wolf,
        // which RegisterSpawnedWolf will enter. This record is given no victim.
        SpawnedWolf fresh;
        fresh.mSpawnPoint = spawnPoint;
        fresh.mPosition = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
        mSpawnedWolves.push_back(fresh);
        FadeAway(*person, mDeadWolfDisappearTime);
    }
    const auto pack = std::find_if(mPackWolves.begin(), mPackWolves.end(),
                                   [id](const PackWolf& w) { return w.mWolf == id; });
    // Pack wolves are not replaced. The record goes, and the pack is one smaller.
    if (pack != mPackWolves.end())
    {
        FadeAway(*person, mDeadWolfDisappearTime);
        mPackWolves.erase(pack);
    }
}

// Wolves with the same name form a pack, and the place where the wolf stands now becomes its home,
// so call this once per wolf while it stands at its starting place.
void EMission04::AddPackWolf(EPerson& wolf)
{
    wolf.SetBehaviour(kWolfBehaviour);
    wolf.SetFlags(kFlagShootable);
    PackWolf record;
    record.mWolf = wolf.GetId();
    record.mPack = wolf.GetName();
    record.mHome = wolf.GetPosition();
    mPackWolves.push_back(record);
}

void EMission04::UnprotectDogOf(const EPerson& handler)
{
    // Goes past pairs whose dog no longer exists and takes the bite resistance from the first dog
    // that does.
    for (const DogHandlerPair& pair : mDogHandlers)
    {
        if (pair.mHandler != handler.GetId())
            continue;
        if (EPerson* dog = PersonById(pair.mDog))
        {
            dog->mResistance[kWolfBite] = 0.0f;
            return;
        }
    }
}

void EMission04::PairDogHandler(const char* className, const EActionInfo& info)
{
    EPerson* handler = EActor::AsPerson(info.mOwner);
    if (className == nullptr || handler == nullptr || !handler->CanCallDog())
        return;
    const BLString name(className);
    const int32_t handlerId = handler->GetId();
    if (name == "EActionLeaveCar")
    {
        // A handler gets one pair here, however often he leaves a car.
        if (std::any_of(mDogHandlers.begin(), mDogHandlers.end(),
                        [handlerId](const DogHandlerPair& p) { return p.mHandler == handlerId; }))
            return;
        const EScene* scene = EScene::GetInstance();
        const EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(info.GetInt(0)) : nullptr;
        if (vehicle == nullptr || vehicle->GetNumTransported() < 1)
            return;
        // The first place that is not 0 is taken as the dog: places 0, 0, 12, 15 give 12. If the
        // handler later links another person, the branch below corrects the pair.
        for (int32_t carried : vehicle->mTransportPlaces)
        {
            if (carried != 0)
            {
                mDogHandlers.push_back({carried, handlerId});
                return;
            }
        }
    }
    else if (name == "EActionLinkPerson")
    {
        const EPerson* dog = PersonById(info.GetInt(0));
        if (dog == nullptr)
            return;
        for (DogHandlerPair& pair : mDogHandlers)
        {
            // Only an existing pair is changed, and only one per call; linking alone makes no new
            // pair.
            if (pair.mHandler == handlerId && pair.mDog != dog->GetId())
            {
                pair.mDog = dog->GetId();
                return;
            }
        }
    }
}

// ---- Hints and shot values ----

int32_t EMission04::OnActionStart(const char* className, const EActionInfo& info)
{
    if (className == nullptr || BLString(className) != "EActionWolfAttack")
        return 0;
    const EPerson* target = PersonById(info.GetInt(0));
    if (target == nullptr)
        return 0;
    // The two hints have separate flags, so each is shown once, in whichever order a dog and a
    // civilian are attacked.
    if (!mHint09Done && target->IsRescueDog())
    {
        mHint09Done = true;
        Hint(u"HINT_M04_09");
        return 0;
    }
    if (!mHint15Done && target->IsCivilian())
    {
        mHint15Done = true;
        Hint(u"HINT_M04_15");
        SetMusicLevel(0.2f);
    }
    return 0;
}

void EMission04::OnPersonHit(EGenericObject* object, int32_t kind)
{
    const EPerson* person = EActor::AsPerson(object);
    // Only the first wolf bite on a squad member gets past this test; other kinds of hit leave the
    // hint for later.
    if (person == nullptr || kind != kWolfBite || !person->IsSquad() || mHint00Done)
        return;
    mHint00Done = true;
    Hint(u"HINT_M04_00");
    SetMusicLevel(0.2f);
}

float EMission04::GetShotDamage(EPerson* shooter, EPerson* target)
{
    // whatever the target, a flash-grenade unit's shot has the mission's power
    return shooter != nullptr && target != nullptr && shooter->CanGetFlashgrenade() ? mShooterShotPower
                                                                                    : 0.0f;
}

float EMission04::GetAimedShotRange(EPerson* shooter, EGenericObject* target)
{
    // The type is asked before the ability, and whoever fails either test gets 0.
    return shooter != nullptr && target != nullptr && shooter->GetType() == kActorPerson &&
                   shooter->CanAimedShot()
               ? mSharpshooterRange
               : 0.0f;
}
