// What animals do by themselves. The behaviour index picks the animal:
// ground animals (cat, sheep, cow, horse, dog, the dove on the ground) rest,
// stroll and make their sounds; the quiet grazer roams without a sound;
// flying birds switch between flying and gliding on their paths and call;
// the wolf attacks persons near its path; the polar bear turns on whoever
// hurts it and hunts squad members and civilians near it. A behaviour only
// pushes actions, gives movement orders and plays 3-D samples at the
// animal's position. Sound countdowns keep running while the sound layer is
// muted and fire as soon as it is back. Main thread only.

#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// Behaviour indices.
constexpr int32_t kCat = 1;
constexpr int32_t kSheep = 2;
constexpr int32_t kCow = 3;
constexpr int32_t kHorse = 5;
constexpr int32_t kQuietGrazer = 6;
constexpr int32_t kCrow = 7;
constexpr int32_t kDove = 8;
constexpr int32_t kSeagull = 9;
constexpr int32_t kWolf = 10;
constexpr int32_t kGroundDove = 11;
constexpr int32_t kPolarBear = 12;
constexpr int32_t kDog = 13;

// Danger types the animals report or react to.
constexpr int32_t kDangerShot = 2;
constexpr int32_t kDangerVehicle = 5;

// The movement class of animals for the speed areas.
constexpr int32_t kAnimalMovementClass = 13;

// Roaming: how far a walk may lead in x and y, the free-position radii
// tried in turn, and the free spot's radius.
constexpr float kRoamSpan = 1000.0f;
constexpr float kRoamRadii[] = {200.0f, 500.0f, 2000.0f};
constexpr float kRoamMargin = 0.5f;
constexpr float kRoamSpotRadius = 50.0f;

// The wolf's and the polar bear's reach.
constexpr float kWolfReach = 300.0f;
constexpr float kBearReach = 2500.0f;
constexpr float kBearFightGap = 20.0f;
// The find-path towards the prey: approach kind and its three values.
constexpr int32_t kBearApproachKind = 25;
constexpr int32_t kBearApproachArgs[3] = {0, 20, 20};
// The wolf's walk to its prey: approach kind and its three values.
constexpr int32_t kWolfApproachKind = 0;
constexpr int32_t kWolfApproachArgs[3] = {0, 50, 200};

// What a ground animal sounds like and how it rests.
struct GroundAnimal
{
    int32_t behaviour;
    const char16_t* sampleA;
    const char16_t* sampleB;
    // the path sound: both samples with even chance, or only one of them
    bool pathBoth;
    bool pathUsesB;
    // the countdown after a path sound: base + r mod spread
    int32_t countdownBase;
    int32_t countdownSpread;
    // the roaming sound: r mod chance, 2 gives a, 4 gives b
    int32_t roamChance;
    const char* restA;
    const char* restB;
};

constexpr GroundAnimal kGroundAnimals[] = {
    {kCat, u"mod:Audio/FX/Animals/Catty01.wav", u"mod:Audio/FX/Animals/Catty02.wav", true, false, 10, 30, 18,
     "wait1", "wait2"},
    {kSheep, u"mod:Audio/FX/Animals/sheepish01.wav", u"mod:Audio/FX/Animals/sheepish02.wav", true, false, 9,
     25, 20, "idle", "idle2"},
    {kCow, u"mod:Audio/FX/Animals/Cowish01.wav", u"mod:Audio/FX/Animals/Cowish02.wav", true, false, 14, 27,
     20, "idle", "idle2"},
    {kHorse, u"mod:Audio/FX/Animals/Horsey02.wav", u"mod:Audio/FX/Animals/Horsey03.wav", true, false, 12, 31,
     24, "idle", nullptr},
    {kDog, u"mod:Audio/FX/Animals/Dog01.wav", u"mod:Audio/FX/Animals/Dog04.wav", false, true, 10, 28, 25,
     "idle", nullptr},
    {kGroundDove, u"mod:Audio/FX/Animals/Dovey02.wav", nullptr, false, false, 20, 60, 18, "idle", "idle2"},
};

const GroundAnimal* FindGroundAnimal(int32_t behaviour)
{
    for (const GroundAnimal& animal : kGroundAnimals)
        if (animal.behaviour == behaviour)
            return &animal;
    return nullptr;
}

// A flying bird: its animation draw factor, its calls and their countdown.
struct FlyingBird
{
    int32_t behaviour;
    float drawFactor;
    const char16_t* callA;
    const char16_t* callB;
    int32_t countdownBase;
    int32_t countdownSpread;
};

