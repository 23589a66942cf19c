// The freeplay observers: the observer mark, the person-out-of-play test,
// the direct insertion of actions, the controller's list and update cycle,
// the dispatch of the mission notifications, the escape paths, the
// training's camera flight, the fire plane and the observers' save record.

#include "FreeplayRulesFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFPObserver.h"
#include "game/freeplay/EFPObserverFactory.h"
#include "game/objects/EOpenHouse.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace freeplayobserverstest
{

using freeplayrules::FreeplayRulesTest;
using freeplayrules::Narrow;

// What the probes heard, in order ("update A", "finished B" ...).
std::vector<std::string> g_heard;
// Probes alive now.
int32_t g_live = 0;

// An observer whose answers the test sets; it logs every notification with
// its name and writes one value of its own to its record.
class Probe : public EFPObserver
{
public:
    // Leaves type -1 and watched id 0, which the base constructor without arguments sets. The
    // factory's creators build probes this way, so type and watched id can only arrive with
    // loading.
    Probe() { ++g_live; }
    Probe(int32_t type, int32_t watched, const char* name) : EFPObserver(type, watched), name(name)
    {
        ++g_live;
    }
    ~Probe() override { --g_live; }

    // The base writes its part first and the probe adds one int after it. SerializeFrom must read
    // in the same order, and the damaged-list test counts its byte offsets from the end of this
    // layout.
    bool SerializeTo(EArchive* archive) override
    {
        if (!EFPObserver::SerializeTo(archive))
            return false;
        archive->WriteInt(value);
        return true;
    }
    bool SerializeFrom(EArchive* archive) override
    {
        if (!EFPObserver::SerializeFrom(archive))
            return false;
        // The int goes into a local first, so a record that ends too early makes this return false
        // and leaves value as it was.
        saverecord::Reader in(archive);
        int32_t read = 0;
        in.Int(read);
        if (!in.Ok())
            return false;
        value = read;
        return true;
    }
    // The log entry comes before the callback, so the heard order is the order in which observers
    // were reached, even if a callback changes the list. A non-zero answer tells the controller
    // that this observer is done and can be deleted.
    int32_t Update() override
    {
        Hear("update");
        if (onUpdate)
            onUpdate();
        return updateAnswer;
    }
    // The comma logs first and then yields the answer. With 0 the controller goes on to the next
    // observer; any other value ends its walk and becomes its result.
    int32_t OnActionFinished(const char*, const EActionInfo&) override { return Hear("finished"), answer; }
    int32_t OnActionStart(const char*, const EActionInfo&) override { return Hear("start"), answer; }
    int32_t OnActionAborted(const char*, const EActionInfo&) override { return Hear("aborted"), answer; }
    int32_t OnPathEnd(EActor*, EGenericObject*) override { return Hear("path"), answer; }
    int32_t OnMoveBlocked(EGenericObject*, EActor*, int32_t) override { return Hear("blocked"), answer; }
    // The fixed false lets the controller go on to the next observer: the notices test expects
    // three probes in a row to hear "flattened".
    bool OnObjectFlattened(EGenericObject*, EGenericObject*) override { return Hear("flattened"), false; }
    bool CanFlattenObject(EGenericObject*, EGenericObject*) override { return Hear("flatten"), allow; }
    void OnPhysicsContact(EGenericObject*, EGenericObject*, const kit::Vector&, const kit::Vector&,
                          float) override
    {
        Hear("contact");
    }
    // Logs only whether an object and a point were passed, not which, so a hit reads "shot object
    // point A" and a miss "shot none none A".
    bool CanShotHit(EPerson*, EGenericObject* hit, const kit::Vector* point) override
    {
        Hear(std::string("shot ") + (hit != nullptr ? "object" : "none") +
             (point != nullptr ? " point" : " none"));
        return allow;
    }
    void OnTrigger(const char* trigger, EGenericObject*) override { Hear(std::string("trigger ") + trigger); }
    bool CanIssueCommand(const char* command, EGenericObject*, EGenericObject*) override
    {
        return Hear(std::string("command ") + command), allow;
    }
    void OnUseFinished(EGenericObject*, EGenericObject*) override { Hear("used"); }
    // The building a probe claims to hold, -1 for none. The action-finished rules compare an
    // action's target with it for type 7, the hostage rows.
    int32_t GetKeptBuildingId() const override { return building; }

    std::string name;
    int32_t answer = 0;
    bool allow = true;
    int32_t updateAnswer = 0;
    int32_t value = 0;
    int32_t building = -1;
    std::function<void()> onUpdate;

private:
    // Entries have the form "what name", for example "finished B". The expected lists in the tests
    // are compared with this text exactly, so a change of the format changes them too.
    void Hear(const std::string& what) { g_heard.push_back(what + " " + name); }
};

// Has the signature the observer factory expects of a creator. It gets no type, so the type has to
// be filled in by the load.
std::unique_ptr<EFPObserver> MakeProbe()
{
    return std::make_unique<Probe>();
}

// As the training observer: no record at all.
class Silent : public Probe
{
public:
    using Probe::Probe;
    // Both directions report success without touching the archive. If only one of them did, the
    // reader would lose its place and the observers behind this one would load wrong values.
    bool SerializeTo(EArchive*) override { return true; }
    bool SerializeFrom(EArchive*) override { return true; }
};

std::unique_ptr<EFPObserver> MakeSilent()
{
    return std::make_unique<Silent>();
}

// The training incident: counts the ends of its camera flight.
class TrainingProbe : public EFreeplayEvent
{
public:
    explicit TrainingProbe(const BLWString& name) : EFreeplayEvent(name) {}
    void EndCutscene() override { ++sEnded; }
    // Static because the incident is built by a creator and owned by the controller, so a test has
    // no typed pointer to ask. SetUp and the test's loop set it back to 0.
    static int32_t sEnded;
};
int32_t TrainingProbe::sEnded = 0;

std::unique_ptr<EFreeplayEvent> MakeTraining(const BLWString& name)
{
    return std::make_unique<TrainingProbe>(name);
}

using Heard = std::vector<std::string>;

// Adds helpers for building, listing and saving observers to the rules fixture. Tests that need
// only the controller create an EFreeplay of their own; those that go through the game, its clock
// or its action lists take the one from Begin().
class FreeplayObserversTest : public FreeplayRulesTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the path below needs the scene it sets up. The live counter
        // is deliberately not reset here: the tests compare it with absolute numbers, so a probe
        // that outlived its test would show up in a later one.
        FreeplayRulesTest::SetUp();
        g_heard.clear();
        TrainingProbe::sEnded = 0;
        // the first identifier goes to no generic object: id 0 is what the
        // observers of nothing carry
        ASSERT_NE(mScene->CreatePath(), nullptr);
    }
    void TearDown() override
    {
        // Creators, hint display and tick rate are not part of the fixture object, so they would
        // carry over into whichever test runs next.
        EFPObserverFactory::ClearCreators();
        EFreeplay::ClearEventCreators();
        // The fire plane test installs a callback that refers to a vector on its own stack. That
        // vector is gone by now, so the callback must not stay installed.
        EMission::SetHintDisplay(nullptr);
        k7_tickspersecond.SetInt(20);
        FreeplayRulesTest::TearDown();
    }

    // The controller takes ownership and the caller keeps a plain pointer for setting answers. The
    // pointer is valid only until the controller deletes the probe, for example in the update
    // cycle after a non-zero answer.
    static Probe* Add(EFreeplay& freeplay, int32_t type, int32_t watched, const char* name)
    {
        auto probe = std::make_unique<Probe>(type, watched, name);
        Probe* raw = probe.get();
        freeplay.AddObserver(std::move(probe));
        return raw;
    }
    // Keeps the list order, so comparing the result checks order and duplicates as well as which
    // types are present.
    static std::vector<int32_t> Types(const EFreeplay& freeplay)
    {
        std::vector<int32_t> out;
        for (const EFPObserver* observer : freeplay.GetObservers())
            out.push_back(observer->GetTypeId());
        return out;
    }
    // A target of -1 means that no object is set at all; otherwise the target goes into slot 0,
    // where the dispatch rules look for it.
    static EActionInfo Info(EGenericObject* owner, int32_t target)
    {
        EActionInfo info;
        info.mOwner = owner;
        if (target != -1)
            info.SetObjectId(0, target);
        return info;
    }

    // The observers' record in a file archive.
    std::string SaveObservers(EFreeplay& freeplay)
    {
        {
            // The inner block ends the archive's life before the file is read back, so the bytes
            // returned below are those of a finished file.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("observers.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(freeplay.SerializeObserversTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "observers.vsg");
    }
    bool LoadObservers(EFreeplay& freeplay, const std::string& bytes)
    {
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        // A file that does not open and a record that does not load both give false, so callers
        // that expect a failure cannot tell the two apart by the result.
        if (!archive.Open(PathOf("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        return freeplay.SerializeObserversFrom(&archive);
    }
};

// ---- The observer mark ----

TEST_F(FreeplayObserversTest, TheMarkFollowsTheObserversLife)
{
    struct Case
    {
        const char* what;
        bool known;
        bool takenOut;
        // The two columns differ in time, not in meaning. Taking an observer out of the list does
        // not give the mark back; only its deletion does. For the third row the mark is 12 while
        // listed, still 12 once taken out, and -1 after the controller is gone.
        int32_t markWhileAlive;
        int32_t markAfterTakeOut;
    };
    const Case cases[] = {
        {"watched object", true, false, 12, 12},
        {"unknown object id", false, false, -1, -1},
        {"taken out by type", true, true, 12, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = MakePerson(1);
        EPerson* bystander = MakePerson(1);
        // The value 5 is set by hand without an observer behind it, so any change to it would come
        // from an observer resetting a person it does not watch.
        bystander->mIncidentRole = 5;
        {
            auto freeplay = std::make_unique<EFreeplay>();
            Add(*freeplay, 12, c.known ? person->GetId() : 987654, "A");
            EXPECT_EQ(person->mIncidentRole, c.markWhileAlive);
            if (c.takenOut)
            {
                // The returned pointer is not handed over: the controller moves the observer to a
                // second list and still deletes it at its own end. That is why the live count
                // stays 1 here and drops to 0 after the block.
                EFPObserver* removed = freeplay->RemoveObserverByType(12);
                ASSERT_NE(removed, nullptr);
                EXPECT_EQ(removed->GetTypeId(), 12) << "the type id stays";
                EXPECT_FALSE(freeplay->HasObserverOfType(12));
                EXPECT_FALSE(freeplay->IsObserved(person->GetId()));
                EXPECT_EQ(freeplay->GetRemovedObserverCount(), 1u);
                EXPECT_EQ(g_live, 1) << "kept, not deleted";
            }
            else
            {
                EXPECT_TRUE(freeplay->HasObserverOfType(12));
                EXPECT_EQ(freeplay->IsObserved(person->GetId()), c.known);
            }
            EXPECT_EQ(person->mIncidentRole, c.markAfterTakeOut);
        }
        // the controller's end deletes every observer, those taken out too
        EXPECT_EQ(g_live, 0);
        EXPECT_EQ(person->mIncidentRole, -1);
        EXPECT_EQ(bystander->mIncidentRole, 5) << "nobody else's mark is touched";
    }
}

TEST_F(FreeplayObserversTest, ALoadingObserverAndOneWhoseObjectLeftTouchNoMark)
{
    // This person is not touched by the first block. The default constructed probe must run its
    // constructor and destructor without looking for an object to mark.
    EPerson* person = MakePerson(1);
    {
        Probe loading;
        EXPECT_EQ(loading.GetTypeId(), -1);
        EXPECT_EQ(loading.GetWatchedId(), 0);
    }
    auto probe = std::make_unique<Probe>(6, person->GetId(), "A");
    // GetObject looks the id up at the time of the call and does not remember a pointer, so the
    // same probe finds the person before the removal and nothing after it.
    EXPECT_EQ(probe->GetObject(), person);
    mScene->RemoveActor(person);
    EXPECT_EQ(probe->GetObject(), nullptr);
    // the object is gone: nothing to reset (the sanitizer would see a stale
    // look-up)
    probe.reset();
    EXPECT_EQ(g_live, 0);
}

TEST_F(FreeplayObserversTest, TheMarkTravelsWithTheObjectsSaveRecord)
{
    EPerson* person = MakePerson(1);
    // The mark is set by the constructor alone; no controller is involved. Here it becomes 25 and
    // is then written as part of the person's record.
    Probe probe(25, person->GetId(), "A");
    const std::string bytes = SaveRecordOf(*person);
    // The copy is read from the bytes and no observer watches it, so its 25 can only come from the
    // record. This matters because loading observers sets no mark: after a load the mark must
    // arrive with the object itself.
    EPerson copy(nullptr);
    ASSERT_TRUE(ReadSaveRecord(copy, bytes));
    EXPECT_EQ(copy.mIncidentRole, 25);
}

// ---- Out of play and direct insertion ----

TEST_F(FreeplayObserversTest, APersonIsOutOfPlayForEachReason)
{
    EVehicle* vehicle = MakeVehicle();
    struct Case
    {
        const char* what;
        std::function<void(EPerson&)> change;
        bool out;
    };
    const Case cases[] = {
        {"busy and free", [](EPerson&) {}, false},
        {"no actions", [](EPerson& p) { p.GetActionList().Clear(); }, true},
        {"in a vehicle", [vehicle](EPerson& p) { p.SetVehicle(vehicle); }, true},
        {"with a carrier", [](EPerson& p) { p.mCarrierId = 4711; }, true},
        {"carried", [](EPerson& p) { p.mCarried = 1; }, true},
        {"injured", [](EPerson& p) { p.mLifeState = kPersonInjured; }, true},
        {"dead", [](EPerson& p) { p.mLifeState = kPersonDead; }, true},
        {"hidden", [](EPerson& p) { p.Hide(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = MakePerson(1);
        // An empty action list is itself a reason to be out of play. Without this action the row
        // "busy and free" would answer true, and the other rows would pass whatever their change
        // does.
        ASSERT_TRUE(person->GetActionList().Insert(0, new EActionNOP()));
        c.change(*person);
        // Built after the change, and asked both ways: the static test takes the person, the
        // probe's own method finds the same person by its id. The two must agree.
        Probe probe(0, person->GetId(), "A");
        EXPECT_EQ(EFPObserver::IsOutOfPlay(person), c.out);
        EXPECT_EQ(probe.IsPersonOutOfPlay(), c.out);
    }
    // An id that finds nobody counts as out of play, so an observer whose person has vanished need
    // not check for that case separately.
    Probe gone(0, 987654, "B");
    EXPECT_TRUE(gone.IsPersonOutOfPlay()) << "no person with the id";
}

TEST_F(FreeplayObserversTest, ADirectInsertionAbortsTheListAndRecordsOnlyWhatItPlaced)
{
    EPerson* person = MakePerson(1);
    // Gives the list something to lose, so that the empty list after the refused insertion proves
    // it was cleared and not simply empty from the start.
    ASSERT_TRUE(person->GetActionList().Insert(0, new EActionNOP()));
    EMemoryArchive record;
    person->mRecordActions = true;
    person->mRecordStream = &record;

    int32_t inits = 0;
    auto* refused = new EActionNOP();
    // The list is cleared before the init callback runs, so a refusal does not bring the old
    // action back. Recording comes after a successful init, which is why the stream stays empty.
    // The refused action is not used again once the call returns, as it has left the list.
    EXPECT_EQ(EFPObserver::InsertAction(*person, refused,
                                        [&](EAction&, EGenericObject*)
                                        {
                                            ++inits;
                                            return false;
                                        }),
              nullptr);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(person->GetActionList().IsEmpty()) << "mode 4 cleared the list, the failed action left it";
    EXPECT_EQ(record.GetSize(), 0) << "nothing recorded";

    auto* placed = new EActionNOP();
    // The same call with an init that succeeds: the answer is the very action passed in, now head
    // of the list and owned by the person.
    EAction* answer = EFPObserver::InsertAction(
        *person, placed, [&](EAction& action, EGenericObject* owner) { return action.Init(owner); });
    ASSERT_EQ(answer, placed);
    EXPECT_EQ(person->GetActionList().GetHead(), placed);
    EXPECT_EQ(placed->GetOwner(), person);
    // The stream is a local of this test while the person lives on in the scene, so the pointer to
    // it must be cleared before the test returns.
    person->mRecordActions = false;
    person->mRecordStream = nullptr;

    // Reads the recording back in the order it was written: the tag "action", the class name, the
    // insertion mode, the owner's id and then the action's own record. Another order would misread
    // the strings, whose length varies.
    EMemoryArchive reader(*record.GetStream());
    BLString tag;
    BLString className;
    // Starts at -1, as does the id below, so a read that delivers nothing fails the comparison
    // with 4 instead of passing by chance.
    int32_t mode = -1;
    int32_t id = -1;
    reader.ReadString(&tag);
    reader.ReadString(&className);
    reader.ReadInt(&mode);
    reader.ReadInt(&id);
    EXPECT_STREQ(tag.GetText(), "action");
    EXPECT_STREQ(className.GetText(), "EActionNOP");
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(id, person->GetId());
    EActionNOP replayed;
    EXPECT_TRUE(replayed.SerializeFrom(&reader)) << "the action's own record follows";
    EXPECT_EQ(replayed.GetOwner(), person);
}

// ---- The list and its update cycle ----

TEST_F(FreeplayObserversTest, TheUpdateCycleDeletesTheDoneAndTakesTheNextFirst)
{
    EFreeplay* freeplay = Begin();
    EPerson* watched = MakePerson(1);
    Probe* a = Add(*freeplay, 1, watched->GetId(), "A");
    Probe* b = Add(*freeplay, 2, 0, "B");
    Probe* c = Add(*freeplay, 3, 0, "C");
    EXPECT_EQ(watched->mIncidentRole, 1);
    // A non-zero answer marks A as done. It is the only one of the first three to be deleted in
    // this cycle, and the only one watching a person.
    a->updateAnswer = 1;
    // the last one appends another: it waits for the next cycle
    c->onUpdate = [freeplay, c]
    {
        c->onUpdate = nullptr;
        Add(*freeplay, 4, 0, "D");
    };
    // the middle one takes itself out and goes on
    b->onUpdate = [freeplay, b]
    {
        b->onUpdate = nullptr;
        EXPECT_EQ(freeplay->RemoveObserverByType(2), b);
    };
    // The list starts as A, B, C. A is deleted, B moves to the removed ones, C stays and D is
    // appended, which leaves types 3 and 4. Neither change may make the walk skip C, and D is not
    // run although it is added while the last observer is running. Four probes less A leaves 3
    // alive.
    freeplay->UpdateObservers();
    EXPECT_EQ((Heard{"update A", "update B", "update C"}), g_heard);
    EXPECT_EQ((std::vector<int32_t>{3, 4}), Types(*freeplay));
    EXPECT_EQ(watched->mIncidentRole, -1) << "the done observer gave its mark back";
    EXPECT_EQ(g_live, 3) << "B is kept apart, C and D listed";

    g_heard.clear();
    freeplay->UpdateObservers();
    EXPECT_EQ((Heard{"update C", "update D"}), g_heard);
}

TEST_F(FreeplayObserversTest, AnObserverTakenOutWhileItRunsAndDoneIsDeleted)
{
    EFreeplay* freeplay = Begin();
    Probe* a = Add(*freeplay, 8, 0, "A");
    Add(*freeplay, 9, 0, "B");
    // Differs from B in the test above, which took itself out but answered 0 and was therefore
    // kept. Here the observer is both taken out and done.
    a->updateAnswer = 1;
    a->onUpdate = [freeplay] { freeplay->RemoveObserverByType(8); };
    // While A runs it moves to the removed ones; its answer 1 then deletes it from there, so the
    // removed count is 0 and only B lives. The pointer to A must not be used after this call.
    freeplay->UpdateObservers();
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(freeplay->GetRemovedObserverCount(), 0u);
    EXPECT_EQ((std::vector<int32_t>{9}), Types(*freeplay));
}

TEST_F(FreeplayObserversTest, TheTickUpdatesTheObservers)
{
    EFreeplay* freeplay = Begin();
    Probe* a = Add(*freeplay, 8, 0, "A");
    a->updateAnswer = 1;
    // The clock moves first and the controller's Tick follows, as in the fire plane test. One such
    // pair gives one observer update.
    mGame->GetClock().Tick();
    freeplay->Tick();
    EXPECT_EQ((Heard{"update A"}), g_heard);
    EXPECT_TRUE(freeplay->GetObservers().empty());
}

// ---- Dispatch ----

TEST_F(FreeplayObserversTest, VetoesStopAtTheFirstRefusalAndSkipObserversOfNothing)
{
    EPerson* shooter = MakePerson(2);
    EPerson* target = MakePerson(1);
    struct Case
    {
        bool first;
        bool second;
        bool result;
        // Names of the probes expected to be asked, in list order. In the second row A refuses, so
        // B must not appear.
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {true, true, true, {"A", "B"}},
        {false, true, false, {"A"}},
        {true, false, false, {"A", "B"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        EFreeplay freeplay;
        // Watches -1 and would refuse anything. It stands first in the list, so the first row
        // could not give true if it were asked. An id of 0 is different: B carries it and is
        // asked.
        Probe* nothing = Add(freeplay, 3, -1, "N");
        nothing->allow = false;
        Add(freeplay, 5, target->GetId(), "A")->allow = c.first;
        Add(freeplay, 6, 0, "B")->allow = c.second;
        // Builds the expected entries for one kind of question and then empties the log, so the
        // three questions below are checked separately.
        auto expect = [&](const std::string& prefix)
        {
            Heard heard;
            for (const std::string& who : c.asked)
                heard.push_back(prefix + " " + who);
            EXPECT_EQ(heard, g_heard);
            g_heard.clear();
        };
        EXPECT_EQ(freeplay.CanIssueCommand(BLString("Arrest"), shooter, target), c.result);
        expect("command Arrest");
        EXPECT_EQ(freeplay.CanShootAt(shooter, target, kit::Vector(1.0f, 2.0f, 3.0f)), c.result);
        expect("shot object point");
        // Takes ids where the two questions above take objects; the probes still receive it as the
        // object-based CanFlattenObject.
        EXPECT_EQ(freeplay.CanPlanate(target->GetId(), shooter->GetId()), c.result);
        expect("flatten");
    }
    // a shot that hit nothing has neither object nor point
    EFreeplay freeplay;
    Add(freeplay, 5, 0, "A");
    EXPECT_TRUE(freeplay.CanShootAt(shooter, nullptr, kit::Vector()));
    EXPECT_EQ((Heard{"shot none none A"}), g_heard);
}

TEST_F(FreeplayObserversTest, ActionStartsReachTheirObserversAndMovesOnlyInTraining)
{
    EPerson* watched = MakePerson(1);
    EPerson* stranger = MakePerson(1);
    const int32_t w = watched->GetId();
    // A row names an action, its owner and its target, and who hears of it. EActionUse reaches
    // anyone with a watched id other than -1. EActionGoto needs the watched person as owner, being
    // its target is not enough. EActionNegotiate and EActionArrest reach the observer of their
    // target.
    struct Case
    {
        const char* className;
        EPerson* owner;
        int32_t target;
        bool training;
        std::vector<std::string> heard;
    };
    // T the train, P watches the person, Z watches nothing (id 0)
    const Case cases[] = {
        {"EActionMove", stranger, -1, false, {"start T"}},
        {"EActionMove", stranger, -1, true, {"start T", "start P", "start Z"}},
        {"EActionUse", stranger, -1, false, {"start T", "start P", "start Z"}},
        {"EActionGoto", watched, -1, false, {"start T", "start P"}},
        {"EActionGoto", stranger, w, false, {"start T"}},
        {"EActionNegotiate", stranger, w, false, {"start T", "start P"}},
        {"EActionArrest", stranger, w, false, {"start T", "start P"}},
        {"EActionArrest", stranger, -1, false, {"start T"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + (c.training ? " in training" : ""));
        EFreeplay freeplay;
        freeplay.SetTrainingActive(c.training);
        // The id 9999 is neither owner nor target in these rows, so the train observer can hear
        // the start only because of its type.
        Add(freeplay, EFPObserver::kTypeTrain, 9999, "T");
        Add(freeplay, 0, w, "P");
        Add(freeplay, 20, 0, "Z");
        Add(freeplay, 21, -1, "N");
        g_heard.clear();
        // The probes answer 0 by default, so no walk is cut short and the heard list is complete.
        EXPECT_EQ(freeplay.OnActionStart(c.className, Info(c.owner, c.target)), 0);
        EXPECT_EQ(c.heard, g_heard);
    }
}

TEST_F(FreeplayObserversTest, EachRuleOfActionFinishedReachesItsObserver)
{
    auto* house = new EOpenHouse();
    ASSERT_EQ(mScene->AddActor(house, false), house);
    EPerson* inHouse = MakePerson(1);
    inHouse->SetHouse(house);
    EPerson* outside = MakePerson(1);
    EVehicle* other = MakeVehicle();
    const int32_t h = house->GetId();
    // The ids are not known when the table is written down, as the watched person differs from row
    // to row. The loop turns these names into ids.
    enum Target
    {
        kNone,
        kWatched,
        kHouse,
        kOther,
    };
    struct Case
    {
        const char* what;
        int32_t type;
        EPerson* watched;
        const char* className;
        bool ownerIsWatched;
        Target target;
        bool heard;
    };
    // The number at the front of each name groups the rows by rule, with accepted cases next to
    // near misses. For instance, type 13 hears a fight with an unrelated target, while type 12
    // does not.
    const Case cases[] = {
        {"1 train", 4, outside, "EActionGoto", false, kNone, true},
        {"1 tumbled tree", 30, outside, "EActionGoto", false, kNone, true},
        {"1 car accident", 40, outside, "EActionGoto", false, kNone, true},
        {"1 meteor shower", 43, outside, "EActionGoto", false, kNone, true},
        {"2 owner", 0, outside, "EActionGoto", true, kNone, true},
        {"2 someone else's", 0, outside, "EActionGoto", false, kWatched, false},
        {"3 use", 0, outside, "EActionUse", false, kOther, true},
        {"3 check victim", 0, outside, "EActionCheckVictim", false, kNone, true},
        {"4 negotiate with the watched", 0, outside, "EActionNegotiate", false, kWatched, true},
        {"4 negotiate elsewhere", 0, outside, "EActionNegotiate", false, kOther, false},
        {"4 hostage building", 7, outside, "EActionNegotiate", false, kHouse, true},
        {"4 hostage elsewhere", 7, outside, "EActionNegotiate", false, kOther, false},
        {"4 window house", 16, inHouse, "EActionNegotiate", false, kHouse, true},
        {"4 window, person outside", 16, outside, "EActionNegotiate", false, kHouse, false},
        {"4 punch fest", 13, outside, "EActionNegotiate", false, kOther, true},
        {"4 demonstration", 11, outside, "EActionNegotiate", false, kNone, true},
        {"5 fight at a punch fest", 13, outside, "EActionFightPerson", false, kOther, true},
        {"5 fight elsewhere", 12, outside, "EActionFightPerson", false, kOther, false},
        {"6 equipment at the window", 16, inHouse, "EActionUseEquipment", false, kHouse, true},
        {"6 equipment, person outside", 16, outside, "EActionUseEquipment", false, kHouse, false},
        {"6 equipment elsewhere", 0, inHouse, "EActionUseEquipment", false, kHouse, false},
        {"7 unlink the watched", 0, outside, "EActionUnlinkPerson", false, kWatched, true},
        {"7 unlink another", 0, outside, "EActionUnlinkPerson", false, kOther, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay freeplay;
        Probe* probe = Add(freeplay, c.type, c.watched->GetId(), "O");
        // Set in every row, also where it should not matter. The rows for type 16 with the person
        // outside thus show that a matching building id is not enough there: the person must be in
        // the house.
        probe->building = h;
        // Example: "4 window house" has the house as target, which is also where its watched
        // person is, so it is heard. "4 hostage elsewhere" has the vehicle as target, which is not
        // the kept building, so it is not.
        const int32_t target = c.target == kWatched ? c.watched->GetId()
                               : c.target == kHouse ? h
                               : c.target == kOther ? other->GetId()
                                                    : -1;
        g_heard.clear();
        // When the owner is not the watched person it is the vehicle, so the owner rule cannot be
        // met by accident and hide a fault in the rule under test.
        freeplay.OnActionFinished(
            c.className, Info(c.ownerIsWatched ? static_cast<EGenericObject*>(c.watched) : other, target));
        EXPECT_EQ(g_heard.size(), c.heard ? 1u : 0u);
    }
}

TEST_F(FreeplayObserversTest, TheFirstNonZeroAnswerEndsTheWalk)
{
    EPerson* watched = MakePerson(1);
    EActor* path = mScene->CreatePath();
    ASSERT_NE(path, nullptr);
    path->SetName(BLWString(u"street"));
    const int32_t w = watched->GetId();
    // Whether B, which watches id 0, is asked depends on the notification. The path end and the
    // aborted action pass it over and end at C; the blocked move and the two EActionUse rows ask
    // it and end there.
    struct Case
    {
        const char* what;
        std::function<int32_t(EFreeplay&)> call;
        std::vector<std::string> heard;
    };
    // A and C watch the person, B watches nothing; A answers 0, B and C 2
    const Case cases[] = {
        {"path end", [&](EFreeplay& f) { return f.OnPathEndReached(path, watched); }, {"path A", "path C"}},
        {"blocked move",
         [&](EFreeplay& f) { return f.GetPathMode(watched, path, 0); },
         {"blocked A", "blocked B"}},
        {"action finished",
         [&](EFreeplay& f) { return f.OnActionFinished("EActionUse", Info(watched, -1)); },
         {"finished A", "finished B"}},
        {"action start",
         [&](EFreeplay& f) { return f.OnActionStart("EActionUse", Info(watched, -1)); },
         {"start A", "start B"}},
        {"action aborted",
         [&](EFreeplay& f) { return f.OnActionAborted("EActionGoto", Info(watched, -1)); },
         {"aborted A", "aborted C"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay freeplay;
        Add(freeplay, 1, w, "A");
        Add(freeplay, 2, 0, "B")->answer = 2;
        Add(freeplay, 3, w, "C")->answer = 2;
        // Answers 3 where B and C answer 2, so a walk that failed to stop would show in the result
        // as well as in the log.
        Add(freeplay, 4, w, "D")->answer = 3;
        g_heard.clear();
        EXPECT_EQ(c.call(freeplay), 2);
        EXPECT_EQ(c.heard, g_heard);
    }
}

TEST_F(FreeplayObserversTest, NoticesReachTheirObserversInListOrder)
{
    EPerson* watched = MakePerson(1);
    EPerson* stranger = MakePerson(1);
    EFreeplay freeplay;
    Add(freeplay, 0, watched->GetId(), "P");
    Add(freeplay, EFPObserver::kTypeTrain, 9999, "T");
    Add(freeplay, 20, 0, "Z");
    Add(freeplay, 21, -1, "N");
    // The trigger reaches the observer of the person who caused it, plus the train. For the
    // stranger only the train is left, and Z with its id 0 hears neither.
    freeplay.OnTrigger(BLWString(u"gate_north"), watched);
    freeplay.OnTrigger(BLWString(u"gate_south"), stranger);
    EXPECT_EQ((Heard{"trigger gate_north P", "trigger gate_north T", "trigger gate_south T"}), g_heard);
    g_heard.clear();
    // For these three notices Z is included as well, and only N with -1 is left out. The train
    // gets no precedence: it is heard second because it was added second.
    freeplay.OnCollision(watched, nullptr, kit::Vector(), kit::Vector(), 1.0f);
    freeplay.OnPlanate(watched->GetId(), stranger->GetId());
    freeplay.OnMineDisarmed(stranger, watched);
    EXPECT_EQ((Heard{"contact P", "contact T", "contact Z", "flattened P", "flattened T", "flattened Z",
                     "used P", "used T", "used Z"}),
              g_heard);
}

TEST_F(FreeplayObserversTest, TheGamesActionListsAskTheObserversThroughTheFreeplay)
{
    EFreeplay* freeplay = Begin();
    EPerson* person = MakePerson(1);
    // Two actions, because with one alone an empty list could not tell a failed action from a
    // failed list.
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* action = new EActionNOP();
        ASSERT_TRUE(person->GetActionList().Insert(0, action));
        action->Init(person);
    }
    // The non-zero answer to the start acts as a refusal. Only one "start P" is logged, so the
    // second action is dropped without being asked about.
    Add(*freeplay, 0, person->GetId(), "P")->answer = 2;
    person->GetActionList().Update();
    EXPECT_EQ((Heard{"start P"}), g_heard);
    EXPECT_TRUE(person->GetActionList().IsEmpty()) << "the refused start failed the whole list";
}

// ---- The controller's own rules ----

TEST_F(FreeplayObserversTest, AnEscapedPersonFailsItsIncident)
{
    // The path name must begin with "escapepath": "escapepath2" counts, "myescapepath" and
    // "escape" do not. The object must also be a person with a number; -1 or a vehicle leaves the
    // incident running.
    struct Case
    {
        const char16_t* pathName;
        int32_t personNumber;
        bool isPerson;
        bool fails;
    };
    const Case cases[] = {
        {u"escapepath2", 3, true, true}, {u"escapepath", 3, true, true},    {u"myescapepath", 3, true, false},
        {u"escape", 3, true, false},     {u"escapepath2", -1, true, false}, {u"escapepath2", 3, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(BLWString(c.pathName)) + " " + std::to_string(c.personNumber) +
                     (c.isPerson ? " person" : " vehicle"));
        EFreeplay* freeplay = Begin();
        auto incident = std::make_unique<freeplayrules::ScoredIncident>();
        // AddEvent takes the incident over, so the plain pointer is taken beforehand to activate
        // it and to ask for its state later.
        freeplayrules::ScoredIncident* raw = incident.get();
        freeplay->AddEvent(std::move(incident));
        Activate(*raw, 3, -1.0f);
        EActor* path = mScene->CreatePath();
        path->SetName(BLWString(c.pathName));
        EGenericObject* object = c.isPerson ? static_cast<EGenericObject*>(MakePerson(1, c.personNumber))
                                            : static_cast<EGenericObject*>(MakeVehicle(c.personNumber));
        Add(*freeplay, 0, object->GetId(), "P");
        // The result is the observers' answer, here 0, and says nothing about whether the incident
        // failed. That shows only in its active state and in the recorded call.
        EXPECT_EQ(freeplay->OnPathEndReached(path, object), 0);
        EXPECT_EQ(raw->IsActive(), !c.fails);
        EXPECT_EQ(CallsStartingWith("entry 3 0").size(), c.fails ? 1u : 0u);
        EXPECT_EQ((Heard{"path P"}), g_heard) << "the observers are asked after";
        g_heard.clear();
        // Both logs outlast the game of one row and must be emptied by hand; otherwise the counts
        // of the next row would include this one.
        mCalls.clear();
        QOR::Game::Destroy();
    }
}

TEST_F(FreeplayObserversTest, TheRunningTrainingHearsThatItsCameraFlightEnded)
{
    // The creator has to be known before CreateEvents runs, as that is where the training incident
    // is built.
    ASSERT_TRUE(EFreeplay::SetEventCreator(EFreeplay::kTrainingClass, MakeTraining));
    struct Case
    {
        int32_t gameType;
        bool active;
        int32_t ended;
    };
    // game type 6 is a network client
    for (const Case& c : {Case{0, true, 1}, Case{0, false, 0}, Case{6, true, 0}})
    {
        SCOPED_TRACE(std::to_string(c.gameType) + (c.active ? " running" : " idle"));
        TrainingProbe::sEnded = 0;
        EFreeplay* freeplay = Begin(0);
        freeplay->CreateEvents();
        ASSERT_NE(freeplay->GetTrainingEvent(), nullptr);
        freeplay->GetTrainingEvent()->SetActive(c.active);
        // Changed only after the incident exists and is active, so in the client row a count of 0
        // comes from the game type and not from a missing training.
        mGame->SetGameType(c.gameType);
        // The answer is true in all three rows, also when no training is told; only the counter
        // shows the difference.
        EXPECT_TRUE(freeplay->OnCameraPathFinished());
        EXPECT_EQ(TrainingProbe::sEnded, c.ended);
        QOR::Game::Destroy();
    }
}

TEST_F(FreeplayObserversTest, TheFirePlaneComesBackAfterItsTimeOutOnce)
{
    std::vector<std::string> hints;
    EMission::SetHintDisplay([&hints](const BLWString& text, const BLWString&)
                             { hints.push_back(Narrow(text)); });
    // With 4 ticks a second the time out of 1.0 second below lasts 4 ticks, few enough to check
    // the tick before the end and the end itself.
    k7_tickspersecond.SetInt(4);
    EFreeplay* freeplay = Begin();
    freeplay->GetParameters().mFirePlaneTimeOut = 1.0f;
    auto tick = [&](int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i)
        {
            mGame->GetClock().Tick();
            freeplay->Tick();
        }
    };
    // Answers true while the plane can be called and false while it is away, as the checks after
    // the call show.
    EXPECT_TRUE(freeplay->IsMarkerBusy()) << "available";
    freeplay->OnCommandAfter(BLString("MoveTo"), nullptr, nullptr);
    EXPECT_TRUE(freeplay->IsMarkerBusy()) << "another command";
    freeplay->OnCommandAfter(BLString("PickSendFirePlanePosition"), nullptr, nullptr);
    EXPECT_FALSE(freeplay->IsMarkerBusy());
    // Two ticks pass here and one after the second call, which makes three: still away. The fourth
    // brings the plane back. Had the second call started the time again, the return would come
    // only at tick 6.
    tick(2);
    // called again while away: the time out does not start again
    freeplay->OnCommandAfter(BLString("PickSendFirePlanePosition"), nullptr, nullptr);
    tick(1);
    EXPECT_FALSE(freeplay->IsMarkerBusy());
    EXPECT_TRUE(hints.empty());
    tick(1);
    EXPECT_TRUE(freeplay->IsMarkerBusy());
    EXPECT_EQ((std::vector<std::string>{"HINT_FIREFIGHTINGPLANE_ON"}), hints);
    // Eight ticks are two more full time outs, so a hint that repeated itself would be counted
    // here.
    tick(8);
    EXPECT_EQ(hints.size(), 1u);
}

TEST_F(FreeplayObserversTest, TheStartEnablesTheDestructionMarkers)
{
    EFreeplay freeplay;
    EXPECT_FALSE(freeplay.AreMarkersEnabled());
    // The markers stay off in a newly built controller until this call.
    freeplay.OnStarted();
    EXPECT_TRUE(freeplay.AreMarkersEnabled());
}

// ---- The save record ----

TEST_F(FreeplayObserversTest, ObserversComeBackInOrderWithTheirTypesAndValues)
{
    for (int32_t type = 0; type < EFPObserver::kTypeCount; ++type)
        ASSERT_TRUE(EFPObserverFactory::SetCreator(type, type == EFPObserver::kTypeTraining ? MakeSilent
                                                                                            : MakeProbe));
    // Numbers beyond either end of the type range are refused, so a bad type fails at registration
    // already.
    EXPECT_FALSE(EFPObserverFactory::SetCreator(45, MakeProbe));
    EXPECT_FALSE(EFPObserverFactory::SetCreator(-1, MakeProbe));
    EPerson* person = MakePerson(1);

    EFreeplay source;
    // one taken out is not saved
    Add(source, 39, person->GetId(), "X");
    // Must happen before the loop below adds its own type 39. If this one were saved after all,
    // the loaded list would begin with an extra 39.
    ASSERT_NE(source.RemoveObserverByType(39), nullptr);
    // every type once, from the last to the first, and one twice
    std::vector<int32_t> types;
    // Descending order, so that a load which sorted by type or walked the creators instead of the
    // record would give a different list. The second 25 shows that a type may occur more than
    // once.
    for (int32_t type = EFPObserver::kTypeCount - 1; type >= 0; --type)
        types.push_back(type);
    types.push_back(25);
    // Counts on for the training observer too, although that one stores nothing. The checking loop
    // does the same, so both stay in step: the first in the list has 100, the second 101.
    int32_t value = 100;
    for (int32_t type : types)
    {
        if (type == EFPObserver::kTypeTraining)
        {
            source.AddObserver(std::make_unique<Silent>(type, 0, "S"));
            ++value;
            continue;
        }
        Add(source, type, person->GetId(), "S")->value = value++;
    }
    const std::string bytes = SaveObservers(source);

    EFreeplay target;
    // The source's observers have already marked this person. 77 is no type in use here, so any
    // mark written by the load would replace it and be noticed.
    person->mIncidentRole = 77;
    ASSERT_TRUE(LoadObservers(target, bytes));
    EXPECT_EQ(types, Types(target));
    EXPECT_EQ(person->mIncidentRole, 77) << "loading sets no mark";
    value = 100;
    for (EFPObserver* observer : target.GetObservers())
    {
        // Valid for the whole list, since both creators build a Probe or a class derived from it.
        auto* probe = static_cast<Probe*>(observer);
        if (observer->GetTypeId() == 42)
        {
            // Nothing was stored for this one, so it keeps the 0 of the default constructor while
            // its type 42 is still restored.
            EXPECT_EQ(observer->GetWatchedId(), 0);
            ++value;
            continue;
        }
        EXPECT_EQ(observer->GetWatchedId(), person->GetId());
        EXPECT_EQ(probe->value, value++);
    }
    // the observer without a record is written as type 42 again
    EXPECT_EQ(SaveObservers(target), bytes);
}

TEST_F(FreeplayObserversTest, DamagedObserverListsFailAndLeaveTheListAsItWas)
{
    // Only type 3 gets a creator, which makes type 7 a number within the range that still cannot
    // be built.
    ASSERT_TRUE(EFPObserverFactory::SetCreator(3, MakeProbe));
    EPerson* person = MakePerson(1);
    EFreeplay source;
    Add(source, 3, person->GetId(), "S")->value = 9;
    const std::string good = SaveObservers(source);
    // the file's flag byte comes first, then the values
    auto withInt = [&](size_t at, int32_t v)
    {
        std::string bytes = good;
        RecordBytes value;
        value.Int(v);
        bytes.replace(at, 4, value.Str());
        return bytes;
    };
    // One observer takes the last 20 bytes: count 4, type 4, then its record of type 4, watched id
    // 4 and the probe's value 4. So the list's type lies at countAt + 4 and the record's own copy
    // at typeAt + 4. A new field in the record would move these offsets.
    const size_t countAt = good.size() - 20;
    const size_t typeAt = countAt + 4;
    struct Case
    {
        const char* what;
        std::string bytes;
        // Null where only the failure is checked: the mismatched type and the short record fail
        // within the observer's record, and no console text is expected of them.
        const char* message;
    };
    const Case cases[] = {
        {"type 45", withInt(typeAt, 45), "?EFreeplay::SerializeFrom: unknown observer type found"},
        {"type -1", withInt(typeAt, -1), "?EFreeplay::SerializeFrom: unknown observer type found"},
        {"type without a class", withInt(typeAt, 7),
         "?EFreeplay::SerializeFrom: unknown observer type found"},
        {"record type differs", withInt(typeAt + 4, 5), nullptr},
        {"record cut short", good.substr(0, good.size() - 2), nullptr},
        {"count beyond the record", withInt(countAt, 2), "?EFreeplay::SerializeFrom: damaged observer list"},
        {"huge count", withInt(countAt, 0x7fffffff), "?EFreeplay::SerializeFrom: damaged observer list"},
        {"negative count", withInt(countAt, -3), "?EFreeplay::SerializeFrom: damaged observer list"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rows share their messages, so the console is emptied first; otherwise a text left by
        // an earlier row would satisfy this one.
        mConsole->Forget();
        EFreeplay target;
        Add(target, 1, 0, "T");
        person->mIncidentRole = 77;
        EXPECT_FALSE(LoadObservers(target, c.bytes));
        // The observer already in the target must survive alone: nothing from a failed load may be
        // added, and nothing may be cleared beforehand.
        EXPECT_EQ((std::vector<int32_t>{1}), Types(target));
        EXPECT_EQ(person->mIncidentRole, 77) << "a failed load touches no mark";
        if (c.message != nullptr)
        {
            EXPECT_TRUE(mConsole->Has(c.message));
        }
        // An observer created before the damage was met has to be deleted again, or the count
        // would be above 2.
        EXPECT_EQ(g_live, 2) << "the source's and the target's only";
    }
    // The untouched bytes load with the same creator, so the failures above come from the changed
    // bytes and not from the setup.
    EFreeplay target;
    ASSERT_TRUE(LoadObservers(target, good));
    ASSERT_EQ((std::vector<int32_t>{3}), Types(target));
    EXPECT_EQ(static_cast<Probe*>(target.GetObservers()[0])->value, 9);
}

} // namespace freeplayobserverstest
