// A unit opening a door of an open house: the set-up, the distance from the
// door's model, the locked door, the door that opens, the house that is gone,
// and the saved state with its damaged forms.

#include "../SceneTestFixture.h"
#include "../objects/OpenHouseDoorsFixture.h"
#include "game/actions/EActionOpenDoor.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/FSDevice.h"

#include <string>

namespace
{

using openhousetest::DoorSpec;

// The tests set a person at a measured distance from a door, run the action and judge it by the
// door's state and the console. The result code cannot tell success from refusal, since the
// updates here end as done either way. Console lines are therefore forgotten just before an update
// whose output matters. For the saved state, two helpers pass the record through real files in the
// test's directory.
class OpenDoorTest : public OpenHouseDoorsTest
{
protected:
    // A person whose box is the point itself: its distance to a point is
    // the plain 2-D distance.
    EPerson* PersonAt(const kit::Vector& at)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetTransformRaw(at, kit::Matrix3());
        // Reset must come before the extension: an emptied box extended by one point has no size,
        // so no body width shortens the distance.
        person->ResetBoundingBox();
        person->ExtendBoundingBox(at);
        return person;
    }
    // The action's save record as a save game holds it, and read back.
    std::string SaveRecordOf(EAction& action)
    {
        {
            // The inner scope ends the archive's life before the file is read back, so the record
            // is completely written by then.
            EArchive archive;
            EXPECT_TRUE(archive.Create(FSDevice::FromOsPath((mDir.Path() / "record.vsg").string()).GetText(),
                                       nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "record.vsg");
    }
    bool ReadSaveRecord(EAction& action, const std::string& bytes)
    {
        // The bytes go to a file of their own, so a shortened record can be tried without touching
        // the saved one.
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(FSDevice::FromOsPath((mDir.Path() / "load.vsg").string()).GetText(), nullptr,
                          nullptr, 0, false))
            return false;
        // Must be the version used for saving, or the two sides could disagree about the layout.
        archive.SetVersion(EScene::kSaveBodyVersion);
        return action.SerializeFrom(&archive);
    }
};

TEST_F(OpenDoorTest, TheSetUpNeedsAHouse)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}));
    EPerson* person = PersonAt(kit::Vector(40.0f, 50.0f, 0.0f));
    // A null house makes the set-up fail, and the count below shows that the refused action is not
    // left in the queue.
    EXPECT_EQ(person->PushAction<EActionOpenDoor>(0, static_cast<EGenericObject*>(nullptr), 1), nullptr);
    EXPECT_EQ(person->GetActionCount(), 0);
    EActionOpenDoor* open = person->PushAction<EActionOpenDoor>(0, static_cast<EGenericObject*>(house), 1);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetTypeId(), 86);
    EXPECT_EQ(open->GetHouseId(), house->GetId());
    EXPECT_EQ(open->GetDoorId(), 1);
    EActionInfo info;
    open->GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetObjectId(0), house->GetId());
    EXPECT_EQ(info.GetInt(1), 1);
    person->GetActionList().Clear();
}

