/*
 * Sends one train along its path at intervals and works the level crossings that belong to it.
 * Construction finds wagons, gates, lights, areas and triggers by their names and keeps their ids,
 * which are looked up again at each use. Update counts ticks; after the pause RunStep starts a
 * run, switches the triggers on and closes the gates in steps. OnPathEnd sends the locomotive
 * beyond the last node, and the end of that move, heard in OnActionFinished, opens the crossings
 * and begins the next pause. Breaking and repairing a crossing runs beside this cycle and shares
 * its state.
 */
#include "game/freeplay/EFPObserverTrain.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr const char16_t* kAreaPrefix = u"railgatearea_";
// The closing underscore keeps the prefixes apart: "railgatearea_a1" and "railgatelight_a1" do not
// begin with "railgate_".
constexpr const char16_t* kGatePrefix = u"railgate_";
constexpr const char16_t* kLightPrefix = u"railgatelight_";
constexpr const char16_t* kTriggerPrefix = u"railtrigger_";
// objects, vehicles and persons
constexpr int32_t kOccupantMask = 26;

// Names are compared in lower case on both sides, so letter case in the map does not matter. A
// null text becomes an empty string, as a std::u16string must not be built from null.
std::u16string Lower(const BLWString& text)
{
    BLWString lower = text;
    lower.ToLower();
    return std::u16string(lower.GetText() != nullptr ? lower.GetText() : u"");
}

bool BeginsWith(const std::u16string& text, const char16_t* prefix)
{
    // compare clamps the length to the text, so a text shorter than the prefix is unequal and
    // needs no check of its own.
    return text.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

// A crossing number of 0 to 9 written in decimal digits; -1 otherwise.
int32_t CrossingNumber(const std::u16string& digits)
{
    if (digits.empty())
        return -1;
    int32_t value = 0;
    for (const char16_t c : digits)
    {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
        // Tested after each digit, so a long row of digits ends here before the value can
        // overflow. Leading zeros pass: "07" gives 7, while "12" gives 1 and is then refused at
        // 12.
        if (value >= EFPObserverTrain::kCrossings)
            return -1;
    }
    return value;
}

kit::Vector NodeOf(const EPolygon& lane, int32_t index)
{
    const EPolygonPoint* point = lane.GetPoint(index);
    return point != nullptr ? kit::Vector(point->x, point->y, point->z, 1.0f)
                            : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// (to - from) made one long, w = 1; the null vector stays null.
kit::Vector UnitFrom(const kit::Vector& from, const kit::Vector& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    // Only x, y and z count, w is left out: a difference of (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8).
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= 0.0f)
        return kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    return kit::Vector(dx / length, dy / length, dz / length, 1.0f);
}

void PlayGateSounds(const EGenericObject& gate)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return;
    const kit::Vector& at = gate.GetPosition();
    sound->PlaySample3D(BLWString(EFPObserverTrain::kCrossingSound), at.x, at.y, at.z, false);
    sound->PlaySample3D(BLWString(EFPObserverTrain::kGateSound), at.x, at.y, at.z, false);
}

void SetAreaTerrain(EVirtualObject* area, const char* terrain)
{
    if (area == nullptr)
        return;
    area->SetTerrainType(BLString(terrain));
    // The route finder is told after the new terrain is set, so that it does not work with the old
    // type.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObjectTerrain(area);
}

// A vehicle or a person stands in the area.
bool IsAreaOccupied(EVirtualObject& area)
{
    // Refreshes the area's list before it is read. The mask lets plain objects in as well, so the
    // loop picks out vehicles and persons; an object lying in the area does not hold the gate
    // open.
    area.CollectInside(kOccupantMask);
    for (EActor* actor : area.GetInside())
    {
        if (EActor::AsVehicle(actor) != nullptr || EActor::AsPerson(actor) != nullptr)
            return true;
    }
    return false;
}

} // namespace

