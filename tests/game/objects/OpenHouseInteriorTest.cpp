// The open house towards the units around and inside it: the occupant
// lists and eviction, the interior view rule and its per-frame close, the
// upper part, the escape onto a jump pad, the target points 14, 18 and 26,
// and the light dummies with their sample prototypes.
//
// To regenerate the light dummy samples after an intended change of the
// format:
//   VX_WRITE_SAMPLES=1 VX_SOURCE_DIR=$PWD build/test/tests/game_tests
//     --gtest_filter='OpenHouseInterior*Samples*'

#include "OpenHouseInteriorFixture.h"
#include "game/actions/EActionLeaveHouseByJumppad.h"
#include "game/actions/EActionList.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeManager.h"
#include "game/world/EFireObject.h"
#include "platform/kit/KitModel.h"
#include "support/VxTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

using kit::Vector;

constexpr int32_t kSquad = kPersonRoleSquad;
constexpr int32_t kCivilian = kPersonRoleCivilian;

// An action that the jump-pad escape must not interrupt.
class BusyTestAction final : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "BusyTestAction"; }
    // The action never finishes by itself, so it stays at the head of the list until something
    // takes it out. That makes it visible whether the escape replaced it.
    int32_t Update() override { return kActionRunning; }
};

float GroundAt(EScene& scene, const Vector& point)
{
    // The query starts 100 above the point, so ground a little higher than the point is found too.
    // The expected heights in this file are taken through this one function, because they are
    // compared with the house's answers almost exactly.
    return scene.GetGrid().GetGroundHeight(Vector(point.x, point.y, point.z + 100.0f));
}

// ---- Occupants ----

TEST_F(OpenHouseInteriorTest, OccupantsAreAppendedOnceAndRemovedInOrder)
{
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    EPerson* a = AddPerson(kSquad, kPersonHealthy);
    EPerson* b = AddPerson(kSquad, kPersonHealthy);
    EPerson* c = AddPerson(kSquad, kPersonHealthy);
    EPerson* civilian = AddPerson(kCivilian, kPersonHealthy);
    for (EPerson* person : {a, b, a, c, b})
        house->AddSquadOccupant(person);
    // The calls came as a, b, a, c, b. The second a and the second b are ignored and do not move
    // their entry, so the order is that of the first arrival.
    EXPECT_EQ(house->GetSquadOccupants(), (std::vector<int32_t>{a->GetId(), b->GetId(), c->GetId()}));
    house->RemoveSquadOccupant(b);
    // Removing from the middle closes the gap and keeps a before c.
    EXPECT_EQ(house->GetSquadOccupants(), (std::vector<int32_t>{a->GetId(), c->GetId()}));
    // absent: nothing
    house->RemoveSquadOccupant(b);
    house->RemoveSquadOccupant(nullptr);
    EXPECT_EQ(house->GetSquadOccupants(), (std::vector<int32_t>{a->GetId(), c->GetId()}));
    EXPECT_FALSE(house->HasOtherOccupants());

    // the person moves between the lists of two houses by its role
    EOpenHouse* other = AddHouse(MakeHousePrototype(300.0f));
    // SetHouse keeps both ends of the link: the person's reference and the house's list. A
    // civilian goes to the other occupants, not to the squad list.
    civilian->SetHouse(house);
    EXPECT_EQ(house->GetOtherOccupants(), (std::vector<int32_t>{civilian->GetId()}));
    // The person changes houses directly, without passing through no house. The old house must
    // lose the entry in the same call, or the person would be counted in both.
    civilian->SetHouse(other);
    EXPECT_FALSE(house->HasOtherOccupants());
    EXPECT_EQ(other->GetOtherOccupants(), (std::vector<int32_t>{civilian->GetId()}));
    // What is left are the squad members a and c; the total covers both lists.
    EXPECT_EQ(house->GetOccupantCount(), 2);
}

TEST_F(OpenHouseInteriorTest, EvictionEmptiesBothListsAndTheSceneEvictsARemovedHouse)
{
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    EPerson* squad1 = AddPerson(kSquad, kPersonHealthy);
    EPerson* squad2 = AddPerson(kSquad, kPersonInjured);
    EPerson* civilian = AddPerson(kCivilian, kPersonHealthy);
    for (EPerson* person : {squad1, squad2, civilian})
        person->SetHouse(house);
    // an identifier that no longer names a person is dropped too
    house->mOtherOccupants.push_back(9999);
    // The lists shrink while their persons are sent away, so the eviction has to reach the entries
    // of both lists without skipping one. The id 9999 has no person whose link could be undone,
    // and it must still leave the list.
    house->EvictAllOccupants();
    EXPECT_FALSE(house->HasSquadOccupants());
    EXPECT_FALSE(house->HasOtherOccupants());
    for (EPerson* person : {squad1, squad2, civilian})
    {
        // The person's house is read in two ways, through GetHouseRef and from mHouseId, and both
        // have to be back at -1.
        EXPECT_EQ(person->GetHouseRef(), -1);
        EXPECT_EQ(person->mHouseId, -1);
    }

    // the scene evicts a house it removes; the persons keep no link
    squad1->SetHouse(house);
    civilian->SetHouse(house);
    // Removing the house has to evict before the house is gone. From here the test asks the
    // persons only and does not use the house pointer again.
    mScene->RemoveActor(house);
    EXPECT_EQ(squad1->GetHouseRef(), -1);
    EXPECT_EQ(civilian->GetHouseRef(), -1);
    EXPECT_EQ(squad1->GetHouse(), nullptr);
}

