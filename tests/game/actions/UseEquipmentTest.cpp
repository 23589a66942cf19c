// Using hand equipment: the start and end of each kind, the jump pad's
// refusals, fit test and laying (and a whole rescue from the laying to two
// occupants jumping one after the other), the axe's swings, the jaws
// freeing an enclosed driver (never from a vehicle on its supports), the
// roadblock and tape roll-outs, the hose couplings and the cheapest supply,
// the destructor's releases and the record.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "TechnicalWorkFixture.h"
#include "game/actions/EActionDoorSplinter.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionJumpOnPad.h"
#include "game/actions/EActionJumppadBlowup.h"
#include "game/actions/EActionLeaveHouseByJumppad.h"
#include "game/actions/EActionTreeChopped.h"
#include "game/actions/EActionUseEquipment.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/persons/PersonRole.h"
#include "game/router/ECollisionObject.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/world/EFirehose.h"
#include "support/VxTest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

// The tests register these paths with KnowObjectPrototype before an action needs them. The text
// must match the paths the action asks for, or it finds no prototype and cannot place the object.
constexpr const char* kPadPath = "mod:Prototypes/Objects/Equipment/jumppad01.k7p";
constexpr const char* kCushionPath = "mod:Prototypes/Objects/Equipment/jumppad02.k7p";
constexpr const char* kRoadblockPath = "mod:Prototypes/Objects/Equipment/roadblock.k7p";
constexpr const char* kRoadblockStandPath = "mod:Prototypes/Objects/Equipment/roadblock02.k7p";
constexpr const char* kTapePath = "mod:Prototypes/Objects/Equipment/barrier_tape2.k7p";

// Runs the use of hand equipment with controlled surroundings: User gives a person a kind, Thing
// makes a target with a known box, and the tests push the action and update it step by step. The
// kind must be set before the push, because the action takes it over when it is set up. Collisions
// come from mHits instead of the scene, so a test decides what stands in the way. Run finishes an
// action whose single steps do not matter.
class UseEquipmentTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        // Replaces the route finder's collision query. It reports the hits a test has put in
        // mHits, and returns true when there are any, whatever the scene really holds.
        ERouteFinder::GetInstance()->SetCollisionCollector(
            [this](EActor* object, const Vector&, const kit::Matrix3&, int32_t, float,
                   std::vector<ECollisionObject*>& hits)
            {
                // The caller's list may still hold hits from an earlier query, so it is emptied
                // before it is filled.
                hits.clear();
                for (ECollisionObject* hit : mHits)
                    hits.push_back(hit);
                mProbes.push_back(object != nullptr ? object->GetId() : -1);
                return !hits.empty();
            });
    }
    void TearDown() override
    {
        // The function holds a pointer to this fixture, while the route finder is a single shared
        // instance. It has to be taken back before the fixture goes, or a later query would call
        // into a dead object.
        ERouteFinder::GetInstance()->SetCollisionCollector(nullptr);
        TechnicalWorkTest::TearDown();
    }

    // A squad person at the point carrying the equipment kind.
    techwork::WorkPerson* User(int32_t kind, const Vector& at = Vector(200.0f, 0.0f, 0.0f))
    {
        techwork::WorkPerson* person = Worker(at);
        person->mEquipment = kind;
        return person;
    }
    // A plain object at the point with a box of the half width.
    EObject* Thing(const Vector& at, float half = 20.0f)
    {
        auto* object = Add(new EObject(), at);
        Box(*object, at, half, 100.0f);
        return object;
    }
    // Updates up to the limit while it runs; its result.
    static int32_t Run(EAction& action, int32_t limit = 60)
    {
        // An action that does not end within the limit comes back as kActionRunning, so a test
        // waiting for kActionDone fails instead of hanging.
        for (int32_t n = 0; n < limit; ++n)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
                return result;
        }
        return kActionRunning;
    }

    // The test keeps the collision objects alive. These are plain pointers, so they must not
    // outlast the boxes they refer to.
    std::vector<ECollisionObject*> mHits;
    std::vector<int32_t> mProbes;
};

// ---- Start and end by kind

TEST_F(UseEquipmentTest, EachKindStartsAndEndsAsItShould)
{
    // Each row gives the kind, the target and its state, then what is expected: the result of the
    // first Update, the first animation, and the action the target receives at the end. An empty
    // text means none.
    const struct
    {
        const char* what;
        int32_t kind;
        bool cutable;
        bool house;
        bool burning;
        float distance;
        int32_t first;
        const char* animation;
        const char* followUp;
    } cases[] = {
        {"extinguisher waits", EActionUseEquipment::kExtinguisher, false, false, false, 30.0f, kActionRunning,
         "", ""},
        {"flash grenade waits", EActionUseEquipment::kFlashGrenade, false, false, false, 30.0f,
         kActionRunning, "", ""},
        {"other kinds idle", 0x4000, false, false, false, 30.0f, kActionRunning, "<idle>", ""},
        {"chainsaw fells", EActionUseEquipment::kChainsaw, true, false, false, 30.0f, kActionRunning,
         "usesaw", "EActionTreeChopped"},
        {"chainsaw on a plain object", EActionUseEquipment::kChainsaw, false, false, false, 30.0f,
         kActionRunning, "usesaw", ""},
        {"chainsaw too far", EActionUseEquipment::kChainsaw, true, false, false, 300.0f, kActionDone, "", ""},
        {"axe fells", EActionUseEquipment::kAxe, true, false, false, 30.0f, kActionRunning, "useaxe",
         "EActionTreeChopped"},
        {"axe on a burning object", EActionUseEquipment::kAxe, true, false, true, 30.0f, kActionFailed, "",
         ""},
        {"axe at a house door", EActionUseEquipment::kAxe, false, true, false, 0.0f, kActionRunning,
         "useaxedoor", "EActionDoorSplinter"},
    };
    for (const auto& c : cases)
    {
        // Every row starts with an empty scene, so no target or person of the row before is near.
        mScene->Clear();
        techwork::WorkPerson* person = User(c.kind, Vector(0.0f, 300.0f, 0.0f));
        EGenericObject* target = nullptr;
        if (c.house)
        {
            target = AddHouse(Vector(0.0f, 0.0f, 0.0f));
            person->SetPosition(Vector(170.0f, 0.0f, 0.0f));
        }
        else
        {
            // The half diagonal of the box, 20 x 1.4142 = 28.28, and another 10 are added before
            // the distance of the row. The person is at y = 300, so 30 puts the target at y =
            // 368.28, within reach, and 300 puts it at 638.28, too far for the saw.
            target = Thing(Vector(0.0f, 300.0f + 20.0f * 1.4142f + 10.0f + c.distance, 0.0f));
            if (c.cutable)
                target->SetFlags(EActionUseEquipment::kCutableFlag);
            target->SetBurning(c.burning);
        }
        auto* use = person->PushAction<EActionUseEquipment>(0, target, 0, 1.0f);
        ASSERT_NE(use, nullptr) << c.what;
        EXPECT_EQ(use->GetKind(), c.kind);
        EXPECT_EQ(use->Update(), c.first) << c.what;
        // No animation at all is stricter than a wrong first one: a use that only waits, or ends
        // at once, must not touch the person's animation.
        if (std::string(c.animation).empty())
        {
            EXPECT_TRUE(person->played.empty()) << c.what;
        }
        else
        {
            ASSERT_FALSE(person->played.empty()) << c.what;
            EXPECT_EQ(person->played.front(), c.animation) << c.what;
        }
        // These rows ended in the first Update, so there is no running time and no follow-up to
        // check.
        if (c.first != kActionRunning)
            continue;
        // a second at four ticks a second
        int32_t ticks = 1;
        int32_t result = kActionRunning;
        // The count starts at 1 for the Update above and does not include the one that ends the
        // use. One second therefore gives four running updates, and the fifth returns kActionDone.
        while ((result = use->Update()) == kActionRunning && ticks < 20)
            ++ticks;
        EXPECT_EQ(result, kActionDone) << c.what;
        EXPECT_EQ(ticks, 4) << c.what;
        EXPECT_EQ(person->played.back(), "<idle>") << c.what;
        if (std::string(c.followUp).empty())
        {
            EXPECT_FALSE(target->HasActions()) << c.what;
        }
        else
        {
            // The felling or the splintering door is an action of the target, not of the person,
            // and starts when the use ends.
            EXPECT_TRUE(target->IsCurrentAction(c.followUp)) << c.what;
        }
    }
}