EFPObserverTrain::EFPObserverTrain()
{
    mParkPositions.fill(kit::Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

// The order of the calls matters. ReadPathDirection comes before AddCar, which shifts a car along
// mDirection, and the locomotive is added before the scan so that it takes slot 0, the slot
// StartRun does not couple. The suffix is stored in lower case for the name comparisons.
EFPObserverTrain::EFPObserverTrain(EVehicle& locomotive, const BLWString& suffix, float cycleSeconds)
    : EFPObserver(kTypeTrain, locomotive.GetId()), mCycle(cycleSeconds)
{
    mParkPositions.fill(kit::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    mSuffix = BLWString(Lower(suffix).c_str());
    Reset();
    ReadPathDirection();
    AddCar(locomotive);
    ScanScene();
}

std::unique_ptr<EFPObserver> EFPObserverTrain::Create()
{
    return std::make_unique<EFPObserverTrain>();
}

void EFPObserverTrain::Reset()
{
    mRunning = false;
    mCrossingsActive = false;
    mCrossings.fill(Crossing());
    mCrossingCount = 0;
    // Id 0 stands for no object throughout: Find answers null for it.
    mCarIds.fill(0);
}

// Takes the direction from the path named "train" plus the suffix. If the path is missing or has
// fewer than two nodes, a message is printed and mDirection keeps the value it had.
void EFPObserverTrain::ReadPathDirection()
{
    const EScene* scene = EScene::GetInstance();
    const BLWString name = BLWString(u"train") + mSuffix;
    EPath* path = scene != nullptr ? scene->FindPathByWideName(name.GetText()) : nullptr;
    if (path == nullptr)
    {
        ConsolePrintf("?Freeplay: Train path is missing!");
        return;
    }
    if (path->mCollisionMode == EPath::kCollisionUseRouter)
    {
        ConsolePrintf("?Freeplay: Train path has collision mode USE-RF, that's wrong!");
        // Changes the path object itself, so whatever else uses this path gets the new mode too.
        path->mCollisionMode = 1;
    }
    const EPolygon& lane = path->GetLane();
    if (lane.GetPointCount() < 2)
    {
        ConsolePrintf("?Freeplay: Train path has got only one node!");
        return;
    }
    // Points from the second node back to the first, that is, against the travel and out of the
    // path's start. With node 0 at (0, 0, 0) and node 1 at (100, 0, 0) it is (-1, 0, 0), so the
    // cars park ahead of the start with the path in front of them.
    mDirection = UnitFrom(NodeOf(lane, 1), NodeOf(lane, 0));
}

// Takes the next free slot for the car and works out its parking place, kParkDistance from where
// it stands now along mDirection. Because the same shift applies to each car, the spacing of the
// train as placed in the map is kept. A car beyond kMaxCars is ignored.
void EFPObserverTrain::AddCar(EVehicle& vehicle)
{
    if (mCarCount >= kMaxCars)
        return;
    mCarIds[static_cast<size_t>(mCarCount)] = vehicle.GetId();
    vehicle.SetPlacement(EGenericObject::kPlacementCustom);
    const kit::Vector& at = vehicle.GetPosition();
    const kit::Vector park(at.x + mDirection.x * kParkDistance, at.y + mDirection.y * kParkDistance,
                           at.z + mDirection.z * kParkDistance, 1.0f);
    mParkPositions[static_cast<size_t>(mCarCount)] = park;
    // While a save game loads the car is not moved; its parking place is noted all the same.
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || !scene->IsLoadingSaveGame())
        vehicle.SetPosition(park);
    // a parked car blocks nobody's way
    vehicle.mBlocking = 0;
    ++mCarCount;
}

// Expects a name already in lower case. With the suffix "_b" the name "railgate_a3_b" becomes
// "railgate_a3"; a name with another ending is left as it was and answers false. An empty suffix
// fits every name and cuts nothing.
bool EFPObserverTrain::StripSuffix(std::u16string& name) const
{
    const std::u16string suffix = Lower(mSuffix);
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    name.resize(name.size() - suffix.size());
    return true;
}

// Walks the actors once and sorts them by type and name into wagons and crossing parts. A part's
// name is its prefix, a side letter (triggers have none), the crossing number and the train's
// suffix.
void EFPObserverTrain::ScanScene()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const std::u16string carName = u"train" + Lower(mSuffix);
    const int32_t locomotiveId = GetWatchedId();
    std::vector<int32_t> cars;
    scene->ForEachActor(
        [&](EActor* actor)
        {
            if (actor == nullptr)
                return;
            std::u16string name = Lower(actor->GetName());
            if (EActor::AsVehicle(actor) != nullptr)
            {
                // The whole name must match. The locomotive may bear the same name and is left out
                // by its id, since the constructor has added it already.
                if (name == carName && actor->GetId() != locomotiveId)
                    cars.push_back(actor->GetId());
                return;
            }
            // a name of another train is passed over: its crossings are
            // that train's
            if (EActor::AsVirtualObject(actor) != nullptr && BeginsWith(name, kAreaPrefix))
            {
                // At least one character must follow the prefix, because the side letter is read
                // at that place and substr would throw for a start beyond the end.
                if (!StripSuffix(name) || name.size() < std::char_traits<char16_t>::length(kAreaPrefix) + 1)
                    return;
                const size_t side = std::char_traits<char16_t>::length(kAreaPrefix);
                // For "railgatearea_a3" the side letter stands at index 13 and the digits from 14
                // on, giving crossing 3. Without digits the number is -1 and the actor is passed
                // over.
                const int32_t number = CrossingNumber(name.substr(side + 1));
                if (number < 0)
                    return;
                // Only the letter a means side A; any other letter there goes to side B.
                Crossing& crossing = mCrossings[static_cast<size_t>(number)];
                (name[side] == u'a' ? crossing.mAreaA : crossing.mAreaB) = actor->GetId();
                return;
            }
            if (actor->GetType() == kActorObject && BeginsWith(name, kGatePrefix))
            {
                if (!StripSuffix(name))
                    return;
                const size_t side = std::char_traits<char16_t>::length(kGatePrefix);
                const int32_t number = name.size() > side ? CrossingNumber(name.substr(side + 1)) : -1;
                if (number < 0)
                    return;
                Crossing& crossing = mCrossings[static_cast<size_t>(number)];
                if (name[side] == u'a')
                {
                    // Counted once for a crossing number, at its first A gate. A second gate of
                    // the same name replaces the id but does not raise the count, which
                    // BreakRandomCrossing uses for its draw.
                    if (crossing.mGateA == 0)
                        ++mCrossingCount;
                    crossing.mGateA = actor->GetId();
                }
                else
                {
                    crossing.mGateB = actor->GetId();
                }
                // A gate found by the scan is put into its open pose, in keeping with the closed
                // marks that Reset has just cleared.
                EActor::AsGenericObject(actor)->PlayAnimation(BLString("Opened"), 1, 0, 0);
                return;
            }
            if (actor->GetType() == kActorObject && BeginsWith(name, kLightPrefix))
            {
                if (!StripSuffix(name))
                    return;
                const size_t side = std::char_traits<char16_t>::length(kLightPrefix);
                const int32_t number = name.size() > side ? CrossingNumber(name.substr(side + 1)) : -1;
                if (number < 0)
                    return;
                Crossing& crossing = mCrossings[static_cast<size_t>(number)];
                (name[side] == u'a' ? crossing.mLightA : crossing.mLightB) = actor->GetId();
                return;
            }
            ETrigger* trigger = EActor::AsTrigger(actor);
            if (trigger != nullptr && BeginsWith(name, kTriggerPrefix))
            {
                if (!StripSuffix(name))
                    return;
                const int32_t number =
                    CrossingNumber(name.substr(std::char_traits<char16_t>::length(kTriggerPrefix)));
                if (number < 0)
                    return;
                // Trigger names carry no side letter, so the first one met becomes A and the next
                // B, in the order of the walk. A further trigger with the same number takes the
                // place of B.
                Crossing& crossing = mCrossings[static_cast<size_t>(number)];
                (crossing.mTriggerA == 0 ? crossing.mTriggerA : crossing.mTriggerB) = actor->GetId();
                // Off between runs; RunStep switches it on and ReleaseTrigger off again.
                trigger->mEnabled = false;
            }
        });
    // The wagons are added after the walk, so no vehicle is moved while the scene's actors are
    // being visited. They take the slots after the locomotive until the table is full.
    for (const int32_t id : cars)
    {
        if (mCarCount >= kMaxCars)
            break;
        if (EVehicle* car = scene->GetVehicle(id))
            AddCar(*car);
    }
}

EGenericObject* EFPObserverTrain::Find(int32_t id) const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != 0 ? scene->GetGenericObject(id) : nullptr;
}

