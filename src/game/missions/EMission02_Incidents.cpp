// Mission 2's incidents: the sparks that carry fire from house to house,
// the evacuation houses, the persons on the roofs, the cat on the tree,
// building 04, the hanging persons of the station and the ill persons, each
// driven by the world's own notices and by the mission's timers.

#include "game/missions/EMission02.h"

#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBecomeInjured.h"
#include "game/actions/EActionJump.h"
#include "game/actions/EActionLinkPerson.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/ESpawnPoint.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"

namespace
{

// Drives the mission's incidents through flags that turn repeated notices into single events. The
// world reports ignitions, burnt-down objects, spawned persons, tags and actions; the handlers
// match ids against those bound to the map, set flags and start effects, spawn points or timers.
// OnTimer later receives a timer's name and takes the next step, such as carrying sparks or
// dropping a hanging person; for hints and falls it first checks whether the player has dealt with
// the matter. Queued tags come back through OnTag, which carries out injuries, deaths and the end
// of the cat's rescue.
const char16_t* const kEvacPathNames[4] = {u"evak01_escape", u"evak02_escape", u"evak03_escape",
                                           u"evak05_escape"};
constexpr const char16_t* kMeowSound = u"mod:Audio/FX/misc/meow_m02.wav";
constexpr const char16_t* kHouseChild = u"explodsmut";

// The type is tested before the cast, so null and objects of another type both come back as null
// and callers need a single test.
EPerson* AsPersonObject(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorPerson ? static_cast<EPerson*>(object) : nullptr;
}

EVehicle* AsVehicleObject(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorVehicle ? static_cast<EVehicle*>(object) : nullptr;
}

// An identifier of the map's bound objects; -1 never matches.
bool Is(int32_t id, int32_t bound)
{
    return bound != -1 && id == bound;
}

// A missing fire object matches no name, and upper and lower case don't matter.
bool FireNamed(const EFireObject* fire, const char16_t* name)
{
    return fire != nullptr && fire->GetName().EqualsNoCase(BLWString(name));
}

// Gives 0 to below - 1, so Draw(5) gives 0 to 4. A range of zero or less gives 0, since a modulo
// by zero is undefined.
int32_t Draw(int32_t below)
{
    return below > 0 ? BLRand() % below : 0;
}

} // namespace

// Undoes the hold that RevealHangingPerson sets together with script state 1. State 2 has the low
// bit clear, so a second call returns at the test and the hold is released once, however many
// paths lead here: the fall, the rescue by basket or the end of a jump.
void EMission02::ReleaseScriptHold(EPerson& person)
{
    if ((person.GetScriptState() & 1) == 0)
        return;
    person.SetScriptState(2);
    person.ReleaseHold();
}

// ---- Fire objects ----

bool EMission02::IgniteFireObjectByName(EGenericObject* object, const char16_t* fireName)
{
    if (object == nullptr)
        return false;
    // a copy: the ignition's notices may change the object's fire objects
    const std::vector<EActor*> fires = object->mFireObjects;
    for (EActor* actor : fires)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        // Fire objects that are burning or out of fuel are passed over, so a later one of the same
        // name can still be lit. The first that fits ends the search.
        if (!FireNamed(fire, fireName) || fire->GetFuel() <= 0.0f || fire->IsFireBurning())
            continue;
        fire->SetFireBurning(true);
        fire->Ignite();
        return true;
    }
    return false;
}

// The walk goes on to the end and keeps overwriting its find, so the last fire object with fuel
// that isn't burning wins: with A unburnt, B burning and C empty, A is lit. Ignition waits until
// the loop is over, so notices that change the list can't disturb the walk.
void EMission02::IgniteLastFireObject(EGenericObject* object)
{
    if (object == nullptr)
        return;
    EFireObject* last = nullptr;
    for (EActor* actor : object->mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->GetFuel() > 0.0f && !fire->IsFireBurning())
            last = fire;
    }
    if (last != nullptr)
        last->Ignite();
}

// Traces a line from 50 units above the person to 50 below, against houses and open houses,
// leaving out the person's own entity. A person or scene that isn't found, an unbound house or a
// trace without a hit gives false.
bool EMission02::IsStandingOn(int32_t personId, int32_t houseId) const
{
    const EPerson* person = PersonById(personId);
    const EScene* scene = EScene::GetInstance();
    if (person == nullptr || scene == nullptr || houseId == -1)
        return false;
    const kit::Vector& at = person->GetPosition();
    BLTraceHit hit;
    if (!TraceWorldLine(kit::Vector(at.x, at.y, at.z + 50.0f), kit::Vector(at.x, at.y, at.z - 50.0f),
                        kBLTraceEngine, &hit, kActorHouse | kActorOpenHouse, person->GetEntity()) ||
        hit.entity == nullptr)
        return false;
    // An entity that belongs to a known object settles the answer either way; the part lookup
    // below is reached just for entities without such an owner.
    if (const EGenericObject* owner = scene->FindGenericObjectByEntity(hit.entity))
        return owner->GetId() == houseId;
    // an open house's walls, doors and ceiling are entities of their own
    const EOpenHouse* open = OpenHouseById(houseId);
    return open != nullptr &&
           (open->GetPartIdByEntity(hit.entity) != 0 || open->mCeilingModel.mEntity == hit.entity);
}

// ---- Ignition notices ----