TEST_F(UseEquipmentTest, TheAxeSwingsHitWithSplintersAndAnUnknownDoorBecomesTheEntrance)
{
    EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
    techwork::WorkPerson* person = User(EActionUseEquipment::kAxe, Vector(170.0f, 0.0f, 0.0f));
    // The house has no door 77. The use must not fail over it, but carry on with the entrance, as
    // the door of the final action shows.
    auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(house), 77, 3.0f);
    ASSERT_NE(use, nullptr);
    // Sounds are compared with this count, because the set-up may have played some already.
    const int32_t sounds = SoundCount();
    ASSERT_EQ(use->Update(), kActionRunning);
    // The unknown number has been replaced by 0 in the first Update, before any swing has hit.
    EXPECT_EQ(use->GetValue(), 0);
    // the finished swing hits: sound, splinters, the follow-through
    ASSERT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(SoundCount(), sounds + 1);
    ASSERT_NE(use->GetSplinterEffect(), nullptr);
    EXPECT_EQ(use->GetSplinterEffect()->GetName(), "axsplints01");
    EXPECT_NEAR(use->GetSplinterEffect()->GetPosition().x, 170.0f + 60.0f, 0.01f);
    EXPECT_NEAR(use->GetSplinterEffect()->GetPosition().z, 90.0f, 0.01f);
    EXPECT_EQ(person->played.back(), "useaxedoor2");
    // A hit uses up the strike. The next Update has to begin a new swing before another hit can
    // follow, so swings and hits take turns.
    EXPECT_FALSE(use->IsStrikeReady());
    // the next swing, then a hit that restarts the effect
    ASSERT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(person->played.back(), "useaxedoor");
    ASSERT_EQ(use->Update(), kActionRunning);
    // The second hit starts the same effect again instead of making another one, hence a restart
    // count of 1.
    EXPECT_EQ(use->GetSplinterEffect()->GetRestartCount(), 1);
    EXPECT_EQ(SoundCount(), sounds + 2);
    EXPECT_EQ(Run(*use), kActionDone);
    // The cast also proves that the house is already busy with the splintering when the use
    // reports that it is done.
    auto* splinter = dynamic_cast<EActionDoorSplinter*>(house->GetCurrentAction());
    ASSERT_NE(splinter, nullptr);
    EXPECT_EQ(splinter->GetDoorId(), kEntranceId);
}

// ---- Jump pad

TEST_F(UseEquipmentTest, AJumpPadUseRefusesAnythingButAnOpenHouseWithoutPad)
{
    techwork::WorkPerson* person = User(EActionUseEquipment::kJumpPad);
    EObject* object = Thing(Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(object), 0, 2.0f),
              nullptr);
    EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
    // In this test 0 means that no pad is there. Laying one sets 1 and the inflated pad sets 2, so
    // a house at 1 already has a pad under way and refuses a second.
    house->mJumpPadState = 1;
    EXPECT_EQ(person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(house), 0, 2.0f),
              nullptr);
    // A point names no house, and the pad cannot do without one.
    EXPECT_EQ(person->PushAction<EActionUseEquipment>(0, Vector(10.0f, 0.0f, 0.0f), 2.0f), nullptr);
    EXPECT_FALSE(person->HasActions());
    house->mJumpPadState = 0;
    auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(house), 0, 2.0f);
    ASSERT_NE(use, nullptr);
    // This holds from the push on, before the first Update, so a new order cannot replace the use
    // in between.
    EXPECT_FALSE(use->IsInterruptible());
    // other kinds may be used at a point
    techwork::WorkPerson* other = User(EActionUseEquipment::kExtinguisher);
    auto* atPoint = other->PushAction<EActionUseEquipment>(0, Vector(10.0f, 0.0f, 0.0f), 2.0f);
    ASSERT_NE(atPoint, nullptr);
    EXPECT_TRUE(atPoint->IsAtPosition());
    // A use at a point has no target object, which is recorded as -1.
    EXPECT_EQ(atPoint->GetTargetId(), -1);
}

