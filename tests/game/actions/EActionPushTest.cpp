// Pushing actions onto objects: the refusals, the insert, the set-up and the
// action record, and reading a record back through the class factory.

#include "game/actions/EActionPush.h"
#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/objects/EObject.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/EMemoryArchive.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What happened to the probe actions, in order.
std::vector<std::string> g_log;
// What the next set-up answers.
bool g_setUpAnswer = true;

// An action that logs its set-up, stop and deletion.
class ProbeAction : public EAction
{
public:
    // The name is kept as a copy because the destructor below needs it: by then the derived part
    // is gone, and a virtual GetClassName() would no longer reach the derived class.
    explicit ProbeAction(const char* className) : mClass(className) {}
    ~ProbeAction() override { g_log.push_back("delete " + mClass); }
    bool Init(EGenericObject* owner) override
    {
        // The base set-up runs first and its result is dropped, so the owner is set and the call
        // logged even when g_setUpAnswer then refuses the push.
        EAction::Init(owner);
        g_log.push_back("init " + std::string(GetClassName()));
        return g_setUpAnswer;
    }
    void Stop(bool aborted) override
    {
        g_log.push_back("stop " + std::string(GetClassName()) + (aborted ? " 1" : " 0"));
    }
    int32_t Update() override { return kActionRunning; }

private:
    std::string mClass;
};

class AimEndProbe : public ProbeAction
{
    VX_ACTION_CLASS("EActionAimEnd")

    AimEndProbe() : ProbeAction(StaticClassName()) {}
};

// No traits are specialized here for this probe, yet the physics test requires its kIgnoresPhysics
// to be true, as for DisappearProbe and ShowHideProbe.
class MoveToPointProbe : public ProbeAction
{
    VX_ACTION_CLASS("EActionMoveToPoint")

    MoveToPointProbe() : ProbeAction(StaticClassName()) {}
};

class DisappearProbe : public ProbeAction
{
    VX_ACTION_CLASS("EActionDisappear")

    DisappearProbe() : ProbeAction(StaticClassName()) {}
};

class ShowHideProbe : public ProbeAction
{
    VX_ACTION_CLASS("EActionShowHide")

    ShowHideProbe() : ProbeAction(StaticClassName()) {}
};

class NopProbe : public ProbeAction
{
    VX_ACTION_CLASS("EActionNOP")

    NopProbe() : ProbeAction(StaticClassName()) {}

    // Skips ProbeAction::Init, so a NOP never logs "init" and is accepted even while g_setUpAnswer
    // is false. Its stop and deletion are still logged. The expected logs and the empty-log checks
    // after a NOP push rely on this.
    bool Init(EGenericObject* owner) override
    {
        // the head the tests make non-interruptible
        EAction::Init(owner);
        return true;
    }
};

// A set-up that reads its object unchecked.
class PullProbe : public ProbeAction
{
    // The class writes no access label of its own, so the macro has to leave the access public:
    // the tests read mTarget directly.
    VX_ACTION_CLASS("EActionPull")

    PullProbe() : ProbeAction(StaticClassName()) {}

    using ProbeAction::Init;
    // This overload would hide the one-argument Init, which the using-declaration brings back for
    // the call at the end. The target is dereferenced at once, so a null one has to be refused
    // before the set-up is reached.
    bool Init(EGenericObject* owner, EGenericObject* target)
    {
        mTarget = target->GetId();
        return Init(owner);
    }
    int32_t mTarget = -1;
};

// A class outside the table with a state of its own, made by name through
// the class factory.
class RecordedAction : public EAction
{
public:
    static constexpr const char* kName = "EActionRecordedForTest";
    // 0 is also what the registry answers for a name it doesn't know, so this class has no id of
    // its own and is found by its name alone.
    static constexpr uint8_t StaticTypeId() { return 0; }
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return kName; }
    int32_t Update() override { return kActionRunning; }

    // The set-up fixes the duration and the text; the flag stays false.
    bool SetUp(EGenericObject* owner, float duration, const char* text)
    {
        EAction::Init(owner);
        mDuration = duration;
        mText = BLString(text);
        // A fresh action is interruptible, so false is a value that a reader can only get from the
        // record, not from the defaults.
        SetInterruptible(false);
        return g_setUpAnswer;
    }
    bool SerializeTo(EArchive* archive) override
    {
        // The base part goes first, and SerializeFrom has to read the fields in exactly this
        // order, since the archive is read back in sequence.
        if (!EAction::SerializeTo(archive))
            return false;
        archive->WriteFloat(mDuration);
        archive->WriteString(mText);
        archive->WriteBool(mFlag);
        return true;
    }
    bool SerializeFrom(EArchive* archive) override
    {
        if (!EAction::SerializeFrom(archive))
            return false;
        // The && chain fixes the order of the reads and stops at the first failure. A result of 0
        // is accepted for the string only; the float and the flag need a positive one.
        return archive->ReadFloat(&mDuration) > 0 && archive->ReadString(&mText) >= 0 &&
               archive->ReadBool(&mFlag) > 0;
    }

    float mDuration = 0.0f;
    BLString mText;
    bool mFlag = true;
};