TEST_F(OpenHouseInteriorTest, ADeletedHouseLeavesItsOccupantsWithoutALink)
{
    // a house the scene does not hold, so that nothing evicts first
    auto house = std::make_unique<EOpenHouse>(MakeHousePrototype(300.0f));
    // The scene has not given this house an id, so the test sets one. Without it, the link checked
    // further down could not be told from no link.
    house->SetId(4242);
    EPerson* person = AddPerson(kCivilian, kPersonHealthy);
    EPerson* elsewhere = AddPerson(kCivilian, kPersonHealthy);
    person->SetHouse(house.get());
    EOpenHouse* other = AddHouse(MakeHousePrototype(300.0f));
    elsewhere->SetHouse(other);
    // a listed person that names another house keeps that one
    house->mOtherOccupants.push_back(elsewhere->GetId());
    // This makes sure that the link exists before the deletion; otherwise the -1 at the end would
    // prove nothing.
    ASSERT_EQ(person->GetHouseRef(), 4242);
    // The destructor walks its lists and compares each person's link with its own id. The person
    // that names 4242 is released, and the one that names the other house is left alone.
    house.reset();
    EXPECT_EQ(elsewhere->GetHouseRef(), other->GetId());
    EXPECT_EQ(person->GetHouseRef(), -1);
    EXPECT_EQ(person->mHouseId, -1);
}

// ---- The interior view rule ----

struct Occupant
{
    // Role, life state and owning player are passed to AddPerson as they are. In the rows below,
    // life state 0 is healthy, 1 injured and 2 dying.
    int32_t role;
    int32_t lifeState;
    int32_t owner;
};

struct RuleCase
{
    const char* what;
    // The rows use type 0 for single play, 3 for a network game and 6 for a client.
    int32_t gameType;
    bool accessible;
    bool forced;
    bool basket;
    // Stands for two steps together: the house burns, and it has been told to keep its interior in
    // view while it is being extinguished.
    bool burningWhileExtinguishing;
    std::vector<Occupant> occupants;
    bool shows;
};

