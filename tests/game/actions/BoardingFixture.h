#pragma once
// What the tests of getting into and out of vehicles share: a running game
// with ticks of a quarter second, the boarding commands, a mission that
// records what it is told, vehicles whose door entry points stand where the
// test puts them, persons that record their animations, the router's free
// place search and containment look-up answered by the test, the message
// ticker recorded, and the movement classes' test doubles registered.

#include "../SceneTestFixture.h"
#include "OrderLegTestActions.h"
#include "game/actions/ActionHudHooks.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "render/CoreTime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boarding
{

// A vehicle whose door entry points (command kinds 1 to 5) stand at fixed
// world points; it records for whom each was asked.
class BoardingVehicle : public EVehicle
{
public:
    using EVehicle::GetCommandTargetPosition;
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override
    {
        (void)directionOut;
        asked.push_back({kind, unit});
        const auto found = points.find(kind);
        return found != points.end() ? found->second : GetPosition();
    }
    std::map<int32_t, kit::Vector> points;
    struct Asked
    {
        int32_t kind;
        const EActor* unit;
    };
    mutable std::vector<Asked> asked;
};

// A person that records the animations it plays.
class BoardingPerson : public EPerson
{
public:
    using EPerson::EPerson;
    void PlayIdleAnimation() override { played.emplace_back("<idle>"); }
    void PlayInjuredAnimation() override { played.emplace_back("<injured>"); }
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EPerson::PlayAnimation(name, looped, immediate, wait);
    }
    std::vector<std::string> played;
};

// Records the hooks the boarding actions call.
class BoardingMission : public EMission
{
public:
    void OnPassengerRemoved(EPerson* person) override
    {
        removed.push_back(person != nullptr ? person->GetId() : -1);
    }
    void PlayHint(const BLWString& name) override { hints.push_back(name); }
    std::vector<int32_t> removed;
    std::vector<BLWString> hints;
};

// A core time the test sets.
class BoardingClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 100.0;
};

// One free place search as the router was asked it.
struct FreeSearch
{
    int32_t objectId;
    kit::Vector position;
    float radius;
    float margin;
    int32_t flags;
    const EActor* holder;
};

// One ticker message.
struct TickerMessage
{
    BLWString textId;
    int32_t player;
    float factors[3];
};

} // namespace boarding

class BoardingTest : public SceneTest
{
protected:
    static constexpr const char* kCommands[] = {"Heal", "SendDog",  "CallDog", "Extinguish",
                                                "Dive", "PutInCar", "Lift"};

    void SetUp() override
    {
        SceneTest::SetUp();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        ECommandManager::Create();
        for (const char* name : kCommands)
            new ECommand(name); // the manager owns it
        mGame = StartGame(0);
        k7_tickspersecond.SetInt(4);
        mGame->GetClock().Tick();
        mMission = new boarding::BoardingMission();
        mGame->SetMission(mMission);
        SetCoreTimeSource(&mClock);
        ERouteFinder* finder = ERouteFinder::GetInstance();
        finder->SetFreePositionSearch(
            [this](EActor* object, kit::Vector& position, float radius, float margin, int32_t flags,
                   const EActor* holder)
            {
                mSearches.push_back(
                    {object != nullptr ? object->GetId() : -1, position, radius, margin, flags, holder});
                return mFreePlace ? mFreePlace(object, position) : true;
            });
        finder->SetContainmentLookup([this](const kit::Vector& point)
                                     { return mContainment ? mContainment(point) : nullptr; });
        GetActionHudHooks().addMessageForPlayer = [this](const BLWString& textId, int32_t player, float f1,
                                                         float f2, float f3) {
            mTicker.push_back({textId, player, {f1, f2, f3}});
        };
    }

    void TearDown() override
    {
        mScene->Clear();
        GetActionHudHooks() = ActionHudHooks();
        SetCoreTimeSource(nullptr);
        k7_tickspersecond.SetInt(20);
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    template <typename T>
    T* Add(T* actor, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        actor->SetTransformRaw(at, kit::Matrix3());
        return actor;
    }

    // A vehicle of the function type at the point, with seats and
    // transport places; its rear exit (kind 5) 300 behind it, its side
    // exit (kind 4) 200 to its right.
    boarding::BoardingVehicle* AddVehicle(int32_t functionType,
                                          const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f),
                                          int32_t seats = 6, int32_t places = 4)
    {
        auto* vehicle = Add(new boarding::BoardingVehicle(), at);
        if (functionType != 0)
            vehicle->SetFunctionType(functionType);
        vehicle->SetNumSeats(seats, true);
        vehicle->SetNumTransportPlaces(places, true);
        vehicle->points[5] = kit::Vector(at.x - 300.0f, at.y, at.z, 1.0f);
        vehicle->points[4] = kit::Vector(at.x, at.y - 200.0f, at.z, 1.0f);
        return vehicle;
    }

    // A squad person with the commands, or of the prototype.
    boarding::BoardingPerson* AddPerson(std::initializer_list<const char*> commands = {},
                                        EPrototype* prototype = nullptr,
                                        const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = Add(new boarding::BoardingPerson(prototype), at);
        person->SetRole(kPersonRoleSquad);
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        person->played.clear();
        return person;
    }

    // A person prototype with the commands and animation names.
    EPersonPrototype* Prototype(std::initializer_list<const char*> commands, const char16_t* name = u"person")
    {
        mPrototypes.push_back(std::make_unique<EPersonPrototype>(
            BLWString(), BLWString(name), BLWString(u"mod:Prototypes/Persons/person.k7p")));
        for (const char* command : commands)
            mPrototypes.back()->AddCommand(BLString(command));
        return mPrototypes.back().get();
    }

    // Makes the person a paramedic (the stretcher team's flag of its role).
    static void MakeParamedic(EPerson& person) { person.GetRole()->mIsParamedic = 1; }

    // Runs the head action of the object's list until the list's head
    // changes or the limit of ticks passes; the number of ticks.
    int32_t TickList(EGenericObject& object, int32_t limit = 40)
    {
        const EAction* head = object.GetCurrentAction();
        for (int32_t n = 1; n <= limit; ++n)
        {
            object.GetActionList().Update();
            if (object.GetCurrentAction() != head)
                return n;
        }
        return -1;
    }

    // Updates the action until it ends; its result, and the ticks in count.
    static int32_t RunToEnd(EAction& action, int32_t* count = nullptr, int32_t limit = 40)
    {
        for (int32_t n = 1; n <= limit; ++n)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
            {
                if (count != nullptr)
                    *count = n;
                return result;
            }
        }
        return kActionRunning;
    }

    static std::vector<std::string> ActionNames(const EGenericObject& object)
    {
        std::vector<std::string> names;
        const EActionList& list = const_cast<EGenericObject&>(object).GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }

    int32_t SoundCount() const
    {
        const EGameSound* sound = EGameSound::GetInstance();
        return sound != nullptr ? sound->GetCounter() : 0;
    }

    QOR::Game* mGame = nullptr;
    boarding::BoardingMission* mMission = nullptr;
    boarding::BoardingClock mClock;
    // null: every search finds the position it is asked about
    std::function<bool(EActor* object, kit::Vector& position)> mFreePlace;
    std::function<EActor*(const kit::Vector& point)> mContainment;
    std::vector<boarding::FreeSearch> mSearches;
    std::vector<boarding::TickerMessage> mTicker;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
};
