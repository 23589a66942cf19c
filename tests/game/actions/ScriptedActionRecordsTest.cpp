// The recorded pushes of the scripted moves, show and hide and animation
// interrupt: what a replay reads back (the class by name, its state without
// a set-up) equals what was pushed, through a memory archive as the
// recording writes it.

#include "../SceneTestFixture.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionUsePath.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

// Save() turns an action's state into bytes, which lets one test compare actions of quite
// different classes without knowing their fields.
class ScriptedActionRecordsTest : public SceneTest
{
protected:
    // The action's saved state in an archive file of its own.
    std::string Save(EAction& action)
    {
        {
            // The archive lives only in the inner block, so it is gone before the file is read
            // back.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("action.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        // The bytes are returned as a copy, so the next call can use the same file name again.
        return vxtest::ReadFileBytes(mDir.Path() / "action.vsg");
    }
};

TEST_F(ScriptedActionRecordsTest, EveryRecordedPushReplaysToTheSameState)
{
    StartGame(0);
    // The path that the EActionUsePath row asks for; the row spells the name "ring" in lower case.
    EActor* ring = mScene->AddActor(mScene->CreateActor(kActorPath, -1, 0, false), false);
    ring->SetName(u"Ring");
    auto* person = new EPerson();
    ASSERT_EQ(mScene->AddActor(person, false), person);
    // the person's physics runs: only the three classes that ignore it are
    // pushed then, the rest waits for it to end
    person->mPhysicsDriven = true;

    // className is the name expected in the record, and underPhysics tells whether the push is
    // accepted while physics drives the person. The push function takes the mode as an argument,
    // so the same value can be compared with the recorded one.
    struct Case
    {
        const char* className;
        int32_t mode;
        bool underPhysics;
        std::function<EAction*(EGenericObject&, int32_t)> push;
    };
    const Matrix3 turned = kit::EulerToMatrix(30.0f, 5.0f, 0.0f);
    // The arguments differ from row to row, and the modes 0, 1 and 2 all occur, so a value that is
    // lost or swapped shows in the comparison. The names must match the registry exactly,
    // including the one without the EAction prefix.
    const std::vector<Case> cases = {
        {"EActionMoveToPoint", 0, true,
         [&](EGenericObject& o, int32_t m)
         { return o.PushAction<EActionMoveToPoint>(m, Vector(10, 20, 30), turned, 4.0f, 2.5f); }},
        {"EActionShowHide", 2, true,
         [](EGenericObject& o, int32_t m) { return o.PushAction<EActionShowHide>(m, false, true, 32); }},
        {"EActionUsePath", 0, false,
         [](EGenericObject& o, int32_t m) { return o.PushAction<EActionUsePath>(m, "ring", 6.0f, false); }},
        {"EActionShowIfNotColliding", 1, false,
         [](EGenericObject& o, int32_t m) { return o.PushAction<EActionShowIfNotColliding>(m); }},
        {"EActionSetInitialPosition", 0, false,
         [](EGenericObject& o, int32_t m)
         { return o.PushAction<EActionSetInitialPosition>(m, Vector(7, 8, 9)); }},
        {"EActionSetPlacement", 0, false,
         [](EGenericObject& o, int32_t m) { return o.PushAction<EActionSetPlacement>(m, 3); }},
        {"SetPositionAndRotationAndInterpolate", 0, false,
         [&](EGenericObject& o, int32_t m)
         { return o.PushAction<SetPositionAndRotationAndInterpolate>(m, Vector(1, 2, 3), turned, false); }},
        {"EActionInterruptAnim", 0, false,
         [](EGenericObject& o, int32_t m)
         { return o.PushAction<EActionInterruptAnim>(m, BLString("cough"), 1.5f, true); }},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        // A new archive for each row, so reading from its start meets the push of this row and not
        // an earlier one.
        EMemoryArchive record;
        person->mRecordActions = true;
        person->mRecordStream = &record;
        person->GetActionList().Clear();
        // Set again for each row, because a row that waits for physics to end leaves it switched
        // off.
        person->mPhysicsDriven = true;
        EAction* pushed = c.push(*person, c.mode);
        if (!c.underPhysics)
        {
            // The push is refused with null while physics runs; the same call must succeed once it
            // has ended.
            EXPECT_EQ(pushed, nullptr);
            person->mPhysicsDriven = false;
            pushed = c.push(*person, c.mode);
        }
        ASSERT_NE(pushed, nullptr);
        person->mRecordActions = false;
        // The archive is local to this round, so the person must not keep a pointer to it.
        person->mRecordStream = nullptr;

        EMemoryArchive reader(*record.GetStream());
        BLString tag;
        BLString className;
        int32_t mode = -1;
        // Starting from -1, which is neither a mode in the table nor the id of the person, a read
        // that delivers nothing cannot pass as a match.
        int32_t objectId = -1;
        // The fields must be read in the order written: tag, class name, mode, object id. What
        // follows is the action's own state, and the reader has to stand exactly there for
        // SerializeFrom.
        reader.ReadString(&tag);
        reader.ReadString(&className);
        reader.ReadInt(&mode);
        reader.ReadInt(&objectId);
        EXPECT_STREQ(tag.GetText(), "action");
        EXPECT_STREQ(className.GetText(), c.className);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(objectId, person->GetId());

        // The replayed action never joins an action list, so the test owns it and frees it at the
        // end of the round.
        std::unique_ptr<EAction> replayed(
            EActionTypeRegistry::GetInstance()->CreateByName(className.GetText()));
        ASSERT_NE(replayed, nullptr);
        ASSERT_TRUE(replayed->SerializeFrom(&reader));
        // No set-up was called, so the owner can only come from the recorded state.
        EXPECT_EQ(replayed->GetOwner(), person);
        // The pushed action has not been updated since, so it still has the state that was
        // recorded.
        EXPECT_EQ(Save(*replayed), Save(*pushed));
    }
}

} // namespace