bool EMission02::CanIgnite(EGenericObject* owner, EFireObject* fire)
{
    // Serves as a notice rather than a veto: the result is true on all paths, and the work lies in
    // what the ignition sets off. It can come again for the same object as its fire objects catch,
    // which is why most steps are guarded by a flag.
    if (owner == nullptr)
        return true;
    const int32_t o = owner->GetId();
    if (Is(o, mSourceHouseIds[0]) || Is(o, mSourceHouseIds[1]))
        mSourceFireStarted = true;
    // The flag is set before the cutscene starts, so further ignitions of the old house don't
    // begin it again.
    if (Is(o, mOldHouseId) && !mExplosionCutsceneStarted)
    {
        mExplosionCutsceneStarted = true;
        StartExplosionCutscene();
    }
    // Sparks are addressed by table index, not by their number: 0 to 7 stand for 01, 03, 04, 06,
    // 07, 08, 09 and 10. Index 2 below is therefore sparks 04.
    if (Is(o, mSparksSourceIds[0]) && !mSparks01Started && FireNamed(fire, u"FireObject4"))
        BeginSparks(0);
    if (Is(o, mSparksSourceIds[2]) && !mSparks04Started && FireNamed(fire, u"FireObject1"))
        BeginSparks(2);

    // sparks 03, 06 and 07 end the notice; sparks 09 goes on
    static constexpr int32_t kEnding[3] = {1, 3, 4};
    for (int32_t index : kEnding)
    {
        // The owner alone decides whether the notice ends here. A source whose fire object has
        // another name, or whose sparks have already begun, also returns and never reaches the
        // roof, cat or station branches below.
        if (!Is(o, mSparksSourceIds[index]))
            continue;
        if (!SparksStarted(index) && FireNamed(fire, u"FireObject1"))
            BeginSparks(index);
        return true;
    }
    if (Is(o, mSparksSourceIds[6]) && !mSparks09Started && FireNamed(fire, u"FireObject3"))
        BeginSparks(6);

    // From here on the first matching role wins, so an object bound to two of these roles acts in
    // the earlier one only.
    if (Is(o, mSparksSourceIds[7]))
    {
        if (!mSparks10Started && FireNamed(fire, u"FireObject1"))
            BeginSparks(7);
    }
    else if (Is(o, mSparksSourceIds[5]))
    {
        // any fire object; an object already burning starts nothing
        const EGenericObject* source = ObjectById(mSparksSourceIds[5]);
        if (!mSparks08Started && source != nullptr && !source->IsBurning())
            BeginSparks(5);
    }
    else if (Is(o, mRoofHouseIds[0]) || Is(o, mRoofHouseIds[1]))
    {
        // Not guarded by a flag: a further ignition of the house looks at the roof again, and
        // persons already injured are skipped there.
        HurtRoofPersons(o, false);
    }
    else if (Is(o, mCatTreeId))
    {
        LoseCat();
    }
    else if (Is(o, mBuilding04Id))
    {
        RevealPerson04();
    }
    else if (Is(o, mStationIds[0]))
    {
        if (!mStation1CutsceneStarted)
        {
            mStation1CutsceneStarted = true;
            StartStationCutscene(1);
        }
    }
    else if (Is(o, mStationIds[1]))
    {
        if (!mStation2CutsceneStarted)
        {
            mStation2CutsceneStarted = true;
            StartStationCutscene(2);
        }
    }
    else if (Is(o, mEvacHouseIds[0]) || Is(o, mEvacHouseIds[1]) || Is(o, mEvacHouseIds[2]) ||
             Is(o, mEvacHouseIds[3]))
    {
        int32_t n = 0;
        // The branch condition has shown that one of the four ids matches, so the loop stops at 3
        // at the latest.
        while (!Is(o, mEvacHouseIds[n]))
            ++n;
        // Persons come out by themselves at the first ignition of a house that hasn't been
        // evacuated. Later notices find the burning flag set, and the same flag makes CanEvacuate
        // refuse the house.
        if (!EvacBurning(n) && !EvacDone(n))
            OpenEvacuationSpawn(mEvacSpawnIds[n]);
        EvacBurning(n) = true;
    }
    else if (Is(o, mOldHouse2Id))
    {
        // Read in ContaminateIllPerson, where this flag or the bank's stops further cases of
        // illness.
        mOldHouseBurning = true;
    }
    else if (Is(o, mBankId))
    {
        mBankBurning = true;
    }
    return true;
}

// ---- Sparks ----

namespace
{

// The effects of the sparks of table index i: the first and, for 01 and 10,
// the second slot of the effects' table (-1 none).
void SparksEffectSlots(int32_t index, int32_t& first, int32_t& second)
{
    // Eight sparks share ten effect slots. Index 0 takes slots 0 and 1, which shifts the following
    // ones by one: index 3 takes slot 4 alone, and index 7 takes 8 and 9.
    static constexpr int32_t kFirst[EMission02::kSparks] = {0, 2, 3, 4, 5, 6, 7, 8};
    first = kFirst[index];
    second = index == 0 ? 1 : index == 7 ? 9 : -1;
}

// BeginSparks starts a timer under this name and OnTimer finds the index again by comparing with
// the same table, so the two can't disagree. The order must match the tables of effects, sources
// and targets.
const char* SparksTimerName(int32_t index)
{
    static const char* const kNames[EMission02::kSparks] = {
        "Timer_Sparks01", "Timer_Sparks03", "Timer_Sparks04", "Timer_Sparks06",
        "Timer_Sparks07", "Timer_Sparks08", "Timer_Sparks09", "Timer_Sparks10"};
    return kNames[index];
}

} // namespace