TEST_F(OpenHouseInteriorTest, TheInteriorViewRule)
{
    // In single play a healthy squad member, a forced view or a basket opens the interior, and
    // Accessible alone does nothing. In a network game the forced view and the basket work without
    // Accessible, while occupants and the extinguished fire need it. There a squad member counts
    // even when injured, but a civilian only when not healthy.
    const RuleCase cases[] = {
        {"single player: a healthy squad member", 0, false, false, false, false, {{kSquad, 0, 0}}, true},
        {"single player: an injured squad member alone",
         0,
         false,
         false,
         false,
         false,
         {{kSquad, 1, 0}},
         false},
        {"single player: a healthy squad member of another player",
         0,
         false,
         false,
         false,
         false,
         {{kSquad, 0, 2}},
         true},
        {"single player: an injured civilian", 0, true, false, false, false, {{kCivilian, 1, 0}}, false},
        {"single player: nobody", 0, true, false, false, true, {}, false},
        {"single player: forced", 0, false, true, false, false, {}, true},
        {"single player: a basket at the house", 0, false, false, true, false, {}, true},
        {"network without Accessible: a healthy squad member",
         3,
         false,
         false,
         false,
         false,
         {{kSquad, 0, 0}},
         false},
        {"network without Accessible: an injured civilian",
         3,
         false,
         false,
         false,
         false,
         {{kCivilian, 1, 0}},
         false},
        {"network without Accessible: forced", 3, false, true, false, false, {}, true},
        {"network without Accessible: a basket", 3, false, false, true, false, {}, true},
        {"network with Accessible: an injured squad member",
         3,
         true,
         false,
         false,
         false,
         {{kSquad, 1, 0}},
         true},
        {"network with Accessible: a dying civilian",
         3,
         true,
         false,
         false,
         false,
         {{kCivilian, 2, 0}},
         true},
        {"network with Accessible: a healthy civilian",
         3,
         true,
         false,
         false,
         false,
         {{kCivilian, 0, 0}},
         false},
        {"network with Accessible: burning while extinguished", 3, true, false, false, true, {}, true},
        {"network with Accessible: nobody", 3, true, false, false, false, {}, false},
        {"a client with Accessible: a squad member", 6, true, false, false, false, {{kSquad, 0, 1}}, true},
    };
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row gets a new game, which is destroyed at the end of the round. With a game kept
        // from a network row, a later change to type 0 would still follow the multiplayer rules,
        // as the next test shows.
        StartGame(c.gameType);
        EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
        if (c.accessible)
            house->SetFlags(64);
        house->mInteriorForced = c.forced ? 1 : 0;
        house->mBasketAtHouse = c.basket ? 1 : 0;
        if (c.burningWhileExtinguishing)
        {
            house->SetBurning(true);
            house->KeepInteriorWhileExtinguishing();
        }
        for (const Occupant& o : c.occupants)
            AddPerson(o.role, o.lifeState, o.owner)->SetHouse(house);
        // The question is asked for player 0 each time. The rows with members of players 1 and 2
        // still show the interior, so the owner does not decide.
        EXPECT_EQ(house->ShouldShowInterior(0), c.shows);
        // The scene is emptied before the game is destroyed, in the same order as in TearDown, so
        // the actors go while their game still exists.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(OpenHouseInteriorTest, ALocalGameAfterANetworkGameKeepsTheMultiplayerRules)
{
    // a network game switches the single-player rules off; a local game
    // set afterwards does not bring them back
    StartGame(3)->SetGameType(0);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    AddPerson(kCivilian, kPersonInjured)->SetHouse(house);
    // The member is healthy and would open the view under the single-player rules. The false that
    // follows is therefore the sign that those rules did not come back.
    EPerson* member = AddPerson(kSquad, kPersonHealthy, 3);
    member->SetHouse(house);
    EXPECT_FALSE(house->ShouldShowInterior(0));
    // Flag 64 is what the table above calls Accessible, which the multiplayer rules need before
    // they look at the occupants.
    house->SetFlags(64);
    EXPECT_TRUE(house->ShouldShowInterior(0));
    member->SetHouse(nullptr);
    // the injured civilian counts under these rules
    EXPECT_TRUE(house->ShouldShowInterior(0));
}

TEST_F(OpenHouseInteriorTest, WhileAClientsCommandRunsTheRuleAnswersForThatClient)
{
    QOR::Game* game = StartGame(3);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    EXPECT_FALSE(house->IsInteriorShown());
    // The flag is set directly, without the rule allowing it, so that the flag and the rule now
    // disagree. Outside a remote command the flag is the answer.
    house->mInteriorShown = 1;
    EXPECT_TRUE(house->IsInteriorShown());
    // no longer accessible: the client's command sees the rule, not the flag
    game->BeginRemoteCommand(Vector(0.0f, 0.0f, 0.0f), 1);
    EXPECT_FALSE(house->IsInteriorShown());
    // The basket makes the rule true in a network game without Accessible, so the answer changes
    // although mInteriorShown has not been touched since.
    house->mBasketAtHouse = 1;
    EXPECT_TRUE(house->IsInteriorShown());
    // Begin and end belong together; while the command is open, IsInteriorShown answers by the
    // rule and not by the flag.
    game->EndRemoteCommand();
}

TEST_F(OpenHouseInteriorTest, TheViewOpensWithASquadMemberAndClosesInTheFrameAfterItLeaves)
{
    StartGame(0);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    // The starting picture is that of a closed house as far as the ceiling goes, so its flag,
    // bitmask and trace accuracy are set back to shown by hand. The walls begin hidden, which lets
    // the closing prove that it shows them.
    house->mCeilingModel = HiddenPart(1);
    house->mCeilingModel.mVisible = true;
    house->mCeilingModel.mEntity->SetVisibleBitmask(1);
    house->mCeilingModel.mEntity->SetTraceAccuracy(kit::kTracePolygons);
    house->mWallModels.emplace(30, HiddenPart(30));
    house->mWallModels.emplace(31, HiddenPart(31));
    // A wall without an entity must be passed over when the walls are shown again; reading its
    // null entity would crash.
    house->mWallModels.emplace(32, ChildModelState{});

    EPerson* member = AddPerson(kSquad, kPersonHealthy);
    member->SetHouse(house);
    EXPECT_FALSE(house->Update());
    // not shown before: the per-frame update only closes
    EXPECT_FALSE(house->IsInteriorShown());
    // Opening is the work of UpdateEntrance, while Update only checks whether an open view may
    // stay. A member who enters therefore needs this call before the interior appears.
    house->UpdateEntrance();
    EXPECT_TRUE(house->IsInteriorShown());
    EXPECT_TRUE(Hidden(house->mCeilingModel));
    // The rule still holds, so the per-frame check leaves the view open.
    EXPECT_FALSE(house->Update());
    EXPECT_TRUE(house->IsInteriorShown());

    // injured inside: in single play the rule fails, the next frame closes
    member->mLifeState = kPersonInjured;
    // No one leaves here. The injury alone makes the rule false, and this one frame both clears
    // the flag and brings the ceiling and the walls back.
    EXPECT_FALSE(house->Update());
    EXPECT_FALSE(house->IsInteriorShown());
    EXPECT_TRUE(Shown(house->mCeilingModel));
    EXPECT_TRUE(Shown(house->mWallModels.at(30)));
    EXPECT_TRUE(Shown(house->mWallModels.at(31)));
    // a wall without an entity stays as it was
    EXPECT_TRUE(house->mWallModels.at(32).mVisible);
}

TEST_F(OpenHouseInteriorTest, AForcedInteriorStaysOpenUntilReleased)
{
    StartGame(0);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    house->mWallModels.emplace(30, HiddenPart(30));
    house->SetInteriorForced(true, true, true);
    EXPECT_TRUE(house->IsInteriorShown());
    // A request to close has no effect while the view is forced, and neither has the frame check
    // after it. The wall stays hidden through both.
    house->CloseEntrance(true);
    EXPECT_FALSE(house->Update());
    EXPECT_TRUE(house->IsInteriorShown());
    EXPECT_TRUE(Hidden(house->mWallModels.at(30)));
    // released without closing: shown until the next frame's check
    house->SetInteriorForced(false, true, false);
    EXPECT_TRUE(house->IsInteriorShown());
    // The house is empty, so once the force is gone nothing else keeps the view open and the first
    // check closes it.
    EXPECT_FALSE(house->Update());
    EXPECT_FALSE(house->IsInteriorShown());
    EXPECT_TRUE(Shown(house->mWallModels.at(30)));
    // forced again, then released with closing
    house->SetInteriorForced(true, false, false);
    EXPECT_TRUE(house->IsInteriorShown());
    // With true as the last argument the release closes the view within the call, without waiting
    // for Update. The release further up passed false there and left the view open for one more
    // check.
    house->SetInteriorForced(false, false, true);
    EXPECT_FALSE(house->IsInteriorShown());
}

TEST_F(OpenHouseInteriorTest, ExtinguishingKeepsTheViewForFiveFrames)
{
    StartGame(3);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    house->SetFlags(64);
    house->SetBurning(true);
    // This starts the countdown that keeps the view. The house goes on burning for the whole test,
    // so it is the end of the countdown that closes the view and not the end of the fire.
    house->KeepInteriorWhileExtinguishing();
    house->UpdateEntrance();
    ASSERT_TRUE(house->IsInteriorShown());
    // The limit of 10 rounds ends the loop even if the view never closes, and the count then fails
    // the check instead of hanging the test.
    int32_t frames = 0;
    while (house->IsInteriorShown() && frames < 10)
    {
        EXPECT_FALSE(house->Update());
        ++frames;
    }
    // the fifth frame counts the view down to 0 and closes it
    EXPECT_EQ(frames, 5);
}

TEST_F(OpenHouseInteriorTest, AClientClosesTheViewInItsOwnUpdate)
{
    StartGame(6);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    house->mWallModels.emplace(30, HiddenPart(30));
    house->SetFlags(64);
    // The basket is what holds the view open here, since nobody is inside. Clearing it later makes
    // the rule false at one blow.
    house->mBasketAtHouse = 1;
    house->UpdateEntrance();
    ASSERT_TRUE(house->IsInteriorShown());
    // A client runs Tick, so the closing check has to be made there as well. The first call shows
    // that it leaves the view open as long as the rule holds.
    EXPECT_FALSE(house->Tick());
    EXPECT_TRUE(house->IsInteriorShown());
    // the replicated basket goes down
    house->mBasketAtHouse = 0;
    EXPECT_FALSE(house->Tick());
    EXPECT_FALSE(house->IsInteriorShown());
    EXPECT_TRUE(Shown(house->mWallModels.at(30)));
}

// ---- The upper part ----

TEST_F(OpenHouseInteriorTest, TheUpperPartHidesHighChildrenAndLightsAndGivesBackRememberedLights)
{
    StartGame(0);
    // The heights that follow are measured from this entrance at 200. Child parts are cut at 325,
    // which is 125 above the door, and lights at 575, which is 375 above it. In both cases a value
    // exactly on the limit stays.
    EOpenHousePrototype* prototype = MakeHousePrototype(200.0f);
    auto part = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Part"), BLWString(u"part.k7p"));
    for (const auto& [id, height] : {std::pair<int32_t, float>{7, 326.0f}, {8, 325.0f}})
    {
        EPrototypeChild* child = prototype->AddChild(part.get());
        child->mId = id;
        child->mPosition = Vector(0.0f, 0.0f, height);
    }
    // above 575, at 575, above 575 (remembered off)
    PrototypeLight* high = prototype->AddLight(nullptr);
    high->mOffset = Vector(0.0f, 0.0f, 576.0f);
    PrototypeLight* low = prototype->AddLight(nullptr);
    low->mOffset = Vector(0.0f, 0.0f, 575.0f);
    PrototypeLight* off = prototype->AddLight(nullptr);
    off->mOffset = Vector(0.0f, 0.0f, 900.0f);

    EOpenHouse* house = AddHouse(prototype);
    house->CreateLights();
    ASSERT_EQ(house->GetLights().size(), 3u);
    // This records that the light was switched off before the upper part is touched. Light and
    // record must agree so that showing the upper part later does not turn it on.
    house->SetLightState(off->mId, 0);
    house->mCeilingModel = HiddenPart(3);
    for (int32_t id : {7, 8})
    {
        // The child parts begin as shown, so that the call to hide has something to change and
        // part 8 can prove that it was left alone.
        house->mChildModels.emplace(id, HiddenPart(id));
        house->mChildModels.at(id).mVisible = true;
        house->mChildModels.at(id).mEntity->SetVisibleBitmask(1);
        house->mChildModels.at(id).mEntity->SetTraceAccuracy(kit::kTracePolygons);
    }
    // The lambda returns a bool, and an ASSERT macro can leave only a function that returns void.
    // An unknown id is therefore reported with ADD_FAILURE and answered with false.
    auto lightOn = [house](int32_t id)
    {
        for (const auto& light : house->GetLights())
        {
            if (light->GetLightId() == id)
                return light->IsEnabled();
        }
        ADD_FAILURE() << "no light " << id;
        return false;
    };

    // Part 7 at 326 goes and part 8 at 325 stays; the light at 576 goes out and the one at 575
    // stays on. The ceiling follows without any height being compared.
    house->ShowUpperPart(false);
    EXPECT_TRUE(Hidden(house->mCeilingModel));
    EXPECT_TRUE(Hidden(house->mChildModels.at(7)));
    EXPECT_TRUE(Shown(house->mChildModels.at(8)));
    EXPECT_FALSE(lightOn(high->mId));
    EXPECT_TRUE(lightOn(low->mId));
    EXPECT_FALSE(lightOn(off->mId));

    house->ShowUpperPart(true);
    EXPECT_TRUE(Shown(house->mCeilingModel));
    EXPECT_TRUE(Shown(house->mChildModels.at(7)));
    // The light comes back on because its remembered state is 1, while the other high light has 0
    // and stays off. The hiding must therefore not write into mLightStates, or both would stay
    // dark.
    EXPECT_TRUE(lightOn(high->mId));
    EXPECT_FALSE(lightOn(off->mId));
    // the remembered states are left as they were
    EXPECT_EQ(house->mLightStates.at(off->mId), 0);
    EXPECT_EQ(house->mLightStates.at(high->mId), 1);
    // The scene is emptied while the local part prototype still exists. TearDown would do it only
    // after the end of this function, when the children's prototype pointer is already invalid.
    mScene->Clear();
}

TEST_F(OpenHouseInteriorTest, WithoutAnEntranceOnlyTheCeilingFollows)
{
    StartGame(0);
    EOpenHousePrototype* prototype = MakeHousePrototypeWithoutEntrance();
    auto part = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Part"), BLWString(u"part.k7p"));
    EPrototypeChild* child = prototype->AddChild(part.get());
    child->mId = 7;
    // At 5000 the child is far above any sensible limit, but without an entrance door there is no
    // height to measure from. It has to stay hidden as it was set up, while the ceiling is shown.
    child->mPosition = Vector(0.0f, 0.0f, 5000.0f);
    EOpenHouse* house = AddHouse(prototype);
    house->mCeilingModel = HiddenPart(3);
    house->mChildModels.emplace(7, HiddenPart(7));
    house->ShowUpperPart(true);
    EXPECT_TRUE(Shown(house->mCeilingModel));
    EXPECT_TRUE(Hidden(house->mChildModels.at(7)));
    mScene->Clear();
}

TEST_F(OpenHouseInteriorTest, InTheEditorTheUpperPartChangesOnlyWithTheValue)
{
    EnterEditor();
    EOpenHouse* house = AddHouse(MakeHousePrototype(200.0f));
    house->mCeilingModel = HiddenPart(3);
    // the last value starts as "hidden": hiding again does nothing
    house->mCeilingModel.mVisible = true;
    // The ceiling's flag was set to true by hand, so a call that did its work would clear it. That
    // it stays true shows that the call returned early.
    house->ShowUpperPart(false);
    EXPECT_TRUE(house->mCeilingModel.mVisible);
    house->ShowUpperPart(true);
    EXPECT_TRUE(Shown(house->mCeilingModel));
    // The flag is changed behind the house's back once more, this time to false, so that the
    // repeated call with true can be seen to do nothing.
    house->mCeilingModel.mVisible = false;
    house->ShowUpperPart(true);
    EXPECT_FALSE(house->mCeilingModel.mVisible);
    house->ShowUpperPart(false);
    // Here the value really changes, so the parts are hidden and the new value is remembered as 0.
    EXPECT_TRUE(Hidden(house->mCeilingModel));
    EXPECT_EQ(house->mLastUpperPartShown, 0);
}

// ---- Escape by jump pad ----

TEST_F(OpenHouseInteriorTest, TheJumpPadEscapeSkipsBusyHeldAndFallingPersons)
{
    StartGame(0);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    auto* pad = new EObject();
    ASSERT_EQ(mScene->AddActor(pad, false), pad);
    EPerson* free = AddPerson(kCivilian, kPersonHealthy);
    EPerson* busy = AddPerson(kCivilian, kPersonHealthy);
    EPerson* held = AddPerson(kCivilian, kPersonHealthy);
    EPerson* falling = AddPerson(kCivilian, kPersonInjured);
    EPerson* waiting = AddPerson(kCivilian, kPersonHealthy);
    EPerson* squad = AddPerson(kSquad, kPersonHealthy);
    for (EPerson* person : {free, busy, held, falling, waiting, squad})
        person->SetHouse(house);
    // This person's head action refuses interruption. The waiting person further down gets the
    // same kind of action without that setting, so the two differ only in whether the action may
    // be broken off.
    auto* work = new BusyTestAction();
    busy->GetActionList().Insert(0, work);
    work->Init(busy);
    work->SetInterruptible(false);
    held->SetFlags(kObjectFlagBlocked);
    // The physics-driven flag marks a person in free fall, who cannot take part in a planned jump.
    // The blocked flag on the person before keeps that one out in a different way.
    falling->mPhysicsDriven = true;
    // an interruptible head action gives way
    auto* idle = new BusyTestAction();
    waiting->GetActionList().Insert(0, idle);
    idle->Init(waiting);

    house->EvacuateByJumpPad(pad);
    for (EPerson* person : {free, waiting})
    {
        // Exactly one action has to be there: for the waiting person the escape replaced the old
        // one and did not queue behind it. The old action is not used again after this point.
        ASSERT_EQ(person->GetActionCount(), 1);
        auto* leave = dynamic_cast<EActionLeaveHouseByJumppad*>(person->GetCurrentAction());
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->GetOwner(), person);
        EXPECT_EQ(leave->GetHouseId(), house->GetId());
        EXPECT_EQ(leave->GetCushionId(), pad->GetId());
        // The escape itself cannot be interrupted. This also protects the persons already on their
        // way when EvacuateByJumpPad is called a second time below.
        EXPECT_FALSE(leave->IsInterruptible());
        // The count shows that the action's set-up ran once; an action that was only inserted
        // would leave it at 0.
        EXPECT_EQ(person->mAirborneCount, 1);
    }
    // the busy person keeps its action
    EXPECT_EQ(busy->GetActionCount(), 1);
    EXPECT_EQ(busy->GetCurrentAction(), work);
    EXPECT_FALSE(held->HasActions());
    EXPECT_FALSE(falling->HasActions());
    // squad members are not on the list the escape walks
    EXPECT_FALSE(squad->HasActions());

    // a set-up that fails takes the action out again
    EPerson* late = AddPerson(kCivilian, kPersonHealthy);
    late->SetHouse(house);
    // Without a pad the set-up of the new action fails. The person must not keep an action that
    // never started, because it would hold the head of the list.
    house->EvacuateByJumpPad(nullptr);
    EXPECT_FALSE(late->HasActions());
}

