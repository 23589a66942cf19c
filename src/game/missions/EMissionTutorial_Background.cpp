// The tutorial's background scenes: the helicopters and cars that shuttle
// squads, the cranes, the bulldozer, the rescue dog, the diver and the
// shooting range. They loop for good, driven by path ends, action starts
// and ends, tags and the tick.
//
// "Replacing" a unit's queue inserts with mode 4; the push refuses it behind
// a head that may not be interrupted and while the unit's physics runs, and
// takes the action out again when its set-up fails.

#include "game/actions/EActionDive.h"
#include "game/actions/EActionDropWithCrane.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionLiftWithCrane.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMissionTutorial.h"
#include "game/missions/TutorialNames.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"

#include <cstring>

namespace tn = tutorialnames;

namespace
{

// The approach of a walk to a helicopter: command kind 4, 0, 50 and 200.
constexpr int32_t kBoardingKind = 4;
constexpr int32_t kBoardingValue = 0;
constexpr int32_t kBoardingNear = 50;
constexpr int32_t kBoardingFar = 200;
// Where a crane looks for a free place to drop a stone.
constexpr float kDropRadius = 400.0f;
constexpr float kDropMargin = 1.0f;
constexpr int32_t kDropFlags = 8192;

// Exact, case-sensitive comparison; a null class name matches nothing, so the hooks can pass on
// what they were given unchecked.
bool Is(const char* className, const char* name)
{
    return className != nullptr && std::strcmp(className, name) == 0;
}

bool IsPath(const EActor* path, const char16_t* name)
{
    return path != nullptr && path->GetName() == name;
}

// The length is tested first, so a name shorter than the prefix is refused before a piece of it is
// cut out and compared.
bool StartsWith(const BLWString& name, const char16_t* prefix)
{
    const BLWString head(prefix);
    return name.Length() >= head.Length() && name.Left(head.Length()) == head;
}

// A generic object gives its own position, another actor such as a marker its centre. SnapToGround
// then works on the local copy with the 150 unit offset, so the actor itself is not moved.
kit::Vector RaisedPosition(const EActor& actor)
{
    const EGenericObject* object = EActor::AsGenericObject(const_cast<EActor*>(&actor));
    kit::Vector position = object != nullptr ? object->GetPosition() : actor.GetCenter();
    SnapToGround(position, EMissionTutorial::kFlightHeight);
    return position;
}

void AssignPath(EGenericObject* object, const char16_t* path)
{
    if (object != nullptr)
        object->SetPathByWideName(BLWString(path), true, 0.0f);
}

// The walk to the helicopter and the boarding.
void WalkIntoHeli(EGenericObject* person, EVehicle* heli)
{
    // Both steps use mode 0 and so queue behind what the caller pushed first, such as a wait or
    // leaving a car. The start and end of this EActionEnterCar are what the two action hooks count
    // to decide when a helicopter may leave.
    person->GoToObject(0, heli, kBoardingKind, kBoardingValue, kBoardingNear, kBoardingFar);
    person->PushAction<EActionEnterCar>(0, static_cast<EGenericObject*>(heli));
}

bool IsFrozen(const EGenericObject& object)
{
    return object.mPhysicsDriven;
}

// An empty queue counts as interruptible. Callers ask this before a mode 4 push that would
// otherwise be refused behind a busy head.
bool HeadInterruptible(const EGenericObject& object)
{
    const EAction* head = object.GetCurrentAction();
    return head == nullptr || head->IsInterruptible();
}

} // namespace

// ---- Hook dispatch ----

int32_t EMissionTutorial::OnActionStart(const char* className, const EActionInfo& info)
{
    // The tutorial's steps come first: an action they claim is answered with 0 and runs, and the
    // background scenes never see it.
    if (OnStepActionStart(className, info))
        return 0;
    if (!Is(className, "EActionEnterCar") || info.mOwner == nullptr)
        return 0;
    const int32_t vehicleId = info.GetInt(0);
    EPerson* person = EActor::AsPerson(info.mOwner);
    // An unbound helicopter keeps the identifier -1, so the second test stops an action without a
    // valid vehicle from matching an empty record. Both rescue squads are counted here, at the
    // start of boarding, and answered with 1 instead of 0. Their members are put back at their
    // recorded places rather than seated, which is why OnRescueHeliArrived has no passengers to
    // unload.
    if (vehicleId == mHelis[kHeliRescue1].mId && mHelis[kHeliRescue1].mId >= 0)
    {
        OnBoardedRescueHeli(kHeliRescue1, mRescue1Boarded, mRescue1Group, kHeliRescue1Dest, person);
        return 1;
    }
    if (vehicleId == mHelis[kHeliRescue2].mId && mHelis[kHeliRescue2].mId >= 0)
    {
        OnBoardedRescueHeli(kHeliRescue2, mRescue2Boarded, mRescue2Group, kHeliRescue2Dest, person);
        return 1;
    }
    return 0;
}