TEST_F(UseEquipmentTest, TheJumpPadFitsWhenOnlyThePersonCollides)
{
    EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
    techwork::WorkPerson* person = User(EActionUseEquipment::kJumpPad);
    EObject* wall = Thing(Vector(250.0f, 0.0f, 0.0f));
    const Vector none(0.0f, 0.0f, 0.0f);
    // Two equal boxes that differ only in their owner. The person stands where the pad will go and
    // must not count as an obstacle, but the wall must.
    ECollisionBox own(Vector(5.0f, 5.0f, 5.0f), none, kit::Matrix3(), none, kit::Matrix3(), person, false);
    ECollisionBox other(Vector(5.0f, 5.0f, 5.0f), none, kit::Matrix3(), none, kit::Matrix3(), wall, false);
    // The row without the prototype stands first, before any other row has made the cushion known.
    const struct
    {
        bool prototype;
        std::vector<ECollisionObject*> hits;
        bool fits;
    } cases[] = {
        // the prototype is missing
        {false, {}, false},
        {true, {}, true},
        {true, {&own}, true},
        {true, {&own, &other}, false},
    };
    for (const auto& c : cases)
    {
        if (c.prototype)
            KnowObjectPrototype(kCushionPath);
        mHits = c.hits;
        EActionUseEquipment use;
        ASSERT_TRUE(use.Init(person, house, 0, 2.0f));
        // The fit test puts an object into the scene to try the place. The count before and after
        // shows that it is taken out again whether the pad fits or not.
        const int32_t actors = mScene->GetGenericObjects().GetCount();
        EXPECT_EQ(use.CanPlaceJumppad(*house), c.fits);
        // the probe is gone again
        EXPECT_EQ(mScene->GetGenericObjects().GetCount(), actors);
        // Update makes the same test for itself, so a pad that does not fit fails at once and no
        // laying animation starts.
        EXPECT_EQ(use.Update(), c.fits ? kActionRunning : kActionFailed);
        if (c.fits)
        {
            ASSERT_FALSE(person->played.empty());
            EXPECT_EQ(person->played.back(), "putobj03");
        }
    }
}

TEST_F(UseEquipmentTest, ThePadIsLaidOnlyWhenTheAnimationEndsInTime)
{
    KnowObjectPrototype(kCushionPath);
    KnowObjectPrototype(kPadPath);
    // The use lasts 2 s, which is 8 updates at four a second. An animation that finishes after 2
    // of them is in time, and one that needs 12 is still running when the use ends.
    const struct
    {
        int32_t ticksUntilFinished;
        bool laid;
    } cases[] = {{2, true}, {12, false}};
    for (const auto& c : cases)
    {
        mScene->Clear();
        EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
        techwork::WorkPerson* person = User(EActionUseEquipment::kJumpPad, Vector(300.0f, 0.0f, 0.0f));
        // Must be false before the first Update, or the laying would count as finished straight
        // away.
        person->finished = false;
        auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(house), 0, 2.0f);
        ASSERT_NE(use, nullptr);
        const int32_t actors = mScene->GetGenericObjects().GetCount();
        int32_t result = kActionRunning;
        for (int32_t tick = 0; tick < 20 && result == kActionRunning; ++tick)
        {
            person->finished = tick >= c.ticksUntilFinished;
            result = use->Update();
        }
        EXPECT_EQ(result, kActionDone);
        if (!c.laid)
        {
            // Running out of time still ends with kActionDone, but nothing was placed and the
            // person keeps the pad in hand to try again.
            EXPECT_EQ(mScene->GetGenericObjects().GetCount(), actors);
            EXPECT_EQ(person->mEquipment, EActionUseEquipment::kJumpPad);
            continue;
        }
        // The pad has left the person's hands, so the equipment changes to the gloves.
        EXPECT_EQ(person->mEquipment, EActionUseEquipment::kGloves);
        // the pad and its hidden cushion
        EXPECT_EQ(mScene->GetGenericObjects().GetCount(), actors + 2);
        EGenericObject* pad = nullptr;
        // The pad was added after the person, so its identifier is looked for just above the
        // person's. It is told from the cushion by the blow-up action it carries.
        for (int32_t id = person->GetId() + 1; id < person->GetId() + 20 && pad == nullptr; ++id)
        {
            EGenericObject* object = mScene->GetGenericObject(id);
            if (object != nullptr && object->HasAction("EActionJumppadBlowup"))
                pad = object;
        }
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_FLOAT_EQ(pad->GetPosition().x, 300.0f);
        // Only 1 at this point: the house learns of the pad when it is laid, before it is
        // inflated.
        EXPECT_EQ(house->mJumpPadState, 1);
    }
}