// A single effect has -1 as its second slot, which counts as present; a pair needs both objects.
bool EMission02::SparksEffectsExist(int32_t index) const
{
    int32_t first = 0;
    int32_t second = 0;
    SparksEffectSlots(index, first, second);
    return ObjectById(mSparksEffectIds[first]) != nullptr &&
           (second == -1 || ObjectById(mSparksEffectIds[second]) != nullptr);
}

// Changes nothing when an effect is missing, so a pair is never half on.
void EMission02::SetSparksEffects(int32_t index, bool on)
{
    // the pairs of 01 and 10 go only together
    if (!SparksEffectsExist(index))
        return;
    int32_t first = 0;
    int32_t second = 0;
    SparksEffectSlots(index, first, second);
    for (int32_t slot : {first, second})
    {
        EGenericObject* effect = slot != -1 ? ObjectById(mSparksEffectIds[slot]) : nullptr;
        if (effect == nullptr)
            continue;
        if (on)
            effect->StartParticleEffect();
        else
            effect->StopParticleEffect();
    }
}

// The sparks count as started and their timer runs even when the effect objects are missing, so
// the fire still spreads. The started flag keeps later ignitions of the source from starting the
// timer afresh.
void EMission02::BeginSparks(int32_t index)
{
    SetSparksEffects(index, true);
    SparksStarted(index) = true;
    StartTimer(SparksTimerName(index), SparksTime(index));
}

// Runs when the sparks' timer ends. The effects stop first, then one fire object of the target is
// lit; if the target is missing or has no suitable fire object, the sparks die out without a
// further step.
void EMission02::CarrySparks(int32_t index)
{
    SetSparksEffects(index, false);
    // the targets of 07 and 08 take their last unburnt fire object
    static const char16_t* const kTargetFire[kSparks] = {u"FireObject2", u"FireObject5", u"FireObject5",
                                                         u"FireObject5", nullptr,        nullptr,
                                                         u"FireObject2", u"FireObject2"};
    EGenericObject* target = ObjectById(mSparksTargetIds[index]);
    // A null entry, at indices 4 and 5, picks the fire object by its place in the target's list
    // instead of by name.
    if (kTargetFire[index] != nullptr)
        IgniteFireObjectByName(target, kTargetFire[index]);
    else
        IgniteLastFireObject(target);
}

// ---- Evacuation ----

void EMission02::OpenEvacuationSpawn(int32_t spawnPointId)
{
    // A missing spawn point ends the call before the hint, the music and the timer, since nobody
    // would come out.
    ESpawnPoint* point = SpawnPointById(spawnPointId);
    if (point == nullptr)
        return;
    point->SetActive(true, true);
    Hint(u"HINT_M02_02");
    // The hint above goes out for each house that opens, while the music change and the timer for
    // the next hint happen once in the mission.
    if (!mEvacMusicDone)
    {
        mEvacMusicDone = true;
        script::SetMusicLevel(0.3f);
    }
    if (!mHint04TimerStarted)
    {
        mHint04TimerStarted = true;
        StartTimer("Timer_Hint04", mHint04Time);
    }
}

// Without a vehicle nothing opens; a null owner arrives here as id -1. The persons who then spawn
// are sent away unhurt, because OnActionStart marks the house as done right after this call and
// PlaceEvacuee is given that flag.
void EMission02::StartEvacuation(int32_t unitId, int32_t spawnPointId)
{
    EVehicle* vehicle = VehicleById(unitId);
    if (vehicle == nullptr)
        return;
    vehicle->TruncateActions();
    if (ESpawnPoint* point = SpawnPointById(spawnPointId))
        point->SetActive(true, true);
}

// The answer goes out through allowed, while the return value is true in any case. A house
// qualifies as long as it is neither burning nor already evacuated; null and other houses are
// refused.
bool EMission02::CanEvacuate(bool& allowed, EGenericObject* house)
{
    allowed = false;
    if (house != nullptr)
    {
        for (int32_t n = 0; n < 4; ++n)
        {
            if (Is(house->GetId(), mEvacHouseIds[n]) && !EvacBurning(n) && !EvacDone(n))
                allowed = true;
        }
    }
    return true;
}

// The spawn path tells which house a person comes from. The index n is shared by the path names,
// the house ids, the spawn points and the per-house flags; its last entry, 3, belongs to the path
// evak05_escape.
void EMission02::OnSpawnedPerson(EPerson* person, const BLWString* pathName)
{
    if (person == nullptr || pathName == nullptr)
        return;
    for (int32_t n = 0; n < 4; ++n)
    {
        if (!pathName->EqualsNoCase(BLWString(kEvacPathNames[n])))
            continue;
        int32_t& count = EvacCount(n);
        ++count;
        // Equality switches the spawn point off once. With mPeoplePerEvacHouse at 6, the sixth
        // person stops the flow and is still placed below. Persons from a fire and from an ordered
        // evacuation share this count.
        if (count == mPeoplePerEvacHouse)
        {
            if (ESpawnPoint* point = SpawnPointById(mEvacSpawnIds[n]))
                point->SetActive(false, true);
        }
        // The flag is read for each person, so an evacuation ordered while people are coming out
        // changes the fate of those who follow.
        PlaceEvacuee(person, ObjectById(mEvacHouseIds[n]), EvacDone(n));
        return;
    }
}