EGenericObject* EFPObserverTrain::Locomotive() const
{
    return Find(GetWatchedId());
}

// Both gates must still exist. Opening, closing and breaking ask for no more than this; lights may
// be missing, as SetLight passes over an id it cannot find.
bool EFPObserverTrain::IsPresent(const Crossing& crossing) const
{
    return Find(crossing.mGateA) != nullptr && Find(crossing.mGateB) != nullptr;
}

// The stricter test for repairs. It also ensures that the gate lookups in OnUseFinished do not
// give null.
bool EFPObserverTrain::HasGatesAndLights(const Crossing& crossing) const
{
    return IsPresent(crossing) && Find(crossing.mLightA) != nullptr && Find(crossing.mLightB) != nullptr;
}

void EFPObserverTrain::SetLight(int32_t lightId, int32_t mode) const
{
    if (EGenericObject* light = Find(lightId))
        light->SetTrafficLamps(mode);
}

// The range check behind the getters below: an index outside the table gives null here, and from
// them null, false or 0.
const EFPObserverTrain::Crossing* EFPObserverTrain::CrossingAt(int32_t index) const
{
    return index >= 0 && index < kCrossings ? &mCrossings[static_cast<size_t>(index)] : nullptr;
}

int32_t EFPObserverTrain::Update()
{
    // Without its locomotive the train cannot run, so the observer reports itself done and the
    // controller deletes it.
    if (mDone || Locomotive() == nullptr)
        return 1;
    ++mTickCounter;
    RunStep();
    return 0;
}

