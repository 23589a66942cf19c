// Arresting a person: the walk queued only beyond reach, the scene bounds,
// getting close and the turn, the fight, the link and the gloves in front of
// the arrest, the failures (gone, injured, in a vehicle, led by another),
// the information record, the saved state, and the window mark of the house
// the arrested person was in.

#include "PersonActionsFixture.h"
#include "game/actions/EActionArrestPerson.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFistFight.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionLinkPerson.h"
#include "game/objects/EOpenHouse.h"

#include <functional>

namespace
{

// A police officer's arrest of a civilian is stepped through its states, from approaching over
// getting close and securing to finishing. Stage sets the two up and Arrest pushes the action. The
// tests then call Update on the arrest itself instead of on the officer's list, so a walk, fight,
// glove fetch or link put in front of it is queued but does not run. What the arrest wants done
// next is therefore read from the queue, and its progress from GetState.
class ArrestPersonTest : public PersonActionsTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the command made below needs the manager to be in place.
        PersonActionsTest::SetUp();
        new ECommand("GetGloves"); // the manager owns it
    }
    // A police officer at the origin and a civilian the gap away.
    void Stage(float gap, std::initializer_list<const char*> commands = {})
    {
        mOfficer = AddPerson(commands);
        Place(*mOfficer, kit::Vector(0.0f, 0.0f, 0.0f));
        mSuspect = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
        SetGap(*mOfficer, *mSuspect, gap);
    }
    // The returned action belongs to the officer's list. The cast gives the suspect the type of a
    // general target, as the push takes its argument types from the call.
    EActionArrestPerson* Arrest(bool fight = false)
    {
        return mOfficer->PushAction<EActionArrestPerson>(0, static_cast<EGenericObject*>(mSuspect), fight);
    }

    // Stage overwrites both pointers, so a loop has to take the two out of the scene before it
    // stages the next case.
    boarding::BoardingPerson* mOfficer = nullptr;
    boarding::BoardingPerson* mSuspect = nullptr;
};

// The reach is 10 and includes its limit: at a gap of 10 nothing is queued, at 10.5 a walk goes in
// front. The state moves on to getting close either way, because a queued walk would run before
// the arrest gets its next turn.
TEST_F(ArrestPersonTest, APersonWithinReachIsNotWalkedTo)
{
    struct Case
    {
        float gap;
        bool walks;
    };
    for (const Case c : {Case{5.0f, false}, Case{10.0f, false}, Case{10.5f, true}, Case{300.0f, true}})
    {
        SCOPED_TRACE(c.gap);
        Stage(c.gap);
        EActionArrestPerson* arrest = Arrest();
        ASSERT_NE(arrest, nullptr);
        EXPECT_EQ(arrest->Update(), kActionRunning);
        EXPECT_EQ(arrest->GetState(), EActionArrestPerson::kGetClose);
        if (c.walks)
        {
            ASSERT_EQ(ActionNames(*mOfficer),
                      (std::vector<std::string>{"EActionFindPath", "EActionArrestPerson"}));
            auto* walk = dynamic_cast<EActionFindPath*>(mOfficer->GetCurrentAction());
            ASSERT_NE(walk, nullptr);
            EXPECT_EQ(walk->mTargetId, mSuspect->GetId());
            EXPECT_EQ(walk->mApproachKind, 25);
            // The walk ends at the same gap of 10 that counts as within reach, so arriving is
            // enough for the arrest to go on.
            EXPECT_EQ(walk->mArrivalGap, 10.0f);
            EXPECT_EQ(walk->mHoldGap, 250.0f);
        }
        else
        {
            EXPECT_EQ(ActionNames(*mOfficer), (std::vector<std::string>{"EActionArrestPerson"}));
        }
        mScene->RemoveActor(mOfficer);
        mScene->RemoveActor(mSuspect);
    }
}