void EMission02::PlaceEvacuee(EPerson* person, EGenericObject* house, bool evacuated)
{
    if (person == nullptr || house == nullptr)
        return;
    // Persons of an evacuated house just run off. The walk, the hold and the injury below are for
    // a house that caught fire first.
    if (evacuated)
    {
        person->SetEscapeMode(true, true, true);
        if ((person->GetScriptState() & 1) != 0)
            person->SetScriptState(2);
        return;
    }
    // away from the house, hurt
    const kit::Vector& at = person->GetPosition();
    const kit::Vector& from = house->GetPosition();
    // Goes 0.4 times the distance from the house farther out: a person at x 1000 with the house at
    // x 500 gets x 1200. The offsets below then spread people out so they don't all aim for the
    // same point.
    kit::Vector target(at.x + 0.4f * (at.x - from.x), at.y + 0.4f * (at.y - from.y),
                       at.z + 0.4f * (at.z - from.z), 1.0f);
    // the person's own name, as the script compares it
    const BLWString& name = person->GetName();
    // Gives 50 to 99 units. The first two spawn names go towards higher x, others towards lower x,
    // so the x 1200 above becomes 1250 to 1299 or 1101 to 1150.
    const float sideways = 50.0f + static_cast<float>(BLRand() % 50);
    if (name.EqualsNoCase(BLWString(u"evak01_spawn")) || name.EqualsNoCase(BLWString(u"evak02_spawn")))
        target.x += sideways;
    else
        target.x -= sideways;
    target.y += 50.0f + static_cast<float>(BLRand() % 50);
    // The free position is sought before the walk is ordered, because GoToGroundPoint takes target
    // as it stands then. Without a router the computed point is used.
    if (const ERouteFinder* router = ERouteFinder::GetInstance())
        router->FindFreePosition(person, target, 1000.0f, 1.0f, 0x2000, nullptr);
    person->GoToGroundPoint(4, target, false);
    // Held until the tag pushed next reaches OnTag, which injures the person and releases this
    // hold. The script state isn't touched, so ReleaseScriptHold isn't the counterpart here.
    person->AddHold();
    person->PushAction<EActionTag>(0, "evakPerson_becomeInjured");
}

// ---- Roofs ----

void EMission02::HurtRoofPersons(int32_t houseId, bool burnedDown)
{
    // A copy is walked because the tag becomeDead erases records from mRoofPersons, which would
    // invalidate the iterators of a walk over the member itself.
    const std::vector<RoofPerson> records = mRoofPersons;
    for (const RoofPerson& record : records)
    {
        // The record names the house, but the person must still be standing on it: one who has
        // been taken off the roof is spared.
        if (!Is(record.mHouse, houseId) || !IsStandingOn(record.mPerson, houseId))
            continue;
        EPerson* person = PersonById(record.mPerson);
        // Injured and dead persons are both skipped, so someone already hurt when the house burns
        // down isn't tagged as dead.
        if (person == nullptr || person->mLifeState >= kPersonInjured)
            continue;
        if (ActionPush::MayPush(*person, 4, false))
        {
            // A wait of 0 to 5 seconds after an ignition, or 0 to 2 when the house has burnt down,
            // keeps the persons from falling at the same moment. If the wait may not be pushed,
            // the tag still is.
            const float seconds = static_cast<float>(BLRand() % (burnedDown ? 3 : 6));
            person->PushAction<EActionWait>(4, seconds);
        }
        person->PushAction<EActionTag>(0, burnedDown ? "becomeDead" : "becomeInjured");
    }
}

void EMission02::OnObjectBurnedDown(EGenericObject* object)
{
    if (object == nullptr)
        return;
    const int32_t id = object->GetId();
    if (Is(id, mRoofHouseIds[0]) || Is(id, mRoofHouseIds[1]))
        HurtRoofPersons(id, true);
    if (Is(id, mBuilding04Id) && IsStandingOn(mPerson04Id, mBuilding04Id))
    {
        // IsStandingOn gives true only for a person it has found, so this lookup needs no test for
        // null.
        EPerson* person = PersonById(mPerson04Id);
        if (EOpenHouse* building = OpenHouseById(mBuilding04Id))
            building->mAccess = 0;
        person->SetHouse(nullptr);
        person->InjureBy(0, nullptr);
        AddToCounter("Civil deaths", 1);
        AddToCounter("Person deaths", 1);
        --mContaminatedTotal;
        mSkipObjective1 = true;
        // Deleted last, as the pointer is used up to here. Unlike becomeDead in OnTag, no tag
        // action of this person is running, so the scene can be asked directly.
        if (EScene* scene = EScene::GetInstance())
            scene->DeleteActor(person);
    }
}

// ---- Tags ----