// One tick of the cycle. Between runs it keeps the cars idle and watches the pause; once the pause
// is over it starts the run and wakes the crossings. Gate closing stands outside that part because
// it has to go on while the train is running.
void EFPObserverTrain::RunStep()
{
    // The pause in ticks: a cycle of 60 seconds at 20 ticks a second would give 1200.
    const float waitTicks = mCycle * static_cast<float>(k7_tickspersecond.GetInt());
    if (!mRunning)
    {
        EGenericObject* locomotive = Locomotive();
        if (locomotive != nullptr && locomotive->HasActions())
        {
            // A locomotive with something to do between runs has its actions cleared along with
            // those of the wagons. Slot 0 is the locomotive itself.
            for (int32_t i = 0; i < mCarCount; ++i)
            {
                if (EGenericObject* car = Find(mCarIds[static_cast<size_t>(i)]))
                    car->ClearActions();
            }
        }
        // Subtracted as unsigned, so the difference cannot overflow as a signed one could.
        const uint32_t pause = static_cast<uint32_t>(mTickCounter) - static_cast<uint32_t>(mRunEndTick);
        // The comparison is strict: with 1200 ticks to wait, the run starts at a pause of 1201.
        if (static_cast<float>(pause) > waitTicks)
        {
            // If no run starts now, mRunning stays false and the next tick tries again.
            if (locomotive != nullptr && !locomotive->HasActions())
                StartRun();
            for (const Crossing& crossing : mCrossings)
            {
                if (!IsPresent(crossing))
                    continue;
                // A crossing needs both gates to take part. One such crossing is enough to set the
                // common flag that lets the closing below begin.
                mCrossingsActive = true;
                const EScene* scene = EScene::GetInstance();
                for (const int32_t id : {crossing.mTriggerA, crossing.mTriggerB})
                {
                    if (ETrigger* trigger = scene != nullptr && id != 0 ? scene->GetTrigger(id) : nullptr)
                        trigger->mEnabled = true;
                }
            }
        }
    }
    // Repeated every kCloseEvery ticks while the crossings are active, which gives a side held
    // open by traffic another chance. Sides already closed are skipped in CloseGates, so the
    // repeats do not replay animation or sound.
    if (mCrossingsActive && mTickCounter % kCloseEvery == 0)
    {
        for (int32_t i = 0; i < kCrossings; ++i)
        {
            if (IsPresent(mCrossings[static_cast<size_t>(i)]))
                CloseGates(i);
        }
    }
}

// Puts the cars on their parking places, couples the wagons in slot order and sends the locomotive
// along the path. A car that no longer exists is left out, and the rest run without it.
void EFPObserverTrain::StartRun()
{
    EVehicle* locomotive = EActor::AsVehicle(Locomotive());
    if (locomotive == nullptr)
        return;
    for (int32_t i = 0; i < mCarCount; ++i)
    {
        EVehicle* car = EActor::AsVehicle(Find(mCarIds[static_cast<size_t>(i)]));
        if (car == nullptr)
            continue;
        car->SetPosition(mParkPositions[static_cast<size_t>(i)]);
        // Slot 0 is the locomotive, which must not be coupled to itself.
        if (i > 0)
            locomotive->CoupleWagon(car);
        // Energy and its maximum are raised together and renewed at each start, so damage from an
        // earlier run is not carried over.
        car->mEnergy = kTrainEnergy;
        car->mMaxEnergy = kTrainEnergy;
    }
    locomotive->SetPathByWideName(BLWString(u"train") + mSuffix, true, 0.0f);
    // Set only when a run has really begun: it stops the pause check in RunStep and lets
    // OnActionFinished recognise the end.
    mRunning = true;
}

// Handles the two sides separately, so one gate can be down while the other still waits for its
// area to clear. Calling it again for a closed side changes nothing.
void EFPObserverTrain::CloseGates(int32_t index)
{
    Crossing& crossing = mCrossings[static_cast<size_t>(index)];
    const EScene* scene = EScene::GetInstance();
    struct Side
    {
        int32_t gate;
        int32_t light;
        int32_t area;
        bool broken;
        // A reference into the crossing, so setting it in the loop marks the crossing itself; the
        // other members are copies.
        bool& closed;
        bool sounds;
    };
    // Only side A sounds, otherwise the crossing would play its samples twice.
    Side sides[] = {
        {crossing.mGateA, crossing.mLightA, crossing.mAreaA, crossing.mBrokenA, crossing.mClosedA, true},
        {crossing.mGateB, crossing.mLightB, crossing.mAreaB, crossing.mBrokenB, crossing.mClosedB, false}};
    for (Side& side : sides)
    {
        if (side.closed)
            continue;
        // A broken side shows its broken light and is never closed, so traffic can still cross in
        // front of the train.
        if (side.broken)
        {
            SetLight(side.light, kLightBroken);
            continue;
        }
        // The light changes before the area is checked, so it warns even while somebody standing
        // there keeps the gate up.
        SetLight(side.light, kLightClosing);
        EVirtualObject* area =
            scene != nullptr && side.area != 0 ? scene->GetVirtualObject(side.area) : nullptr;
        EGenericObject* gate = Find(side.gate);
        // an occupied area is tried again ten ticks later
        if (area == nullptr || gate == nullptr || IsAreaOccupied(*area))
            continue;
        gate->PlayAnimation(BLString("Close"), 1, 0, 0);
        // The terrain turns into a barricade only after the area was found empty of vehicles and
        // persons; otherwise they would be standing on blocked ground.
        SetAreaTerrain(area, "Barricade");
        side.closed = true;
        if (side.sounds)
            PlayGateSounds(*gate);
    }
}