EActionCreatorOf<RecordedAction> s_recordedCreator(RecordedAction::kName);
// The initializer does the registering; the flag only lets the fixture assert that it worked. The
// creator has to be defined above it, because statics of one file are constructed in order and the
// factory is handed its address.
const bool s_recordedRegistered = BLClassFactory::GetInstance()->Register(&s_recordedCreator) != nullptr;

} // namespace

// Specializations have to stand outside the unnamed namespace, in one that encloses the template,
// and before the first PushAction of their class. This one makes a push with a null object fail
// before the list is touched.
template <>
struct EActionPushTraits<PullProbe> : EActionPushWithRequiredObject<PullProbe>
{
};

template <>
struct EActionPushTraits<RecordedAction> : EActionPushDefaults<RecordedAction>
{
    // the text is fixed unless given
    static bool SetUp(RecordedAction& action, EGenericObject* owner, float duration,
                      const char* text = "fixed")
    {
        // Receives what the caller passed after the mode. PushAction<RecordedAction>(0, 7.25f)
        // leaves the text out, so the default "fixed" applies.
        return action.SetUp(owner, duration, text);
    }
};

namespace
{

using Log = std::vector<std::string>;

class ActionPushTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_log.clear();
        g_setUpAnswer = true;
        ASSERT_TRUE(s_recordedRegistered);
        mObject = new EObject();
        // AddActor answers the actor itself on success. The fixture never deletes mObject and
        // leaves it to the scene.
        ASSERT_EQ(mScene->AddActor(mObject, false), mObject);
    }
    void TearDown() override
    {
        // The archives are locals of the test bodies and are gone by now, so the object must drop
        // its pointer before the scene is torn down.
        mObject->mRecordActions = false;
        mObject->mRecordStream = nullptr;
        SceneTest::TearDown();
        g_log.clear();
    }

    // The classes of the object's list from the head.
    std::string Classes() const
    {
        // Names are joined with single spaces, and an empty list gives "", which the mode 4 case
        // below compares with.
        std::string text;
        EActionList& list = mObject->GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            text += std::string(i > 0 ? " " : "") + list.GetAt(i)->GetClassName();
        return text;
    }

    // Only the archive's address is kept, so it has to outlive every push made until recording is
    // switched off.
    void Record(EMemoryArchive& archive)
    {
        mObject->mRecordActions = true;
        mObject->mRecordStream = &archive;
    }

    EObject* mObject = nullptr;
};

TEST_F(ActionPushTest, APushInsertsWithTheModeAndSetsTheActionUp)
{
    AimEndProbe* first = mObject->PushAction<AimEndProbe>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOwner(), mObject);
    EXPECT_EQ(mObject->GetCurrentAction(), first);
    // constructed directly: no instance name
    EXPECT_TRUE(first->GetInstanceName().IsEmpty());
    EXPECT_EQ((Log{"init EActionAimEnd"}), g_log);

    // modes 1 to 3 place the new action as the list says
    ASSERT_NE(mObject->PushAction<NopProbe>(1), nullptr);
    EXPECT_EQ(Classes(), "EActionNOP EActionAimEnd");
    // Mode 3 places in front of the last action and mode 2 right behind the head. With NOP, AimEnd
    // both would give the same place; the next push, into three actions, tells them apart.
    ASSERT_NE(mObject->PushAction<ShowHideProbe>(3), nullptr);
    EXPECT_EQ(Classes(), "EActionNOP EActionShowHide EActionAimEnd");
    ASSERT_NE(mObject->PushAction<DisappearProbe>(2), nullptr);
    EXPECT_EQ(Classes(), "EActionNOP EActionDisappear EActionShowHide EActionAimEnd");
    // 85 is the id of EActionNOP in the fixed table, so the list's head id follows the action that
    // mode 1 put in front.
    EXPECT_EQ(mObject->GetActionList().GetHeadTypeId(), 85);
}