int32_t EMission02::OnTag(EGenericObject* owner, const char* tag)
{
    // Returns 1 for unknown tags and for tags that no longer apply; death alone gives another
    // result. The tags are pushed by the methods of this mission and arrive after a delay, so each
    // branch looks at the person's state again.
    if (tag == nullptr)
        return 1;
    const BLString text(tag);
    EPerson* person = AsPersonObject(owner);
    if (text == "becomeInjured")
    {
        if (person == nullptr || person->mLifeState >= kPersonInjured)
            return 1;
        person->Injure(0, true, -1);
        // The hint and the change of music belong to the first injury that comes through this tag;
        // evacuees have a tag of their own and don't trigger them.
        if (!mHintFirstInjuryDone)
        {
            mHintFirstInjuryDone = true;
            Hint(u"HINT_M02_15");
            script::SetMusicLevel(0.4f);
        }
    }
    else if (text == "becomeDead")
    {
        // Tests for death alone, so a person who was injured between the push and the tag still
        // dies.
        if (person == nullptr || person->mLifeState == kPersonDead)
            return 1;
        // The record goes so that later roof checks and the airlift test no longer find this
        // person. The loop must stop at once, because erase invalidates the iterator.
        for (auto it = mRoofPersons.begin(); it != mRoofPersons.end(); ++it)
        {
            if (it->mPerson == person->GetId())
            {
                mRoofPersons.erase(it);
                break;
            }
        }
        person->InjureBy(0, nullptr);
        person->ClearFlags(kFlagCountsAsVictim);
        AddToCounter("Civil deaths", 1);
        AddToCounter("Person deaths", 1);
        // the person's own tag action runs: its action list takes it out
        // of the scene once the tag has returned
        return kActionDoneRemoveOwner;
    }
    else if (text == "catRescued")
    {
        // The tag's owner is the rescuing unit, so the cat is looked up by its own id.
        EPerson* cat = PersonById(mCatId);
        if (cat == nullptr || cat->mLifeState >= kPersonInjured)
            return 1;
        cat->ClearFlags(kFlagCatOnTree);
        kit::Vector at = cat->GetPosition();
        // Starts the search for free ground 50 units to the side of where the cat was let go.
        at.x -= 50.0f;
        if (const ERouteFinder* router = ERouteFinder::GetInstance())
            router->FindFreePosition(cat, at, 100.0f, 0.5f, 0, nullptr);
        cat->SetPosition(at);
        // The path is named before escape mode is switched on, so the name is already there when
        // the cat sets off.
        cat->mEscapePathName = BLWString(u"02_escapeway");
        cat->SetEscapeMode(true, true, true);
        EAchievements* achievements = EAchievements::GetInstance();
        // The unlock and its display happen the first time only; the display hook may be unset and
        // is tested before the call.
        if (achievements != nullptr && !achievements->IsUnlocked(kCatAchievement))
        {
            achievements->Unlock(kCatAchievement);
            if (const MissionHooks& hooks = GetMissionHooks(); hooks.showAchievement)
                hooks.showAchievement(static_cast<int32_t>(kCatAchievement));
        }
    }
    else if (text == "evakPerson_becomeInjured")
    {
        if (person == nullptr || person->mLifeState >= kPersonInjured)
            return 1;
        person->Injure(0, true, -1);
        // Takes off the hold that PlaceEvacuee added for the walk.
        person->ReleaseHold();
    }
    return 1;
}

// ---- The cat ----

void EMission02::CatMeows()
{
    // Returning before the timer is extended ends the meowing for good. While the cat is neither
    // rescued nor lost the timer goes on, even if the cat or the sound system isn't found.
    if (mCatRescued || mCatLost)
        return;
    if (const EPerson* cat = PersonById(mCatId))
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kMeowSound), cat->GetPosition());
    }
    // each meow waits one interval longer than the last
    GetTimers().AddTime(BLString("Timer_CatMeowsTimer"), mCatMeowsTimeInterval);
}

// Reached when the tree catches fire and when it is cut with a chainsaw; the flag lets the first
// one count. mCatRescued is set as soon as the firefighter enters the platform, so a fire during
// the descent no longer takes the cat.
void EMission02::LoseCat()
{
    if (mCatRescued || mCatLost)
        return;
    mCatLost = true;
    if (EOpenHouse* platform = OpenHouseById(mCatPlatformId))
        platform->mAccess = 0;
    EPerson* cat = PersonById(mCatId);
    if (cat == nullptr)
        return;
    cat->Hide();
    cat->SetFlags(kFlagScriptHidden);
    // Comes last, after the cat is hidden and flagged, because the pointer may not be used once
    // the actor is handed over for deletion.
    if (EScene* scene = EScene::GetInstance())
        scene->DeleteActor(cat);
}

// ---- Building 04 ----

void EMission02::RevealPerson04()
{
    // The building sends a notice for each of its fire objects, but the injury, the contamination
    // and the hint should come once. The flag is set at the end even when the person isn't found.
    if (mPerson04Revealed)
        return;
    if (EPerson* person = PersonById(mPerson04Id))
    {
        person->Show();
        person->Injure(0, true, -1);
        person->Contaminate(kContaminationBiological);
    }
    Hint(u"HINT_M02_12");
    // When it ends, a further hint follows unless a turntable ladder has been installed at the
    // building by then.
    StartTimer("Timer_Hint13", mHint13Time);
    mPerson04Revealed = true;
}

// ---- The hanging persons ----