// Leaving the bounds matters only if the officer would have to walk. The failed Update leaves the
// arrest in the list because it was not run by the list, and still approaching, so the same action
// can be tried again with wider bounds.
TEST_F(ArrestPersonTest, OutOfReachBeyondTheSceneBoundsFails)
{
    Stage(300.0f);
    // the bounds end between the two
    EPolygon& bounds = mScene->GetMapBoundary();
    bounds.AddPoint(kit::Vector(-100, -100, 0), false);
    bounds.AddPoint(kit::Vector(150, -100, 0), false);
    bounds.AddPoint(kit::Vector(150, 100, 0), false);
    bounds.AddPoint(kit::Vector(-100, 100, 0), false);
    EActionArrestPerson* arrest = Arrest();
    ASSERT_NE(arrest, nullptr);
    EXPECT_EQ(arrest->Update(), kActionFailed);
    EXPECT_EQ(ActionNames(*mOfficer), (std::vector<std::string>{"EActionArrestPerson"}));
    // inside them the officer walks
    bounds.GetPoint(1)->x = 1000.0f;
    bounds.GetPoint(2)->x = 1000.0f;
    // The corners were changed through pointers, behind the polygon's back, so its bounds have to
    // be worked out again.
    bounds.RecalcBounds();
    EXPECT_EQ(arrest->Update(), kActionRunning);
    EXPECT_EQ(ActionNames(*mOfficer), (std::vector<std::string>{"EActionFindPath", "EActionArrestPerson"}));
    bounds.Clear();
}

// Getting close checks the distance again, since the suspect may have moved after the approach.
// Being too far is no failure: the state goes back to approaching and the arrest keeps running.
TEST_F(ArrestPersonTest, NotCloseYetApproachesAgain)
{
    Stage(5.0f);
    EActionArrestPerson* arrest = Arrest();
    ASSERT_EQ(arrest->Update(), kActionRunning);
    // the person stepped away meanwhile
    SetGap(*mOfficer, *mSuspect, 40.0f);
    EXPECT_EQ(arrest->Update(), kActionRunning);
    EXPECT_EQ(arrest->GetState(), EActionArrestPerson::kApproach);
    // or stands within reach but a floor above (twice the box height, 180)
    SetGap(*mOfficer, *mSuspect, 5.0f);
    // This update leads from approaching to getting close again, where the difference in height is
    // checked.
    ASSERT_EQ(arrest->Update(), kActionRunning);
    // Only the height changes, so the gap on the ground is still within reach and cannot be what
    // sends the officer back.
    mSuspect->SetTransformRaw(mSuspect->GetPosition() + kit::Vector(0.0f, 0.0f, 360.0f),
                              mSuspect->GetRotation());
    EXPECT_EQ(arrest->Update(), kActionRunning);
    EXPECT_EQ(arrest->GetState(), EActionArrestPerson::kApproach);
}