// ---- Target points ----

TEST_F(OpenHouseInteriorTest, TheJumpPadTargetFollowsTheHouse)
{
    EOpenHousePrototype* prototype = MakeHousePrototype(300.0f);
    // The target lies 300 to the side of the house, at height 40. The fourth number is the w of a
    // point.
    const float position[4] = {0.0f, 300.0f, 40.0f, 1.0f};
    const float matrix[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    prototype->SetJumppadTarget(position, matrix);
    EOpenHouse* house = AddHouse(prototype, Vector(1000.0f, 0.0f, 0.0f));
    const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), kit::kPi / 2.0f);
    house->SetRotation(turn);
    EXPECT_TRUE(house->HasJumpPadTarget());
    const Vector target = house->GetJumpPadTargetPosition();
    // The quarter turn takes the local (0, 300) to (-300, 0), and with the house at x 1000 this
    // gives (700, 0). The stored height of 40 only serves to look up the ground; the result stands
    // on the ground itself.
    EXPECT_NEAR(target.x, 700.0f, 1e-3f);
    EXPECT_NEAR(target.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(target.z, GroundAt(*mScene, Vector(700.0f, 0.0f, 40.0f)));
    kit::Matrix3 own;
    std::copy(std::begin(matrix), std::end(matrix), std::begin(own.m));
    EXPECT_TRUE(house->GetJumpPadTargetRotation().IsNear(own * turn, 1e-5f));

    // without an open-house prototype: the origin and no turn
    EOpenHouse* bare = AddHouse(nullptr, Vector(1000.0f, 0.0f, 0.0f));
    EXPECT_FALSE(bare->HasJumpPadTarget());
    // 0 and not 1000: without a target the house's own position is not used as a stand-by. Callers
    // have to ask HasJumpPadTarget first.
    EXPECT_FLOAT_EQ(bare->GetJumpPadTargetPosition().x, 0.0f);
    EXPECT_TRUE(bare->GetJumpPadTargetRotation().IsNear(kit::Matrix3(), 0.0f));
}