TEST_F(UseEquipmentTest, ALaidPadInflatesAndTheOccupantsJumpOneAfterTheOther)
{
    KnowObjectPrototype(kCushionPath);
    KnowObjectPrototype(kPadPath);
    EOpenHouse* house = AddHouse(Vector(0.0f, 0.0f, 0.0f));
    techwork::WorkPerson* firefighter = User(EActionUseEquipment::kJumpPad, Vector(400.0f, 0.0f, 0.0f));
    std::vector<techwork::WorkPerson*> occupants;
    for (int32_t k = 0; k < 2; ++k)
    {
        techwork::WorkPerson* person = Worker(Inside());
        person->SetRole(kPersonRoleCivilian);
        person->SetHouse(house);
        // walking 20 a tick
        person->mMoveSpeed = 1.0f;
        // The factor was set to 1 first, so GetMoveSpeed gives the plain speed. Dividing kStep by
        // it and by kStepScale yields the factor with which one tick covers exactly kStep.
        person->mMoveSpeed = kStep / (person->GetMoveSpeed() * kStepScale);
        occupants.push_back(person);
    }
    auto* use = firefighter->PushAction<EActionUseEquipment>(4, static_cast<EGenericObject*>(house), 0, 2.0f);
    ASSERT_NE(use, nullptr);
    // The use is the only order, so an empty list means that the pad has been laid.
    while (firefighter->HasActions())
        firefighter->GetActionList().Update();
    EGenericObject* pad = nullptr;
    for (int32_t id = firefighter->GetId() + 1; id < firefighter->GetId() + 20 && pad == nullptr; ++id)
    {
        EGenericObject* object = mScene->GetGenericObject(id);
        if (object != nullptr && object->HasAction("EActionJumppadBlowup"))
            pad = object;
    }
    ASSERT_NE(pad, nullptr);
    // the pad inflates (its animation has no length here) and the house
    // sends both occupants out
    for (int32_t n = 0; n < 4 && pad->HasActions(); ++n)
        pad->GetActionList().Update();
    EXPECT_FALSE(pad->HasActions());
    // The step from 1 to 2 is made by the pad's own action at its end. Only then are the occupants
    // sent out.
    ASSERT_EQ(house->mJumpPadState, 2);
    // The house keeps the identifier of the cushion here, not that of the visible pad, and the
    // cushion is what the jumpers wait for.
    EGenericObject* cushion = mScene->GetGenericObject(house->mJumpPadId);
    ASSERT_NE(cushion, nullptr);
    for (techwork::WorkPerson* person : occupants)
        ASSERT_TRUE(person->IsCurrentAction("EActionLeaveHouseByJumppad"));

    // the first takes the cushion; the second waits for it
    occupants[0]->GetActionList().Update();
    occupants[1]->GetActionList().Update();
    auto* first =
        static_cast<EActionLeaveHouseByJumppad*>(occupants[0]->FindAction("EActionLeaveHouseByJumppad"));
    auto* second =
        static_cast<EActionLeaveHouseByJumppad*>(occupants[1]->FindAction("EActionLeaveHouseByJumppad"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->GetState(), EActionLeaveHouseByJumppad::kWaitForCushion);
    EXPECT_EQ(second->GetState(), EActionLeaveHouseByJumppad::kWaitForCushion);
    // The waiting action on the cushion is the sign that it is taken. The second occupant goes on
    // waiting while it is there.
    EXPECT_TRUE(cushion->IsCurrentAction("EActionNOP"));

    // the first walks, leaves, jumps and frees the cushion; the second then
    // takes it
    int32_t ticks = 0;
    while (occupants[0]->HasAction("EActionLeaveHouseByJumppad") && ticks < 400)
    {
        // Time is moved by hand, a quarter of a second per turn, because the walk and the door
        // swings run on the game clock and would otherwise stand still.
        mClock.now += 0.25;
        mGame->GetClock().Tick();
        house->UpdateDoorSwings();
        occupants[0]->GetActionList().Update();
        // Checked after the first occupant's update and before the second's own, so even in the
        // turn in which the cushion becomes free the second has not yet moved on.
        EXPECT_EQ(second->GetState(), EActionLeaveHouseByJumppad::kWaitForCushion);
        occupants[1]->GetActionList().Update();
        ++ticks;
    }
    EXPECT_LT(ticks, 400);
    EXPECT_FALSE(occupants[0]->HasAction("EActionLeaveHouseByJumppad"));
    // The second sees the free cushion only in its own update, so it gets two more after the first
    // has finished.
    occupants[1]->GetActionList().Update();
    occupants[1]->GetActionList().Update();
    EXPECT_NE(second->GetState(), EActionLeaveHouseByJumppad::kWaitForCushion);
}

// ---- Roll-outs

TEST_F(UseEquipmentTest, ARoadblockRollsOutAndItsStandStays)
{
    KnowObjectPrototype(kRoadblockPath);
    KnowObjectPrototype(kRoadblockStandPath);
    techwork::WorkPerson* person = User(EActionUseEquipment::kRoadblock, Vector(0.0f, 0.0f, 0.0f));
    auto* use = person->PushAction<EActionUseEquipment>(0, Vector(0.0f, 100.0f, 0.0f), 5.0f);
    ASSERT_NE(use, nullptr);
    // The first Update places both objects but keeps them hidden. They are shown later, when the
    // animation has put the roadblock down.
    ASSERT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetPlacementStep(), 1);
    EGenericObject* roll = mScene->GetGenericObject(use->GetPlaced1Id());
    EGenericObject* stand = mScene->GetGenericObject(use->GetPlaced2Id());
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(roll->IsHidden());
    EXPECT_TRUE(stand->IsHidden());
    EXPECT_FALSE(mConsole->Has("?Could not rotate owner to face against path dir"));
    // facing the point: the stand 20 ahead along +y
    EXPECT_NEAR(stand->GetPosition().y, 20.0f, 0.01f);
    EXPECT_NEAR(stand->GetPosition().x, 0.0f, 0.01f);

    ASSERT_EQ(use->Update(), kActionRunning);
    // One Update passes step 2 and reaches 3, so step 2 is not seen from outside.
    EXPECT_EQ(use->GetPlacementStep(), 3);
    EXPECT_EQ(person->played.back(), "putobj03");
    const int32_t sounds = SoundCount();
    ASSERT_EQ(use->Update(), kActionRunning);
    EXPECT_EQ(use->GetPlacementStep(), 4);
    EXPECT_EQ(SoundCount(), sounds + 1);
    // The roadblock is now in the scene and no longer in the hand. From here on the use cannot be
    // interrupted, since the person could not take it back.
    EXPECT_EQ(person->mEquipment, 0);
    EXPECT_FALSE(roll->IsHidden());
    EXPECT_FALSE(use->IsInterruptible());
    // Both identifiers are read before the last Update, because it deletes the roll and its
    // pointer is dead afterwards.
    const int32_t standId = stand->GetId();
    const int32_t rollId = roll->GetId();
    EXPECT_EQ(use->Update(), kActionDone);
    EXPECT_EQ(mScene->GetGenericObject(rollId), nullptr);
    // The roll is only the moving part. When it is done, the stand takes its place and is shown.
    ASSERT_NE(mScene->GetGenericObject(standId), nullptr);
    EXPECT_FALSE(mScene->GetGenericObject(standId)->IsHidden());
    person->GetActionList().Clear();
    // the action is gone; the stand stays
    EXPECT_NE(mScene->GetGenericObject(standId), nullptr);
}

TEST_F(UseEquipmentTest, AnAbortedRollOutDeletesBothObjectsAndATargetlessUseLogs)
{
    KnowObjectPrototype(kRoadblockPath);
    KnowObjectPrototype(kRoadblockStandPath);
    KnowObjectPrototype(kTapePath);
    for (const int32_t kind : {EActionUseEquipment::kRoadblock, EActionUseEquipment::kBarrierTape})
    {
        techwork::WorkPerson* person = User(kind, Vector(0.0f, 0.0f, 0.0f));
        EObject* post = Thing(Vector(100.0f, 0.0f, 0.0f));
        // The target is an object here and not a point. A roadblock then reports that it found no
        // path, while the tape takes this without a message, and both still place their objects.
        auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(post), 0, 5.0f);
        ASSERT_NE(use, nullptr);
        ASSERT_EQ(use->Update(), kActionRunning);
        const int32_t rollId = use->GetPlaced1Id();
        const int32_t endId = use->GetPlaced2Id();
        ASSERT_NE(mScene->GetGenericObject(rollId), nullptr);
        ASSERT_NE(mScene->GetGenericObject(endId), nullptr);
        EXPECT_EQ(mConsole->Has("?no path found for roadblock use."),
                  kind == EActionUseEquipment::kRoadblock);
        // a script deletes one of them meanwhile: nothing is deleted twice
        if (kind == EActionUseEquipment::kBarrierTape)
            mScene->DeleteActor(mScene->GetGenericObject(rollId));
        // The use is dropped at step 1, while its two objects are still hidden. Nobody else knows
        // of them, so the action has to delete them itself.
        person->GetActionList().Clear();
        EXPECT_EQ(mScene->GetGenericObject(rollId), nullptr);
        EXPECT_EQ(mScene->GetGenericObject(endId), nullptr);
        // Without this the roadblock's message would still be there in the turn of the tape.
        mConsole->Forget();
    }
}