TEST_F(ActionPushTest, PhysicsRefusesEveryClassButThree)
{
    mObject->mPhysicsDriven = true;
    EXPECT_EQ(mObject->PushAction<AimEndProbe>(0), nullptr);
    EXPECT_EQ(mObject->PushAction<NopProbe>(4), nullptr);
    // The object passed is a real one, so this refusal comes from the physics flag and not from
    // the check for null.
    EXPECT_EQ(mObject->PushAction<PullProbe>(0, mObject), nullptr);
    EXPECT_EQ(mObject->PushAction<RecordedAction>(0, 1.0f, "x"), nullptr);
    // refused before anything was made
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(mObject->HasActions());

    EXPECT_NE(mObject->PushAction<MoveToPointProbe>(0), nullptr);
    EXPECT_NE(mObject->PushAction<DisappearProbe>(0), nullptr);
    EXPECT_NE(mObject->PushAction<ShowHideProbe>(0), nullptr);
    EXPECT_EQ(Classes(), "EActionMoveToPoint EActionDisappear EActionShowHide");

    static_assert(EActionPushTraits<MoveToPointProbe>::kIgnoresPhysics);
    static_assert(EActionPushTraits<DisappearProbe>::kIgnoresPhysics);
    static_assert(EActionPushTraits<ShowHideProbe>::kIgnoresPhysics);
    static_assert(!EActionPushTraits<AimEndProbe>::kIgnoresPhysics);
}

TEST_F(ActionPushTest, ANonInterruptibleHeadRefusesModesFourAndFiveOnly)
{
    EActionList& list = mObject->GetActionList();
    NopProbe* head = mObject->PushAction<NopProbe>(0);
    ASSERT_NE(head, nullptr);
    head->SetInterruptible(false);
    for (int32_t mode : {4, 5})
    {
        g_log.clear();
        EXPECT_EQ(mObject->PushAction<AimEndProbe>(mode), nullptr) << mode;
        EXPECT_TRUE(g_log.empty()) << mode;
        EXPECT_EQ(Classes(), "EActionNOP") << mode;
        // The same pointer, not just the same class name, shows that the head was not swapped for
        // another NOP.
        EXPECT_EQ(list.GetHead(), head);
    }
    // modes 0 to 3 queue around it
    EXPECT_NE(mObject->PushAction<AimEndProbe>(0), nullptr);
    EXPECT_NE(mObject->PushAction<ShowHideProbe>(2), nullptr);
    EXPECT_NE(mObject->PushAction<DisappearProbe>(3), nullptr);
    EXPECT_NE(mObject->PushAction<MoveToPointProbe>(1), nullptr);
    // Step by step: mode 0 gives NOP, AimEnd; mode 2 puts ShowHide behind the NOP; mode 3 puts
    // Disappear in front of AimEnd; mode 1 puts MoveToPoint ahead even of the non-interruptible
    // head.
    EXPECT_EQ(Classes(), "EActionMoveToPoint EActionNOP EActionShowHide EActionDisappear EActionAimEnd");

    // an interruptible head is replaced
    head->SetInterruptible(true);
    // Takes MoveToPoint away so that the NOP, now interruptible, is the head again and is what
    // mode 5 replaces.
    list.RemoveHead();
    EXPECT_NE(mObject->PushAction<AimEndProbe>(5), nullptr);
    EXPECT_EQ(Classes(), "EActionAimEnd EActionShowHide EActionDisappear EActionAimEnd");
}

TEST_F(ActionPushTest, ARefusedSetUpLeavesNoActionButWhatTheInsertDid)
{
    struct Case
    {
        int32_t mode;
        const char* after;
        // The whole log in order. In mode 4 only the started NOP is stopped, with 1 for aborted;
        // ShowHide never started and is just deleted. Mode 5 deletes its head with no stop logged,
        // although it was started.
        Log log;
    };
    // the list before: NOP (started), ShowHide. Mode 4 has aborted and
    // cleared it before the set-up ran, mode 5 has taken its head away; the
    // refused action is deleted without Stop.
    const Case kCases[] = {
        {0, "EActionNOP EActionShowHide", {"init EActionAimEnd", "delete EActionAimEnd"}},
        {4,
         "",
         {"stop EActionNOP 1", "delete EActionNOP", "delete EActionShowHide", "init EActionAimEnd",
          "delete EActionAimEnd"}},
        {5, "EActionShowHide", {"delete EActionNOP", "init EActionAimEnd", "delete EActionAimEnd"}},
    };
    for (const Case& c : kCases)
    {
        EActionList& list = mObject->GetActionList();
        list.Clear();
        ASSERT_NE(mObject->PushAction<NopProbe>(0), nullptr);
        ASSERT_NE(mObject->PushAction<ShowHideProbe>(0), nullptr);
        // Without this the NOP would count as not started, and the stop expected in mode 4 would
        // not be logged.
        list.GetHead()->SetStarted();
        EMemoryArchive record;
        Record(record);
        // Clearing the log and refusing set-ups come only after the two pushes: ShowHide's own
        // set-up has to succeed, and neither it nor the Clear() above may show in the log.
        g_log.clear();
        g_setUpAnswer = false;

        EXPECT_EQ(mObject->PushAction<AimEndProbe>(c.mode), nullptr) << c.mode;
        EXPECT_EQ(Classes(), c.after) << c.mode;
        EXPECT_EQ(c.log, g_log) << c.mode;
        EXPECT_EQ(record.GetSize(), 0) << c.mode;
        g_setUpAnswer = true;
        // The archive dies at the end of each pass, so the object is detached from it first.
        mObject->mRecordActions = false;
        mObject->mRecordStream = nullptr;
    }
}