constexpr FlyingBird kFlyingBirds[] = {
    {kCrow, 9.0f, u"mod:Audio/FX/Animals/Crowish01.wav", u"mod:Audio/FX/Animals/Crowish02.wav", 14, 24},
    {kDove, 5.0f, u"mod:Audio/FX/Animals/Dovey02.wav", nullptr, 20, 60},
    {kSeagull, 9.0f, u"mod:Audio/FX/Animals/seagull01.wav", nullptr, 10, 18},
};

const FlyingBird* FindFlyingBird(int32_t behaviour)
{
    for (const FlyingBird& bird : kFlyingBirds)
        if (bird.behaviour == behaviour)
            return &bird;
    return nullptr;
}

// The injured sound by behaviour (0 to 15); null for none.
constexpr const char16_t* kInjuredSounds[16] = {
    nullptr,
    u"mod:Audio/FX/Animals/Catty03.wav",
    u"mod:Audio/FX/Animals/Sheepisch03.wav",
    u"mod:Audio/FX/Animals/Cowish03.wav",
    u"mod:Audio/FX/Animals/wolf03.wav",
    u"mod:Audio/FX/Animals/Horsey04.wav",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    u"mod:Audio/FX/Animals/wolf03.wav",
    nullptr,
    u"mod:Audio/FX/Animals/Polarbear04.wav",
    u"mod:Audio/FX/Animals/Dog03.wav",
    u"mod:Audio/FX/Animals/wolf03.wav",
    u"mod:Audio/FX/Animals/wolf03.wav",
};

bool Muted()
{
    const AHelper* audio = AHelper::GetInstance();
    return audio != nullptr && audio->IsSuspended();
}

void PlayAt(const EPerson& animal, const char16_t* sample)
{
    if (sample == nullptr)
        return;
    if (EGameSound* sounds = EGameSound::GetInstance())
        sounds->PlaySample3DAt(BLWString(sample), animal.GetPosition());
}

float Countdown(int32_t base, int32_t spread)
{
    return static_cast<float>(base + BLRand() % spread);
}

float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The persons whose grid cells overlap the animal's box grown by the
// margin, copied before anything is pushed.
std::vector<EActor*> PersonsAround(EPerson& animal, float margin)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || !scene->GetGrid().CollectActorsNearActor(&animal, margin, kActorPerson))
        return {};
    return scene->GetGrid().GetResults();
}

void PushWait(EGenericObject& object, int32_t mode, float seconds)
{
    object.PushAction<EActionWait>(mode, seconds);
}

bool FollowsPath(const EPerson& person)
{
    return person.mCurrentPath != nullptr;
}

int32_t AnimalBehaviourOf(const EPerson& person)
{
    if (!person.IsAnimal())
        return -1;
    return static_cast<const PersonRoleAnimal*>(person.GetRole())->mBehaviour;
}

} // namespace

void PersonRoleAnimal::UpdateBehaviour()
{
    if (mPerson == nullptr)
        return;
    switch (mBehaviour)
    {
    case kCat:
    case kSheep:
    case kCow:
    case kHorse:
    case kGroundDove:
    case kDog:
        UpdateGroundAnimal();
        break;
    case kQuietGrazer:
        UpdateQuietGrazer();
        break;
    case kCrow:
    case kDove:
    case kSeagull:
        UpdateFlyingBird();
        break;
    case kWolf:
        UpdateWolf();
        break;
    case kPolarBear:
        UpdatePolarBear();
        break;
    default:
        break;
    }
}

void PersonRoleAnimal::PlayInjuredSound()
{
    if (mPerson == nullptr || mBehaviour < 0 || mBehaviour > 15)
        return;
    PlayAt(*mPerson, kInjuredSounds[mBehaviour]);
}

bool PersonRoleAnimal::SoundDue()
{
    mSoundTimer -= TickSeconds();
    return mSoundTimer < 0.0f && !Muted();
}

