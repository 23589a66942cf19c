// Becoming a gangster: the role, its behaviour and the escape mode, the
// push by class name, an owner that is no person, and the saved state with
// the escape option that archives of version 280 on carry.

#include "PersonActionsFixture.h"
#include "game/actions/EActionBecomeGangster.h"
#include "game/objects/EObject.h"

namespace
{

// Adds a save and a load that take the archive version as a parameter, because the layout of this
// action's record depends on it. Both go through a file in the test's directory, and the caller
// has to pass the same version to both, since it is set on the archive by hand.
class BecomeGangsterTest : public PersonActionsTest
{
protected:
    // The action's save record in an archive of the version.
    std::string RecordAt(EActionBecomeGangster& action, int32_t version)
    {
        {
            // The inner block ends the archive's life before the file is read, so the bytes
            // returned are those of a finished archive.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("gangster.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(version);
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "gangster.vsg");
    }
    // False means either that the archive did not open or that the action refused the record. The
    // cut records below may fail at either point, and both count as refused.
    bool ReadAt(EActionBecomeGangster& action, const std::string& bytes, int32_t version)
    {
        mDir.Write("gangster-in.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathOf("gangster-in.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(version);
        return action.SerializeFrom(&archive);
    }
};

TEST_F(BecomeGangsterTest, ACivilianTurnsGangsterWithTheBehaviourAndEscapeMode)
{
    struct Case
    {
        uint32_t behaviour;
        bool escape;
    };
    // Escape is off in one case and on in two, so a mode stuck at either value fails. Each case
    // has its own civilian, since a person who is already a gangster would prove nothing.
    for (const Case c : {Case{2, false}, Case{5, true}, Case{13, true}})
    {
        SCOPED_TRACE(c.behaviour);
        auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_FALSE(person->IsGangster());
        // The last argument, the escape option, stays true throughout, so the cases differ in
        // behaviour and escape alone.
        EActionBecomeGangster* action =
            person->PushAction<EActionBecomeGangster>(0, c.behaviour, c.escape, true);
        ASSERT_NE(action, nullptr);
        EActionInfo info;
        action->GetInfo(&info);
        EXPECT_EQ(info.GetInt(0), static_cast<int32_t>(c.behaviour));
        EXPECT_EQ(info.GetFlag(1), c.escape);
        EXPECT_EQ(person->GetActionList().Update(), kActionDone);
        // This stops the test before the role is read as a gangster's.
        ASSERT_TRUE(person->IsGangster());
        EXPECT_EQ(person->GetRole()->GetBehaviour(), static_cast<int32_t>(c.behaviour));
        // The role keeps the mode as a number: escape true has to arrive as 1, false as 0.
        EXPECT_EQ(person->GetRole()->mEscapeMode, c.escape ? 1 : 0);
    }
}

TEST_F(BecomeGangsterTest, ThePushByClassNameCarriesTheValues)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    // The caller names the class only as text and sees the new object as a plain EAction, so the
    // values travel through InitBecomeGangster on the base class. Escape is true and the option
    // false, so swapping the two flags would be noticed.
    EAction* pushed = ActionPush::PushByName(*person, 0, "EActionBecomeGangster",
                                             [](EAction& action, EGenericObject* owner)
                                             { return action.InitBecomeGangster(owner, 7, true, false); });
    // The cast gives null both for a failed push and for an object of another class, so one
    // assertion covers the two.
    auto* action = dynamic_cast<EActionBecomeGangster*>(pushed);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetBehaviour(), 7u);
    EXPECT_TRUE(action->GetEscape());
    EXPECT_FALSE(action->GetEscapeOption());
}

TEST_F(BecomeGangsterTest, AnOwnerThatIsNoPersonIsDone)
{
    auto* object = Add(new EObject());
    EActionBecomeGangster action;
    // Init succeeds for a plain object; the unsuitable owner shows only in Update, which answers
    // done instead of running on.
    ASSERT_TRUE(action.Init(object, 3u, true, true));
    EXPECT_EQ(action.Update(), kActionDone);
}

TEST_F(BecomeGangsterTest, TheEscapeOptionIsReadFromVersion280On)
{
    auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f));
    EActionBecomeGangster action;
    // The option is saved as false because a record without it loads as true. With true here, the
    // three versions could not be told apart.
    ASSERT_TRUE(action.Init(person, 9u, true, false));
    struct Case
    {
        int32_t version;
        bool option;
    };
    // 279 is the last version without the option and 280 the first with it; the current save
    // version shows that the newer layout still holds. Only 279 expects true, which is the value
    // the loader fills in itself.
    for (const Case c : {Case{279, true}, Case{280, false}, Case{EScene::kSaveBodyVersion, false}})
    {
        SCOPED_TRACE(c.version);
        const std::string saved = RecordAt(action, c.version);
        EActionBecomeGangster loaded;
        ASSERT_TRUE(ReadAt(loaded, saved, c.version));
        EXPECT_EQ(loaded.GetBehaviour(), 9u);
        EXPECT_TRUE(loaded.GetEscape());
        EXPECT_EQ(loaded.GetEscapeOption(), c.option);
        EXPECT_EQ(loaded.GetOwner(), person);
        // The cut runs from 0 to one byte less than the whole, so every proper prefix has to be
        // refused under the version it was written with.
        for (size_t cut = 0; cut < saved.size(); ++cut)
        {
            EActionBecomeGangster damaged;
            EXPECT_FALSE(ReadAt(damaged, saved.substr(0, cut), c.version)) << cut;
        }
    }
    // a record of version 279 carries no option
    EXPECT_GT(RecordAt(action, 280).size(), RecordAt(action, 279).size());
}

} // namespace