// Undoes CloseGates after a run: gate, light, terrain and closed mark for a side that was closed.
// Broken marks stay, as only a repair removes them.
void EFPObserverTrain::OpenCrossing(int32_t index)
{
    Crossing& crossing = mCrossings[static_cast<size_t>(index)];
    const EScene* scene = EScene::GetInstance();
    auto open = [&](int32_t gateId, int32_t lightId, int32_t areaId, bool& closed, bool sounds)
    {
        // A side that never closed, for instance a broken one, gets neither the opening animation
        // nor the sound.
        if (!closed)
            return;
        EGenericObject* gate = Find(gateId);
        if (gate != nullptr)
            gate->PlayAnimation(BLString("Open"), 1, 0, 0);
        SetLight(lightId, kLightOff);
        SetAreaTerrain(scene != nullptr && areaId != 0 ? scene->GetVirtualObject(areaId) : nullptr, "Road");
        if (sounds && gate != nullptr)
            PlayGateSounds(*gate);
        // Cleared even if the gate object has gone, so the side does not stay marked as closed for
        // the next run.
        closed = false;
    };
    open(crossing.mGateA, crossing.mLightA, crossing.mAreaA, crossing.mClosedA, true);
    open(crossing.mGateB, crossing.mLightB, crossing.mAreaB, crossing.mClosedB, false);
    // One flag serves all crossings. OnActionFinished opens every present crossing in the same
    // loop, so none is left closing when it drops.
    mCrossingsActive = false;
    ReleaseTrigger(crossing.mTriggerA);
    ReleaseTrigger(crossing.mTriggerB);
}

// Lets the people waiting at the crossing go on, the counterpart of OnTrigger, and then switches
// the trigger off until RunStep enables it again.
void EFPObserverTrain::ReleaseTrigger(int32_t triggerId)
{
    EScene* scene = EScene::GetInstance();
    ETrigger* trigger = scene != nullptr && triggerId != 0 ? scene->GetTrigger(triggerId) : nullptr;
    if (trigger == nullptr)
        return;
    // Brings the list of those inside up to date before the loop reads it.
    trigger->Test(kOccupantMask);
    for (EActor* actor : trigger->GetInside())
    {
        // Vehicles and objects inside are passed over, as are persons who are not healthy or have
        // no actions to go on with.
        EPerson* person = EActor::AsPerson(actor);
        if (person == nullptr || person->mLifeState != kPersonHealthy || !person->HasActions())
            continue;
        // the push refuses a head that may not be interrupted
        if (person->PushAction<EActionWait>(5, 0.1f) != nullptr)
            person->UpdateMoveAnimation(true, false);
    }
    trigger->mEnabled = false;
}

// Answers only for the locomotive, with 3 to leave the path; other objects keep the path's own
// rule. Before leaving, the locomotive gets a last move straight on, and the end of that move is
// what closes the run in OnActionFinished.
int32_t EFPObserverTrain::OnPathEnd(EActor* path, EGenericObject* object)
{
    if (object == nullptr || object->GetId() != GetWatchedId())
        return 0;
    const EPath* rail = EActor::AsPath(path);
    const int32_t count = rail != nullptr ? rail->GetLane().GetPointCount() : 0;
    if (count < 2)
    {
        ConsolePrintf("?Freeplay: Train path has got only one node!");
        return 3;
    }
    const kit::Vector last = NodeOf(rail->GetLane(), count - 1);
    // The direction of the last stretch. With the last two nodes at (0, 0, 0) and (100, 0, 0) it
    // is (1, 0, 0), and the target lies at x = 100 + kLeaveDistance.
    const kit::Vector onward = UnitFrom(NodeOf(rail->GetLane(), count - 2), last);
    const kit::Vector target(last.x + onward.x * kLeaveDistance, last.y + onward.y * kLeaveDistance,
                             last.z + onward.z * kLeaveDistance, 1.0f);
    // refused while the locomotive is frozen or its head holds on; recorded
    // for the network with mode 4
    object->PushAction<EActionMove>(4, target);
    return 3;
}

