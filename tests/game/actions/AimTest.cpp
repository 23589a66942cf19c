// The aiming actions: kneeling and aiming at the pointed position or at a
// target, the commands taken away meanwhile, the turns on the spot, the
// target's validity, the stand-up, the resumed aim and the saved states.

#include "../SceneTestFixture.h"
#include "game/actions/EActionAim.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionRotateTarget.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Rifle aiming is tested by stepping a person's actions by hand, one Update at a time, and reading
// the results off the person: animations played, commands enabled, heading and link. AimPerson
// holds an animation open until the test sets finished, so kneeling turns into aiming exactly when
// the test wants it. The fixture answers the free position search and the pointed position itself,
// and logs the searches in mSearches. Actions are either pushed, so that the person's list starts,
// ends and replaces them, or built on the stack and updated directly. The case tables share one
// scene, so their loops clean up after each row.
constexpr const char* kAimCommands[] = {"MoveTo", "EnterCar", "EnterHouse", "OpenDoor"};

// A person whose animations run until the test lets them finish.
class AimPerson : public EPerson
{
public:
    // Records the call and makes the name the current animation at once, so an action that asks
    // for the running animation gets the one it played last.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        // The three flags follow the name as digits in the order looped, immediate, wait:
        // "kneelrifle 100" is looped, not immediate and without waiting.
        played.push_back(std::string(name.GetText()) + " " + std::to_string(looped) +
                         std::to_string(immediate) + std::to_string(wait));
        current = name;
    }
    bool IsAnimationFinished() const override { return finished; }
    BLString GetCurrentAnimationName() const override { return current; }
    void PlayIdleAnimation() override { ++idles; }

    std::vector<std::string> played;
    BLString current;
    // Shared by all the person's animations and not reset by playing a new one: once a test sets
    // it, later animations count as finished at once too.
    bool finished = false;
    // Idle calls are only counted; they leave both the played list and the current name alone.
    int idles = 0;
};

// The object at the point with a 20 x 20 x 180 box standing there.
void PlaceAt(EGenericObject& object, const kit::Vector& at)
{
    // The identity rotation gives heading 0, from which the expected turns are measured. Placing
    // an object again also throws away the turn it had.
    object.SetTransformRaw(at, kit::Matrix3());
    // Extending only grows a box, so without the reset a moved object would keep its old place
    // inside its bounds.
    object.ResetBoundingBox();
    object.ExtendBoundingBox(at - kit::Vector(10.0f, 10.0f, 0.0f), at + kit::Vector(10.0f, 10.0f, 180.0f));
}

// The angle about the vertical axis in degrees: 0 looks along +x, 90 along +y, 180 along -x.
float Heading(const kit::Matrix3& rotation)
{
    return kit::MatrixToEuler(rotation).x;
}

