// The thief: its set-up (two persons; not interruptible), the run to the
// victim, the last steps within 200 (again when pushed back out of 80), the
// theft within 80 (a gangster, armed or not, fleeing along the nearest
// path of the prefix; the escape clears the thief's own list from inside
// its update), the victim's protest when healthy and its cry by gender, the
// missing path and victim, and its saved state with a wide prefix.

#include "CombatTestFixture.h"
#include "game/actions/EActionPickpocketing.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"

#include <algorithm>

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;

// The thief is not walked to the victim; the tests put it at a spot and call Update, so each
// distance is exact. With the victim at x = 500, the places 350, 400 and 440 stand for centre
// distances of 150, 100 and 60: within 200, outside 80, and within 80.
class PickpocketingTest : public CombatTest
{
protected:
    EPath* AddPath(const char16_t* name, float y)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(name));
        // The line runs along x from -1000 to 1000, so for a thief at y = 0 within that range the
        // distance to the path is just the size of y. That makes it plain which path is the
        // nearest.
        path->GetCentreLine().AddPoint(kit::Vector(-1000.0f, y, 0.0f), false);
        path->GetCentreLine().AddPoint(kit::Vector(1000.0f, y, 0.0f), false);
        return path;
    }
    CombatPerson* AddVictim(const kit::Vector& at, int32_t gender)
    {
        EPersonPrototype* prototype = PersonPrototype(0);
        // Gender belongs to the prototype and not to the person, so it is set here before the
        // person is made from it.
        prototype->mGender = gender;
        return AddPerson(at, kPersonRoleCivilian, {}, prototype);
    }
    void MoveTo(EGenericObject& object, float x) { Place(object, kit::Vector(x, 0.0f, 0.0f), 10.0f, 180.0f); }
    // Takes every other action out of the thief's list: the theft is its
    // head then.
    static void KeepOnly(EGenericObject& thief, EAction* action)
    {
        EActionList& list = thief.GetActionList();
        // Runs from the end, so that a removal does not shift the entries still to be visited.
        for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        {
            if (list.GetAt(i) != action)
                list.Remove(list.GetAt(i));
        }
    }
};

} // namespace

TEST_F(PickpocketingTest, TheSetUpNeedsTwoPersons)
{
    CombatPerson* thief = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    auto* car = AddVehicle(kit::Vector(300.0f, 0.0f, 0.0f));
    // A refused start shows as a null result of PushAction. The three refusals cover a vehicle as
    // victim, no victim and a vehicle as thief.
    EXPECT_EQ(
        thief->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(car), BLWString(u"e"), false),
        nullptr);
    // The cast gives the null the type of a target object; a bare nullptr would be passed with a
    // type of its own.
    EXPECT_EQ(thief->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(nullptr),
                                                      BLWString(u"e"), false),
              nullptr);
    CombatPerson* victim = AddVictim(kit::Vector(300.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(car->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(victim), BLWString(u"e"),
                                                    false),
              nullptr);
    auto* action = thief->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(victim),
                                                           BLWString(u"e"), false);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    EXPECT_EQ(action->GetVictimId(), victim->GetId());
    // a victim that has gone ends the theft
    mScene->RemoveActor(victim);
    // The loss of the victim ends the action as done, unlike the pick-up, which fails when its
    // target is gone.
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(PickpocketingTest, TheThiefRobsFleesAndTheVictimProtestsAndCries)
{
    // The rows separate the two reactions: an injured victim cries without protesting, and gender
    // 2 protests without a cry. Being armed changes just the thief's behaviour and equipment.
    const struct
    {
        bool armed;
        int32_t lifeState;
        int32_t gender;
        bool protests;
        int32_t cries;
    } cases[] = {
        {false, kPersonHealthy, 0, true, 1},
        {true, kPersonHealthy, 1, true, 1},
        {false, kPersonInjured, 1, false, 1},
        {false, kPersonHealthy, 2, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.armed << " " << c.lifeState << " " << c.gender);
        mScene->Clear();
        // Three paths tell a right choice from near misses. "flee_b" at 200 is the nearest with
        // the prefix, "flee_a" at 400 comes first by name but is farther, and "road_flee" at 0 is
        // nearest of all but has the word at its end.
        EPath* near = AddPath(u"flee_b", 200.0f);
        AddPath(u"flee_a", 400.0f);
        AddPath(u"road_flee", 0.0f);
        CombatPerson* thief = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleCivilian);
        CombatPerson* victim = AddVictim(kit::Vector(500.0f, 0.0f, 0.0f), c.gender);
        victim->mLifeState = c.lifeState;
        auto* action = thief->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(victim),
                                                               BLWString(u"flee"), c.armed);
        ASSERT_NE(action, nullptr);
        // Checked before the first Update, so that the ability to run is seen to come from the
        // action and not from the person's set-up.
        EXPECT_FALSE(thief->CanRun());
        EXPECT_EQ(action->Update(), kActionRunning);
        // on the run (the escape flag): the thief runs to the victim
        EXPECT_EQ(thief->GetRole()->mEscapeMode, 1);
        EXPECT_TRUE(thief->CanRun());
        MoveTo(*thief, 350.0f);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPickpocketing::kStateAtVictim);
        // pushed back out of 80: the last steps again
        MoveTo(*thief, 400.0f);
        // At a distance of 100 the thief is too far for the theft but still within 200. So this
        // Update falls back to the approach, and the next one returns to the victim without the
        // thief having moved.
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPickpocketing::kStateApproach);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPickpocketing::kStateAtVictim);

        // the theft from the head of the list: the escape clears the list
        // while the theft runs
        MoveTo(*thief, 440.0f);
        KeepOnly(*thief, action);
        ASSERT_EQ(thief->GetCurrentAction(), action);
        const int32_t sounds = SoundCount();
        // Drops earlier animations, so that a "demonstrate" found below belongs to the theft.
        victim->played.clear();
        // Updated through the list and not directly, because the escape empties that list while
        // the theft is still running in it. From here on "action" must not be used; the loop below
        // searches by class name instead.
        thief->GetActionList().Update();
        // the theft is gone with the rest of the list
        for (int32_t i = 0; i < thief->GetActionCount(); ++i)
            EXPECT_FALSE(thief->GetActionList().GetAt(i)->IsClass("EActionPickpocketing"));
        EXPECT_TRUE(thief->IsGangster());
        EXPECT_EQ(thief->GetRole()->GetBehaviour(), c.armed ? 1 : 5);
        EXPECT_EQ(thief->GetEquipment(), c.armed ? 64 : 0);
        EXPECT_EQ(thief->mEscapePathName, near->GetName());
        EXPECT_EQ(thief->GetRole()->mEscapeMode, 1);
        const bool protested =
            std::find(victim->played.begin(), victim->played.end(), "demonstrate") != victim->played.end();
        EXPECT_EQ(protested, c.protests);
        // The cast gives null when the victim's current action is something else or missing, so
        // one pointer serves both the healthy and the injured rows.
        const auto* wait = dynamic_cast<const EActionWait*>(victim->GetCurrentAction());
        EXPECT_EQ(wait != nullptr, c.protests);
        if (wait != nullptr)
        {
            EXPECT_EQ(wait->GetDuration(), 20.0f);
        }
        EXPECT_EQ(SoundCount(), sounds + c.cries);
    }
}