// Ends the run when the locomotive completes a move while it is on no path, which is the move
// OnPathEnd gave it. The answer is 0 in every case, so the action's own handling is not changed.
int32_t EFPObserverTrain::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (className == nullptr || std::strcmp(className, "EActionMove") != 0 || !mRunning)
        return 0;
    EGenericObject* locomotive = Locomotive();
    // A move that finishes while the locomotive still has a path belongs to the journey and must
    // not open the gates under the train.
    if (locomotive == nullptr || info.mOwner != locomotive || locomotive->mCurrentPath != nullptr)
        return 0;
    mRunning = false;
    // The pause is measured from here, so the cycle time counts from the end of one run to the
    // start of the next, not from start to start.
    mRunEndTick = mTickCounter;
    for (int32_t i = 0; i < kCrossings; ++i)
    {
        if (IsPresent(mCrossings[static_cast<size_t>(i)]))
            OpenCrossing(i);
    }
    return 0;
}

// Gives the use of a crossing gate its own duration by writing through the reference to the
// action's parameter 2. Parameter 0 is the id of the used object.
int32_t EFPObserverTrain::OnActionStart(const char* className, const EActionInfo& info)
{
    if (className == nullptr || std::strcmp(className, "EActionUse") != 0)
        return 0;
    const int32_t target = info.GetObjectId(0);
    for (const Crossing& crossing : mCrossings)
    {
        // Gates not found by the scan have id 0, so a target of 0 would match an empty slot
        // without the first test.
        if (target <= 0 || (target != crossing.mGateA && target != crossing.mGateB) ||
            !HasGatesAndLights(crossing))
            continue;
        if (float* duration = info.GetFloatRef(2))
            *duration = kRepairSeconds;
    }
    return 0;
}

// Stops a person who walks into a crossing trigger by pushing an EActionNOP over the current
// actions. The triggers are on only around a run, and ReleaseTrigger sets the waiting people
// moving afterwards.
void EFPObserverTrain::OnTrigger(const char* triggerName, EGenericObject* object)
{
    if (triggerName == nullptr || object == nullptr)
        return;
    // the text class compares without letter case
    if (BLString(triggerName).Left(12) != "railtrigger_")
        return;
    EPerson* person = EActor::AsPerson(object);
    // Commandable persons are not stopped, so units under command may still enter the crossing.
    if (person == nullptr || person->IsCommandable() || person->mLifeState != kPersonHealthy)
        return;
    const EAction* head = person->GetActionList().GetHead();
    // Without an action the person is not walking anywhere. With an EActionNOP at the head the
    // person is held already, and a repeated trigger must not stack another one.
    if (head == nullptr || std::strcmp(head->GetClassName(), "EActionNOP") == 0)
        return;
    // The idle animation follows only an accepted push; a person whose push was refused keeps the
    // present animation.
    if (person->PushAction<EActionNOP>(1) != nullptr)
        person->PlayIdleAnimation();
}

// Nothing stops the train: whatever blocks the locomotive, the answer is 1 and it goes on. What
// differs is the effect on the obstacle, where foreign vehicles explode and persons are injured.
int32_t EFPObserverTrain::OnMoveBlocked(EGenericObject* mover, EActor* obstacle, int32_t flags)
{
    if (mover == nullptr || mover->GetId() != GetWatchedId())
        return 0;
    // With no obstacle to act on, or with any flag set, the train goes on without doing harm.
    if (obstacle == nullptr || flags != 0)
        return 1;
    if (EVehicle* vehicle = EActor::AsVehicle(obstacle))
    {
        // The train's own cars can block the locomotive too and must not be blown up.
        for (int32_t i = 0; i < mCarCount; ++i)
        {
            if (mCarIds[static_cast<size_t>(i)] == vehicle->GetId())
                return 1;
        }
        vehicle->Explode();
        return 1;
    }
    EPerson* person = EActor::AsPerson(obstacle);
    // A person already driven by physics has been hit before. The test keeps repeated contacts
    // from injuring the same person again.
    if (person != nullptr && !person->mPhysicsDriven)
    {
        person->Injure(3, false, -1);
        person->EnablePhysics();
    }
    return 1;
}

// Draws one crossing, marks both sides broken and returns its gate A, or null if none could be
// broken. The broken marks keep CloseGates from closing it until OnUseFinished clears them.
EGenericObject* EFPObserverTrain::BreakRandomCrossing()
{
    // Also keeps the remainder below from dividing by zero.
    if (mCrossingCount == 0)
        return nullptr;
    const int32_t draw = BLRand() % mCrossingCount;
    int32_t seen = 0;
    for (Crossing& crossing : mCrossings)
    {
        if (!IsPresent(crossing))
            continue;
        // Counts present crossings up to the drawn place. If crossings 2, 5 and 7 are present and
        // the draw is 1, crossing 5 is taken.
        if (seen++ != draw)
            continue;
        // A crossing in use is not broken, and no other is drawn instead; the caller gets null.
        if (mCrossingsActive || crossing.mClosedA || crossing.mClosedB)
            return nullptr;
        EGenericObject* gateA = Find(crossing.mGateA);
        EGenericObject* gateB = Find(crossing.mGateB);
        // Both gates become usable, so the repair can be made at either one.
        gateA->SetFlags(kObjectFlagUsable);
        gateB->SetFlags(kObjectFlagUsable);
        crossing.mBrokenA = true;
        crossing.mBrokenB = true;
        SetLight(crossing.mLightA, kLightBroken);
        SetLight(crossing.mLightB, kLightBroken);
        return gateA;
    }
    // Reached when the draw exceeds the crossings present: the count takes in A gates whose
    // partner is missing or which have since gone.
    return nullptr;
}