class AimTest : public SceneTest
{
protected:
    // The command manager has to exist before the commands are made, because each one is handed
    // over to it, and both have to be there before AddPerson assigns the commands by name.
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        for (const char* name : kAimCommands)
            new ECommand(name); // the manager owns it
        mGame = StartGame(0);
        // There is room to turn by default; a test that wants a blocked turn calls this again with
        // false.
        SetFreePosition(true);
    }
    // The scene goes first, while the commands its persons were given still exist, and the command
    // manager goes last.
    void TearDown() override
    {
        mScene->Clear();
        // The hooks live outside the fixture, so a pointed position left installed would reach
        // into the next test.
        GetCommandBarHooks() = CommandBarHooks();
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }
    // Gives a person at the point, by default the origin, with the four commands assigned and an
    // empty animation record. The scene takes the person in before it is placed, so the position
    // and box set here are the final ones.
    AimPerson* AddPerson(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = new AimPerson();
        for (const char* name : kAimCommands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        PlaceAt(*person, at);
        // what joining the scene played
        person->played.clear();
        return person;
    }
    template <typename T>
    T* Add(T* actor, const kit::Vector& at)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        PlaceAt(*actor, at);
        return actor;
    }
    // The free position search finds the place it is asked about, or none.
    void SetFreePosition(bool found)
    {
        // The lambda keeps a pointer to this fixture and leaves the position it is handed
        // unchanged, so "found" means that the person may stay exactly where it is.
        ERouteFinder::GetInstance()->SetFreePositionSearch(
            [this, found](EActor*, kit::Vector&, float radius, float margin, int32_t flags, const EActor*)
            {
                // Logged before the answer is given, so refused searches count as well. The flags
                // become a float to fit into one row with the radius and the margin.
                mSearches.push_back({radius, margin, static_cast<float>(flags)});
                return found;
            });
    }
    void PointAt(const kit::Vector& point)
    {
        // The point is copied into the hook, so the caller's vector may go out of scope.
        GetCommandBarHooks().clickedPosition = [point] { return point; };
    }
    // The enabled bytes of the four aiming commands.
    static std::vector<int> CommandStates(const EGenericObject& person)
    {
        std::vector<int> states;
        for (const char* name : kAimCommands)
            states.push_back(person.IsCommandEnabled(BLString(name)));
        return states;
    }
    // The class names from the front of the list to its end, so the first name is the action that
    // runs now.
    static std::vector<std::string> Classes(const EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < object.GetActionCount(); ++i)
            names.push_back(const_cast<EGenericObject&>(object).GetActionList().GetAt(i)->GetClassName());
        return names;
    }
    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }
    // An aim that has knelt and aims at the target (state 2).
    EActionAim* AimingAt(AimPerson& person, EGenericObject& target, float range = EActionAim::kDefaultRange)
    {
        auto* aim = person.PushAction<EActionAim>(0, &target, range);
        EXPECT_NE(aim, nullptr);
        // EXPECT_NE does not stop the function, so the null has to be caught before the state is
        // read below.
        if (aim == nullptr)
            return nullptr;
        person.GetActionList().Update();
        person.finished = true;
        person.GetActionList().Update();
        EXPECT_EQ(aim->GetState(), EActionAim::kAiming);
        return aim;
    }

    QOR::Game* mGame = nullptr;
    std::vector<std::vector<float>> mSearches;
};

const std::vector<int> kAllEnabled{1, 1, 1, 1};

// ---- EActionPrepareAim

TEST_F(AimTest, PrepareAimKneelsThenAimsWithTheCommandsTakenAway)
{
    AimPerson* person = AddPerson();
    auto* prepare = person->PushAction<EActionPrepareAim>(4);
    ASSERT_NE(prepare, nullptr);
    EActionList& list = person->GetActionList();
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_EQ(person->played, (std::vector<std::string>{"kneelrifle 100"}));
    EXPECT_EQ(prepare->GetStage(), EActionPrepareAim::kKneeling);
    // Preparing leaves OpenDoor enabled, unlike EActionAim, which takes all four commands.
    EXPECT_EQ(CommandStates(*person), (std::vector<int>{0, 0, 0, 1}));
    // kneeling down until the animation has finished
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_EQ(person->played.size(), 1u);
    person->finished = true;
    EXPECT_EQ(list.Update(), kActionRunning);
    EXPECT_EQ(person->played.back(), "targetrifle 100");
    EXPECT_EQ(prepare->GetStage(), EActionPrepareAim::kAimingStage);
    // The preparation has no end of its own: with nothing to replace it, it keeps running however
    // often it is updated.
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(list.Update(), kActionRunning);
    // a new order replaces it and gives the commands back
    ASSERT_NE(person->PushAction<EActionWait>(4, 1.0f), nullptr);
    EXPECT_EQ(Classes(*person), (std::vector<std::string>{"EActionWait"}));
    EXPECT_EQ(CommandStates(*person), kAllEnabled);
}