// The steps see each finished action before the scenes do. A finished flight goes to the arrival
// method of the helicopter that owns it; a finished boarding may send the boarded helicopter off.
// Squads counted here really sit in the helicopter, unlike the two rescue squads counted in
// OnActionStart.
int32_t EMissionTutorial::OnActionFinished(const char* className, const EActionInfo& info)
{
    if (info.mOwner == nullptr)
        return 0;
    OnStepActionFinished(className, info);
    if (Is(className, "EActionFlyTo"))
    {
        const int32_t id = info.mOwner->GetId();
        // Stays true for a flight of any other unit, so the hook then answers 0. It answers 1 only
        // when an arrival method has given its helicopter a new queue.
        bool leftAlone = true;
        if (id == mHelis[kHeliRescue1].mId)
            leftAlone = OnRescue1HeliArrived();
        else if (id == mHelis[kHeliRescue2].mId)
            leftAlone = OnRescue2HeliArrived();
        else if (id == mHelis[kHeliSek].mId)
            leftAlone = OnSekHeliArrived();
        else if (id == mHelis[kHeliTecRescue1].mId)
            leftAlone = OnTecRescue1HeliArrived();
        else if (id == mHelis[kHeliTecRescue2].mId)
            leftAlone = OnTecRescue2HeliArrived();
        else if (id == mHelis[kHeliPolice].mId)
            leftAlone = OnPoliceHeliArrived();
        return leftAlone ? 0 : 1;
    }
    if (!Is(className, "EActionEnterCar"))
        return 0;
    const int32_t vehicleId = info.GetInt(0);
    // Unbound helicopter records hold -1, so a negative vehicle must not reach the comparisons
    // below.
    if (vehicleId < 0)
        return 0;
    if (vehicleId == mHelis[kHeliSek].mId)
    {
        ++mSekBoarded;
        // The flight starts when the count equals the size of the recorded squad: with four
        // records, the fourth finished boarding sends the helicopter and sets the count back to 0
        // for the next round.
        if (mSekBoarded == static_cast<int32_t>(mSekGroup.size()))
        {
            FlyHeliTo(HeliVehicle(kHeliSek), kHeliSekDest);
            mSekBoarded = 0;
        }
    }
    else if (vehicleId == mHelis[kHeliTecRescue1].mId)
        FlyHeliTo(HeliVehicle(kHeliTecRescue1), kHeliTecRescue1Dest);
    else if (vehicleId == mHelis[kHeliTecRescue2].mId)
        FlyHeliTo(HeliVehicle(kHeliTecRescue2), kHeliTecRescue2Dest);
    else if (vehicleId == mHelis[kHeliPolice].mId)
    {
        // Same counting as for the SEK squad, but against mPoliceCrewCount, since the police crew
        // has no group records. The two technical rescue helicopters above keep no count: each
        // finished boarding orders the flight.
        ++mPoliceBoarded;
        if (mPoliceBoarded == mPoliceCrewCount)
        {
            FlyHeliTo(HeliVehicle(kHeliPolice), kHeliPoliceDest);
            mPoliceBoarded = 0;
        }
    }
    return 0;
}