// Every kit trace from a point inside the box is blocked by it.
kit::Entity* AddBlocker(const kit::BoundingBox& box)
{
    // Models are registered under their names, so each blocker needs a name of its own. A repeated
    // name could give the second blocker the box of the first.
    static int32_t serial = 0;
    const std::string name = "interior_blocker_" + std::to_string(++serial) + ".model";
    auto model = std::make_shared<kit::Model>();
    model->SetCollisionBoundingBox(box);
    // The model must be known to the manager before the entity is created, because the entity asks
    // for it by name.
    kit::GetModelManager().AddModel(name.c_str(), model);
    kit::Entity* entity = kit::GetGame().CreateEntity("BaseGameEntity_cl", Vector(), name.c_str(), "");
    // The model has a collision box and no polygons, so traces have to be told to test against the
    // box.
    entity->SetTraceAccuracy(kit::kTraceBox);
    return entity;
}

TEST_F(OpenHouseInteriorTest, WindowParkingTakesTheFirstCandidateThatSeesTheWindow)
{
    StartGame(0);
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f));
    // nothing in the way: straight ahead of the window
    Vector direction;
    // The entrance stands at x 100 and the first candidate 450 ahead of it, which gives x 550. The
    // line of sight is tested at the window's height of 300; only the returned point is set down
    // to the ground.
    Vector point = house->GetCommandTargetPosition(nullptr, 18, &direction);
    EXPECT_FLOAT_EQ(point.x, 550.0f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_FLOAT_EQ(point.z, GroundAt(*mScene, Vector(550.0f, 0.0f, 300.0f)));
    // without an acting object the direction is the candidate's own
    EXPECT_NEAR(direction.x, 550.0f / std::sqrt(550.0f * 550.0f + 300.0f * 300.0f), 1e-5f);

    // the first three candidates (sideways 0, 0, -1) start inside a block:
    // the fourth (+1) is taken
    AddBlocker(kit::BoundingBox(Vector(530.0f, -150.0f, 250.0f), Vector(570.0f, 10.0f, 350.0f)));
    // The block covers y from -150 to 10 around x 550 at window height. It holds the points at 0
    // and -128 but not the one at +128, one sideways step to the other side. The null direction
    // must be accepted as well.
    point = house->GetCommandTargetPosition(nullptr, 18, nullptr);
    EXPECT_FLOAT_EQ(point.x, 550.0f);
    EXPECT_FLOAT_EQ(point.y, 128.0f);
}

