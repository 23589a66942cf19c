// The pulling and diving commands issued through the game controller: which
// objects and animals a person may drag and which are marked, the steps of
// his order (a held hose taken back first), letting go, and the diver's walk
// into a dive area.

#include "game/commands/PullingAndDivingCommands.h"
#include "RopeAndCraneCommandsFixture.h"
#include "game/actions/EActionPull.h"
#include "game/commands/interface/GameObject.h"
#include "game/map/EPolygon.h"
#include "game/map/EVirtualObject.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/EFirehose.h"

#include <functional>
#include <vector>

namespace
{

using groupcommandtest::GroupCommandTest;

// Checks which pull, stop-pull and dive orders are taken and what they leave in the unit's action
// list. Units and targets are put into the scene and Issue sends the order through the game
// controller, while CheckActor, CheckTarget and the marker check are called directly where one
// rule is to be seen apart from the rest. Queued actions are read by class name or target and not
// advanced, so states such as pulling or carrying are made by writing the fields. The dive test
// also loads a terrain table, which the teardown destroys.
constexpr uint32_t kPullable = 0x20;

class PullingAndDivingCommandsTest : public GroupCommandTest
{
public:
    void SetUp() override
    {
        // The base goes first because it creates the command manager, which owns the commands
        // built below; the pointers kept here are never deleted by the test.
        GroupCommandTest::SetUp();
        mDive = new ECommandDive();
        mPull = new ECommandPull();
        mStop = new ECommandStopPull();
    }
    void TearDown() override
    {
        GroupCommandTest::TearDown();
        // A table exists once AddWater has run, and tests that do not call it may have none, hence
        // the check. It goes after the base teardown, which clears the scene and with it the areas
        // that name a terrain.
        if (ETerrainTable::GetInstance() != nullptr)
            ETerrainTable::Destroy();
    }

    // A pullable object with a rope point of the name.
    EObject* Load(const char16_t* ropePoint, bool flag = true)
    {
        EObject* object = AddObject();
        object->SetFlags(kPullable);
        object->mLinkName = BLWString(ropePoint);
        // Name and flag are set independently, so a load can carry a rope point name while
        // mHasLink is off.
        object->mHasLink = flag;
        return object;
    }
    // A water area of the terrain over the square from (0, 0) with the
    // side 1000.
    void AddWater(const char* terrain)
    {
        // Both terrains are closed to cars; Lake is open to divers and Pond to boats. That
        // difference lets a test tell a dive area from water meant for boats.
        mDir.Write("terrain.xml",
                   "<terrains>\n"
                   "  <terrain name=\"Lake\"><car value=\"0\"/><diver value=\"1\"/></terrain>\n"
                   "  <terrain name=\"Pond\"><car value=\"0\"/><boat value=\"1\"/></terrain>\n"
                   "</terrains>\n");
        // A second call in the same test reuses the table and loads the file again; the area of
        // the first call stays in the scene.
        ETerrainTable* table =
            ETerrainTable::GetInstance() != nullptr ? ETerrainTable::GetInstance() : ETerrainTable::Create();
        // A failed assertion leaves this helper only, not the calling test, which then goes on
        // without the area.
        ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));
        auto* area = new EVirtualObject();
        ASSERT_EQ(mScene->AddActor(area, false), area);
        area->SetTerrainType(BLString(terrain));
        EPolygon outline;
        for (const auto& [x, y] :
             {std::pair{0.0f, 0.0f}, {1000.0f, 0.0f}, {1000.0f, 1000.0f}, {0.0f, 1000.0f}})
            outline.AddPoint(kit::Vector(x, y, 0.0f), false);
        area->SetOutline(outline);
    }

    ECommandDive* mDive = nullptr;
    ECommandPull* mPull = nullptr;
    ECommandStopPull* mStop = nullptr;
};

TEST_F(PullingAndDivingCommandsTest, OnlyObjectsWithARopePointAreMarked)
{
    EPerson* rescuer = AddPerson(kPersonRoleSquad, {"Extinguish"});
    struct Case
    {
        const char* name;
        const char16_t* ropePoint;
        bool flag;
        bool marked;
    };
    const Case cases[] = {
        {"named and flagged", u"hook", true, true},
        {"no name", u"", true, false},
        {"flag cleared", u"hook", false, false},
    };
    for (const Case& c : cases)
    {
        EObject* load = Load(c.ropePoint, c.flag);
        // The marker needs name and flag together: "hook" with the flag cleared fails just as an
        // empty name with the flag set does.
        EXPECT_EQ(mPull->CheckTargetForMarker(rescuer, load, 0), c.marked) << c.name;
        // the click itself does not ask for the rope point
        EXPECT_TRUE(mPull->CheckTarget(rescuer, load, 0)) << c.name;
    }
    // not pullable at all
    EObject* plain = AddObject();
    // This object lacks the kPullable bit, so the bit is needed for the order itself and the rope
    // point for the marker.
    EXPECT_FALSE(mPull->CheckTarget(rescuer, plain, 0));
}