TEST_F(OpenDoorTest, TheDoorOpensOnlyWithinReachAndUnlocked)
{
    struct Case
    {
        const char* what;
        float away;
        int32_t actionType;
        int32_t stateAfter;
        const char* line;
    };
    // the door's model centre stands at (40, 2); the person straight out
    // from it along y
    const Case cases[] = {
        {"a door 100.5 away", 100.5f, 0, EOpenHouse::kDoorClosed, "?door is too far away (100.50)!"},
        {"a door 99.5 away", 99.5f, 0, EOpenHouse::kDoorOpen, nullptr},
        {"a locked door", 10.0f, 17, EOpenHouse::kDoorLocked, "door is locked!"},
        {"an open door", 10.0f, 16, EOpenHouse::kDoorOpen, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConsole->Forget();
        EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1, .actionType = c.actionType}}));
        const kit::Vector door = house->GetChildPosition(1);
        if (c.actionType == 0)
        {
            // The door's height of 100 against the person's 0 would spoil the distances above if
            // it counted, so these cases also show that it does not.
            ASSERT_TRUE(door.IsNear(kit::Vector(40.0f, 2.0f, 100.0f), 1e-3f));
        }
        EPerson* person = PersonAt(kit::Vector(door.x, door.y + c.away, 0.0f));
        // Forgets whatever building the house and placing the person printed, so the empty-console
        // check sees the action alone.
        mConsole->Forget();
        EActionOpenDoor action;
        ASSERT_TRUE(action.Init(person, house, 1));
        EXPECT_EQ(action.Update(), kActionDone);
        EXPECT_EQ(StateOf(*house, 1), c.stateAfter);
        // The text after << is evaluated only when a check fails, so front() is not called on an
        // empty list.
        if (c.line != nullptr)
            EXPECT_TRUE(mConsole->Has(c.line)) << c.line;
        else
            EXPECT_TRUE(mConsole->Lines().empty()) << mConsole->Lines().front();
        mScene->RemoveActor(person);
    }
}

TEST_F(OpenDoorTest, AHouseThatIsGoneEndsTheActionWithoutTouchingAnything)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}));
    EPerson* person = PersonAt(kit::Vector(40.0f, 50.0f, 0.0f));
    auto* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);
    EActionOpenDoor action;
    ASSERT_TRUE(action.Init(person, house, 1));
    // The pointer is still needed after the fixture's list is cleared, so removing the house from
    // the scene comes last. The action was set up earlier and is left with an id that no longer
    // leads to a house.
    mHouses.clear();
    house->DestroyPartEntities();
    mScene->RemoveActor(house);
    mConsole->Forget();
    EXPECT_EQ(action.Update(), kActionDone);
    EXPECT_TRUE(mConsole->Lines().empty());
    // an identifier that names something else than an open house
    EActionOpenDoor other;
    // The set-up accepts any object; it is the update that finds this one is no open house and
    // ends quietly.
    ASSERT_TRUE(other.Init(person, object, 1));
    EXPECT_EQ(other.Update(), kActionDone);
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(OpenDoorTest, ALoadedActionOpensTheSameDoorAndCutRecordsAreRefused)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}, {.id = 2}}));
    EPerson* person = PersonAt(kit::Vector(40.0f, 50.0f, 0.0f));
    EActionOpenDoor action;
    // Door 2 of two is used so that a loader falling back on the first door would be caught.
    ASSERT_TRUE(action.Init(person, house, 2));
    const std::string bytes = SaveRecordOf(action);
    // The action's own fields close the record: the house id, then the door id.
    const std::string tail = RecordBytes().Int(house->GetId()).Int(2).Str();
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    // Created by its registered name, so the test also covers the registry entry.
    EAction* created = EActionTypeRegistry::GetInstance()->CreateByName("EActionOpenDoor");
    ASSERT_NE(created, nullptr);
    auto* loaded = static_cast<EActionOpenDoor*>(created);
    ASSERT_TRUE(ReadSaveRecord(*loaded, bytes));
    EXPECT_EQ(loaded->GetOwner(), person);
    EXPECT_EQ(loaded->GetDoorId(), 2);
    // The first action was never updated, so door 2 can only have been opened by the loaded one.
    EXPECT_EQ(loaded->Update(), kActionDone);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorClosed);
    delete loaded;

    // Cuts the record at each byte of the action's own fields, from none of them present to one
    // byte short.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        EActionOpenDoor cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, size))) << size;
        // Even where the cut leaves the house id whole and breaks only the door id, neither may be
        // taken over: both stay at -1.
        EXPECT_EQ(cut.GetHouseId(), -1);
        EXPECT_EQ(cut.GetDoorId(), -1);
    }
}

} // namespace