void EMission02::RevealHangingPerson(int32_t which)
{
    // The stations are numbered 1 and 2, the tables start at 0; another number would index outside
    // them.
    if (which != 1 && which != 2)
        return;
    const int32_t i = which - 1;
    // The pad house is what the actions EActionEnterHouse and EActionJumppadBlowup name as their
    // target in a rescue, so it is brought in here but made invisible.
    if (EOpenHouse* pad = OpenHouseById(mJumpPadHouseIds[i]))
    {
        pad->Show();
        pad->MakeInvisible();
    }
    if (EGenericObject* building = ObjectById(mStationIds[i]))
    {
        const EPrototypeChild* child = nullptr;
        if (const EPrototype* prototype = building->GetPrototype())
        {
            // Takes the first child with the name. The pointer is borrowed and the prototype keeps
            // the ownership.
            for (const auto& candidate : prototype->GetChildren())
            {
                if (candidate != nullptr && candidate->mName.EqualsNoCase(BLWString(kHouseChild)))
                {
                    child = candidate.get();
                    break;
                }
            }
        }
        if (child != nullptr)
            building->SetChildEnabled(child, true);
        else
            ConsolePrintf("?HouseChild not found %S at house %S", kHouseChild, building->GetName().GetText());
    }
    EPerson* person = PersonById(mHangingPersonIds[i]);
    if (person == nullptr)
        return;
    person->Show();
    // The hold and script state 1 belong together: ReleaseScriptHold looks at the state to decide
    // whether there is a hold to release.
    person->AddHold();
    person->SetScriptState(1);
    person->ClearFlags(kFlagScriptHidden);
    mPendingHint20 = true;
    // Two deadlines run side by side. The first gives a reminder and the second drops the person,
    // each only if the person hasn't been saved; the reminder helps only if its time is the
    // shorter one.
    StartTimer(which == 1 ? "Timer_HangingPerson01Rescue" : "Timer_HangingPerson02Rescue",
               mHangingPersonRescueTime);
    StartTimer(which == 1 ? "Timer_HangingPerson01FallDown" : "Timer_HangingPerson02FallDown",
               mHangingPersonFallDownTime);
}

// Called when the fall timer ends and neither the ladder nor the jump pad has saved the person.
void EMission02::DropHangingPerson(int32_t which)
{
    if (which != 1 && which != 2)
        return;
    EPerson* person = PersonById(mHangingPersonIds[which - 1]);
    if (person == nullptr)
        return;
    person->SetHouse(nullptr);
    person->SetPlacement(6);
    // Released before the jump is pushed. When the jump finishes, OnActionFinished calls
    // ReleaseScriptHold again, finds state 2 and does nothing.
    ReleaseScriptHold(*person);
    const kit::Vector at = person->GetPosition();
    const kit::Vector forward = person->GetDirection();
    // Aims 100 units behind the person and 150 higher, so that snapping to the ground starts from
    // above: at (500, 0, 300) facing (1, 0, 0) the point is (400, 0, 450).
    kit::Vector target(at.x - 100.0f * forward.x, at.y - 100.0f * forward.y,
                       at.z - 100.0f * forward.z + 150.0f, 1.0f);
    SnapToGround(target, 0.0f);
    if (const ERouteFinder* router = ERouteFinder::GetInstance())
        router->FindFreePosition(person, target, 100.0f, 1.0f, 0x2000, nullptr);
    // The jump ends 50 units above the free position found. The injury is pushed after it, so it
    // belongs to the landing.
    person->PushAction<EActionJump>(4, target.x, target.y, target.z + 50.0f, true);
    person->PushAction<EActionBecomeInjured>(0, 0, 0.2f);
    Hint(u"HINT_M02_22");
}

// ---- Illness ----

void EMission02::ContaminateIllPerson()
{
    // Once one of these holds, neither a new delay nor a new case of illness comes from this call.
    if (static_cast<int32_t>(mIllPersons.size()) == mContaminatedTotal || mOldHouseBurning || mBankBurning)
        return;
    const int32_t coin = BLRand();
    // with no range left the delay is the least one
    float delay = static_cast<float>(Draw(static_cast<int32_t>(mMaxContaminationTime)));
    // The draw gives whole numbers below the maximum, and small ones are raised. With a minimum of
    // 20 and a maximum of 60, a draw of 7 becomes 20 and one of 45 stays, so the minimum comes up
    // more often than other values.
    if (delay < mMinContaminationTime)
        delay = mMinContaminationTime;
    const BLString timer("Timer_PersonBecomeIllTimer");
    GetTimers().AddTime(timer, delay);
    GetTimers().MarkDone(timer);

    IllPerson* chosen = nullptr;
    // An odd number takes the last unused record, an even one the first. With A used and B and C
    // free, odd gives C and even gives B. The order thus varies while no record is taken twice.
    if ((coin & 1) != 0)
    {
        for (auto it = mIllPersons.rbegin(); it != mIllPersons.rend() && chosen == nullptr; ++it)
        {
            if (!it->mUsed)
                chosen = &*it;
        }
    }
    else
    {
        for (auto it = mIllPersons.begin(); it != mIllPersons.end() && chosen == nullptr; ++it)
        {
            if (!it->mUsed)
                chosen = &*it;
        }
    }
    if (chosen == nullptr)
        return;
    // Marked before the person is looked up, so a record whose person is missing is used up and
    // doesn't block later draws.
    chosen->mUsed = true;
    if (EPerson* person = PersonById(chosen->mPerson))
        person->Contaminate(kContaminationBiological);
}

// ---- Actions ----