TEST_F(PullingAndDivingCommandsTest, AnimalsOnlyWhenContaminatedAndOnlyByAFirefighterWithoutShears)
{
    struct Case
    {
        const char* name;
        bool extinguishes;
        bool shears;
        bool contaminated;
        bool accepted;
    };
    // Rows two to four each change one condition of the accepted first row (contamination, shears,
    // Extinguish), so a wrong verdict points at one rule.
    const std::vector<Case> cases = {
        {"firefighter, contaminated", true, false, true, true},
        {"firefighter, clean", true, false, false, false},
        {"firefighter with shears", true, true, true, false},
        {"no firefighter", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        EPerson* unit = AddPerson(kPersonRoleSquad, {});
        // AddPerson has already set the role here, and the first row is still accepted, so
        // Extinguish counts even when it is assigned later.
        if (c.extinguishes)
            unit->AssignCommand(BLString("Extinguish"), 1);
        if (c.shears)
            unit->AssignCommand(BLString("GetShears"), 1);
        EPerson* animal = AddVictim(kPersonDead);
        animal->SetRole(kPersonRoleAnimal);
        animal->SetFlags(kPullable);
        animal->mContaminated[1] = c.contaminated ? 1 : 0;
        EXPECT_EQ(Issue(mPull, unit, animal), c.accepted) << c.name;
    }
}

TEST_F(PullingAndDivingCommandsTest, APullerWithHandsFullIsRefused)
{
    EObject* load = Load(u"hook");
    struct Case
    {
        const char* name;
        // The row receives the test because it needs its helpers to build the object, person or
        // vehicle. They must stay public: protected members could not be reached through a
        // reference to the base of the generated test class.
        std::function<void(PullingAndDivingCommandsTest&, EPerson&)> change;
    };
    const std::vector<Case> cases = {
        {"already pulling",
         [](PullingAndDivingCommandsTest& t, EPerson& p) { p.mPulledObjectId = t.AddObject()->GetId(); }},
        {"leading", [](PullingAndDivingCommandsTest& t, EPerson& p)
         { p.mLinkedPersonId = t.AddVictim(kPersonHealthy)->GetId(); }},
        {"in a vehicle",
         [](PullingAndDivingCommandsTest& t, EPerson& p) { p.SetVehicle(t.AddVehicle(0, {})); }},
    };
    for (const Case& c : cases)
    {
        EPerson* unit = AddPerson(kPersonRoleSquad, {"Extinguish"});
        // The fresh unit passes first, so the refusals below come from the change alone.
        EXPECT_TRUE(mPull->CheckActor(unit)) << c.name;
        c.change(*this, *unit);
        EXPECT_FALSE(mPull->CheckActor(unit)) << c.name;
        EXPECT_FALSE(Issue(mPull, unit, load)) << c.name;
    }
    // a load already carried
    EPerson* unit = AddPerson(kPersonRoleSquad, {"Extinguish"});
    // The unit is fresh and empty-handed, which leaves the carrier of the load as the reason for
    // the refusal.
    load->SetCarrier(AddPerson(kPersonRoleSquad, {}), false);
    EXPECT_FALSE(Issue(mPull, unit, load));
}

TEST_F(PullingAndDivingCommandsTest, ThePullWalksWithGlovesAndTakesHold)
{
    EPerson* rescuer = AddPerson(kPersonRoleSquad, {"Extinguish", "GetGloves"});
    EObject* load = Load(u"hook");
    ASSERT_TRUE(Issue(mPull, rescuer, load));
    const std::string classes = Classes(*rescuer);
    EXPECT_EQ(classes.find("EActionGetEquipment"), 0u) << classes;
    // Taking hold must be the last step, after the gloves and the walk, so the action is fetched
    // from the end of the list.
    auto* pull = ActionAt<EActionPull>(*rescuer, rescuer->GetActionList().GetCount() - 1);
    ASSERT_NE(pull, nullptr) << classes;
    EXPECT_EQ(pull->GetTarget(), load->GetId());
}

TEST_F(PullingAndDivingCommandsTest, AHeldHoseGoesBackToItsHydrantFirst)
{
    EPerson* rescuer = AddPerson(kPersonRoleSquad, {"Extinguish"});
    rescuer->mEquipment = 256;
    EObject* hydrant = AddObject(kit::Vector(-500.0f, 0.0f, 0.0f));
    hydrant->mIsHydrant = true;
    ASSERT_NE(mScene->AddFirehose(rescuer, hydrant, -1), nullptr);
    const int32_t hose = rescuer->GetFirehoseId();
    ASSERT_GT(hose, 0);
    EObject* load = Load(u"hook");
    ASSERT_TRUE(Issue(mPull, rescuer, load));
    const std::string classes = Classes(*rescuer);
    // Position 0 means the list starts with these two steps. The next search starts at character 1
    // to skip this first hose walk and would find a second one.
    EXPECT_EQ(classes.find("EActionMoveWithHose EActionUseEquipment"), 0u) << classes;
    // the walk to the load is an ordinary one, and the hose stays his
    EXPECT_EQ(classes.find("EActionMoveWithHose", 1), std::string::npos) << classes;
    EXPECT_EQ(rescuer->GetFirehoseId(), hose);
}

TEST_F(PullingAndDivingCommandsTest, AHoseFromAVehicleWithoutAConnectorPointStopsTheOrder)
{
    EPerson* rescuer = AddPerson(kPersonRoleSquad, {"Extinguish", "GetGloves"});
    rescuer->mEquipment = 256;
    // a hose distributor whose prototype gave it no connectors
    EVehicle* distributor = AddVehicle(200, {}, kit::Vector(-500.0f, 0.0f, 0.0f));
    ASSERT_NE(mScene->AddFirehose(rescuer, distributor, -1), nullptr);
    ASSERT_GT(rescuer->GetFirehoseId(), 0);
    // One waiting action is queued beforehand; otherwise an empty list at the end would not show
    // that the order cleared it.
    GameObject(rescuer).PushNOP(0);
    ASSERT_EQ(rescuer->GetActionList().GetCount(), 1);
    // the order is taken, his list cleared, and nothing queued
    EXPECT_TRUE(Issue(mPull, rescuer, Load(u"hook")));
    // He could fetch gloves, yet even that step is absent: the missing connector ends the order
    // before anything is queued.
    EXPECT_EQ(Classes(*rescuer), "");
}

TEST_F(PullingAndDivingCommandsTest, StopPullLetsGoOnTheUnitItself)
{
    EPerson* rescuer = AddPerson(kPersonRoleSquad, {"Extinguish"});
    EXPECT_FALSE(mStop->CheckGroupVisibility(rescuer));
    EXPECT_FALSE(Issue(mStop, rescuer, rescuer)) << "pulls nothing";
    EObject* load = Load(u"hook");
    rescuer->mPulledObjectId = load->GetId();
    EXPECT_TRUE(mStop->CheckGroupVisibility(rescuer));
    EXPECT_FALSE(mPull->CheckGroupVisibility(rescuer));
    // Letting go is ordered on the puller himself, so the pulled load is no valid target even
    // while he holds it.
    EXPECT_FALSE(Issue(mStop, rescuer, load));
    ASSERT_TRUE(Issue(mStop, rescuer, rescuer));
    EXPECT_EQ(Classes(*rescuer), "EActionStopPulling");
}

TEST_F(PullingAndDivingCommandsTest, DiveOnlyIntoADiveAreaAndToExactlyThePoint)
{
    EPerson* diver = AddPerson(kPersonRoleSquad, {});
    EXPECT_FALSE(mDive->CheckActor(diver)) << "no dive area in the map";
    AddWater("Pond");
    EXPECT_FALSE(mDive->CheckActor(diver)) << "boats only";
    AddWater("Lake");
    EXPECT_TRUE(mDive->CheckActor(diver));

    struct Case
    {
        kit::Vector click;
        bool accepted;
    };
    // The square spans 0 to 1000 on both axes, so x = 1500 lies outside and (400, 600) inside. The
    // accepted row has to stay last, since the checks after the loop read the list it leaves.
    const Case cases[] = {
        {kit::Vector(1500.0f, 500.0f, 0.0f, 1.0f), false},
        {kit::Vector(400.0f, 600.0f, 0.0f, 1.0f), true},
    };
    for (const Case& c : cases)
    {
        // Without clearing, steps of an earlier row would be counted as this row's.
        diver->GetActionList().Clear();
        mClick = c.click;
        EXPECT_EQ(Issue(mDive, diver, nullptr), c.accepted) << c.click.x;
        EXPECT_EQ(diver->GetActionList().GetCount() > 0, c.accepted) << c.click.x;
    }
    const std::string classes = Classes(*diver);
    const std::string tail = "EActionDive";
    EXPECT_EQ(classes.substr(classes.size() - tail.size()), tail) << classes;
    kit::Vector goal;
    ASSERT_TRUE(LastOrderTarget(*diver, goal)) << classes;
    EXPECT_FLOAT_EQ(goal.x, 400.0f);
    EXPECT_FLOAT_EQ(goal.y, 600.0f);

    // one who carries a person does not dive
    EPerson* carried = AddVictim(kPersonInjured);
    // The click is still the accepted (400, 600), so the refusal comes from the carried person.
    diver->mCarriedPersonId = carried->GetId();
    EXPECT_FALSE(mDive->CheckActor(diver));
    EXPECT_FALSE(Issue(mDive, diver, nullptr));
}

} // namespace