TEST_F(ActionPushTest, AModeThatPlacesNothingMakesNothing)
{
    EMemoryArchive record;
    Record(record);
    // mode 3 on an empty list and modes outside 0 to 5
    for (int32_t mode : {3, -1, 6, 100})
    {
        EXPECT_EQ(mObject->PushAction<AimEndProbe>(mode), nullptr) << mode;
        EXPECT_FALSE(mObject->HasActions()) << mode;
    }
    ASSERT_NE(mObject->PushAction<NopProbe>(0), nullptr);
    EXPECT_EQ(mObject->PushAction<AimEndProbe>(6), nullptr);
    EXPECT_EQ(Classes(), "EActionNOP");
    // only the NOP was made, set up and recorded
    EXPECT_TRUE(g_log.empty());
    // The first record has to be the NOP's. Had one of the refused pushes been recorded, its
    // EActionAimEnd would be read here instead.
    EMemoryArchive reader(*record.GetStream());
    BLString tag;
    BLString className;
    reader.ReadString(&tag);
    reader.ReadString(&className);
    EXPECT_STREQ(className.GetText(), "EActionNOP");
}

TEST_F(ActionPushTest, ANullRequiredObjectIsRefusedBeforeTheInsert)
{
    ASSERT_NE(mObject->PushAction<NopProbe>(0), nullptr);
    mObject->GetActionList().GetHead()->SetStarted();
    g_log.clear();
    // even mode 4 leaves the list as it was
    EXPECT_EQ(mObject->PushAction<PullProbe>(4, nullptr), nullptr);
    // A bare nullptr is passed on as nullptr_t, the cast one as an object pointer, so the refusal
    // is checked for both argument types.
    EXPECT_EQ(mObject->PushAction<PullProbe>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(Classes(), "EActionNOP");

    PullProbe* pull = mObject->PushAction<PullProbe>(0, mObject);
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->mTarget, mObject->GetId());
}