bool PersonRoleAnimal::Roam()
{
    EPerson& animal = *mPerson;
    if (animal.HasActions())
        return false;
    if (BLRand() % 2 == 0)
    {
        PushWait(animal, 4, static_cast<float>(BLRand() % 15));
        mMoving = 0;
        return true;
    }

    kit::Vector target = animal.GetPosition();
    target.x += (BLRand01() - 0.5f) * kRoamSpan;
    target.y += (BLRand01() - 0.5f) * kRoamSpan;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return false;
    bool placed = false;
    for (float radius : kRoamRadii)
    {
        if (finder->FindFreePosition(&animal, target, radius, kRoamMargin, 0, nullptr))
        {
            placed = true;
            break;
        }
    }
    if (!placed)
        return false;

    const EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        const EPolygon& bounds = scene->GetMapBoundary();
        if (bounds.GetPointCount() > 0 && !bounds.IsPointInside(target.x, target.y))
            return false;
    }
    kit::Vector spot = target;
    if (!finder->FindFreeSpot(&animal, spot, kRoamSpotRadius, 0))
        return false;
    if (animal.GetHeatAt(target) > 0.0f)
        return false;

    animal.GoToGroundPoint(4, target, false);
    PushWait(animal, 0, BLRand01());
    mMoving = 1;
    return true;
}

void PersonRoleAnimal::UpdateGroundAnimal()
{
    const GroundAnimal* table = FindGroundAnimal(mBehaviour);
    if (table == nullptr)
        return;
    EPerson& animal = *mPerson;

    if (mBehaviour == kGroundDove)
    {
        // the first person that is no animal startles the dove
        const float reach = 40.0f + BLRand01() * 70.0f;
        for (EActor* actor : PersonsAround(animal, reach))
        {
            EPerson* person = EActor::AsPerson(actor);
            if (person == nullptr || person == &animal || person->IsAnimal())
                continue;
            animal.OnDanger(kDangerVehicle, 100.0f + BLRand01() * 70.0f, person);
            break;
        }
    }

    if (FollowsPath(animal))
    {
        if (!SoundDue())
            return;
        const char16_t* sample = table->pathUsesB ? table->sampleB : table->sampleA;
        if (table->pathBoth && BLRand() % 2 != 0)
            sample = table->sampleB;
        PlayAt(animal, sample);
        mSoundTimer = Countdown(table->countdownBase, table->countdownSpread);
        return;
    }

    if (!Roam())
        return;
    const int32_t draw = BLRand() % table->roamChance;
    if (!Muted())
    {
        if (draw == 2)
            PlayAt(animal, table->sampleA);
        else if (draw == 4)
            PlayAt(animal, table->sampleB);
    }
    if (mMoving == 0)
    {
        const char* rest = table->restA;
        if (table->restB != nullptr && BLRand() % 2 != 0)
            rest = table->restB;
        animal.PlayAnimation(BLString(rest), 1, 0, 0);
    }
}

void PersonRoleAnimal::UpdateQuietGrazer()
{
    if (!Roam() || mMoving != 0)
        return;
    mPerson->PlayAnimation(BLString(BLRand() % 2 == 0 ? "idle" : "idle2"), 1, 0, 0);
}

void PersonRoleAnimal::UpdateFlyingBird()
{
    const FlyingBird* bird = FindFlyingBird(mBehaviour);
    if (bird == nullptr)
        return;
    EPerson& animal = *mPerson;
    const int32_t period = static_cast<int32_t>(TicksPerSecond() * bird->drawFactor);
    const int32_t draw = period > 0 ? BLRand() % period : 0;
    if (draw == 4)
        animal.PlayAnimation(BLString("flying"), 1, 0, 0);
    else if (draw == 9)
        animal.PlayAnimation(BLString("gliding"), 1, 0, 0);

    if (!SoundDue())
        return;
    const char16_t* call = bird->callA;
    if (bird->callB != nullptr && BLRand() % 2 != 0)
        call = bird->callB;
    PlayAt(animal, call);
    mSoundTimer = Countdown(bird->countdownBase, bird->countdownSpread);
}