TEST_F(UseEquipmentTest, TheTapeWalksWithTheRollOut)
{
    KnowObjectPrototype(kTapePath);
    techwork::WorkPerson* person = User(EActionUseEquipment::kBarrierTape, Vector(0.0f, 0.0f, 0.0f));
    auto* use = person->PushAction<EActionUseEquipment>(0, Vector(0.0f, 100.0f, 0.0f), 5.0f);
    ASSERT_NE(use, nullptr);
    ASSERT_EQ(use->Update(), kActionRunning);
    // turned by -90 degrees: the forward axis points along -y
    EXPECT_NEAR(person->GetDirection().y, -1.0f, 1e-4f);
    ASSERT_EQ(use->Update(), kActionRunning);
    ASSERT_EQ(use->Update(), kActionRunning);
    // The same steps as with the roadblock: the third Update reaches 4 and sets the roll going.
    EXPECT_EQ(use->GetPlacementStep(), 4);
    // the roll's animation has no length here: it has finished at once
    EXPECT_EQ(use->Update(), kActionDone);
    EXPECT_EQ(person->played.back(), "<idle>");
    EGenericObject* end = mScene->GetGenericObject(use->GetPlaced2Id());
    // Unlike the roadblock's stand, the tape's second object does not stay when the roll-out is
    // finished.
    EXPECT_EQ(end, nullptr);
}

// ---- Jaws of life

TEST_F(UseEquipmentTest, TheJawsFreeTheEnclosedDriverOrFailWhenHeIsGone)
{
    // A missing free spot does not make the use fail: the driver is still freed and only a message
    // is logged. It fails when there is nobody left to free.
    const struct
    {
        bool leaves;
        bool freeSpot;
        int32_t result;
    } cases[] = {{false, true, kActionDone}, {false, false, kActionDone}, {true, true, kActionFailed}};
    for (const auto& c : cases)
    {
        mScene->Clear();
        mConsole->Forget();
        mSearches.clear();
        // Decides the answer of each search for a free place. It refers to the row, so it must be
        // replaced in every turn, before the row goes.
        mFreePlace = [&c](EActor*, Vector&) { return c.freeSpot; };
        auto* car = AddVehicle(0, Vector(0.0f, 0.0f, 0.0f));
        Box(*car, car->GetPosition(), 100.0f, 150.0f);
        techwork::WorkPerson* driver = Worker(Vector(0.0f, 0.0f, 0.0f));
        driver->SetName(BLWString(u"trapped"));
        driver->Hide();
        driver->mLeavesBloodSpots = true;
        // The car and its driver are tied by name alone. The two texts must be equal, or the jaws
        // find nobody to bring out.
        car->mDriverName = BLWString(u"trapped");
        car->SetFlags(EVehicle::kPersonEnclosedFlag);
        techwork::WorkPerson* person = User(EActionUseEquipment::kJaws, Vector(180.0f, 0.0f, 0.0f));
        auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(car), 0, 1.0f);
        ASSERT_NE(use, nullptr);
        ASSERT_EQ(use->Update(), kActionRunning);
        EXPECT_EQ(person->played.front(), "usescissors");
        // From the moment the cutting begins the use has to be finished, and its sound runs on a
        // handle that the end must give back.
        EXPECT_FALSE(use->IsInterruptible());
        EXPECT_NE(use->GetSoundHandle(), 0);
        // Takes the flag away in the middle of the cutting, as if the driver had been brought out
        // by other means.
        if (c.leaves)
            car->ClearFlags(EVehicle::kPersonEnclosedFlag);
        EXPECT_EQ(Run(*use), c.result);
        if (c.leaves)
            continue;
        EXPECT_EQ(use->GetPersonId(), driver->GetId());
        EXPECT_FALSE(driver->IsHidden());
        // The name must be cleared as well as the driver shown, or the car would still count him
        // as enclosed.
        EXPECT_FALSE(car->HasLinkedObjectName());
        EXPECT_EQ(use->GetSoundHandle(), 0);
        // The radii show how the search widens and where it stops.
        std::vector<float> radii;
        for (const boarding::FreeSearch& search : mSearches)
            radii.push_back(search.radius);
        if (c.freeSpot)
        {
            // The first search succeeds, so no wider one is made.
            EXPECT_EQ(radii, std::vector<float>{100.0f});
        }
        else
        {
            // Each failed search widens the radius by 50, from 100 up to 500, which makes nine
            // searches before the message is logged.
            EXPECT_EQ(radii, (std::vector<float>{100.0f, 150.0f, 200.0f, 250.0f, 300.0f, 350.0f, 400.0f,
                                                 450.0f, 500.0f}));
        }
        EXPECT_EQ(mConsole->Has("?No free position found to place enclosed person"), !c.freeSpot);
    }
}

TEST_F(UseEquipmentTest, TheJawsLeaveAVehicleOnItsSupportsAlone)
{
    for (const int32_t function : {1, 6}) // crane, turntable ladder
    {
        for (const bool installed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << function << " installed " << installed);
            mScene->Clear();
            auto* truck = AddVehicle(function, Vector(0.0f, 0.0f, 0.0f));
            Box(*truck, truck->GetPosition(), 100.0f, 150.0f);
            // The supports belong to different classes, so the state is set on whichever one the
            // vehicle carries. IsInstalled below must agree for both.
            if (auto* crane = dynamic_cast<EVFCrane*>(truck->GetEquipment()))
                crane->mInstalled = installed ? 1 : 0;
            else if (auto* ladder = dynamic_cast<EVFTurntableLadder*>(truck->GetEquipment()))
                ladder->mInstalled = installed ? 1 : 0;
            else
                FAIL() << "no crane or ladder function";
            EXPECT_EQ(truck->IsInstalled(), installed);
            truck->mDriverName = BLWString(u"trapped");
            truck->SetFlags(EVehicle::kPersonEnclosedFlag);
            techwork::WorkPerson* person = User(EActionUseEquipment::kJaws, Vector(180.0f, 0.0f, 0.0f));
            auto* use =
                person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(truck), 0, 1.0f);
            ASSERT_NE(use, nullptr);
            // A vehicle on its supports ends the use at once with kActionDone, not with a failure,
            // though the driver is still inside.
            EXPECT_EQ(use->Update(), installed ? kActionDone : kActionRunning);
            // The left side is true when the cutting did not start. That has to be so exactly for
            // the installed vehicle.
            EXPECT_EQ(person->played.empty() || person->played.front() != "usescissors", installed);
        }
    }
}

// ---- Hoses

class UseHoseTest : public UseEquipmentTest
{
protected:
    // A hose-connector vehicle with four connectors 60 to its side.
    EVehicle* Distributor(const Vector& at)
    {
        auto* vehicle = AddVehicle(EFirehose::kHoseConnectorFunction, at);
        auto* connectors = dynamic_cast<EVFHoseConnectors*>(vehicle->GetEquipment());
        EXPECT_NE(connectors, nullptr);
        for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        {
            // The four connectors stand 20 apart along x, beginning right beside the vehicle, so
            // their order by number is also their order by place.
            EObject* connector = Thing(at + Vector(20.0f * static_cast<float>(k), 60.0f, 0.0f), 5.0f);
            connectors->mConnectorRefs[k] = connector->GetId();
            // Both arrays must name the same object for the connector to be found by GetConnector.
            connectors->mConnectorIds[k] = connector->GetId();
        }
        return vehicle;
    }
    static EGenericObject* ConnectorOf(EVehicle& vehicle, int32_t k)
    {
        // The cast is unchecked and holds only for a vehicle made by Distributor.
        return static_cast<EVFHoseConnectors*>(vehicle.GetEquipment())->GetConnector(k);
    }
    EObject* Hydrant(const Vector& at)
    {
        EObject* hydrant = Thing(at, 10.0f);
        hydrant->mIsHydrant = true;
        return hydrant;
    }
};