TEST_F(ArrestPersonTest, CloseTheOfficerTurnsAndFightsWhenAsked)
{
    for (const bool fight : {false, true})
    {
        SCOPED_TRACE(fight);
        Stage(5.0f);
        // the suspect stands along +y: the officer turns to face it
        Place(*mSuspect, kit::Vector(0.0f, 25.0f, 0.0f));
        EActionArrestPerson* arrest = Arrest(fight);
        ASSERT_EQ(arrest->Update(), kActionRunning);
        // The first update finds the suspect within reach, the second turns the officer and queues
        // the fight if one was asked for.
        ASSERT_EQ(arrest->Update(), kActionRunning);
        EXPECT_EQ(arrest->GetState(), EActionArrestPerson::kSecure);
        // Rotating the +x axis gives the direction the officer looks in; a y of 1 is a quarter
        // turn from where it started.
        const kit::Vector facing = mOfficer->GetRotation() * kit::Vector(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(facing.y, 1.0f, 1e-4f);
        if (fight)
        {
            ASSERT_EQ(ActionNames(*mOfficer),
                      (std::vector<std::string>{"EActionFistFight", "EActionArrestPerson"}));
            EXPECT_EQ(dynamic_cast<EActionFistFight*>(mOfficer->GetCurrentAction())->GetTargetId(),
                      mSuspect->GetId());
        }
        else
        {
            EXPECT_EQ(ActionNames(*mOfficer), (std::vector<std::string>{"EActionArrestPerson"}));
        }
        mScene->RemoveActor(mOfficer);
        mScene->RemoveActor(mSuspect);
    }
}

// A blocked turn is reported on the console and undone, but it does not hold up the arrest, which
// goes on to secure the suspect.
TEST_F(ArrestPersonTest, ATurnWithoutFreePositionKeepsTheOldRotation)
{
    Stage(5.0f);
    Place(*mSuspect, kit::Vector(0.0f, 25.0f, 0.0f));
    const kit::Matrix3 before = mOfficer->GetRotation();
    EActionArrestPerson* arrest = Arrest();
    ASSERT_EQ(arrest->Update(), kActionRunning);
    // Set only after the first update, so that the refusal meets the turn in the second one.
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    EXPECT_EQ(arrest->Update(), kActionRunning);
    EXPECT_TRUE(mConsole->Has("?TurnTo collision and no free position for new rotation found!"));
    const kit::Vector facing = mOfficer->GetRotation() * kit::Vector(1.0f, 0.0f, 0.0f);
    const kit::Vector was = before * kit::Vector(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(facing.x, was.x, 1e-6f);
    EXPECT_NEAR(facing.y, was.y, 1e-6f);
    EXPECT_EQ(arrest->GetState(), EActionArrestPerson::kSecure);
}

// The gloves are fetched only if the officer has the GetGloves command and does not hold them yet.
// The fetch goes in front of the link, so the gloves are on before the suspect is led.
TEST_F(ArrestPersonTest, TheGlovesComeBeforeTheLinkWhenTheOfficerFetchesThem)
{
    struct Case
    {
        const char* name;
        bool hasCommand;
        int32_t equipment;
        std::vector<std::string> queue;
    };
    const Case cases[] = {
        {"no GetGloves command", false, 0, {"EActionLinkPerson", "EActionArrestPerson"}},
        {"GetGloves, none held",
         true,
         0,
         {"EActionGetEquipment", "EActionLinkPerson", "EActionArrestPerson"}},
        {"GetGloves, gloves held",
         true,
         EActionArrestPerson::kGloves,
         {"EActionLinkPerson", "EActionArrestPerson"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.hasCommand)
            Stage(5.0f, {"GetGloves"});
        else
            Stage(5.0f);
        mOfficer->mEquipment = c.equipment;
        EActionArrestPerson* arrest = Arrest();
        ASSERT_EQ(arrest->Update(), kActionRunning);
        ASSERT_EQ(arrest->Update(), kActionRunning);
        ASSERT_EQ(arrest->Update(), kActionRunning);
        EXPECT_EQ(arrest->GetState(), EActionArrestPerson::kFinish);
        ASSERT_EQ(ActionNames(*mOfficer), c.queue);
        // The link stands directly in front of the arrest, which is last: index 0 in a queue of
        // two, index 1 in a queue of three.
        auto* link = dynamic_cast<EActionLinkPerson*>(mOfficer->GetActionList().GetAt(c.queue.size() - 2));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetLedPersonId(), mSuspect->GetId());
        if (c.queue.size() == 3)
        {
            auto* gloves = dynamic_cast<EActionGetEquipment*>(mOfficer->GetCurrentAction());
            ASSERT_NE(gloves, nullptr);
            EXPECT_EQ(gloves->GetEquipment(), EActionArrestPerson::kGloves);
        }
        // a led officer is not sent idle; one that leads nobody is
        mOfficer->played.clear();
        // The queued link has not run, as only the arrest is updated here, so the officer leads
        // nobody and is sent idle.
        EXPECT_EQ(arrest->Update(), kActionDone);
        EXPECT_EQ(mOfficer->played, (std::vector<std::string>{"<idle>"}));
        mScene->RemoveActor(mOfficer);
        mScene->RemoveActor(mSuspect);
    }
}

// The suspect is checked again on each update. State 0 rows change it before the first update,
// while the officer is still 100 away; state 1 rows change it after one update, when the officer
// has it within reach.
TEST_F(ArrestPersonTest, TheArrestFailsOnceThePersonIsNoLongerArrestable)
{
    struct Case
    {
        const char* name;
        // A std::function, not a plain function pointer, because the vehicle row captures the
        // fixture to add its vehicle.
        std::function<void(EPerson&, EPerson&)> change;
        int32_t state;
    };
    const Case cases[] = {
        {"injured on approach", [](EPerson& p, EPerson&) { p.Injure(1, true, -1); }, 0},
        {"dead", [](EPerson& p, EPerson&) { p.InjureBy(2, nullptr); }, 1},
        {"driven by physics", [](EPerson& p, EPerson&) { p.mPhysicsDriven = true; }, 0},
        {"in a vehicle",
         [this](EPerson& p, EPerson&) { p.SetVehicle(AddVehicle(24, kit::Vector(900, 0, 0))); }, 1},
        {"led by another when reached", [](EPerson& p, EPerson& other) { p.SetCarried(true, &other); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Stage(c.state == 0 ? 100.0f : 5.0f);
        auto* other = AddPerson();
        EActionArrestPerson* arrest = Arrest();
        if (c.state == 1)
        {
            ASSERT_EQ(arrest->Update(), kActionRunning);
        }
        c.change(*mSuspect, *other);
        EXPECT_EQ(arrest->Update(), kActionFailed);
        mSuspect->mPhysicsDriven = false;
        mScene->RemoveActor(mOfficer);
        mScene->RemoveActor(mSuspect);
        mScene->RemoveActor(other);
    }
}

// The action looks its target up again when updated, so a suspect removed after the push makes the
// update fail. A null target is already refused by the push.
TEST_F(ArrestPersonTest, AGonePersonFailsWithAConsoleLine)
{
    Stage(5.0f);
    EActionArrestPerson* arrest = Arrest();
    mScene->RemoveActor(mSuspect);
    EXPECT_EQ(arrest->Update(), kActionFailed);
    EXPECT_TRUE(mConsole->Has("?target to arrest not found."));
    EXPECT_EQ(mOfficer->PushAction<EActionArrestPerson>(0, static_cast<EGenericObject*>(nullptr), false),
              nullptr);
}

TEST_F(ArrestPersonTest, TheRecordsRoundTripAndRefuseDamage)
{
    Stage(5.0f);
    // The fight is asked for and one update is run, so both the flag and the state differ from
    // those of a new action when the record is written.
    EActionArrestPerson* arrest = Arrest(true);
    ASSERT_EQ(arrest->Update(), kActionRunning);
    EActionInfo info;
    arrest->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), mSuspect->GetId());
    EXPECT_TRUE(info.GetFlag(1));
    const std::string saved = SaveRecordOf(*arrest);
    auto loaded = Reload<EActionArrestPerson>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTargetId(), mSuspect->GetId());
    EXPECT_TRUE(loaded->GetFight());
    EXPECT_EQ(loaded->GetState(), EActionArrestPerson::kGetClose);
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionArrestPerson>(saved);
}

} // namespace