int32_t EMissionTutorial::OnPathEndReached(EActor* path, EGenericObject* object)
{
    (void)object;
    if (path == nullptr)
        return 0;
    // Each scene hangs on the names of its own paths. The three "in" paths end where a car
    // delivers its squad, hence the false, which means arrived rather than start. The dog's paths
    // are matched by prefix because any of the five leads to the same step.
    if (IsPath(path, tn::kFireCarPath))
        OnFireCarPathEnd();
    else if (IsPath(path, tn::kTecRescue1PathIn))
        DriveTecRescue1Car(false);
    else if (IsPath(path, tn::kTecRescue2PathIn))
        DriveTecRescue2Car(false);
    else if (IsPath(path, tn::kPolicePathIn))
        DrivePoliceCar(false);
    else if (IsPath(path, tn::kBulldozerPath1))
        OnBulldozerPathEnd(true);
    else if (IsPath(path, tn::kBulldozerPath2))
        OnBulldozerPathEnd(false);
    else if (StartsWith(path->GetName(), tn::kDogPathPrefix))
        OnRescueDogPathEnd();
    else if (IsPath(path, tn::kDiverPath1))
        OnDiverPathEnd(true);
    else if (IsPath(path, tn::kDiverPath2))
        OnDiverPathEnd(false);
    return 0;
}

int32_t EMissionTutorial::OnTag(EGenericObject* owner, const char* tag)
{
    if (tag == nullptr)
        return 1;
    // The tags come from the queues built below: a crane asks for its next stone once the last one
    // is dropped, and the dog ends its digging and later asks to be sent out again. This is what
    // keeps those loops going.
    if (std::strcmp(tag, tn::kTagNextStone) == 0)
    {
        if (owner != nullptr)
            MoveNextStone(owner->GetId());
    }
    else if (std::strcmp(tag, tn::kTagEndDogDig) == 0)
    {
        if (EGenericObject* effect = Object(kDogDigEffect))
            effect->StopParticleEffect();
    }
    else if (std::strcmp(tag, tn::kTagSendDog) == 0)
        OnSendDog();
    return 1;
}

// ---- Helicopters ----

void EMissionTutorial::FlyHeliTo(EVehicle* heli, Named destination)
{
    // Without the helicopter or its destination nothing is queued, and the helicopter keeps what
    // it was doing.
    const EGenericObject* target = Object(destination);
    if (heli == nullptr || target == nullptr)
        return;
    const kit::Vector position = RaisedPosition(*target);
    heli->PushAction<EActionFlyTo>(4, position.x, position.y, position.z, true, 0.0f);
}

bool EMissionTutorial::OnRescueHeliArrived(Heli which, std::vector<GroupRecord>& group, float walkDelay,
                                           float homeValue)
{
    EVehicle* heli = HeliVehicle(which);
    if (heli == nullptr)
        return true;
    // The phase tells the two ends of the circuit apart. It is set when the squad is told to
    // board, so an arrival with it set is at the destination: pause 11 seconds, then fly home. An
    // arrival with it clear is at home, where the squad is called again and the helicopter's own
    // queue stays untouched.
    if (mHeliPhase[which])
    {
        mHeliPhase[which] = false;
        // The pause must go in first: it replaces the queue, and the flight is appended behind it.
        // In the opposite order the pause would throw the flight away.
        heli->PushAction<EActionWait>(4, kHeliTurnaround);
        kit::Vector home = mHelis[which].mPosition;
        SnapToGround(home, kFlightHeight);
        heli->PushAction<EActionFlyTo>(0, home.x, home.y, home.z, true, homeValue);
        return false;
    }
    mHeliPhase[which] = true;
    for (const GroupRecord& record : group)
    {
        EPerson* person = PersonById(record.mPerson);
        if (person == nullptr)
            continue;
        // Each member's queue is rebuilt in the order it must run: delay, show/hide step, walk and
        // boarding, second show/hide step with the opposite flag. A member that no longer exists
        // is skipped.
        person->PushAction<EActionWait>(4, walkDelay);
        person->PushAction<EActionShowHide>(0, false, false, 0);
        WalkIntoHeli(person, heli);
        person->PushAction<EActionShowHide>(0, true, false, 0);
    }
    return true;
}

bool EMissionTutorial::OnRescue1HeliArrived()
{
    return OnRescueHeliArrived(kHeliRescue1, mRescue1Group, 1.0f, 0.0f);
}

bool EMissionTutorial::OnRescue2HeliArrived()
{
    // The second squad waits 8 seconds where the first waits 1, so the two do not set off at the
    // same delay after landing.
    return OnRescueHeliArrived(kHeliRescue2, mRescue2Group, 8.0f, 1.0f);
}

