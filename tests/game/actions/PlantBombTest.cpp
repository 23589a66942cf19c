// The bomber: its set-up (a person and a bomb; not interruptible), the run
// to the bomb, the last steps within 200 (again when pushed back out of
// 80), the planting within 80 (the bomb shown and counting down, the bomber
// a gangster, armed or not), the escape path chosen by prefix and distance,
// the missing path and the missing bomb, and its saved state with a wide
// prefix.

#include "CombatTestFixture.h"
#include "game/actions/EActionBomb.h"
#include "game/actions/EActionPlantBomb.h"
#include "game/map/EPath.h"
#include "game/objects/EObject.h"
#include "game/persons/PersonRole.h"

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;

// Builds the scenes for the bomber: hidden bombs, named straight paths and a bomber who is set
// down at chosen distances instead of walking there.
class PlantBombTest : public CombatTest
{
protected:
    EObject* AddBomb(const kit::Vector& at)
    {
        auto* bomb = new EObject();
        EXPECT_EQ(mScene->AddActor(bomb, false), bomb);
        Place(*bomb, at, 5.0f, 10.0f);
        // Hidden from the start, so that a visible bomb later proves that the planting showed it.
        bomb->Hide();
        return bomb;
    }
    // A path named so whose centre line runs along y from x0 to x1.
    EPath* AddPath(const char16_t* name, float y, float x0 = -1000.0f, float x1 = 1000.0f)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(name));
        // The two points share one y, so for a bomber whose x lies between the ends the distance
        // to the path is simply the difference in y.
        path->GetCentreLine().AddPoint(kit::Vector(x0, y, 0.0f), false);
        path->GetCentreLine().AddPoint(kit::Vector(x1, y, 0.0f), false);
        return path;
    }
    // Keeps y and z at 0. With the bomb at x 500 the distance is then 500 - x, for example 70 at x
    // 430.
    void MoveTo(EGenericObject& object, float x) { Place(object, kit::Vector(x, 0.0f, 0.0f), 10.0f, 180.0f); }
};

} // namespace

TEST_F(PlantBombTest, TheSetUpNeedsAPersonAndABomb)
{
    CombatPerson* bomber = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    EObject* bomb = AddBomb(kit::Vector(500.0f, 0.0f, 0.0f));
    EXPECT_EQ(bomber->PushAction<EActionPlantBomb>(0, static_cast<EGenericObject*>(nullptr),
                                                   BLWString(u"esc"), 10.0f, false, -1),
              nullptr);
    // The bomb is a valid one this time, so the refusal is due to the vehicle as owner.
    auto* car = AddVehicle(kit::Vector(0.0f, 300.0f, 0.0f));
    EXPECT_EQ(car->PushAction<EActionPlantBomb>(0, static_cast<EGenericObject*>(bomb), BLWString(u"esc"),
                                                10.0f, false, -1),
              nullptr);
    auto* action = bomber->PushAction<EActionPlantBomb>(0, static_cast<EGenericObject*>(bomb),
                                                        BLWString(u"esc"), 10.0f, true, 8);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    EXPECT_TRUE(action->GetStartPosition().IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 1e-3f));
    // Both positions are there before any update has run, so they are taken at the set-up.
    EXPECT_TRUE(action->GetBombPosition().IsNear(kit::Vector(500.0f, 0.0f, 0.0f), 1e-3f));
    // a missing bomb ends the planting
    mScene->RemoveActor(bomb);
    // The result is done and not failed, unlike the bulldozing action when its bush goes.
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(PlantBombTest, TheBomberRunsTakesTheLastStepsAgainWhenPushedBackThenPlantsAndFlees)
{
    for (bool armed : {true, false})
    {
        SCOPED_TRACE(armed);
        // Removes the paths, bomber and bomb of the pass before. Paths left over would take part
        // in the choice again under the same names.
        mScene->Clear();
        EPath* far = AddPath(u"escape_far", 900.0f);
        // The bomber stays on y 0, so the distances are 900 for the far path, 300 for this one and
        // its equal, 20 for the one with the prefix inside its name and 0 for the last. Of the
        // names that begin with the prefix this one is nearest, and on the tie the path added
        // first wins.
        EPath* near = AddPath(u"escape_near", 300.0f);
        AddPath(u"escape_equal", -300.0f);   // as near, met later
        AddPath(u"x_escape_nearest", 20.0f); // the prefix further on
        AddPath(u"other", 0.0f);
        (void)far;
        CombatPerson* bomber = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
        EObject* bomb = AddBomb(kit::Vector(500.0f, 0.0f, 0.0f));
        auto* action = bomber->PushAction<EActionPlantBomb>(0, static_cast<EGenericObject*>(bomb),
                                                            BLWString(u"escape"), 12.0f, armed, 44);
        ASSERT_NE(action, nullptr);

        // Before the first update the bomber may not run. That update sets the escape mode, and
        // CanRun turns true with it.
        EXPECT_FALSE(bomber->CanRun());
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateApproach);
        // on the run (the escape flag): the bomber runs to the bomb
        EXPECT_EQ(bomber->GetRole()->mEscapeMode, 1);
        EXPECT_TRUE(bomber->CanRun());

        // 250 away: still approaching; 150 away: the last steps
        MoveTo(*bomber, 250.0f);
        // An update changes the state by at most one step, so each move is followed by one update
        // and a look at the state.
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateApproach);
        MoveTo(*bomber, 350.0f);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateAtBomb);
        // not yet within 80: back to the approach, then the last steps again
        MoveTo(*bomber, 410.0f);
        // At x 410 the bomber is 90 away, inside 200 but outside 80. The planting is refused and
        // the state falls back, and the next update finds the distance under 200 and takes the
        // last steps again.
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateApproach);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateAtBomb);
        EXPECT_TRUE(bomb->IsHidden());

        MoveTo(*bomber, 430.0f);
        // At 430 the distance is 70, within 80, so this one update shows the bomb, starts its
        // countdown, turns the bomber and picks the path.
        EXPECT_EQ(action->Update(), kActionDone);
        EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateDone);
        EXPECT_FALSE(bomb->IsHidden());
        // The countdown is an action of the bomb itself, so it does not depend on the bomber's
        // action list. The cast gives null if another action is current.
        const auto* countdown = dynamic_cast<const EActionBomb*>(bomb->GetCurrentAction());
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->GetBombTime(), 12.0f);
        EXPECT_EQ(countdown->GetCulprit(), 44);
        EXPECT_TRUE(bomber->IsGangster());
        // Behaviour 1 goes with equipment 64 for the armed bomber, and behaviour 5 with no
        // equipment for the unarmed one. The two must change together.
        EXPECT_EQ(bomber->GetRole()->GetBehaviour(), armed ? 1 : 5);
        EXPECT_EQ(bomber->GetEquipment(), armed ? 64 : 0);
        EXPECT_EQ(bomber->mEscapePathName, near->GetName());
        EXPECT_EQ(bomber->GetRole()->mEscapeMode, 1);
        EXPECT_FALSE(mConsole->Has("?Action PlantBomb: No nearest path found."));
        // done for good
        EXPECT_EQ(action->Update(), kActionDone);
    }
}