TEST_F(PickpocketingTest, WithoutAMatchingPathTheThiefStaysAndNobodyCries)
{
    AddPath(u"road", 0.0f);
    // Starts 60 from the victim, so no moves are needed: the first Update begins the run, the
    // second reaches the victim and the third commits the theft.
    CombatPerson* thief = AddPerson(kit::Vector(440.0f, 0.0f, 0.0f), kPersonRoleCivilian);
    CombatPerson* victim = AddVictim(kit::Vector(500.0f, 0.0f, 0.0f), 0);
    auto* action = thief->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(victim),
                                                           BLWString(u"flee"), true);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->Update(), kActionRunning);
    const int32_t sounds = SoundCount();
    // Without a path the action still ends as done, with a console line. The thief is already a
    // gangster and armed by then, so these changes do not depend on finding a path, whereas the
    // cry does.
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_TRUE(mConsole->Has("?Action Pickpocketing: No nearest path found."));
    EXPECT_TRUE(thief->IsGangster());
    EXPECT_EQ(thief->GetEquipment(), 64);
    EXPECT_EQ(SoundCount(), sounds);
    // The action may still be read here: Update was called directly and no escape has cleared the
    // list that holds it.
    EXPECT_EQ(action->GetState(), EActionPickpocketing::kStateAtVictim);
}

TEST_F(PickpocketingTest, TheSavedStateKeepsAWidePrefixAndDamagedOnesAreRefused)
{
    CombatPerson* thief = AddPerson(kit::Vector(10.0f, 20.0f, 0.0f), kPersonRoleCivilian);
    CombatPerson* victim = AddVictim(kit::Vector(500.0f, 0.0f, 0.0f), 0);
    // The second special character does not fit into one byte, so a record that narrowed the text
    // would lose it.
    const BLWString prefix(u"Flucht_\u00fc\u4e2d_");
    auto* action =
        thief->PushAction<EActionPickpocketing>(0, static_cast<EGenericObject*>(victim), prefix, true);
    ASSERT_NE(action, nullptr);
    // One Update moves the action on to the approach, which gives the record a state to keep.
    action->Update();
    const std::string bytes = SaveRecordOf(*action);
    EActionPickpocketing loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetState(), EActionPickpocketing::kStateApproach);
    EXPECT_EQ(loaded.GetVictimId(), victim->GetId());
    // Both sides are turned into strings, because comparing the two GetText results directly would
    // compare pointers and not the text.
    EXPECT_EQ(std::u16string(loaded.GetEscapePathPrefix().GetText()), std::u16string(prefix.GetText()));
    EXPECT_TRUE(loaded.IsArmed());
    EXPECT_TRUE(loaded.GetStartPosition().IsNear(kit::Vector(10.0f, 20.0f, 0.0f), 1e-3f));
    // Starts behind the part that all actions share, so the cuts fall into the theft's own fields.
    // The full length is left out, as that record is valid.
    for (size_t cut = CommonRecordSize(*action); cut < bytes.size(); ++cut)
    {
        EActionPickpocketing damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, bytes.substr(0, cut))) << cut;
    }
}