void EMissionTutorial::OnBoardedRescueHeli(Heli which, int32_t& boarded,
                                           const std::vector<GroupRecord>& group, Named destination,
                                           EPerson* person)
{
    // The member goes back to its recorded place at the moment it would board, ready to walk the
    // same way next round. The boarding is counted even when the owner is not a person.
    if (person != nullptr)
    {
        for (const GroupRecord& record : group)
        {
            if (record.mPerson == person->GetId())
                person->SetPosition(record.mPosition);
        }
    }
    ++boarded;
    if (boarded == static_cast<int32_t>(group.size()))
    {
        FlyHeliTo(HeliVehicle(which), destination);
        boarded = 0;
    }
}

bool EMissionTutorial::OnSekHeliArrived()
{
    EVehicle* heli = HeliVehicle(kHeliSek);
    if (heli == nullptr)
        return true;
    // The phase runs opposite to that of the rescue helicopters: clear means arrived at the
    // destination with the squad aboard, set means back home. As it starts clear, the first
    // arrival after the start of the mission is treated as the destination.
    if (!mHeliPhase[kHeliSek])
    {
        // A copy, because passengers are removed from the helicopter inside the loop. Seats that
        // hold no existing person are skipped.
        const std::vector<int32_t> seats = heli->mSeats;
        for (int32_t seat : seats)
        {
            EPerson* person = PersonById(seat);
            if (person == nullptr)
                continue;
            // Both sides of the link are undone, the helicopter's passenger list and the person's
            // container, before the person is moved to its recorded place and hidden.
            heli->RemovePassenger(person);
            person->SetContainer(nullptr);
            for (const GroupRecord& record : mSekGroup)
            {
                if (record.mPerson == seat)
                {
                    person->SetPosition(record.mPosition);
                    person->Hide();
                }
            }
        }
        mHeliPhase[kHeliSek] = true;
        heli->PushAction<EActionWait>(4, kHeliTurnaround);
        kit::Vector home = mHelis[kHeliSek].mPosition;
        SnapToGround(home, kFlightHeight);
        heli->PushAction<EActionFlyTo>(0, home.x, home.y, home.z, true, 1.0f);
        return false;
    }
    mHeliPhase[kHeliSek] = false;
    for (const GroupRecord& record : mSekGroup)
    {
        EPerson* person = PersonById(record.mPerson);
        if (person == nullptr)
            continue;
        // Every member gets the same 30 second delay. The helicopter takes off only after the last
        // of them has finished boarding, as counted in OnActionFinished.
        person->PushAction<EActionWait>(4, kSekBoardingDelay);
        WalkIntoHeli(person, heli);
    }
    return true;
}

// ---- Technical rescue and police circuits ----

namespace
{

// What differs between the three car circuits: the path to the helicopter, the path away from it,
// and the pause in seconds before driving off.
struct Circuit
{
    const char16_t* mPathIn;
    const char16_t* mPathOut;
    float mWait;
};

// Any car other than the two technical rescue cars gets the police circuit, so a new circuit car
// needs its own case here.
const Circuit& CircuitOf(EMissionTutorial::Named car)
{
    static const Circuit kTec1{tn::kTecRescue1PathIn, tn::kTecRescue1PathOut, 5.0f};
    static const Circuit kTec2{tn::kTecRescue2PathIn, tn::kTecRescue2PathOut, 7.0f};
    static const Circuit kPolice{tn::kPolicePathIn, tn::kPolicePathOut, 10.0f};
    if (car == EMissionTutorial::kTecRescue1Car)
        return kTec1;
    if (car == EMissionTutorial::kTecRescue2Car)
        return kTec2;
    return kPolice;
}

} // namespace

// One half of the car's round trip. With start set, the car is only put on its way in; the end of
// that path calls this again with start clear, and then the squad changes over to the helicopter
// and the car leaves on its way out.
void EMissionTutorial::DriveCircuitCar(Named carName, Heli which, bool start)
{
    EVehicle* car = Vehicle(carName);
    if (car == nullptr)
        return;
    const Circuit& circuit = CircuitOf(carName);
    if (start)
    {
        AssignPath(car, circuit.mPathIn);
        return;
    }
    EVehicle* heli = HeliVehicle(which);
    if (heli != nullptr && car->GetNumPassengers() > 0)
    {
        // Copied so that the loop does not depend on the car's own list while its passengers are
        // ordered out.
        const std::vector<int32_t> seats = car->mSeats;
        for (int32_t seat : seats)
        {
            EPerson* person = PersonById(seat);
            if (person == nullptr)
                continue;
            // Leaving the car replaces the person's queue, and the walk and boarding follow behind
            // it. The person is then made unselectable, so the player cannot pull it out of the
            // scene.
            person->PushAction<EActionLeaveCar>(4, static_cast<EGenericObject*>(car));
            WalkIntoHeli(person, heli);
            person->mSelectable = false;
        }
    }
    // The way out is assigned whether or not the pause can be queued, so a busy car still goes on
    // with its circuit.
    AssignPath(car, circuit.mPathOut);
    if (HeadInterruptible(*car))
        car->PushAction<EActionWait>(4, circuit.mWait);
}