// The path runs right through the bomber, at distance 0, but its name has the prefix at the end,
// so it does not count as a match.
TEST_F(PlantBombTest, WithoutAMatchingPathTheBombIsPlantedAnyway)
{
    AddPath(u"road_escape", 0.0f);
    // Starts 50 from the bomb, inside both limits, and still needs three updates: one to approach,
    // one for the last steps and one to plant. No state is skipped for being close.
    CombatPerson* bomber = AddPerson(kit::Vector(450.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    EObject* bomb = AddBomb(kit::Vector(500.0f, 0.0f, 0.0f));
    auto* action = bomber->PushAction<EActionPlantBomb>(0, static_cast<EGenericObject*>(bomb),
                                                        BLWString(u"escape"), 0.0f, false, -1);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_TRUE(mConsole->Has("?Action PlantBomb: No nearest path found."));
    EXPECT_FALSE(bomb->IsHidden());
    EXPECT_TRUE(bomber->IsGangster());
    EXPECT_TRUE(bomber->mEscapePathName.IsEmpty());
    // Without a path the action returns done while its state stays at the bomb. Whoever reads the
    // state must not take kStateDone as the sole sign of an ended action.
    EXPECT_EQ(action->GetState(), EActionPlantBomb::kStateAtBomb);
}

TEST_F(PlantBombTest, TheSavedStateKeepsAWidePrefixAndDamagedOnesAreRefused)
{
    CombatPerson* bomber = AddPerson(kit::Vector(10.0f, 20.0f, 0.0f), kPersonRoleCivilian);
    EObject* bomb = AddBomb(kit::Vector(500.0f, 0.0f, 0.0f));
    // The euro sign, U+20AC, does not fit in one byte, so a record that narrowed the text to bytes
    // would lose it and fail the comparison below.
    const BLWString prefix(u"Fluchtweg_\u00e4\u20ac_");
    auto* action =
        bomber->PushAction<EActionPlantBomb>(0, static_cast<EGenericObject*>(bomb), prefix, 7.5f, true, 3);
    ASSERT_NE(action, nullptr);
    // One update brings the action into the approach state, which the loaded copy has to show
    // again.
    action->Update();
    const std::string bytes = SaveRecordOf(*action);
    EActionPlantBomb loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetState(), EActionPlantBomb::kStateApproach);
    EXPECT_EQ(loaded.GetBombId(), bomb->GetId());
    // Copies both texts into strings so that the characters are compared and not the pointers.
    EXPECT_EQ(std::u16string(loaded.GetEscapePathPrefix().GetText()), std::u16string(prefix.GetText()));
    EXPECT_TRUE(loaded.IsArmed());
    EXPECT_EQ(loaded.GetBombTime(), 7.5f);
    EXPECT_EQ(loaded.GetCulprit(), 3);
    EXPECT_TRUE(loaded.GetStartPosition().IsNear(kit::Vector(10.0f, 20.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(loaded.GetBombPosition().IsNear(kit::Vector(500.0f, 0.0f, 0.0f), 1e-3f));
    // Cuts the record at every length from the end of the common part up to one byte short of the
    // whole. Each action field is thus missing or incomplete at least once, and reading must
    // report failure every time.
    for (size_t cut = CommonRecordSize(*action); cut < bytes.size(); ++cut)
    {
        EActionPlantBomb damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
    }
}