int32_t EMission02::OnActionStart(const char* className, const EActionInfo& info)
{
    // Returns 1 only for the two basket rescues, where the unit's action list has been replaced by
    // the mission's own; in other cases the result is 0.
    if (className == nullptr)
        return 0;
    const BLString name(className);
    EGenericObject* owner = info.mOwner;
    const int32_t target = info.GetObjectId(0);
    if (name == "EActionEvacuate")
    {
        for (int32_t n = 0; n < 4; ++n)
        {
            // A house already evacuated is passed over, so a second unit sent to it doesn't open
            // the spawn point again.
            if (!Is(target, mEvacHouseIds[n]) || EvacDone(n))
                continue;
            StartEvacuation(owner != nullptr ? owner->GetId() : -1, mEvacSpawnIds[n]);
            EvacDone(n) = true;
        }
        return 0;
    }
    if (name == "EActionEnterBasket")
    {
        // Remembers the turntable ladder a firefighter last stepped onto. The rescues below need
        // it to know where the basket has to come down.
        const EPerson* person = AsPersonObject(owner);
        const EVehicle* vehicle = VehicleById(target);
        if (person != nullptr && person->IsFireFighter() && vehicle != nullptr &&
            vehicle->GetFunctionType() == kTurntableLadder)
            mRescueLadderId = vehicle->GetId();
        return 0;
    }
    if (name != "EActionEnterHouse")
        return 0;

    EPerson* unit = AsPersonObject(owner);
    const EVehicle* ladder = VehicleById(mRescueLadderId);
    if (Is(target, mCatPlatformId))
    {
        EPerson* cat = PersonById(mCatId);
        // Without a unit, a cat or a remembered ladder the rescue doesn't start and nothing has
        // been changed yet.
        if (unit == nullptr || cat == nullptr || ladder == nullptr)
            return 0;
        const kit::Vector base = ladder->GetPosition();
        cat->SetHouse(nullptr);
        // The old actions are cut before the new ones are pushed. The order then carries the
        // rescue: link the cat, wait, lower the basket to the ladder's position, unlink, and last
        // the tag that lets OnTag set the cat free.
        unit->TruncateActions();
        unit->SetLinkedPerson(cat->GetId());
        unit->PushAction<EActionWait>(0, 2.0f);
        unit->PushAction<EActionBasketDown>(0, base.x, base.y, base.z);
        unit->PushAction<EActionUnlinkPerson>(0);
        unit->PushAction<EActionTag>(0, "catRescued");
        mCatRescued = true;
        return 1;
    }
    for (int32_t i = 0; i < 2; ++i)
    {
        if (!Is(target, mJumpPadHouseIds[i]))
            continue;
        EPerson* hanging = PersonById(mHangingPersonIds[i]);
        if (unit == nullptr || hanging == nullptr || ladder == nullptr)
            return 0;
        const kit::Vector base = ladder->GetPosition();
        hanging->SetHouse(nullptr);
        // The hanging person's hold has to go before being linked to the unit. No tag follows this
        // rescue, so nothing later would release it.
        ReleaseScriptHold(*hanging);
        unit->TruncateActions();
        unit->PushAction<EActionLinkPerson>(0, hanging);
        unit->PushAction<EActionWait>(0, 1.0f);
        unit->PushAction<EActionBasketDown>(0, base.x, base.y, base.z);
        unit->PushAction<EActionUnlinkPerson>(0);
        (i == 0 ? mHanging1Saved : mHanging2Saved) = true;
        // The person counts as saved while the basket is still on its way, so the fall timer
        // ending in the meantime doesn't drop them.
        return 1;
    }
    return 0;
}

// Only notes what the player has achieved and returns 0 throughout. Most of the flags set here are
// read in OnTimer to hold back a hint or a fall.
int32_t EMission02::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (className == nullptr)
        return 0;
    const BLString name(className);
    EGenericObject* owner = info.mOwner;
    const int32_t target = info.GetObjectId(0);
    if (name == "EActionUseEquipment")
    {
        const EPerson* person = AsPersonObject(owner);
        const EGenericObject* tree = ObjectById(mCatTreeId);
        // Cutting the tree loses the cat just as a fire does; after a rescue LoseCat returns
        // without effect.
        if (Is(target, mCatTreeId) && person != nullptr && person->GetEquipment() == kChainsaw &&
            tree != nullptr && tree->HasFlags(kFlagCuttable))
            LoseCat();
    }
    else if (name == "EActionInstall" || name == "EActionInstallAndSaveWithDLK")
    {
        const EVehicle* vehicle = AsVehicleObject(owner);
        if (Is(target, mBuilding04Id) && vehicle != nullptr && vehicle->GetFunctionType() == kTurntableLadder)
            mBuilding04Secured = true;
    }
    else if (name == "EActionJumppadBlowup")
    {
        // A pad blown up at the station counts as a rescue before anyone jumps, which stops both
        // the reminder and the fall.
        if (Is(target, mJumpPadHouseIds[0]))
            mHanging1Saved = true;
        if (Is(target, mJumpPadHouseIds[1]))
            mHanging2Saved = true;
    }
    else if (name == "EActionJump")
    {
        // Runs for a jump by any person. ReleaseScriptHold does nothing for those without the
        // script's hold, so no check for the two hanging persons is needed.
        if (EPerson* person = AsPersonObject(owner))
            ReleaseScriptHold(*person);
    }
    else if (name == "EActionGetEquipment")
    {
        const EPerson* person = AsPersonObject(owner);
        if (!mShearsFetched && person != nullptr && person->GetRoleType() == kPersonRoleSquad &&
            person->GetEquipment() == kRescueShears)
            mShearsFetched = true;
    }
    else if (name == "EActionEvacuatePerson")
    {
        const EVehicle* vehicle = AsVehicleObject(owner);
        if (!mRoofPersonAirlifted && vehicle != nullptr && vehicle->GetFunctionType() == kAirlift)
        {
            // The lifted person must still have a roof record; other persons taken up by the
            // airlift don't count.
            for (const RoofPerson& record : mRoofPersons)
            {
                if (Is(target, record.mPerson))
                    mRoofPersonAirlifted = true;
            }
        }
    }
    return 0;
}