void EMissionTutorial::DriveTecRescue1Car(bool start)
{
    DriveCircuitCar(kTecRescue1Car, kHeliTecRescue1, start);
}

void EMissionTutorial::DriveTecRescue2Car(bool start)
{
    DriveCircuitCar(kTecRescue2Car, kHeliTecRescue2, start);
}

void EMissionTutorial::DrivePoliceCar(bool start)
{
    DriveCircuitCar(kPoliceCar, kHeliPolice, start);
}

bool EMissionTutorial::OnCircuitHeliArrived(Heli which, Named carName)
{
    EVehicle* heli = HeliVehicle(which);
    if (heli == nullptr)
        return true;
    // A set phase means the helicopter is back home: the car is called in with the next squad, and
    // the helicopter waits with its queue untouched until boarding sends it off. A clear phase
    // means it has reached the destination, where the squad is handed back to the car.
    if (mHeliPhase[which])
    {
        mHeliPhase[which] = false;
        DriveCircuitCar(carName, which, true);
        return true;
    }
    EVehicle* car = Vehicle(carName);
    if (car != nullptr && heli->GetNumPassengers() > 0)
    {
        // The squad moves straight from the helicopter's seats into the car's, without walking,
        // wherever the car stands. Container and passenger list are changed together on both
        // vehicles, so no person is left listed in one and contained in the other. The next trip
        // in then finds the car full again.
        const std::vector<int32_t> seats = heli->mSeats;
        for (int32_t seat : seats)
        {
            EPerson* person = PersonById(seat);
            if (person == nullptr)
                continue;
            heli->RemovePassenger(person);
            person->SetContainer(nullptr);
            person->SetContainer(car);
            car->AddPassenger(person);
        }
    }
    mHeliPhase[which] = true;
    heli->PushAction<EActionWait>(4, kHeliTurnaround);
    kit::Vector home = mHelis[which].mPosition;
    SnapToGround(home, kFlightHeight);
    heli->PushAction<EActionFlyTo>(0, home.x, home.y, home.z, true, 1.0f);
    return false;
}

bool EMissionTutorial::OnTecRescue1HeliArrived()
{
    return OnCircuitHeliArrived(kHeliTecRescue1, kTecRescue1Car);
}

bool EMissionTutorial::OnTecRescue2HeliArrived()
{
    return OnCircuitHeliArrived(kHeliTecRescue2, kTecRescue2Car);
}

bool EMissionTutorial::OnPoliceHeliArrived()
{
    return OnCircuitHeliArrived(kHeliPolice, kPoliceCar);
}

// ---- Cranes ----