TEST_F(UseHoseTest, TheSupplyIsReservedAndTheDestructorGivesItBack)
{
    EObject* hydrant = Hydrant(Vector(500.0f, 0.0f, 0.0f));
    EVehicle* vehicle = Distributor(Vector(0.0f, 800.0f, 0.0f));
    techwork::WorkPerson* person = User(EActionUseEquipment::kHose);
    {
        // The inner block matters: both actions are destroyed at its end, and the checks after it
        // are about what their destructors leave behind.
        EActionUseEquipment atHydrant;
        ASSERT_TRUE(atHydrant.Init(person, hydrant, 0, 1.0f));
        // The marker holds the identifier of the person who has reserved the supply, from the
        // set-up on and before any Update.
        EXPECT_EQ(hydrant->mHoseMarker, person->GetId());
        EActionUseEquipment atVehicle;
        ASSERT_TRUE(atVehicle.Init(person, vehicle, 0, 1.0f));
        EXPECT_EQ(ConnectorOf(*vehicle, 0)->mHoseMarker, person->GetId());
        // Only the first free connector is reserved. The next one keeps its initial 0, so other
        // persons can still use it.
        EXPECT_EQ(ConnectorOf(*vehicle, 1)->mHoseMarker, 0);
    }
    // A reservation given back leaves -1, while a supply that was not reserved has 0, so both
    // values mean free.
    EXPECT_EQ(hydrant->mHoseMarker, -1);
    EXPECT_EQ(ConnectorOf(*vehicle, 0)->mHoseMarker, -1);

    // another person's reservation stays
    hydrant->mHoseMarker = 9999;
    {
        EActionUseEquipment use;
        ASSERT_TRUE(use.Init(person, hydrant, 0, 1.0f));
    }
    // Neither the set-up nor the destructor may touch a marker with another identifier, or one
    // person could release the supply of another.
    EXPECT_EQ(hydrant->mHoseMarker, 9999);
}

TEST_F(UseHoseTest, CouplingAtAHydrantAndAConnectorVehicle)
{
    // The person stands at x = 200, so the hydrant is 40 away, near enough to couple without
    // walking.
    EObject* hydrant = Hydrant(Vector(240.0f, 0.0f, 0.0f));
    techwork::WorkPerson* person = User(EActionUseEquipment::kHose);
    auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(hydrant), 0, 1.0f);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->Update(), kActionDone);
    EFirehose* hose = mScene->GetFirehose(person->GetFirehoseId());
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->GetSourceId(), hydrant->GetId());
    // Kept as a number, because uncoupling deletes the hose and its pointer must not be used after
    // that.
    const int32_t hoseId = hose->GetId();

    // the own hose again: uncoupled
    auto* again = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(hydrant), 0, 1.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Update(), kActionDone);
    EXPECT_EQ(mScene->GetFirehose(hoseId), nullptr);
    // Uncoupling sets the marker to 0, not to the -1 that a dropped reservation leaves.
    EXPECT_EQ(hydrant->mHoseMarker, 0);

    // a connector vehicle: its list is cleared, the coupling sounds
    EVehicle* vehicle = Distributor(Vector(200.0f, -100.0f, 0.0f));
    // Gives the vehicle something to do, so that the empty list below shows the coupling has
    // stopped it. A vehicle must not drive off with a hose attached.
    vehicle->PushAction<EActionNOP>(0);
    // The first connector is at y = -100 + 60 = -40, which is 20 from this person, while the
    // vehicle's centre is 80 away.
    techwork::WorkPerson* second = User(EActionUseEquipment::kHose, Vector(200.0f, -20.0f, 0.0f));
    auto* coupling =
        second->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(vehicle), 0, 1.0f);
    ASSERT_NE(coupling, nullptr);
    const int32_t sounds = SoundCount();
    EXPECT_EQ(coupling->Update(), kActionDone);
    EXPECT_FALSE(vehicle->HasActions());
    EXPECT_EQ(SoundCount(), sounds + 1);
    EFirehose* coupled = mScene->GetFirehose(second->GetFirehoseId());
    ASSERT_NE(coupled, nullptr);
    EXPECT_EQ(coupled->GetSourceId(), ConnectorOf(*vehicle, 0)->GetId());

    // too far from a hydrant, and a vehicle without connectors
    techwork::WorkPerson* far = User(EActionUseEquipment::kHose, Vector(900.0f, 0.0f, 0.0f));
    // 100 away, compared with 40 in the coupling that worked above. The use does not walk by
    // itself, it fails.
    EObject* lone = Hydrant(Vector(1000.0f, 0.0f, 0.0f));
    auto* tooFar = far->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(lone), 0, 1.0f);
    ASSERT_NE(tooFar, nullptr);
    EXPECT_EQ(tooFar->Update(), kActionFailed);
    auto* car = AddVehicle(0, Vector(900.0f, 50.0f, 0.0f));
    auto* noConnectors = far->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(car), 0, 1.0f);
    ASSERT_NE(noConnectors, nullptr);
    EXPECT_EQ(noConnectors->Update(), kActionFailed);
}