TEST_F(OpenHouseInteriorTest, WindowParkingWithEveryTraceBlockedTakesTheTenthCandidate)
{
    StartGame(0);
    // the house turned a quarter to the left
    EOpenHouse* house = AddHouse(MakeHousePrototype(300.0f), Vector(1000.0f, 2000.0f, 0.0f));
    house->SetRotation(kit::Matrix3::FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), kit::kPi / 2.0f));
    // The box encloses the house and all its candidates, so each sight test fails and the search
    // runs to its last entry. The tenth is then taken unseen, so the caller still gets a point.
    AddBlocker(
        kit::BoundingBox(Vector(-20000.0f, -20000.0f, -20000.0f), Vector(20000.0f, 20000.0f, 20000.0f)));
    EPerson* unit = AddPerson(kSquad, kPersonHealthy);
    unit->SetPosition(Vector(0.0f, 0.0f, 0.0f));
    Vector direction;
    const Vector point = house->GetCommandTargetPosition(unit, 18, &direction);
    // local (100 + 450, 4 x 128, 300): 450 ahead of the window, 512 aside
    const Vector expected(1000.0f - 512.0f, 2000.0f + 550.0f, 300.0f);
    // The local (550, 512) turned by a quarter is (-512, 550), and with the house at (1000, 2000)
    // this gives (488, 2550).
    EXPECT_NEAR(point.x, expected.x, 1e-3f);
    EXPECT_NEAR(point.y, expected.y, 1e-3f);
    EXPECT_FLOAT_EQ(point.z, GroundAt(*mScene, expected));
    // With an acting unit the direction runs from its centre to the candidate at window height.
    // The returned point has been set to the ground, so taking the direction from that point would
    // give another z.
    const Vector towards = (expected - unit->GetCenter()).Normalized();
    EXPECT_NEAR(direction.x, towards.x, 1e-5f);
    EXPECT_NEAR(direction.y, towards.y, 1e-5f);
    EXPECT_NEAR(direction.z, towards.z, 1e-5f);
}