TEST_F(ActionPushTest, RecordsCarryTheModePassedAndOnlySuccessfulPushes)
{
    EMemoryArchive record;
    Record(record);
    ASSERT_NE(mObject->PushAction<AimEndProbe>(0), nullptr);
    ASSERT_NE(mObject->PushAction<ShowHideProbe>(3), nullptr);
    g_setUpAnswer = false;
    EXPECT_EQ(mObject->PushAction<DisappearProbe>(2), nullptr);
    g_setUpAnswer = true;
    ASSERT_NE(mObject->PushAction<RecordedAction>(2, 2.5f, "hose"), nullptr);
    ASSERT_NE(mObject->PushAction<NopProbe>(5), nullptr);
    // ShowHide went in front of the lone AimEnd, the recorded action right behind ShowHide, and
    // mode 5 then replaced ShowHide with the NOP.
    EXPECT_EQ(Classes(), std::string("EActionNOP ") + RecordedAction::kName + " EActionAimEnd");
    mObject->mRecordActions = false;
    ASSERT_NE(mObject->PushAction<NopProbe>(0), nullptr);

    struct Expected
    {
        const char* className;
        int32_t mode;
    };
    const Expected kExpected[] = {
        {"EActionAimEnd", 0},
        {"EActionShowHide", 3},
        {RecordedAction::kName, 2},
        {"EActionNOP", 5},
    };
    EMemoryArchive reader(*record.GetStream());
    for (const Expected& e : kExpected)
    {
        BLString tag;
        BLString className;
        int32_t mode = -1;
        int32_t id = -1;
        // A record is the tag, the class name, the mode and the object's id, followed by the
        // action's state. The state has no length in front, so each one must be read in full to
        // reach the next tag.
        ASSERT_GT(reader.ReadString(&tag), 0);
        reader.ReadString(&className);
        reader.ReadInt(&mode);
        reader.ReadInt(&id);
        EXPECT_STREQ(tag.GetText(), "action");
        EXPECT_STREQ(className.GetText(), e.className);
        EXPECT_EQ(mode, e.mode) << e.className;
        EXPECT_EQ(id, mObject->GetId());
        // the state: the base part, then the class's own
        if (std::string(className.GetText()) != RecordedAction::kName)
        {
            // the other probes are read as far as their base part
            BLString name;
            // These start as the opposite of what is expected, so a read that leaves them
            // untouched fails the checks.
            int32_t owner = 0;
            bool interruptible = false;
            bool started = true;
            reader.ReadString(&name);
            reader.ReadInt(&owner);
            reader.ReadBool(&interruptible);
            reader.ReadBool(&started);
            EXPECT_EQ(owner, mObject->GetId());
            EXPECT_TRUE(interruptible);
            EXPECT_FALSE(started);
            continue;
        }
        // Owns the new action for this pass; the cast below only looks at it.
        std::unique_ptr<NamedInstance> made(BLClassFactory::GetInstance()->CreateByName(className.GetText()));
        auto* action = dynamic_cast<RecordedAction*>(made.get());
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->SerializeFrom(&reader));
        EXPECT_EQ(action->GetOwner(), mObject);
        EXPECT_FLOAT_EQ(action->mDuration, 2.5f);
        EXPECT_STREQ(action->mText.GetText(), "hose");
        EXPECT_FALSE(action->IsInterruptible());
    }
    // nothing after the last record
    BLString more;
    // The NOP pushed after recording was switched off would show up here as a fifth record.
    EXPECT_LE(reader.ReadString(&more), 0);
}

TEST_F(ActionPushTest, AReplayedRecordEqualsThePushedStateByteForByte)
{
    EMemoryArchive record;
    Record(record);
    RecordedAction* pushed = mObject->PushAction<RecordedAction>(0, 7.25f);
    ASSERT_NE(pushed, nullptr);
    // the push's fixed text
    EXPECT_STREQ(pushed->mText.GetText(), "fixed");
    // The pushed state is saved now, before the replay adds a second action to the same list.
    EMemoryArchive atSetUp;
    ASSERT_TRUE(pushed->SerializeTo(&atSetUp));

    // replay: by name through the class factory, the state read back, no
    // set-up, inserted with the recorded mode
    EMemoryArchive reader(*record.GetStream());
    BLString tag;
    BLString className;
    int32_t mode = -1;
    int32_t id = -1;
    reader.ReadString(&tag);
    reader.ReadString(&className);
    reader.ReadInt(&mode);
    reader.ReadInt(&id);
    ASSERT_STREQ(className.GetText(), RecordedAction::kName);
    auto* replayed =
        static_cast<RecordedAction*>(BLClassFactory::GetInstance()->CreateByName(className.GetText()));
    ASSERT_NE(replayed, nullptr);
    // Checked before the state is read back: the pushed action was constructed without an instance
    // name, and the replayed one must still write the same bytes.
    EXPECT_STREQ(replayed->GetInstanceName().GetText(), RecordedAction::kName);
    ASSERT_TRUE(replayed->SerializeFrom(&reader));
    EGenericObject* target = mScene->GetGenericObject(id);
    ASSERT_EQ(target, mObject);
    // Inserting straight into the list, instead of pushing, runs no second set-up and writes no
    // second record. The list takes the raw pointer, so nothing here deletes it.
    target->GetActionList().Insert(mode, replayed);

    EMemoryArchive again;
    ASSERT_TRUE(replayed->SerializeTo(&again));
    ASSERT_EQ(again.GetSize(), atSetUp.GetSize());
    // GetSize() counts bits, so the size is rounded up to whole bytes: 8 bits need 1 byte, 9 bits
    // need 2. Both buffers start zeroed.
    std::vector<char> a(static_cast<size_t>((again.GetSize() + 7) / 8));
    std::vector<char> b(a.size());
    again.CopyTo(a.data(), static_cast<int32_t>(a.size()));
    atSetUp.CopyTo(b.data(), static_cast<int32_t>(b.size()));
    EXPECT_EQ(a, b);
    // Mode 0 was recorded, so the replayed action stands behind the pushed one and the name
    // appears twice.
    EXPECT_EQ(Classes(), std::string(RecordedAction::kName) + " " + RecordedAction::kName);
}

} // namespace