TEST_F(AimTest, OnlyAPersonPreparesToAim)
{
    auto* vehicle = Add(new EVehicle(), kit::Vector(0.0f, 0.0f, 0.0f));
    auto* object = Add(new EObject(), kit::Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(vehicle->PushAction<EActionPrepareAim>(0), nullptr);
    EXPECT_EQ(object->PushAction<EActionPrepareAim>(0), nullptr);
    // Counts cannot be negative, so a sum of zero shows that both lists stayed empty.
    EXPECT_EQ(vehicle->GetActionCount() + object->GetActionCount(), 0);
    EXPECT_EQ(vehicle->PushAction<EActionAimEnd>(0), nullptr);
    EXPECT_NE(AddPerson()->PushAction<EActionAimEnd>(0), nullptr);
}

// Selection decides between two poses: a selected person should be aiming, an unselected one
// kneeling idle. An animation is played only if the running one has to change, so a pose already
// held is not restarted on each update.
TEST_F(AimTest, WhileAimingTheAnimationFollowsTheSelection)
{
    struct Case
    {
        const char* what;
        bool selected;
        const char* running;
        const char* played;
    };
    const Case cases[] = {
        {"selected, kneeling idle: aims", true, "kneelrifleidle", "targetrifle 100"},
        {"selected and aiming already", true, "targetrifle", nullptr},
        {"not selected, aiming: kneels idle", false, "targetrifle", "kneelrifleidle 100"},
        {"not selected, shooting: kneels idle", false, "shootrifle", "kneelrifleidle 100"},
        {"not selected, kneeling idle already", false, "kneelrifleidle", nullptr},
        {"no animation runs", false, "", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AimPerson* person = AddPerson();
        person->mSelectionMask = c.selected ? 1u : 0u;
        EActionPrepareAim prepare;
        ASSERT_TRUE(prepare.Init(person));
        // Jumps over the kneeling, so that the single Update below already runs the aiming stage.
        prepare.SetStage(EActionPrepareAim::kAimingStage);
        // Set directly instead of through PlayAnimation, which would put an entry into the played
        // list compared below.
        person->current = BLString(c.running);
        EXPECT_EQ(prepare.Update(), kActionRunning);
        if (c.played != nullptr)
        {
            EXPECT_EQ(person->played, (std::vector<std::string>{c.played}));
        }
        else
        {
            EXPECT_TRUE(person->played.empty());
        }
        EXPECT_EQ(prepare.IsAiming(), c.selected);
        mScene->RemoveActor(person);
    }
}

// Where the aim point comes from depends on the game type and the owner: the command bar's pointer
// for the own selected unit, or, in game type 3, the command position in the slot of the other
// player, provided that player is connected. Without an aim point the person keeps its heading.
TEST_F(AimTest, PrepareAimTurnsTowardsThePointedPosition)
{
    struct Case
    {
        const char* what;
        int32_t gameType;
        int32_t ownerPlayer;
        bool selected;
        bool pointerInstalled;
        bool otherPlayerPresent;
        kit::Vector pointed;
        bool freePosition;
        float heading;
    };
    // Equal x and y give a heading of 45 degrees, and about 141 units of distance are well beyond
    // the 50 below which the person does not turn.
    const kit::Vector far(100.0f, 100.0f, 0.0f);
    const Case cases[] = {
        {"selected: faces the pointed position", 0, 0, true, true, false, far, true, 45.0f},
        {"not selected: no aim point", 0, 0, false, true, false, far, true, 0.0f},
        {"no command bar: no aim point", 0, 0, true, false, false, far, true, 0.0f},
        {"closer than 50 at the owner's height", 0, 0, true, true, false, kit::Vector(0.0f, 40.0f, 500.0f),
         true, 0.0f},
        {"no free position: the turn is undone", 0, 0, true, true, false, far, false, 0.0f},
        {"network, own unit selected", 3, 0, true, true, false, far, true, 45.0f},
        {"network, another present player's unit", 3, 1, false, false, true, kit::Vector(-100.0f, 0.0f, 0.0f),
         true, 180.0f},
        {"network, another absent player's unit", 3, 1, true, true, false, far, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Game type, hooks, slot 1 and the search answer outlive a row, so each is set anew. The
        // row with the absent player, for one, follows a row that connected slot 1 and would
        // otherwise find that player still present.
        mGame->SetGameType(c.gameType);
        GetCommandBarHooks() = CommandBarHooks();
        mGame->GetPlayerSlot(1)->SetConnected(false);
        SetFreePosition(c.freePosition);
        mSearches.clear();
        if (c.pointerInstalled)
            PointAt(c.pointed);
        if (c.otherPlayerPresent)
        {
            mGame->GetPlayerSlot(1)->SetConnected(true);
            mGame->GetPlayerSlot(1)->SetCommandPosition(c.pointed);
        }
        AimPerson* person = AddPerson();
        person->SetOwner(c.ownerPlayer);
        person->mSelectionMask = c.selected ? 1u : 0u;
        EActionPrepareAim prepare;
        ASSERT_TRUE(prepare.Init(person));
        prepare.SetStage(EActionPrepareAim::kAimingStage);
        // The distance is measured flat, at the owner's height. The point (0, 40, 500) is over 500
        // units away in space but only 40 on the ground, so it is too close to turn to.
        prepare.Update();
        EXPECT_NEAR(AngleDifferenceDegrees(Heading(person->GetRotation()), c.heading), 0.0f, 0.01f);
        // A turn was tried if the heading changed or if the search refused it. In the refused row
        // the heading is back at 0, and only the logged search shows the attempt.
        const bool searched = c.heading != 0.0f || !c.freePosition;
        if (searched)
        {
            ASSERT_EQ(mSearches.size(), 1u);
            // The values are radius 10, margin 0.5 and flags 0.
            EXPECT_EQ(mSearches[0], (std::vector<float>{10.0f, 0.5f, 0.0f}));
        }
        mScene->RemoveActor(person);
    }
    // The loop ends on a row with game type 3, so the type the fixture started with is put back.
    mGame->SetGameType(0);
}

// ---- EActionAim

TEST_F(AimTest, AimRefusesAMissingTargetAndAnOwnerThatIsNoPerson)
{
    AimPerson* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(100.0f, 0.0f, 0.0f));
    auto* vehicle = Add(new EVehicle(), kit::Vector(0.0f, 200.0f, 0.0f));
    auto* object = Add(new EObject(), kit::Vector(0.0f, -200.0f, 0.0f));
    // The cast gives the null the type of a target pointer, as the templated push takes its
    // argument types from the call.
    EXPECT_EQ(person->PushAction<EActionAim>(0, static_cast<EGenericObject*>(nullptr), 100.0f), nullptr);
    EXPECT_EQ(vehicle->PushAction<EActionAim>(0, target, 100.0f), nullptr);
    EXPECT_EQ(object->PushAction<EActionAim>(0, target), nullptr);
    EXPECT_EQ(person->GetActionCount() + vehicle->GetActionCount() + object->GetActionCount(), 0);

    auto* aim = person->PushAction<EActionAim>(0, target, 750.0f);
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->GetTargetId(), target->GetId());
    EXPECT_EQ(aim->GetRange(), 750.0f);
    EXPECT_EQ(aim->GetState(), EActionAim::kStart);
    // Mode 0 queues this aim behind the first one, so the pointer to the first is still good for
    // the information record below.
    EXPECT_EQ(person->PushAction<EActionAim>(0, target)->GetRange(), 2500.0f);

    EActionInfo info;
    aim->GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetObjectId(0), target->GetId());
    EXPECT_EQ(info.GetInt(1), 0);
    EXPECT_FLOAT_EQ(info.GetFloat(2), 750.0f);
    person->GetActionList().Clear();
}