TEST_F(UseHoseTest, AHydrantTakenByAnotherSendsThePersonToTheCheapestSupply)
{
    // the fire at the origin; the taken hydrant beside the person
    EObject* fire = Thing(Vector(0.0f, 0.0f, 0.0f));
    EObject* taken = Hydrant(Vector(500.0f, 0.0f, 0.0f));
    techwork::WorkPerson* owner = User(EActionUseEquipment::kHose, Vector(520.0f, 40.0f, 0.0f));
    // A hose of another person is what makes the hydrant taken, so it has to exist before the use
    // is set up.
    ASSERT_NE(mScene->AddFirehose(owner, taken, -1), nullptr);
    // candidates: near the fire (cost 2 x 100 + 450), near the person
    // (2 x 600 + 100); the first candidate made is the farther one
    EObject* nearPerson = Hydrant(Vector(600.0f, 50.0f, 0.0f));
    // Its cost is 200 + 450 = 650 against about 1300 for the other. It is made second, so taking
    // simply the first candidate found would give the wrong one.
    EObject* nearFire = Hydrant(Vector(100.0f, 0.0f, 0.0f));
    techwork::WorkPerson* person = User(EActionUseEquipment::kHose, Vector(550.0f, 0.0f, 0.0f));
    auto* extinguish = new EActionExtinguish();
    person->GetActionList().Insert(0, extinguish);
    // The search for a supply needs the fire, and it gets it from this action in the person's
    // list. Without it there is no place to measure the cost from.
    ASSERT_TRUE(extinguish->InitExtinguish(person, fire, 20.0f));
    auto* use = person->PushAction<EActionUseEquipment>(1, static_cast<EGenericObject*>(taken), 3, 1.0f);
    ASSERT_NE(use, nullptr);
    // The use at the taken hydrant is finished once the new orders are in the list. The coupling
    // itself is left to them.
    EXPECT_EQ(use->Update(), kActionDone);
    // walk there first, then couple there
    bool sent = false;
    for (int32_t k = 0; k < person->GetActionCount(); ++k)
    {
        // The use that was just updated is still in the list, because Update was called on it
        // directly, so it is left out here.
        auto* queued = dynamic_cast<EActionUseEquipment*>(person->GetActionList().GetAt(k));
        if (queued != nullptr && queued != use)
        {
            EXPECT_EQ(queued->GetTargetId(), nearFire->GetId());
            // The value and the duration are handed on unchanged, so the new use does the same as
            // the one it replaces.
            EXPECT_EQ(queued->GetValue(), 3);
            EXPECT_FLOAT_EQ(queued->GetDuration(), 1.0f);
            sent = true;
        }
    }
    EXPECT_TRUE(sent);
    EXPECT_NE(nearPerson->mHoseMarker, person->GetId());

    // a person whose own hose comes from the cheapest supply keeps it
    EVehicle* distributor = Distributor(Vector(20.0f, 0.0f, 0.0f));
    techwork::WorkPerson* holder = User(EActionUseEquipment::kHose, Vector(560.0f, 0.0f, 0.0f));
    ASSERT_NE(mScene->AddFirehose(holder, ConnectorOf(*distributor, 0), -1), nullptr);
    auto* fighting = new EActionExtinguish();
    holder->GetActionList().Insert(0, fighting);
    ASSERT_TRUE(fighting->InitExtinguish(holder, fire, 20.0f));
    auto* kept = holder->PushAction<EActionUseEquipment>(1, static_cast<EGenericObject*>(taken), 0, 1.0f);
    ASSERT_NE(kept, nullptr);
    // There is nothing better to walk to, so no new order is given and the use fails. The hose the
    // person holds stays as it is.
    EXPECT_EQ(kept->Update(), kActionFailed);

    // without firefighting there is nothing to look for
    techwork::WorkPerson* idle = User(EActionUseEquipment::kHose, Vector(550.0f, 20.0f, 0.0f));
    auto* lost = idle->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(taken), 0, 1.0f);
    ASSERT_NE(lost, nullptr);
    // This person has no extinguishing action, so no fire is known and the taken hydrant is simply
    // a failure.
    EXPECT_EQ(lost->Update(), kActionFailed);
}

// ---- Record

TEST_F(UseEquipmentTest, TheRecordKeepsTheUseWithItsEffectAndForgetsGoneObjects)
{
    KnowObjectPrototype(kRoadblockPath);
    KnowObjectPrototype(kRoadblockStandPath);
    EObject* tree = Thing(Vector(0.0f, 60.0f, 0.0f));
    tree->SetFlags(EActionUseEquipment::kCutableFlag);
    techwork::WorkPerson* person = User(EActionUseEquipment::kChainsaw, Vector(0.0f, 0.0f, 0.0f));
    auto* use = person->PushAction<EActionUseEquipment>(0, static_cast<EGenericObject*>(tree), 5, 4.0f);
    ASSERT_NE(use, nullptr);
    ASSERT_EQ(use->Update(), kActionRunning);
    // The saw effect exists only after the second Update, and without it the record would have no
    // effect to keep.
    ASSERT_EQ(use->Update(), kActionRunning);
    ASSERT_NE(use->GetSawEffect(), nullptr);
    const int32_t sounds = SoundCount();
    // Writes the use and reads it into a new action, while the original goes on running beside it.
    std::unique_ptr<EActionUseEquipment> read = RoundTrip(*use);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), person);
    EXPECT_EQ(read->GetTargetId(), tree->GetId());
    EXPECT_EQ(read->GetValue(), 5);
    EXPECT_EQ(read->GetKind(), EActionUseEquipment::kChainsaw);
    EXPECT_FLOAT_EQ(read->GetDuration(), 4.0f);
    EXPECT_FLOAT_EQ(read->GetElapsed(), use->GetElapsed());
    ASSERT_NE(read->GetSawEffect(), nullptr);
    EXPECT_EQ(read->GetSawEffect()->GetName(), "sawssplints01");
    // The saw and the axe have separate effects. The one that was not in use must come back as
    // null and not as an empty effect.
    EXPECT_EQ(read->GetSplinterEffect(), nullptr);
    // the sample starts again
    EXPECT_EQ(SoundCount(), sounds + 1);
    // A sound handle is valid only in the running program, so reading starts the sample again and
    // gets a new one.
    EXPECT_NE(read->GetSoundHandle(), 0);
    ExpectCutsRefused(*use);

    // placed objects the scene no longer holds come back as none
    techwork::WorkPerson* placer = User(EActionUseEquipment::kRoadblock, Vector(0.0f, 0.0f, 0.0f));
    auto* roadblock = placer->PushAction<EActionUseEquipment>(0, Vector(0.0f, 100.0f, 0.0f), 5.0f);
    ASSERT_NE(roadblock, nullptr);
    ASSERT_EQ(roadblock->Update(), kActionRunning);
    // Deleted before the record is written, while the action still holds the identifier. A loaded
    // use must not refer to an object that is gone.
    mScene->DeleteActor(mScene->GetGenericObject(roadblock->GetPlaced1Id()));
    std::unique_ptr<EActionUseEquipment> placed = RoundTrip(*roadblock);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetPlaced1Id(), -1);
    // One lost object does not make the record invalid: the other object and the step are kept.
    EXPECT_EQ(placed->GetPlaced2Id(), roadblock->GetPlaced2Id());
    EXPECT_EQ(placed->GetPlacementStep(), 1);
    EXPECT_TRUE(placed->IsAtPosition());
    EXPECT_FLOAT_EQ(placed->GetPosition().y, 100.0f);
}

// ---- The data the equipment uses
// The jump pad, its cushion, the roadblock with its stand and the barrier
// tape prototypes and the two new models, made by the program's own
// writers; the hand-made emitters of the axe and the chainsaw. To
// regenerate after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='UseEquipmentSamples*'