TEST_F(OpenHouseInteriorTest, WithoutAnEntranceDoorTheTargetPointsFallBack)
{
    StartGame(0);
    EOpenHouse* house = AddHouse(MakeHousePrototypeWithoutEntrance(), Vector(700.0f, 800.0f, 0.0f));
    EPerson* unit = AddPerson(kSquad, kPersonHealthy);
    unit->SetPosition(Vector(300.0f, 400.0f, 0.0f));

    // kind 18: a line and the house's position
    mConsole->Forget();
    // The null direction is passed on purpose: the fallback must not write through it.
    Vector point = house->GetCommandTargetPosition(unit, 18, nullptr);
    EXPECT_TRUE(mConsole->Has("?door not found for ETP_ENTRY_WINDOW_PARKING"));
    EXPECT_FLOAT_EQ(point.x, 700.0f);
    EXPECT_FLOAT_EQ(point.y, 800.0f);

    // kind 14: the world origin set to the ground there
    Vector direction;
    // Kind 14 falls back to the world origin and not to the house's position at (700, 800), unlike
    // kind 18. A caller that handles both cannot rely on one common fallback.
    point = house->GetCommandTargetPosition(unit, 14, &direction);
    EXPECT_FLOAT_EQ(point.x, 0.0f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_FLOAT_EQ(point.z, GroundAt(*mScene, Vector(0.0f, 0.0f, 0.0f)));
    // Here the direction leads to the returned ground point itself, seen from the unit's centre.
    const Vector towards = (point - unit->GetCenter()).Normalized();
    EXPECT_NEAR(direction.x, towards.x, 1e-5f);
    EXPECT_NEAR(direction.y, towards.y, 1e-5f);
}

// An open house whose fire objects the test places; they are the test's.
class AimOpenHouse : public EOpenHouse
{
public:
    // The fires are declared after the house in the test and so are destroyed before it, which
    // leaves invalid pointers in the list. This body runs before the base class destructor, so
    // that one finds the list empty.
    ~AimOpenHouse() override { mFireObjects.clear(); }
    void AddFire(EActor* fire) { mFireObjects.push_back(fire); }
};

TEST_F(OpenHouseInteriorTest, TheCannonAimsAsAtAHouse)
{
    AimOpenHouse house;
    house.SetPosition(Vector(3000.0f, 3000.0f, 0.0f));
    EFireObject inside;
    inside.SetTransform(Vector(50.0f, 0.0f, 0.0f), kit::Matrix3());
    inside.SetFireBurning(true);
    // This fire is burning and only 50 from the unit, so it would win on distance. Being in the
    // house is what takes it out of the choice.
    inside.SetInHouse(true);
    EFireObject outside;
    outside.SetTransform(Vector(0.0f, 900.0f, 0.0f), kit::Matrix3());
    house.AddFire(&inside);
    house.AddFire(&outside);
    auto unit = std::make_unique<EObject>();
    unit->SetPosition(Vector(0.0f, 0.0f, 0.0f));
    // The aim goes to the fire at 900, which is outside, although the other one is much nearer.
    Vector aim = house.GetCommandTargetPosition(unit.get(), 26, nullptr);
    EXPECT_FLOAT_EQ(aim.y, 900.0f);
    // out of range: the generic answer
    outside.SetTransform(Vector(0.0f, 1500.0f, 0.0f), kit::Matrix3());
    aim = house.GetCommandTargetPosition(unit.get(), 26, nullptr);
    // The qualified name calls the base version directly and goes round the override. At 1500 the
    // outer fire is out of range while it was still in range at 900, and both calls must now
    // agree.
    const Vector generic = house.EGenericObject::GetCommandTargetPosition(unit.get(), 26, nullptr);
    EXPECT_FLOAT_EQ(aim.x, generic.x);
    EXPECT_FLOAT_EQ(aim.y, generic.y);
}

// ---- House lights ----

struct DummySample
{
    // The path inside the game's data tree. The next field names the committed file in the source
    // tree, which is spelled in lower case.
    const char* mod;
    const char* repo;
    const char16_t* name;
    uint32_t color;
};

// The index is not the light mode minus one: entry 1 is the dummy that the last test expects for
// mode 1.
const DummySample kDummies[] = {
    {"Prototypes/Objects/Dummy/houselight.k7p", "data/data/prototypes/objects/dummy/houselight.k7p",
     u"House light", 0xFFFFD890u},
    {"Prototypes/Objects/Dummy/houselight2.k7p", "data/data/prototypes/objects/dummy/houselight2.k7p",
     u"House light 2", 0xFFFFA040u},
};

TEST_F(OpenHouseInteriorTest, TheLightDummySamplesAreWhatTheWriterMakes)
{
    // The folder has to exist before the prototype is saved into it.
    std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Dummy"));
    for (const DummySample& sample : kDummies)
    {
        SCOPED_TRACE(sample.mod);
        EPrototype dummy(0, BLWString(u""), BLWString(sample.name), Mod(sample.mod));
        // The sample names this model, so a test that loads the sample has to supply the model
        // file too, as the next test does.
        dummy.mModelName = BLWString(u"mod:Models/Objects/Misc/empty.MODEL");
        PrototypeLight* light = dummy.AddLight(nullptr);
        light->mColor = sample.color;
        light->mOffset = Vector(0.0f, 0.0f, 20.0f);
        // Saving is asserted because the bytes read back next would otherwise be absent or belong
        // to something else.
        ASSERT_TRUE(dummy.Save());
        const std::string bytes = ReadData(sample.mod);
        EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / sample.repo, bytes));
    }
}