// Repairs the crossing whose gate was used. Work on one gate mends both sides, takes the usable
// flag from both and puts out the lights, then finishes the matching freeplay events.
void EFPObserverTrain::OnUseFinished(EGenericObject* user, EGenericObject* used)
{
    (void)user;
    if (used == nullptr)
        return;
    const int32_t usedId = used->GetId();
    for (Crossing& crossing : mCrossings)
    {
        if ((usedId != crossing.mGateA && usedId != crossing.mGateB) || !HasGatesAndLights(crossing))
            continue;
        crossing.mBrokenA = false;
        crossing.mBrokenB = false;
        Find(crossing.mGateA)->ClearFlags(kObjectFlagUsable);
        Find(crossing.mGateB)->ClearFlags(kObjectFlagUsable);
        SetLight(crossing.mLightA, kLightOff);
        SetLight(crossing.mLightB, kLightOff);
        EFreeplay* freeplay = EFreeplay::GetController();
        if (freeplay == nullptr)
            continue;
        for (const auto& event : freeplay->GetEvents())
        {
            // Events are matched by class name alone, not by crossing.
            if (event != nullptr && event->GetClassName() == BLWString(kRailwayCrossingIncident))
                event->Finish(true, true);
        }
    }
}

EGenericObject* EFPObserverTrain::GetGateA(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? Find(c->mGateA) : nullptr;
}

EGenericObject* EFPObserverTrain::GetGateB(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? Find(c->mGateB) : nullptr;
}

bool EFPObserverTrain::IsGateABroken(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr && c->mBrokenA;
}

bool EFPObserverTrain::IsGateBBroken(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr && c->mBrokenB;
}

bool EFPObserverTrain::IsGateAClosed(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr && c->mClosedA;
}

bool EFPObserverTrain::IsGateBClosed(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr && c->mClosedB;
}

int32_t EFPObserverTrain::GetLightAId(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? c->mLightA : 0;
}

int32_t EFPObserverTrain::GetLightBId(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? c->mLightB : 0;
}

int32_t EFPObserverTrain::GetTriggerAId(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? c->mTriggerA : 0;
}

int32_t EFPObserverTrain::GetTriggerBId(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? c->mTriggerB : 0;
}

int32_t EFPObserverTrain::GetAreaAId(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? c->mAreaA : 0;
}

int32_t EFPObserverTrain::GetAreaBId(int32_t crossing) const
{
    const Crossing* c = CrossingAt(crossing);
    return c != nullptr ? c->mAreaB : 0;
}

int32_t EFPObserverTrain::GetCarId(int32_t index) const
{
    // The limit is the size of the table, not the number of cars, so an index past the last car
    // reads a slot that holds no car.
    return index >= 0 && index < kMaxCars ? mCarIds[static_cast<size_t>(index)] : 0;
}

const kit::Vector& EFPObserverTrain::GetParkPosition(int32_t index) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const kit::Vector kNone(0.0f, 0.0f, 0.0f, 1.0f);
    return index >= 0 && index < kMaxCars ? mParkPositions[static_cast<size_t>(index)] : kNone;
}

// ---- The save record ----

bool EFPObserverTrain::SerializeTo(EArchive* archive)
{
    // The base record goes first. SerializeFrom reads the same values in the same order and with
    // the same types, so a change to one method needs the same change in the other.
    if (!EFPObserver::SerializeTo(archive))
        return false;
    archive->WriteBool(mDone);
    archive->WriteString(mSuffix);
    archive->WriteFloat(mCycle);
    archive->WriteBool(mRunning);
    archive->WriteInt(mTickCounter);
    // Stored as an unsigned count; the reader casts it back to the signed tick.
    archive->WriteCount(static_cast<uint32_t>(mRunEndTick));
    archive->WriteInt(mCarCount);
    archive->WriteInt(mCrossingCount);
    const float direction[3] = {mDirection.x, mDirection.y, mDirection.z};
    archive->WriteVector(direction);
    for (const int32_t id : mCarIds)
        archive->WriteInt(id);
    for (size_t i = 0; i < kCrossings; ++i)
    {
        const Crossing& c = mCrossings[i];
        // Parking places and crossings share the loop only for the layout of the record: place i
        // belongs to car i, not to crossing i.
        const kit::Vector& park = mParkPositions[i];
        const float position[3] = {park.x, park.y, park.z};
        archive->WriteVector(position);
        archive->WriteInt(c.mLightA);
        archive->WriteInt(c.mLightB);
        archive->WriteInt(c.mGateA);
        archive->WriteInt(c.mGateB);
        const EGenericObject* gateA = Find(c.mGateA);
        const EGenericObject* gateB = Find(c.mGateB);
        // A missing gate writes 0, so the record keeps its length whichever gates exist.
        archive->WriteFloat(gateA != nullptr ? gateA->GetAnimationTime() : 0.0f);
        archive->WriteFloat(gateB != nullptr ? gateB->GetAnimationTime() : 0.0f);
        archive->WriteInt(c.mTriggerA);
        archive->WriteInt(c.mTriggerB);
        archive->WriteInt(c.mAreaA);
        archive->WriteInt(c.mAreaB);
        archive->WriteBool(c.mClosedA);
        archive->WriteBool(c.mClosedB);
        archive->WriteBool(c.mBrokenA);
        archive->WriteBool(c.mBrokenB);
    }
    archive->WriteBool(mCrossingsActive);
    return true;
}