TEST_F(AimTest, AimKneelsLinksAndAimsWhileTheTargetIsValid)
{
    AimPerson* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(0.0f, 100.0f, 0.0f));
    auto* aim = person->PushAction<EActionAim>(0, target, 2500.0f);
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(person->played, (std::vector<std::string>{"kneelrifle 100"}));
    // Despite its name the field takes the id of whatever is aimed at, here a plain object.
    EXPECT_EQ(person->mLinkedVehicleId, target->GetId());
    EXPECT_EQ(CommandStates(*person), (std::vector<int>{0, 0, 0, 0}));
    // The turn comes in the same update as the kneeling, before the animation has finished. The
    // target at (0, 100) lies along +y, hence 90 degrees.
    EXPECT_NEAR(Heading(person->GetRotation()), 90.0f, 0.01f);
    EXPECT_EQ(aim->GetState(), EActionAim::kKneeling);
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(person->played.size(), 1u);
    person->finished = true;
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(person->played.back(), "targetrifle 100");
    EXPECT_EQ(aim->GetState(), EActionAim::kAiming);
    // the target moves: the person keeps facing it
    PlaceAt(*target, kit::Vector(-100.0f, 0.0f, 0.0f));
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_NEAR(Heading(person->GetRotation()), 180.0f, 0.01f);
    // a stop gives the commands back
    person->ClearActions();
    EXPECT_EQ(CommandStates(*person), kAllEnabled);
}

