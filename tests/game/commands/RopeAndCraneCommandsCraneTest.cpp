// The crane commands issued through the game controller on a crane truck
// with all its parts: which wrecks and objects the crane hooks (the wreck
// rule at the edge of 10 % energy, burning objects, a crane already
// loaded), the drive to the stand it found first, and the drop at the
// clicked point.

#include "../vehicles/CraneTest.h"
#include "game/actions/EActionDropWithCrane.h"
#include "game/actions/EActionLiftWithCrane.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/RopeAndCraneCommands.h"
#include "game/objects/CommandBarHooks.h"
#include "game/world/EFireObject.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using cranetest::CraneTest;

// Sends lift and drop orders to one crane truck standing at the origin and checks the verdict and
// the queued actions. Issue selects the truck alone and passes the order to the game, which asks
// the command bar hook for the clicked point, here mClick. Wrecks are put far from the truck,
// while a held load is made by adding it to the truck's contents and, for the drop, hanging it on
// the crane as well. Accepted orders stay queued, so tests clear the list where the next check
// depends on it.
constexpr uint32_t kRecoverable = 0x800;

class CraneCommandsTest : public CraneTest
{
protected:
    void SetUp() override
    {
        CraneTest::SetUp();
        // The manager has to exist before the two commands are constructed further down.
        ECommandManager::Create();
        // The hook is global and captures this test, so TearDown must reset it before the test
        // object goes away.
        GetCommandBarHooks().clickedPosition = [this] { return mClick; };
        mLift = new ECommandLiftWithCrane();
        mDrop = new ECommandDropWithCrane();
        mTruck = AddTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mTruck
        // without checking it.
        ASSERT_NE(mTruck, nullptr);
        mTruck->mCommandable = true;
        // Issue does not hand out the command it sends, so the truck gets both here.
        mTruck->AssignCommand(BLString("LiftWithCrane"), 1);
        mTruck->AssignCommand(BLString("DropWithCrane"), 1);
    }
    void TearDown() override
    {
        GetCommandBarHooks() = CommandBarHooks();
        CraneTest::TearDown();
        // The manager goes last, so the commands still exist while the base tears down.
        ECommandManager::Destroy();
    }

    bool Issue(ECommand* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        EXPECT_TRUE(mScene->AddToSelection(mTruck, false));
        return QOR::Game::GetInstance()->IssueCommand(command, target, 0, false, true);
    }
    static std::string Classes(EGenericObject& object)
    {
        std::string text;
        // Names run from the head with one space between them; an empty list gives an empty
        // string.
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            text += std::string(i > 0 ? " " : "") + list.GetAt(i)->GetClassName();
        return text;
    }
    // A recoverable car far from the truck with the share of its energy.
    EVehicle* Car(float energyShare, float y)
    {
        auto* car = new EVehicle();
        EXPECT_EQ(mScene->AddActor(car, false), car);
        car->SetPosition(kit::Vector(2000.0f, y, 0.0f));
        // With a maximum of 1000, a share of 0.10 gives 100 energy and 0.11 gives 110.
        car->mMaxEnergy = 1000.0f;
        car->mEnergy = energyShare * 1000.0f;
        car->SetFlags(kRecoverable);
        mWorld.Add(car, kit::Vector(100.0f, 50.0f, 50.0f));
        return car;
    }