bool EFPObserverTrain::SerializeFrom(EArchive* archive)
{
    // read into a copy: a short or damaged record changes nothing
    const int32_t typeId = mTypeId;
    // The base method stores the new type and watched id before the rest is read. These copies
    // allow both to be put back if a later part of the record is refused.
    const int32_t watchedId = mWatchedId;
    if (!EFPObserver::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    EFPObserverTrain read;
    // the copy watches nothing: its end touches no object's mark
    read.ForgetObject();
    in.Bool(read.mDone);
    in.Text(read.mSuffix);
    in.Float(read.mCycle);
    in.Bool(read.mRunning);
    in.Int(read.mTickCounter);
    uint32_t runEnd = 0;
    in.Count(runEnd);
    read.mRunEndTick = static_cast<int32_t>(runEnd);
    in.Int(read.mCarCount);
    in.Int(read.mCrossingCount);
    in.Vector(read.mDirection);
    for (int32_t& id : read.mCarIds)
        in.Int(id);
    // Animation times belong to the gates and are held here until the record is accepted. Crossing
    // 3 has its A gate at index 6 and its B gate at 7.
    std::array<float, kCrossings* 2> times = {};
    for (size_t i = 0; i < kCrossings; ++i)
    {
        Crossing& c = read.mCrossings[i];
        in.Vector(read.mParkPositions[i]);
        in.Int(c.mLightA);
        in.Int(c.mLightB);
        in.Int(c.mGateA);
        in.Int(c.mGateB);
        in.Float(times[i * 2]);
        in.Float(times[i * 2 + 1]);
        in.Int(c.mTriggerA);
        in.Int(c.mTriggerB);
        in.Int(c.mAreaA);
        in.Int(c.mAreaB);
        in.Bool(c.mClosedA);
        in.Bool(c.mClosedB);
        in.Bool(c.mBrokenA);
        in.Bool(c.mBrokenB);
    }
    in.Bool(read.mCrossingsActive);
    // Checked before anything is taken over: mCarCount bounds the loops over mCarIds, so a larger
    // value would read past the table.
    if (!in.Ok() || read.mCarCount < 0 || read.mCarCount > kMaxCars || read.mCrossingCount < 0 ||
        read.mCrossingCount > kCrossings)
    {
        mTypeId = typeId;
        mWatchedId = watchedId;
        return false;
    }
    mDone = read.mDone;
    mSuffix = read.mSuffix;
    mCycle = read.mCycle;
    mRunning = read.mRunning;
    mTickCounter = read.mTickCounter;
    mRunEndTick = read.mRunEndTick;
    mCarIds = read.mCarIds;
    mCarCount = read.mCarCount;
    mCrossingCount = read.mCrossingCount;
    mDirection = read.mDirection;
    mParkPositions = read.mParkPositions;
    mCrossings = read.mCrossings;
    mCrossingsActive = read.mCrossingsActive;
    // the gates stand as they stood
    for (size_t i = 0; i < kCrossings; ++i)
    {
        const Crossing& c = mCrossings[i];
        // In the same order as the times, A before B, so that side serves as index for both.
        const std::pair<int32_t, bool> gates[] = {{c.mGateA, c.mClosedA}, {c.mGateB, c.mClosedB}};
        for (size_t side = 0; side < 2; ++side)
        {
            EGenericObject* gate = Find(gates[side].first);
            if (gate == nullptr)
                continue;
            // The pose is chosen from the closed mark first and the saved time applied afterwards,
            // so the time goes to this animation and not to the one before it.
            gate->PlayAnimation(BLString(gates[side].second ? "Closed" : "Opened"), 1, 0, 0);
            gate->SetAnimationTime(times[i * 2 + side], false);
        }
    }
    return true;
}