// The aim ends in two steps. The update that notices the injured target finishes the aim, returns
// the commands and leaves EActionAimEnd in the list; the next update plays the stand-up and drops
// the link.
TEST_F(AimTest, AnInjuredTargetEndsTheAimAndThePersonStandsUp)
{
    AimPerson* person = AddPerson();
    auto* target = AddPerson(kit::Vector(300.0f, 0.0f, 0.0f));
    ASSERT_NE(AimingAt(*person, *target), nullptr);
    target->mLifeState = kPersonInjured;
    EXPECT_EQ(person->GetActionList().Update(), kActionDone);
    EXPECT_EQ(Classes(*person), (std::vector<std::string>{"EActionAimEnd"}));
    EXPECT_EQ(CommandStates(*person), kAllEnabled);
    // the stand-up cannot be replaced by an order
    EXPECT_EQ(person->PushAction<EActionWait>(4, 1.0f), nullptr);
    EXPECT_EQ(person->GetActionList().Update(), kActionDone);
    EXPECT_EQ(person->played.back(), "standrifle 100");
    EXPECT_EQ(person->mLinkedVehicleId, -1);
    EXPECT_EQ(person->GetActionCount(), 0);
}

// Each change is made once the person is aiming, and the next update has to notice it. An invalid
// target ends the aim as done with a stand-up to follow, not as failed.
TEST_F(AimTest, TheTargetStaysValidAsLongAsItCanBeAimedAt)
{
    struct Case
    {
        const char* what;
        // Changes that cast the target to EPerson need a row with personTarget set, since the
        // static_cast checks nothing.
        void (*change)(EGenericObject& target, EVehicle& car);
        bool personTarget;
        bool valid;
    };
    const Case cases[] = {
        {"a person standing free", [](EGenericObject&, EVehicle&) {}, true, true},
        {"a plain object", [](EGenericObject&, EVehicle&) {}, false, true},
        {"out of range", [](EGenericObject& t, EVehicle&) { PlaceAt(t, kit::Vector(0.0f, 900.0f, 0.0f)); },
         true, false},
        {"hidden", [](EGenericObject& t, EVehicle&) { t.EActor::Hide(); }, false, false},
        {"a dead person", [](EGenericObject& t, EVehicle&) { static_cast<EPerson&>(t).mLifeState = 3; }, true,
         false},
        {"a person in a vehicle",
         [](EGenericObject& t, EVehicle& car) { static_cast<EPerson&>(t).SetVehicle(&car); }, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AimPerson* person = AddPerson();
        EGenericObject* target =
            c.personTarget ? static_cast<EGenericObject*>(AddPerson(kit::Vector(0.0f, 400.0f, 0.0f)))
                           : Add(new EObject(), kit::Vector(0.0f, 400.0f, 0.0f));
        auto* car = Add(new EVehicle(), kit::Vector(5000.0f, 0.0f, 0.0f));
        // The range of 500 covers the target at 400. The row that moves it to 900 therefore leaves
        // the range while still in the same direction.
        ASSERT_NE(AimingAt(*person, *target, 500.0f), nullptr);
        c.change(*target, *car);
        EXPECT_EQ(person->GetActionList().Update(), c.valid ? kActionRunning : kActionDone);
        EXPECT_EQ(Classes(*person), (std::vector<std::string>{c.valid ? "EActionAim" : "EActionAimEnd"}));
        // Whatever is left, the aim or its stand-up, is dropped before the person and its target
        // leave the scene.
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
        mScene->RemoveActor(target);
        mScene->RemoveActor(car);
    }

    // a person that goes into a house
    AimPerson* person = AddPerson();
    AimPerson* inside = AddPerson(kit::Vector(0.0f, 400.0f, 0.0f));
    auto* house = Add(new EOpenHouse(), kit::Vector(0.0f, 450.0f, 0.0f));
    ASSERT_NE(AimingAt(*person, *inside), nullptr);
    // The target is still outside here, so the update shows that standing near a house does not
    // end the aim; only entering it does.
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    inside->SetHouse(house);
    EXPECT_EQ(person->GetActionList().Update(), kActionDone);
    EXPECT_EQ(Classes(*person), (std::vector<std::string>{"EActionAimEnd"}));
    person->GetActionList().Clear();
    // The stand-up, which would have dropped the link, was cleared before it could run, so the
    // link is dropped by hand for the next aim.
    person->SetLinkedVehicle(nullptr);
    person->played.clear();

    // a vehicle target, intact and destroyed
    auto* vehicle = Add(new EVehicle(), kit::Vector(0.0f, 400.0f, 0.0f));
    // The person still has finished set from the aim before, yet the helper's two updates are
    // still needed: kneeling and aiming never share one.
    ASSERT_NE(AimingAt(*person, *vehicle), nullptr);
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    vehicle->mDestroyed = 1;
    EXPECT_EQ(person->GetActionList().Update(), kActionDone);
    EXPECT_EQ(Classes(*person), (std::vector<std::string>{"EActionAimEnd"}));
}

// The aim keeps the target's id and looks it up again, so a removed target is noticed at the next
// update. This is a failure, unlike a target that is merely no longer valid: the wait queued
// behind goes too, no stand-up follows, and the person goes idle with the link dropped.
TEST_F(AimTest, AVanishedTargetFailsTheAimAndAbortsTheList)
{
    AimPerson* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(0.0f, 100.0f, 0.0f));
    ASSERT_NE(person->PushAction<EActionAim>(0, target), nullptr);
    ASSERT_NE(person->PushAction<EActionWait>(0, 5.0f), nullptr);
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(person->mLinkedVehicleId, target->GetId());
    mScene->RemoveActor(target);
    EXPECT_EQ(person->GetActionList().Update(), kActionFailed);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(person->mLinkedVehicleId, -1);
    EXPECT_EQ(person->idles, 1);
    EXPECT_EQ(CommandStates(*person), kAllEnabled);
}