const SampleFile kEquipmentSamples[] = {
    {"Prototypes/Objects/Equipment/jumppad01.k7p", "data/data/prototypes/objects/equipment/jumppad01.k7p"},
    {"Prototypes/Objects/Equipment/jumppad02.k7p", "data/data/prototypes/objects/equipment/jumppad02.k7p"},
    {"Prototypes/Objects/Equipment/roadblock.k7p", "data/data/prototypes/objects/equipment/roadblock.k7p"},
    {"Prototypes/Objects/Equipment/roadblock02.k7p",
     "data/data/prototypes/objects/equipment/roadblock02.k7p"},
    {"Prototypes/Objects/Equipment/barrier_tape2.k7p",
     "data/data/prototypes/objects/equipment/barrier_tape2.k7p"},
    {"Models/Objects/Equipment/jumppad02.MODEL", "data/data/models/objects/equipment/jumppad02.MODEL"},
    {"Models/Objects/Equipment/roadblock02.MODEL", "data/data/models/objects/equipment/roadblock02.MODEL"},
};

// The prototypes written below name these models, but the writers here do not make them. They are
// copied from the source tree before the samples are written or loaded.
const SampleFile kEquipmentModels[] = {
    {"Models/Objects/Equipment/jumppad01.MODEL", "data/data/models/objects/equipment/jumppad01.MODEL"},
    {"Models/Objects/Equipment/roadblock.MODEL", "data/data/models/objects/equipment/roadblock.MODEL"},
    {"Models/Objects/Equipment/barriertape_01.MODEL",
     "data/data/models/objects/equipment/barriertape_01.MODEL"},
};

// Makes the data files that the equipment needs and compares them with the committed ones. The
// models in kEquipmentModels are copied first, then WriteSamples writes two box models and saves
// five prototypes, and the result is checked file by file. The other tests load the committed
// files under the paths the actions use, so a renamed file or constant is noticed here and not in
// play.
class UseEquipmentSamplesTest : public PrototypeTest
{
protected:
    // The laid pad plays its model's inflation: the prototype names it, so
    // that a pad laid in play is an object that acts from the start.
    static void NameThePadsInflation(EPrototype& pad)
    {
        // The name must be the one of the model's animation, since the prototype refers to it by
        // text.
        PrototypeAnimation blowup;
        blowup.mName = BLString("blowup");
        ASSERT_TRUE(pad.InsertAnimation(blowup));
    }
    void TearDown() override
    {
        // The prototypes are released before the base class takes down what they were made in.
        mOwned.clear();
        PrototypeTest::TearDown();
    }
    void WriteSamples()
    {
        WriteData("Models/Objects/Equipment/jumppad02.MODEL", prototest::BoxGltf(150.0f, 150.0f, 60.0f));
        WriteData("Models/Objects/Equipment/roadblock02.MODEL", prototest::BoxGltf(10.0f, 120.0f, 50.0f));
        // The folder must exist before the prototypes are saved into it.
        std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Equipment"));
        const struct
        {
            const char16_t* name;
            const char* file;
            const char16_t* model;
            // The pad and the roadblock that rolls out do not collide. The cushion, the stand and
            // the tape do.
            bool collision;
        } rows[] = {
            {u"Jump Pad 01", "Prototypes/Objects/Equipment/jumppad01.k7p",
             u"mod:Models/Objects/Equipment/jumppad01.MODEL", false},
            {u"Jump Pad 02", "Prototypes/Objects/Equipment/jumppad02.k7p",
             u"mod:Models/Objects/Equipment/jumppad02.MODEL", true},
            {u"Roadblock", "Prototypes/Objects/Equipment/roadblock.k7p",
             u"mod:Models/Objects/Equipment/roadblock.MODEL", false},
            {u"Roadblock 02", "Prototypes/Objects/Equipment/roadblock02.k7p",
             u"mod:Models/Objects/Equipment/roadblock02.MODEL", true},
            {u"Barrier tape", "Prototypes/Objects/Equipment/barrier_tape2.k7p",
             u"mod:Models/Objects/Equipment/barriertape_01.MODEL", true},
        };
        const BLWString none(u"");
        for (const auto& row : rows)
        {
            auto prototype = std::make_unique<EPrototype>(0, none, BLWString(row.name), Mod(row.file));
            prototype->mModelName = BLWString(row.model);
            prototype->mCollision = row.collision;
            // Only the pad has an animation to name, and the other four are saved without one.
            if (BLWString(row.name) == BLWString(u"Jump Pad 01"))
                NameThePadsInflation(*prototype);
            ASSERT_TRUE(prototype->Save());
            // Kept until TearDown, so a saved prototype is not destroyed in the middle of the
            // loop.
            mOwned.push_back(std::move(prototype));
        }
    }

    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(UseEquipmentSamplesTest, TheWritersMakeTheCommittedSamples)
{
    // The models come first, because the prototypes written next refer to them.
    CopyCommittedSamples(kEquipmentModels);
    WriteSamples();
    CheckCommittedSamples(kEquipmentSamples);
}

TEST_F(UseEquipmentSamplesTest, TheCommittedPrototypesLoadUnderTheNamesTheActionsUse)
{
    CopyCommittedSamples(kEquipmentModels);
    CopyCommittedSamples(kEquipmentSamples);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    // The scan finds only files that are already in place, so it follows both copies.
    manager->ScanPrototypes();
    // The paths are taken from the actions themselves. The cushion is named by two classes, and
    // both constants must lead to a prototype.
    for (const char16_t* path :
         {EActionUseEquipment::kJumpPadPrototype, EActionUseEquipment::kCushionPrototype,
          EActionJumppadBlowup::kCushionPrototype, EActionUseEquipment::kRoadblockPrototype,
          EActionUseEquipment::kRoadblockStandPrototype, EActionUseEquipment::kTapePrototype})
    {
        EPrototype* prototype = manager->GetPrototype(BLWString(path));
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetType(), 0);
    }
    // the cushion is known as a jump pad by its name
    EXPECT_EQ(manager->GetPrototype(BLWString(EActionUseEquipment::kCushionPrototype))->GetName(),
              BLWString(u"Jump Pad 02"));
}

TEST_F(UseEquipmentSamplesTest, TheHandMadeEmittersAreThere)
{
    for (const char* name : {EActionUseEquipment::kSplinterEffect, EActionUseEquipment::kSawEffect})
    {
        SCOPED_TRACE(name);
        // Read straight from the source tree, because no writer makes these two files and none of
        // the copies above includes them.
        const std::string text =
            vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/Emitters" / (std::string(name) + ".xml"));
        // Only the presence of an effect element is checked. The values in the file are free to
        // change.
        EXPECT_NE(text.find("<effect"), std::string::npos);
    }
}

} // namespace