void EMissionTutorial::MoveNextStone(int32_t craneId)
{
    bool* direction = nullptr;
    std::vector<int32_t>* from = nullptr;
    std::vector<int32_t>* to = nullptr;
    Named destinationName = kNamedCount;
    float pause = 1.0f;
    // Identifiers start at 0 until they are bound, so the test against 0 keeps an unbound crane
    // from matching. With the direction true, stones go from the right pile to the left.
    if (craneId != 0 && craneId == mNamed[kCrane1])
    {
        direction = &mCrane1Direction;
        from = mCrane1Direction ? &mCrane1StonesRight : &mCrane1StonesLeft;
        to = mCrane1Direction ? &mCrane1StonesLeft : &mCrane1StonesRight;
        destinationName = mCrane1Direction ? kStoneDest1Left : kStoneDest1Right;
    }
    else if (craneId != 0 && craneId == mNamed[kCrane2])
    {
        direction = &mCrane2Direction;
        from = mCrane2Direction ? &mCrane2StonesRight : &mCrane2StonesLeft;
        to = mCrane2Direction ? &mCrane2StonesLeft : &mCrane2StonesRight;
        destinationName = mCrane2Direction ? kStoneDest2Left : kStoneDest2Right;
        pause = 2.0f;
    }
    else
        return;

    EScene* scene = EScene::GetInstance();
    // An empty source pile ends this crane's loop, since no new tag is queued.
    if (scene == nullptr || from->empty())
        return;
    EVehicle* crane = scene->GetVehicle(craneId);
    EGenericObject* stone = scene->GetGenericObject(from->front());
    const EVirtualObject* destination = scene->GetVirtualObject(mNamed[destinationName]);
    if (crane == nullptr || stone == nullptr || destination == nullptr)
        return;

    // One whole move is queued: lift, pause, drop, pause, tag. The tag has to stay last, because
    // it calls this method again and the next lift replaces the queue.
    crane->PushAction<EActionLiftWithCrane>(4, stone);
    kit::Vector drop = RaisedPosition(*destination);
    // The search starts from the raised marker position; without a route finder the stone is
    // dropped at exactly that position.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->FindFreePosition(stone, drop, kDropRadius, kDropMargin, kDropFlags, nullptr);
    crane->PushAction<EActionWait>(0, pause);
    crane->PushAction<EActionDropWithCrane>(0, drop.x, drop.y, drop.z);
    crane->PushAction<EActionWait>(0, pause);
    crane->PushAction<EActionTag>(0, tn::kTagNextStone);

    // The stone changes lists as soon as the move is queued, not when it is dropped. Example:
    // right holds A and B, left is empty, direction true. A moves, then B; the right pile is now
    // empty, so the direction flips and the next call takes A from the left.
    to->push_back(from->front());
    from->erase(from->begin());
    if (from->empty())
        *direction = !*direction;
}

// ---- Bulldozer ----

void EMissionTutorial::OnBulldozerPathEnd(bool first)
{
    EVehicle* bulldozer = Vehicle(kBulldozer);
    if (bulldozer == nullptr)
        return;
    // The two path ends alternate: after the first path the shovel animation is "pickup" and the
    // second path follows, after the second it is "laydown" and the first path again, with 5
    // seconds of pause each time.
    bulldozer->PushAction<EActionSwitchAnim>(4, BLString(first ? "pickup" : "laydown"), false);
    bulldozer->PushAction<EActionWait>(0, kBulldozerPause);
    AssignPath(bulldozer, first ? tn::kBulldozerPath2 : tn::kBulldozerPath1);
}

// ---- Rescue dog ----

void EMissionTutorial::OnRescueDogPathEnd()
{
    EPerson* dog = Person(kDog);
    const EPerson* leader = Person(kDogLeader);
    if (dog == nullptr || leader == nullptr)
        return;
    // Draws until the path differs from the last one, so the dog never searches the same path
    // twice running. The last path starts at -1, which no draw equals, so the first is taken at
    // once. kDogPaths must stay above 1 or the loop could not end, and the name table must hold
    // that many entries.
    int32_t next = BLRand() % kDogPaths;
    while (next == mLastDogPath)
        next = BLRand() % kDogPaths;
    if (EGenericObject* effect = Object(kDogDigEffect))
    {
        // The effect is moved to the dog before it starts, so the digging shows where the path
        // ended.
        effect->SetPosition(dog->GetPosition());
        effect->StartParticleEffect();
    }
    dog->PlayAnimation(BLString("findperson"), 1, 0, 0);
    // The dog digs for 8 seconds, the first tag stops the effect, the dog walks to where its
    // leader stands now, and the second tag starts OnSendDog. The next path is already assigned
    // below, while this queue is still to run.
    dog->PushAction<EActionWait>(4, kDogDigTime);
    dog->PushAction<EActionTag>(0, tn::kTagEndDogDig);
    dog->GoToGroundPoint(0, leader->GetPosition(), false);
    dog->PushAction<EActionTag>(0, tn::kTagSendDog);
    mLastDogPath = next;
    AssignPath(dog, tn::kDogPaths[next]);
}