// The turn is tried first and then checked for room, so a blocked turn costs one search and
// restores the old rotation. A target on the same spot gives no direction, and no search is made:
// here the two are only 0.005 apart, and only in height.
TEST_F(AimTest, AimTurnsOnlyWhenTheTargetIsApartAndThereIsRoom)
{
    struct Case
    {
        const char* what;
        kit::Vector at;
        bool room;
        float heading;
        size_t searches;
    };
    const Case cases[] = {
        {"room to turn", kit::Vector(0.0f, -100.0f, 0.0f), true, 270.0f, 1},
        {"no room: undone", kit::Vector(0.0f, -100.0f, 0.0f), false, 0.0f, 1},
        {"the target stands on the person", kit::Vector(0.0f, 0.0f, 0.005f), true, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetFreePosition(c.room);
        mSearches.clear();
        AimPerson* person = AddPerson();
        auto* target = Add(new EObject(), c.at);
        EActionAim aim;
        ASSERT_TRUE(aim.SetUp(person, target, 2500.0f));
        EXPECT_EQ(aim.Update(), kActionRunning);
        EXPECT_NEAR(AngleDifferenceDegrees(Heading(person->GetRotation()), c.heading), 0.0f, 0.01f);
        EXPECT_EQ(mSearches.size(), c.searches);
        mScene->RemoveActor(person);
        mScene->RemoveActor(target);
    }
}

// The saved aims were never updated, so their records hold the start state. The state after
// loading comes from the animation the person is playing, which is how the aim goes on without
// kneeling twice.
TEST_F(AimTest, ALoadedAimResumesFromTheRunningAnimation)
{
    struct Case
    {
        const char* what;
        const char* running;
        int32_t state;
        bool linked;
    };
    const Case cases[] = {
        {"aiming", "targetrifle", EActionAim::kAiming, true},
        {"kneeling down", "kneelrifle", EActionAim::kKneeling, true},
        {"something else", "idle", EActionAim::kStart, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AimPerson* person = AddPerson();
        auto* target = Add(new EObject(), kit::Vector(0.0f, 100.0f, 0.0f));
        EActionAim saved;
        ASSERT_TRUE(saved.SetUp(person, target, 900.0f));
        const std::string bytes = Save(saved);

        // the loaded game: the person is linked and plays the animation
        person->SetLinkedVehicle(target);
        person->current = BLString(c.running);
        EActionAim loaded;
        ASSERT_TRUE(Load(loaded, bytes));
        // Loading alone changes nothing, since the resuming happens in the first Update. Saving
        // again before that has to give the same bytes.
        EXPECT_EQ(Save(loaded), bytes);
        EXPECT_EQ(loaded.GetRange(), 900.0f);
        EXPECT_EQ(loaded.Update(), kActionRunning);
        EXPECT_EQ(loaded.GetState(), c.state);
        EXPECT_TRUE(person->played.empty()) << "no kneeling again";
        // With an unrelated animation the aim falls back to its start, drops the link set above
        // and leaves the commands enabled. In the other rows it keeps the link and takes the
        // commands again.
        EXPECT_EQ(person->mLinkedVehicleId, c.linked ? target->GetId() : -1);
        EXPECT_EQ(CommandStates(*person), c.linked ? (std::vector<int>{0, 0, 0, 0}) : kAllEnabled);
        mScene->RemoveActor(person);
        mScene->RemoveActor(target);
    }
}

// ---- EActionAimEnd and the saved states

TEST_F(AimTest, AimEndStandsUpOnceUnlessDone)
{
    AimPerson* person = AddPerson();
    // Any id other than -1 serves here, as the test only watches whether the link is dropped.
    person->mLinkedVehicleId = 77;
    EActionAimEnd end;
    EXPECT_FALSE(end.IsInterruptible());
    ASSERT_TRUE(end.Init(person));
    EXPECT_EQ(end.Update(), kActionDone);
    EXPECT_EQ(person->played, (std::vector<std::string>{"standrifle 100"}));
    EXPECT_EQ(person->mLinkedVehicleId, -1);

    // a loaded one with its done word set does nothing
    person->mLinkedVehicleId = 77;
    const std::string bytes = RecordBytes().Int(1).Str();
    EActionAimEnd written;
    // The owner goes into the record, so that the loaded action finds this person again.
    written.Init(person);
    std::string record = Save(written);
    // the done word is the record's last four bytes
    record.replace(record.size() - 4, 4, bytes);
    EActionAimEnd done;
    ASSERT_TRUE(Load(done, record));
    EXPECT_EQ(done.GetDone(), 1);
    EXPECT_EQ(done.Update(), kActionDone);
    // The one entry is the stand-up from the first half, as the played list was not cleared in
    // between. The untouched link of 77 confirms that the loaded action did nothing.
    EXPECT_EQ(person->played.size(), 1u);
    EXPECT_EQ(person->mLinkedVehicleId, 77);
    EActionInfo info;
    done.GetInfo(&info);
    EXPECT_EQ(info.GetInt(0), 1);
}

TEST_F(AimTest, SavedStatesRoundTripAndCutRecordsAreRefused)
{
    AimPerson* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(0.0f, 100.0f, 0.0f));
    EActionPrepareAim prepare;
    prepare.Init(person);
    prepare.SetStage(EActionPrepareAim::kKneeling);
    EActionAim aim;
    aim.SetUp(person, target, 321.0f);
    // One update takes the aim to kneeling, so its record differs from that of an aim just set up.
    aim.Update();
    EActionAimEnd end;
    end.Init(person);

    struct Case
    {
        const char* what;
        EAction* saved;
        EAction* (*make)();
    };
    const Case cases[] = {
        {"prepare", &prepare, [] { return static_cast<EAction*>(new EActionPrepareAim()); }},
        {"aim", &aim, [] { return static_cast<EAction*>(new EActionAim()); }},
        {"aim end", &end, [] { return static_cast<EAction*>(new EActionAimEnd()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string bytes = Save(*c.saved);
        std::unique_ptr<EAction> loaded(c.make());
        ASSERT_TRUE(Load(*loaded, bytes));
        EXPECT_EQ(loaded->GetOwner(), person);
        EXPECT_EQ(Save(*loaded), bytes);
        // Each shorter length is tried, from the empty record to the one lacking just its last
        // byte. A new action is made for each, so nothing read from an earlier cut can help a
        // later one.
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            std::unique_ptr<EAction> cut(c.make());
            EXPECT_FALSE(Load(*cut, bytes.substr(0, length))) << length;
        }
    }
    // Equal bytes show only that saving repeats what loading took in. The getters check that the
    // values landed in the right fields, and 321 cannot be mistaken for the default range of 2500.
    EActionPrepareAim loadedPrepare;
    ASSERT_TRUE(Load(loadedPrepare, Save(prepare)));
    EXPECT_EQ(loadedPrepare.GetStage(), EActionPrepareAim::kKneeling);
    EActionAim loadedAim;
    ASSERT_TRUE(Load(loadedAim, Save(aim)));
    EXPECT_EQ(loadedAim.GetTargetId(), target->GetId());
    EXPECT_EQ(loadedAim.GetState(), EActionAim::kKneeling);
    EXPECT_EQ(loadedAim.GetRange(), 321.0f);
}

} // namespace

namespace
{

// The action's state alone, without the tag, class name, mode and id that a recorded push puts in
// front of it.
std::vector<char> StateBytes(EAction& action)
{
    EMemoryArchive archive;
    EXPECT_TRUE(action.SerializeTo(&archive));
    // The archive counts bits, so the size is rounded up to whole bytes: 33 bits need (33 + 7) / 8
    // = 5.
    std::vector<char> bytes(static_cast<size_t>((archive.GetSize() + 7) / 8));
    archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// With recording on, a push writes the tag "action", the class name, the mode, the person's id and
// the action's state into the stream. The test reads that back in the same order and rebuilds each
// action from its class name.
TEST_F(AimTest, RecordedPushesReplayAsTheyWerePushed)
{
    AimPerson* person = AddPerson();
    auto* target = Add(new EObject(), kit::Vector(0.0f, 300.0f, 0.0f));
    EMemoryArchive record;
    person->mRecordActions = true;
    person->mRecordStream = &record;
    // A braced list is evaluated from left to right, so the stream holds the pushes in the order
    // of this vector, which the reading loop relies on.
    std::vector<EAction*> pushed = {
        person->PushAction<EActionTurnTo>(0, 5.0f, 6.0f, 7.0f, 0.75f),
        person->PushAction<EActionTurnTo>(0, target),
        person->PushAction<EActionRotateTarget>(0, target, 10.0f, 20.0f, 30.0f, 2.0f),
        person->PushAction<EActionPrepareAim>(0),
        person->PushAction<EActionAim>(0, target, 640.0f),
        person->PushAction<EActionAimEnd>(0),
    };
    person->mRecordActions = false;
    // The stream is a local variable, so the person must not keep a pointer to it beyond this
    // test.
    person->mRecordStream = nullptr;

    EMemoryArchive reader(*record.GetStream());
    for (EAction* action : pushed)
    {
        ASSERT_NE(action, nullptr);
        SCOPED_TRACE(action->GetClassName());
        BLString tag;
        BLString className;
        // Starting at -1 keeps a read that delivers nothing from passing for mode 0.
        int32_t mode = -1;
        int32_t id = -1;
        reader.ReadString(&tag);
        reader.ReadString(&className);
        reader.ReadInt(&mode);
        reader.ReadInt(&id);
        EXPECT_STREQ(tag.GetText(), "action");
        EXPECT_STREQ(className.GetText(), action->GetClassName());
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(id, person->GetId());
        std::unique_ptr<NamedInstance> made(BLClassFactory::GetInstance()->CreateByName(className.GetText()));
        auto* replayed = dynamic_cast<EAction*>(made.get());
        ASSERT_NE(replayed, nullptr);
        EXPECT_EQ(replayed->GetTypeId(), action->GetTypeId());
        // Reading the state has to stop exactly where it was written to. One bit too few or too
        // many would shift the next action's tag and fail its comparison.
        ASSERT_TRUE(replayed->SerializeFrom(&reader));
        EXPECT_EQ(StateBytes(*replayed), StateBytes(*action));
    }
    person->GetActionList().Clear();
}

} // namespace