// ---- Commands ----

void EMission02::OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    (void)unit;
    const EPerson* person = AsPersonObject(target);
    // Noted when the order is given, not when the healing succeeds; it holds back the hint on
    // contaminated persons.
    if (!mHealContaminatedOrdered && command == "Heal" && person != nullptr &&
        person->mContaminated[kContaminationBiological] != 0)
        mHealContaminatedOrdered = true;
}

// Forbids the jump pad at building 04 and at objects carrying the name avoidJumpPad, so a further
// place can be closed by naming it so in the map. Other commands, or a missing target, pass.
bool EMission02::CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target)
{
    (void)unit;
    if (command != "UseJumppad" || target == nullptr)
        return true;
    return !Is(target->GetId(), mBuilding04Id) && !target->GetName().EqualsNoCase(BLWString(u"avoidJumpPad"));
}

// Hides the command for all units, as the unit isn't looked at.
bool EMission02::IsCommandAvailable(const BLString& command, EGenericObject* unit)
{
    (void)unit;
    return command != "GetFirehose";
}

// ---- Timers ----

void EMission02::OnTimer(const char* name, float interval)
{
    (void)interval;
    if (name == nullptr)
        return;
    const BLString timer(name);
    // The sparks' names are tried first and end the call. A name that matches neither these nor
    // the chain below does nothing.
    for (int32_t index = 0; index < kSparks; ++index)
    {
        if (timer == SparksTimerName(index))
        {
            CarrySparks(index);
            return;
        }
    }
    // The hints 03 and 04 ask for an evacuation, so a single one begun at any house makes them
    // needless.
    const bool noneEvacuated = !mEvac1Done && !mEvac2Done && !mEvac3Done && !mEvac4Done;
    if (timer == "Timer_Hint03")
    {
        if (noneEvacuated)
            Hint(u"HINT_M02_03");
    }
    else if (timer == "Timer_Hint04")
    {
        if (noneEvacuated)
            Hint(u"HINT_M02_04");
    }
    else if (timer == "Timer_Hint09")
    {
        if (!mShearsFetched)
        {
            Hint(u"HINT_M02_09");
            // The second reminder starts only from the first, so fetching the shears in time
            // silences both.
            StartTimer("Timer_Hint10", mHint10Time);
        }
    }
    else if (timer == "Timer_Hint10")
    {
        if (!mShearsFetched)
            Hint(u"HINT_M02_10");
    }
    else if (timer == "Timer_Hint13")
    {
        if (!mBuilding04Secured)
            Hint(u"HINT_M02_13");
    }
    else if (timer == "Timer_Hint14")
    {
        if (!mRoofPersonAirlifted)
            Hint(u"HINT_M02_14");
    }
    else if (timer == "Timer_Hint24")
    {
        if (!mHealContaminatedOrdered)
        {
            Hint(u"HINT_M02_24");
            // Set although no healing has been ordered, so that this hint isn't given a second
            // time.
            mHealContaminatedOrdered = true;
        }
    }
    else if (timer == "Cutscene_Station9_01_WaitingTimer" || timer == "Cutscene_Station9_02_WaitingTimer")
    {
        // A name other than the first can only be the second here, so the comparison yields 1 or 2
        // as EndStationCutscene expects.
        EndStationCutscene(timer == "Cutscene_Station9_01_WaitingTimer" ? 1 : 2);
    }
    else if (timer == "Timer_CatMeowsTimer")
    {
        CatMeows();
    }
    else if (timer == "Timer_PersonBecomeIllTimer")
    {
        ContaminateIllPerson();
    }
    else if (timer == "Timer_HangingPerson01Rescue" || timer == "Timer_HangingPerson02Rescue")
    {
        if (!(timer == "Timer_HangingPerson01Rescue" ? mHanging1Saved : mHanging2Saved))
            Hint(u"HINT_M02_21");
    }
    else if (timer == "Timer_HangingPerson01FallDown" || timer == "Timer_HangingPerson02FallDown")
    {
        const int32_t which = timer == "Timer_HangingPerson01FallDown" ? 1 : 2;
        // Looks at the flag when the time is up, so a rescue begun just before still counts.
        if (!(which == 1 ? mHanging1Saved : mHanging2Saved))
            DropHangingPerson(which);
    }
    else if (timer == "Cutscene_Station9_01_PersonWillBeVisibleTimer")
    {
        RevealHangingPerson(1);
    }
    else if (timer == "Cutscene_Station9_02_PersonWillBeVisibleTimer")
    {
        RevealHangingPerson(2);
    }
    else if (timer == "Timer_MissionFinishedTimer")
    {
        // the next result check wins the mission
        mMissionFinished = true;
    }
    else if (timer == "Cutscene_ExplodingHouse_WaitingTimer")
    {
        GetCutsceneController().EndLetterbox(0.0f, true, mBlackScreenDuration);
        // Runs as long as the fade it accompanies, so the house is exchanged for the ruin when the
        // fade has had its time.
        StartTimer("Cutscene_ExplodingHouse_FadeOutBarTimer", mBlackScreenDuration);
    }
    else if (timer == "Cutscene_ExplodingHouse_FadeOutBarTimer")
    {
        SwapOldHouseForRuin();
    }
}