TEST_F(OpenHouseInteriorTest, HouseLightsShowOneDummyAndStoreTheModeWhenADummyIsMissing)
{
    StartGame(0);
    WriteData("Models/Objects/Misc/empty.MODEL",
              vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
    // only the dummy of mode 1 is there
    CopyCommittedSample(kDummies[1].mod, kDummies[1].repo);
    // The scan comes after both files are in place, since it is what makes the manager find the
    // copied prototype.
    EPrototypeManager::GetInstance()->ScanPrototypes();
    EOpenHouse* house = AddHouse(MakeHousePrototypeWithoutEntrance(), Vector(500.0f, 600.0f, 0.0f));

    house->SetHouseLightMode(1);
    EXPECT_EQ(house->GetHouseLightMode(), 1);
    // Asserted because the dummy is used through a plain pointer from here on.
    ASSERT_NE(house->mHouseLight1, nullptr);
    // The address is kept to see later whether the same dummy is used again. The house still owns
    // the object.
    EObject* dummy = house->mHouseLight1.get();
    EXPECT_EQ(dummy->GetPrototype(), EPrototypeManager::GetInstance()->GetPrototype(Mod(kDummies[1].mod)));
    // at the basket point (the house's own position without an entrance)
    // raised by 100
    EXPECT_FLOAT_EQ(dummy->GetPosition().x, 500.0f);
    EXPECT_FLOAT_EQ(dummy->GetPosition().y, 600.0f);
    EXPECT_FLOAT_EQ(dummy->GetPosition().z, 100.0f);
    ASSERT_EQ(dummy->GetLights().size(), 1u);
    EXPECT_TRUE(dummy->GetLights()[0]->IsEnabled());
    EXPECT_FALSE(dummy->IsHidden());

    // mode 2's dummy cannot load: none is made and the mode is stored; the
    // other dummy stays as it was
    house->SetHouseLightMode(2);
    // The mode is stored even though nothing could be made for it, so the stored mode does not
    // prove that a dummy is on show.
    EXPECT_EQ(house->GetHouseLightMode(), 2);
    EXPECT_EQ(house->mHouseLight2, nullptr);
    EXPECT_FALSE(dummy->IsHidden());

    house->SetHouseLightMode(0);
    EXPECT_EQ(house->GetHouseLightMode(), 0);
    // Mode 0 hides the dummy but does not delete it, so the pointer stays valid and the next
    // switch to mode 1 needs no loading.
    EXPECT_TRUE(dummy->IsHidden());

    // back to 1: the same dummy shows again
    house->SetHouseLightMode(1);
    EXPECT_EQ(house->mHouseLight1.get(), dummy);
    EXPECT_FALSE(dummy->IsHidden());
    // The position is worked out afresh from the basket point. If the 100 were added to the
    // dummy's present height, it would stand at 200 after being shown a second time.
    EXPECT_FLOAT_EQ(dummy->GetPosition().z, 100.0f);
}

} // namespace