void PersonRoleAnimal::UpdateWolf()
{
    EPerson& wolf = *mPerson;
    if (!FollowsPath(wolf))
    {
        if (!wolf.HasActions())
            wolf.SetPathByWideName(wolf.mPathName, true, 0.0f);
        return;
    }
    if (SoundDue())
    {
        PlayAt(wolf,
               BLRand() % 2 == 0 ? u"mod:Audio/FX/Animals/wolf04.WAV" : u"mod:Audio/FX/Animals/wolf05.WAV");
        mSoundTimer = Countdown(15, 25);
    }
    if (wolf.IsCurrentAction("EActionWait"))
        return;

    const ERouteFinder* finder = ERouteFinder::GetInstance();
    for (EActor* actor : PersonsAround(wolf, kWolfReach))
    {
        EPerson* prey = EActor::AsPerson(actor);
        if (prey == nullptr || prey == &wolf || prey->mLifeState >= 1 || prey->IsPhysicsDriven() ||
            AnimalBehaviourOf(*prey) == kWolf || prey->IsRescueDog())
            continue;
        if (finder != nullptr && finder->GetSpeedFactor(kAnimalMovementClass, prey->GetPosition()) == 0.0f)
            continue;
        wolf.AssignPath(nullptr, 1, 0.0f, 0);
        wolf.GoToObject(4, prey, kWolfApproachKind, kWolfApproachArgs[0], kWolfApproachArgs[1],
                        kWolfApproachArgs[2]);
        ActionPush::PushByName(wolf, 0, "EActionWolfAttack",
                               [prey](EAction& action, EGenericObject* owner)
                               { return action.InitWithObject(owner, prey, 0, 0); });
        PushWait(wolf, 0, 2.0f);
        if (BLRand() % 6 == 1 && !Muted())
            PlayAt(wolf, u"mod:Audio/FX/Animals/wolf01.wav");
        return;
    }
}

void PersonRoleAnimal::UpdatePolarBear()
{
    EPerson& bear = *mPerson;
    EScene* scene = EScene::GetInstance();
    int32_t candidate = -1;

    // a shot turns the bear on the shooter, whatever it hunts
    bool hurt = false;
    for (int32_t index = 0; index < bear.GetDangerCount(); ++index)
    {
        PersonDanger danger;
        bear.GetDanger(index, danger);
        if (danger.mType == kDangerShot && danger.mSourceId != -1)
        {
            candidate = danger.mSourceId;
            PlayAt(bear, u"mod:Audio/FX/Animals/Polarbear02.wav");
            hurt = true;
            break;
        }
    }

    if (!hurt && mTargetId == -1)
    {
        const float height = bear.GetBoxMax().z - bear.GetBoxMin().z;
        float best = 1e30f;
        for (EActor* actor : PersonsAround(bear, kBearReach))
        {
            EPerson* person = EActor::AsPerson(actor);
            if (person == nullptr || person == &bear || person->mLifeState >= 1 || person->IsPhysicsDriven())
                continue;
            if (Distance3(person->GetPosition(), bear.GetPosition()) > kBearReach ||
                std::fabs(person->GetPosition().z - bear.GetPosition().z) > height ||
                person->mHouseId != bear.mHouseId || !(person->IsSquad() || person->IsCivilian()))
                continue;
            const float gap = bear.GetDistance(person);
            if (gap < best)
            {
                best = gap;
                candidate = person->GetId();
            }
        }
    }

    if (!bear.HasActions())
        mTargetId = -1;
    if (candidate != -1 && candidate != mTargetId)
    {
        bear.ClearActions();
        bear.AssignPath(nullptr, 1, 0.0f, 0);
        mTargetId = candidate;
    }

    if (mTargetId == -1)
    {
        if (!FollowsPath(bear))
            bear.SetPathByWideName(bear.mPathName, bear.mPathForward, bear.mPathSpeed);
        if (SoundDue())
        {
            PlayAt(bear, u"mod:Audio/FX/Animals/Polarbear01.wav");
            mSoundTimer = Countdown(8, 25);
        }
        return;
    }

    EPerson* prey = scene != nullptr ? scene->GetPerson(mTargetId) : nullptr;
    if (prey == nullptr)
    {
        mTargetId = -1;
        return;
    }
    if (bear.GetDistance(prey) <= kBearFightGap && !bear.HasAction("EActionFistFight"))
    {
        // the fist fight takes the opponent, no flag and its strength 1
        ActionPush::PushByName(bear, 4, "EActionFistFight",
                               [prey](EAction& action, EGenericObject* owner)
                               { return action.InitFightPerson(owner, prey, 0, 1.0f, 0); });
        PlayAt(bear, u"mod:Audio/FX/Animals/Polarbear03.wav");
        return;
    }
    if (!bear.HasActions())
    {
        mTargetPosition = prey->GetPosition();
        EOrderLeg leg;
        leg.mForm = EOrderLeg::kObject;
        leg.mObject = prey;
        leg.mCommandKind = kBearApproachKind;
        for (int32_t k = 0; k < 3; ++k)
            leg.mArgs[k] = kBearApproachArgs[k];
        ActionPush::PushByName(bear, 4, "EActionFindPath",
                               [&leg](EAction& action, EGenericObject* owner)
                               { return action.InitOrderLeg(owner, leg); });
    }
}