    ECommandLiftWithCrane* mLift = nullptr;
    ECommandDropWithCrane* mDrop = nullptr;
    EVehicle* mTruck = nullptr;
    kit::Vector mClick{0.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(CraneCommandsTest, TheWreckRuleTakesCarsAtATenthOfTheirEnergy)
{
    struct Case
    {
        const char* name;
        float share;
        std::function<void(EVehicle&)> change;
        bool accepted;
    };
    // The limit is inclusive: 100 of 1000 passes with the lights on, 110 does not. Lights off lets
    // 110 pass, a defect refuses a car even at 100, and a destroyed car passes at full energy.
    const std::vector<Case> cases = {
        {"10 %, lights on", 0.10f, [](EVehicle& car) { car.mLightsOff = 0; }, true},
        {"11 %, lights on", 0.11f, [](EVehicle& car) { car.mLightsOff = 0; }, false},
        {"11 %, lights off", 0.11f, [](EVehicle& car) { car.mLightsOff = 1; }, true},
        {"10 %, defect, lights on", 0.10f,
         [](EVehicle& car)
         {
             car.mLightsOff = 0;
             car.mDefect = 1;
         },
         false},
        {"full, destroyed, lights on", 1.0f,
         [](EVehicle& car)
         {
             car.mLightsOff = 0;
             car.mDestroyed = 1;
         },
         true},
    };
    float y = 0.0f;
    for (const Case& c : cases)
    {
        mTruck->GetActionList().Clear();
        EVehicle* car = Car(c.share, y);
        // Earlier cars stay in the scene, so the next one stands 600 further on: 0, 600, 1200,
        // 1800, 2400.
        y += 600.0f;
        c.change(*car);
        EXPECT_EQ(Issue(mLift, car), c.accepted) << c.name;
    }
}

TEST_F(CraneCommandsTest, TheCraneDrivesToItsStandThenLifts)
{
    EObject* wreck = AddLoad(kit::Vector(2000.0f, 0.0f, 0.0f));
    wreck->SetFlags(kRecoverable);
    ASSERT_TRUE(Issue(mLift, wreck));
    const std::string classes = Classes(*mTruck);
    EXPECT_EQ(classes.find("EActionDeinstall"), 0u) << classes;
    const std::string tail = "EActionLiftWithCrane";
    EXPECT_EQ(classes.substr(classes.size() - tail.size()), tail) << classes;
    kit::Vector stand;
    bool found = false;
    const EActionList& list = mTruck->GetActionList();
    // The search runs from the tail because the lift may give no target of its own; the first hit
    // is the end of the last movement.
    for (int32_t i = list.GetCount() - 1; i >= 0 && !found; --i)
        found = list.GetAt(i)->GetOrderTarget(stand);
    ASSERT_TRUE(found) << classes;
    // the stand the crane's search gives from the truck's place
    EXPECT_NEAR(stand.x, 2000.0f - (250.0f * 0.25f + 400.0f), 1.0f);
}

TEST_F(CraneCommandsTest, BurningPlainAndLoadedAreRefused)
{
    EObject* plain = AddLoad(kit::Vector(2000.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Issue(mLift, plain)) << "not recoverable";
    // The same object is accepted once it has the flag, so nothing else caused the refusal above.
    plain->SetFlags(kRecoverable);
    EXPECT_TRUE(Issue(mLift, plain));

    EObject* burning = AddLoad(kit::Vector(2000.0f, 500.0f, 0.0f));
    burning->SetFlags(kRecoverable);
    burning->SetBurning(true);
    EXPECT_FALSE(Issue(mLift, burning));

    // a crane with a load hooks nothing more and is offered the drop
    EObject* wreck = AddLoad(kit::Vector(2000.0f, -500.0f, 0.0f));
    wreck->SetFlags(kRecoverable);
    EObject* held = AddLoad(kit::Vector(300.0f, 250.0f, 150.0f));
    // Being among the truck's contents is enough to count as loaded; the crane itself is given no
    // load here.
    mTruck->AddContained(held);
    EXPECT_FALSE(mLift->CheckGroupVisibility(mTruck));
    EXPECT_TRUE(mDrop->CheckGroupVisibility(mTruck));
    EXPECT_FALSE(Issue(mLift, wreck));
}

TEST_F(CraneCommandsTest, TheDropGoesToTheClickedPointWithinReach)
{
    // The point is about 492 from the truck, within reach, so the first refusal is due to the
    // missing load.
    mClick = kit::Vector(200.0f, 450.0f, 0.0f, 1.0f);
    EXPECT_FALSE(Issue(mDrop, nullptr)) << "nothing loaded";
    EObject* load = AddLoad(kit::Vector(300.0f, 250.0f, 150.0f));
    // The crane and the truck's contents each record the load, so both are set before the drop is
    // ordered.
    Crane(mTruck).SetLoad(load);
    Crane(mTruck).PlaceParts();
    mTruck->AddContained(load);
    ASSERT_TRUE(Issue(mDrop, nullptr));
    EXPECT_EQ(Classes(*mTruck), "EActionDropWithCrane");
    mTruck->GetActionList().Clear();
    // beyond the boom
    mClick = kit::Vector(300.0f, 1500.0f, 0.0f, 1.0f);
    // This point is about 1530 from the truck. The order is refused outright; no drive towards the
    // point is queued.
    EXPECT_FALSE(Issue(mDrop, nullptr));
    EXPECT_EQ(mTruck->GetActionList().GetCount(), 0);
}

} // namespace