void EMissionTutorial::OnSendDog()
{
    EPerson* leader = Person(kDogLeader);
    EPerson* dog = Person(kDog);
    if (leader == nullptr || dog == nullptr)
        return;
    // The two waits are matched: the leader begins the "senddog" gesture after 2 seconds and the
    // dog is held for 3, so it stays for the first second of the gesture. Changing one time means
    // checking the other.
    leader->PushAction<EActionWait>(4, 2.0f);
    dog->PushAction<EActionWait>(4, 3.0f);
    leader->PushAction<EActionSwitchAnim>(0, BLString("senddog"), false);
    leader->PushAction<EActionWait>(0, 2.0f);
    leader->PushAction<EActionSwitchAnim>(0, BLString("Idle"), false);
}

// ---- Diver ----

void EMissionTutorial::OnDiverPathEnd(bool first)
{
    EPerson* diver = Person(kDiver);
    if (diver == nullptr)
        return;
    if (first)
    {
        // A diver that cannot take the dive now skips it but still gets the next path. Without a
        // path there would be no further path end, and the scene would stop.
        if (!IsFrozen(*diver) && !HeadInterruptible(*diver))
        {
            AssignPath(diver, tn::kDiverPath2);
            return;
        }
        if (!IsFrozen(*diver))
            diver->PushAction<EActionDive>(4, kDiveTime);
        AssignPath(diver, tn::kDiverPath2);
        return;
    }
    // The same rule for the way back: the dive depends on the diver being free, the path does not.
    if (!IsFrozen(*diver) && HeadInterruptible(*diver))
        diver->PushAction<EActionDive>(4, kDiveTime);
    AssignPath(diver, tn::kDiverPath1);
}

// ---- Shooting range ----

void EMissionTutorial::UpdateShooters()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // Only a shooter with nothing queued gets a new round, so this can be called over and over
    // without piling up shots. The wait grows with the place in the list: with the default values
    // the first shooter waits 8 seconds and the fourth 8 + 1.1 * 3 = 11.3, which keeps the shots
    // apart.
    for (size_t i = 0; i < mShooters.size(); ++i)
    {
        const ShooterRecord record = mShooters[i];
        EPerson* shooter = scene->GetPerson(record.mShooter);
        EGenericObject* target = scene->GetGenericObject(record.mVisibleTarget);
        if (shooter == nullptr || target == nullptr || shooter->HasActions())
            continue;
        shooter->PushAction<EActionWait>(4, mShooterMinShootInterval +
                                                mShooterIntervalFactor * static_cast<float>(i));
        EActionShoot* shot = shooter->PushAction<EActionShoot>(0, target);
        // The push can fail and give null; this shooter is then left without a range to set, and
        // the loop goes on with the next.
        if (shot == nullptr)
            continue;
        // the first value the action's information points to is the range
        EActionInfo info;
        // GetInfo hands out a pointer to the action's own value, so writing through it changes the
        // range of the shot already queued. It must be done here, before the wait ahead of it has
        // run out.
        shot->GetInfo(&info);
        if (float* range = static_cast<float*>(info.mWords[1].mRef))
            *range = kShotRange;
    }
}

bool EMissionTutorial::CanShootAt(EPerson* shooter, EGenericObject* target, const kit::Vector& position)
{
    (void)position;
    if (shooter == nullptr || target == nullptr)
        return false;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // Used as the moment of the shot: the check has side effects on both targets of the asking
    // shooter. Shooters that are not in the list change nothing, and the answer is false for
    // everyone.
    for (const ShooterRecord& record : mShooters)
    {
        if (record.mShooter != shooter->GetId())
            continue;
        EPerson* visible = scene->GetPerson(record.mVisibleTarget);
        EPerson* hidden = scene->GetPerson(record.mHiddenTarget);
        if (visible == nullptr || hidden == nullptr)
            continue;
        for (EPerson* person : {visible, hidden})
        {
            // Energy and life go back to their maximum on each check, so the targets never wear
            // out however long the range is in use.
            person->mEnergy = person->mMaxEnergy;
            person->mLife = person->mMaxLife;
        }
        // The visible target plays "hit", waits 2 seconds and stands again, but only if it is
        // free; a target still busy keeps its current actions. The hidden one is given a 3 second
        // wait either way.
        if (!IsFrozen(*visible) && HeadInterruptible(*visible))
        {
            visible->PushAction<EActionSwitchAnim>(4, BLString("hit"), true);
            visible->PushAction<EActionWait>(0, 2.0f);
            visible->PushAction<EActionSwitchAnim>(0, BLString("stand"), true);
        }
        hidden->PushAction<EActionWait>(1, 3.0f);
    }
    return false;
}