// The mark is a flag together with a name. Finishing the arrest clears both, but only if the
// suspect is in the house, the flag is set and the name matches without regard to case; in the
// other rows the house keeps what it had.
TEST_F(ArrestPersonTest, ArrestingThePersonAtAHouseWindowClearsTheHousesWindowMark)
{
    struct Case
    {
        const char* name;
        bool inHouse;
        bool marked;
        const char16_t* markName;
        bool markKept;
    };
    const Case cases[] = {
        {"the marked person, name in other case", true, true, u"SUSPECT", false},
        {"another person marked", true, true, u"someone else", true},
        {"the mark's name without its flag", true, false, u"suspect", true},
        {"the flag with an empty name", true, true, u"", true},
        {"the suspect outside the house", false, true, u"suspect", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Stage(5.0f);
        mSuspect->SetName(BLWString(u"suspect"));
        auto* house = new EOpenHouse();
        ASSERT_EQ(mScene->AddActor(house, false), house);
        house->mHasLink2 = c.marked;
        house->mLinkName2 = BLWString(c.markName);
        mSuspect->SetHouse(c.inHouse ? house : nullptr);
        EActionArrestPerson* arrest = Arrest();
        // At a gap of 5 the three updates approach, get close and secure. The mark is dealt with
        // by the fourth, which finishes.
        for (int step = 0; step < 3; ++step)
            ASSERT_EQ(arrest->Update(), kActionRunning);
        ASSERT_EQ(arrest->GetState(), EActionArrestPerson::kFinish);
        EXPECT_EQ(arrest->Update(), kActionDone);
        // A kept mark means unchanged, not set: the row without the flag expects it to be still
        // off.
        EXPECT_EQ(house->mHasLink2, c.marked && c.markKept);
        // The name is empty either because it was cleared or because the row started with an empty
        // one.
        EXPECT_EQ(house->mLinkName2.IsEmpty(), !c.markKept || c.markName[0] == u'\0');
        mScene->RemoveActor(mOfficer);
        // The suspect lets go of the house before either of them leaves the scene.
        mSuspect->SetHouse(nullptr);
        mScene->RemoveActor(mSuspect);
        mScene->RemoveActor(house);
    }
}
