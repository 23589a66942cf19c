// The developer recording and its replay: the two files' layout, a round
// trip on a small scene, the chosen objects, an object that leaves while it
// is recorded, the console commands and their refusal of names outside the
// folder, and damaged files ending the replay cleanly.

#include "../SceneTestFixture.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EArchive.h"
#include "platform/system/SysFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The typed flag, the header length and the header.
constexpr size_t kHeaderLengthAt = 1;
constexpr size_t kHeaderAt = 5;
constexpr size_t kBodyAt = kHeaderAt + 125040;

int32_t IntAt(const std::string& bytes, size_t at)
{
    return static_cast<int32_t>(BLGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
}

std::string IntBytes(int32_t v)
{
    return RecordBytes().Int(v).Str();
}

// An archive text: int32 length and the bytes.
std::string Text(const std::string& text)
{
    return IntBytes(static_cast<int32_t>(text.size())) + text;
}

// A position, a rotation and "---" as one tick record.
std::string TickRecord(const float position[3], const float rotation[9])
{
    RecordBytes bytes;
    for (int k = 0; k < 3; ++k)
        bytes.Float(position[k]);
    for (int k = 0; k < 9; ++k)
        bytes.Float(rotation[k]);
    return bytes.Str() + Text("---");
}

class GameRecordingTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mOldFolder = sys::WorkingFolder();
        ASSERT_TRUE(sys::SetWorkingFolder(mDir.Str()));
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        // emptied while the scene is still the instance: objects take their
        // fire objects out of it as they go
        mScene->Clear();
        SceneTest::TearDown();
        sys::SetWorkingFolder(mOldFolder);
    }

    template <typename T>
    T* Add(T* actor, const char16_t* name)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        actor->SetName(BLWString(name));
        return actor;
    }
    EFireObject* AddFire(EGenericObject* owner)
    {
        auto* fire = static_cast<EFireObject*>(mScene->CreateFireObject(false));
        if (owner != nullptr)
        {
            fire->SetOwner(owner);
            owner->mFireObjects.push_back(fire);
        }
        return fire;
    }
    static bool Run(const std::string& line) { return CommandManager::GetInstance()->Execute(line.c_str()); }
    std::string Bytes(const std::string& name) const { return vxtest::ReadFileBytes(mDir.Path() / name); }
    void WriteBytes(const std::string& name, const std::string& bytes) const { mDir.Write(name, bytes); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(mDir.Path() / name); }

    // A small scene: two barrels of one name, a vehicle with its own fire
    // object and a fire object on the first barrel. Records the barrels and
    // the vehicle for two ticks: a wait on the first barrel in tick 0,
    // nothing in tick 1.
    void RecordSmallScene(const char* baseName)
    {
        mBarrel = Add(new EObject(), u"Barrel");
        mBarrelFire = AddFire(mBarrel);
        mSecondBarrel = Add(new EObject(), u"barrel");
        mVehicle = Add(new EVehicle(), u"Truck");
        // a vehicle made during a game makes its own fire object
        ASSERT_NE(mVehicle->mFireObject, nullptr);
        mBarrel->SetTransformRaw(kit::Vector{10.0f, 20.0f, 0.0f, 1.0f}, kit::Matrix3::Identity());
        ASSERT_TRUE(Run("k7_recordobj Barrel"));
        ASSERT_TRUE(Run("k7_recordobj Truck"));
        ASSERT_TRUE(Run(std::string("k7_beginrecord ") + baseName));
        ASSERT_TRUE(mGame->IsRecording());
        ASSERT_NE(mBarrel->PushAction<EActionWait>(0, 2.5f), nullptr);
        mGame->WriteRecordStep();
        mGame->WriteRecordStep();
        ASSERT_TRUE(Run("k7_endrecord"));
        ASSERT_FALSE(mGame->IsRecording());
    }

    // Ticks of replay until it ends; the number of ticks it ran.
    int32_t ReplayToEnd(int32_t limit = 50)
    {
        int32_t ticks = 0;
        while (mGame->IsReplaying() && ticks < limit)
        {
            mGame->ReplayStep();
            ++ticks;
        }
        return ticks;
    }

    std::string mOldFolder;
    QOR::Game* mGame = nullptr;
    EObject* mBarrel = nullptr;
    EObject* mSecondBarrel = nullptr;
    EVehicle* mVehicle = nullptr;
    EFireObject* mBarrelFire = nullptr;
};

TEST_F(GameRecordingTest, BothFilesStartWithTheSaveGameSizedHeader)
{
    RecordSmallScene("layout");
    for (const char* name : {"layout.rec", "layout.reca"})
    {
        SCOPED_TRACE(name);
        const std::string bytes = Bytes(name);
        ASSERT_GT(bytes.size(), kBodyAt);
        EXPECT_EQ(bytes[0], '\0');
        EXPECT_EQ(IntAt(bytes, kHeaderLengthAt), 125040);
        EXPECT_EQ(IntAt(bytes, kHeaderAt), 1);
        EXPECT_EQ(bytes.find_first_not_of('\0', kHeaderAt + 4), kBodyAt);
    }
    // three objects: both barrels (one call, any case) and the vehicle
    const std::string rec = Bytes("layout.rec");
    EXPECT_EQ(IntAt(rec, kBodyAt), 3);
    EXPECT_EQ(IntAt(rec, kBodyAt + 4), mBarrel->GetId());
    EXPECT_EQ(IntAt(rec, kBodyAt + 8), kActorObject);
    EXPECT_EQ(IntAt(rec, kBodyAt + 12), 1);
    EXPECT_EQ(IntAt(rec, kBodyAt + 16), mBarrelFire->GetId());

    // the last tick: number 1 and each object's record in list order
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float barrelAt[3] = {10.0f, 20.0f, 0.0f};
    const kit::Vector& second = mSecondBarrel->GetPosition();
    const float secondAt[3] = {second.x, second.y, second.z};
    const kit::Vector& truck = mVehicle->GetPosition();
    const float truckAt[3] = {truck.x, truck.y, truck.z};
    const std::string lastTick = IntBytes(1) + TickRecord(barrelAt, identity) +
                                 TickRecord(secondAt, identity) + TickRecord(truckAt, identity);
    ASSERT_GE(rec.size(), lastTick.size());
    EXPECT_EQ(rec.substr(rec.size() - lastTick.size()), lastTick);
    const std::string firstTick = IntBytes(0) + lastTick.substr(4);
    EXPECT_EQ(rec.substr(rec.size() - 2 * lastTick.size(), lastTick.size()), firstTick);

    // tick 0: the wait's record, then "endstep"; tick 1 is "endstep" alone
    const std::string reca = Bytes("layout.reca");
    const std::string endstep = Text("endstep");
    const std::string head = Text("action") + Text("EActionWait") + IntBytes(0) + IntBytes(mBarrel->GetId());
    EXPECT_EQ(reca.substr(kBodyAt, head.size()), head);
    EXPECT_EQ(reca.substr(reca.size() - 2 * endstep.size()), endstep + endstep);
    EXPECT_EQ(reca.find("action", kBodyAt + head.size()), std::string::npos);
}

TEST_F(GameRecordingTest, PlayingReplacesTheRecordedObjectsAndFeedsTheirActions)
{
    RecordSmallScene("round");
    const int32_t barrelId = mBarrel->GetId();
    const int32_t vehicleId = mVehicle->GetId();
    const int32_t fireId = mBarrelFire->GetId();
    const int32_t ownFireId = mVehicle->mFireObject->GetId();
    mBarrel->GetActionList().Clear();
    mBarrel->SetName(BLWString(u"Renamed"));
    // an object that went away comes back from the file
    mScene->RemoveActor(mSecondBarrel);
    mScene->RemoveActor(mScene->GetActor(ownFireId));
    mVehicle->mFireObject = nullptr;

    ASSERT_TRUE(Run("k7_play round"));
    EXPECT_TRUE(mGame->IsReplaying());
    EXPECT_EQ(mGame->GetCycleActor(), -1);
    ASSERT_EQ(mGame->GetRecordedObjectIds().size(), 3u);
    EGenericObject* barrel = mScene->GetGenericObject(barrelId);
    ASSERT_NE(barrel, nullptr);
    EXPECT_TRUE(barrel->GetName() == BLWString(u"Barrel"));
    EXPECT_EQ(barrel->GetActionCount(), 0);
    EXPECT_NE(mScene->GetGenericObject(mGame->GetRecordedObjectIds()[1]), nullptr);
    EXPECT_NE(mScene->GetVehicle(vehicleId), nullptr);
    EXPECT_NE(mScene->GetFireObject(fireId), nullptr);
    EXPECT_NE(mScene->GetFireObject(ownFireId), nullptr);

    mGame->ReplayStep();
    EXPECT_EQ(mGame->GetRecordStep(), 0);
    ASSERT_EQ(barrel->GetActionCount(), 1);
    auto* wait = dynamic_cast<EActionWait*>(barrel->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetDuration(), 2.5f);
    mGame->ReplayStep();
    EXPECT_EQ(mGame->GetRecordStep(), 1);
    EXPECT_EQ(barrel->GetActionCount(), 1);
    EXPECT_TRUE(mGame->IsReplaying());
    mGame->ReplayStep();
    EXPECT_FALSE(mGame->IsReplaying());
}

TEST_F(GameRecordingTest, APersonsOwnFireObjectIsRecordedAndComesBack)
{
    // a person made during a game makes its own fire object
    EPerson* person = Add(new EPerson(), u"Walker");
    EFireObject* own = person->mFireObject;
    ASSERT_NE(own, nullptr);
    const int32_t personId = person->GetId();
    const int32_t ownId = own->GetId();
    mGame->AddRecordedObjects(BLWString(u"walker"));
    ASSERT_TRUE(mGame->BeginRecording(BLString("person")));
    mGame->StopRecording();
    const std::string rec = Bytes("person.rec");
    EXPECT_EQ(IntAt(rec, kBodyAt + 4), personId);
    EXPECT_EQ(IntAt(rec, kBodyAt + 8), kActorPerson);
    EXPECT_EQ(IntAt(rec, kBodyAt + 12), 0);
    EXPECT_EQ(IntAt(rec, kBodyAt + 16), ownId);

    // removing the fire object unlinks it from its person
    mScene->RemoveActor(own);
    EXPECT_EQ(person->mFireObject, nullptr);
    ASSERT_TRUE(mGame->PlayRecording(BLString("person")));
    EPerson* replayed = mScene->GetPerson(personId);
    ASSERT_NE(replayed, nullptr);
    EXPECT_NE(mScene->GetFireObject(ownId), nullptr);
    // the replayed person is the recorded one now; without an own fire
    // object linked only the "none" identifier is written
    ASSERT_EQ(mGame->GetRecordedObjectIds(), std::vector<int32_t>{personId});
    if (replayed->mFireObject != nullptr)
        mScene->RemoveActor(replayed->mFireObject);
    ASSERT_EQ(replayed->mFireObject, nullptr);
    ASSERT_TRUE(mGame->BeginRecording(BLString("without")));
    mGame->StopRecording();
    EXPECT_EQ(IntAt(Bytes("without.rec"), kBodyAt + 16), -1);
    ASSERT_TRUE(mGame->PlayRecording(BLString("without")));
    EXPECT_NE(mScene->GetPerson(personId), nullptr);
}

TEST_F(GameRecordingTest, ChoosingObjectsAndStartingWithoutThem)
{
    Add(new EObject(), u"Cone");
    Add(new EObject(), u"CONE");
    Add(new EObject(), u"Cones");
    // nothing chosen: false, and no file
    EXPECT_FALSE(mGame->BeginRecording(BLString("none")));
    EXPECT_FALSE(Exists("none.rec"));
    EXPECT_FALSE(Exists("none.reca"));
    EXPECT_TRUE(Run("k7_recordobj cone"));
    EXPECT_EQ(mGame->GetRecordedObjectIds().size(), 2u);
    EXPECT_TRUE(Run("k7_recordobj cone"));
    EXPECT_EQ(mGame->GetRecordedObjectIds().size(), 4u);
    ASSERT_TRUE(mGame->BeginRecording(BLString("twice")));
    mGame->StopRecording();
    EXPECT_EQ(IntAt(Bytes("twice.rec"), kBodyAt), 4);
    // the list is emptied when the recording stops
    EXPECT_TRUE(mGame->GetRecordedObjectIds().empty());
}

TEST_F(GameRecordingTest, ReplayStepDoesNothingWhileRecording)
{
    RecordSmallScene("first");
    const int32_t barrelId = mBarrel->GetId();
    ASSERT_TRUE(mGame->PlayRecording(BLString("first")));
    ASSERT_TRUE(Run("k7_recordobj Barrel"));
    ASSERT_TRUE(mGame->BeginRecording(BLString("second")));
    EGenericObject* barrel = mScene->GetGenericObject(barrelId);
    ASSERT_NE(barrel, nullptr);
    mGame->ReplayStep();
    EXPECT_EQ(barrel->GetActionCount(), 0);
    EXPECT_EQ(mGame->GetRecordStep(), 0);
    EXPECT_TRUE(mGame->IsRecording());
    mGame->StopRecording();
}

TEST_F(GameRecordingTest, AnObjectThatLeavesKeepsItsPlaceInEachTick)
{
    EObject* stays = Add(new EObject(), u"Stays");
    EObject* leaves = Add(new EObject(), u"Leaves");
    mGame->AddRecordedObjects(BLWString(u"Leaves"));
    mGame->AddRecordedObjects(BLWString(u"Stays"));
    ASSERT_TRUE(mGame->BeginRecording(BLString("leave")));
    const int32_t leftId = leaves->GetId();
    mScene->RemoveActor(leaves);
    mGame->WriteRecordStep();
    ASSERT_NE(stays->PushAction<EActionWait>(0, 1.0f), nullptr);
    mGame->StopRecording();
    // recording is off for the one that stayed
    EXPECT_FALSE(stays->IsRecordingActions());

    const std::string rec = Bytes("leave.rec");
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const kit::Vector& at = stays->GetPosition();
    const float staysAt[3] = {at.x, at.y, at.z};
    const std::string tick =
        IntBytes(0) + TickRecord(EArchive::kInvalidPosition, identity) + TickRecord(staysAt, identity);
    ASSERT_GE(rec.size(), tick.size());
    EXPECT_EQ(rec.substr(rec.size() - tick.size()), tick);
    // the push after the step went in, behind the step's "endstep"
    EXPECT_NE(Bytes("leave.reca").find("EActionWait"), std::string::npos);

    // the replay brings the object back and reads past both ticks
    ASSERT_TRUE(mGame->PlayRecording(BLString("leave")));
    EXPECT_NE(mScene->GetGenericObject(leftId), nullptr);
    EXPECT_EQ(ReplayToEnd(), 2);
}

TEST_F(GameRecordingTest, BaseNamesOutsideTheFolderAreRefused)
{
    Add(new EObject(), u"Cone");
    ASSERT_TRUE(Run("k7_recordobj Cone"));
    for (const char* command : {"k7_beginrecord", "k7_play"})
    {
        for (const char* name : {"../x", "sub/../../x", "/tmp/x", "save:x"})
        {
            SCOPED_TRACE(std::string(command) + " " + name);
            mConsole->Forget();
            EXPECT_FALSE(Run(std::string(command) + " " + name));
            ASSERT_FALSE(mConsole->Lines().empty());
            EXPECT_EQ(mConsole->Lines().back().rfind('?', 0), 0u) << mConsole->Lines().back();
            EXPECT_FALSE(mGame->IsRecording());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(mDir.Path().parent_path() / "x.rec"));
    // a name inside the folder works
    EXPECT_TRUE(Run("k7_beginrecord inside"));
    EXPECT_TRUE(Run("k7_endrecord"));
    EXPECT_TRUE(Exists("inside.rec"));
    EXPECT_TRUE(Run("k7_play inside"));
    // a missing recording
    EXPECT_FALSE(Run("k7_play missing"));
    EXPECT_FALSE(mGame->IsReplaying());
}

// Damaged files: each case changes one file of a good recording.
TEST_F(GameRecordingTest, DamagedRecordingsAreRefusedCleanly)
{
    RecordSmallScene("good");
    const std::string rec = Bytes("good.rec");
    const std::string reca = Bytes("good.reca");
    const int32_t barrelId = mBarrel->GetId();
    // where the wait's class name lies in ".reca", and the first type
    const size_t classAt = reca.find("EActionWait");
    ASSERT_NE(classAt, std::string::npos);
    const size_t objectIdAt = classAt + std::string("EActionWait").size() + 4;

    struct Case
    {
        const char* what;
        std::string rec;
        std::string reca;
        bool plays;          // PlayRecording answers true
        bool barrelGetsWait; // the first replay tick inserts the wait
        const char* line;    // part of a console line, or null
    };
    std::string unknownClass = reca;
    unknownClass.replace(classAt, 11, "EActionXxxx");
    std::string badMode = reca;
    badMode.replace(objectIdAt - 4, 4, IntBytes(9));
    std::string missingObject = reca;
    missingObject.replace(objectIdAt, 4, IntBytes(987654));
    std::string foreignType = rec;
    foreignType.replace(kBodyAt + 8, 4, IntBytes(kActorFireObject));
    std::string hugeCount = rec;
    hugeCount.replace(kBodyAt, 4, IntBytes(0x7fffffff));
    std::string hugeFireCount = rec;
    hugeFireCount.replace(kBodyAt + 12, 4, IntBytes(0x10000000));
    std::string negativeCount = rec;
    negativeCount.replace(kBodyAt, 4, IntBytes(-1));
    std::string badHeader = rec;
    badHeader.replace(kHeaderAt, 4, IntBytes(2));
    std::string badTick = rec;
    badTick.replace(badTick.size() - 3, 3, "+++");

    const Case cases[] = {
        {"the object records cut short", rec.substr(0, kBodyAt + 40), reca, false, false, nullptr},
        {"only the header", rec.substr(0, kBodyAt), reca, false, false, nullptr},
        {"a huge object count", hugeCount, reca, false, false, nullptr},
        {"a huge fire-object count", hugeFireCount, reca, false, false, nullptr},
        {"a negative object count", negativeCount, reca, false, false, nullptr},
        {"a foreign actor type", foreignType, reca, false, false, "no object kind"},
        {"another header", badHeader, reca, false, false, "no recording"},
        {"an unknown class", rec, unknownClass, true, false, "EActionXxxx"},
        {"an insert mode the list does not know", rec, badMode, true, false, "insert mode 9"},
        {"a missing object", rec, missingObject, true, false, "no object 987654"},
        {"the action file cut short", rec, reca.substr(0, classAt + 4), true, false, nullptr},
        {"a damaged tick record", badTick, reca, true, true, "step 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBytes("bad.rec", c.rec);
        WriteBytes("bad.reca", c.reca);
        mConsole->Forget();
        const size_t actorsBefore = mScene->GetActors().GetCount();
        EXPECT_EQ(mGame->PlayRecording(BLString("bad")), c.plays);
        if (!c.plays)
        {
            EXPECT_FALSE(mGame->IsReplaying());
            EXPECT_TRUE(mGame->GetRecordedObjectIds().empty());
            // what a damaged record made is gone again
            EXPECT_LE(mScene->GetActors().GetCount(), actorsBefore);
        }
        else
        {
            mGame->ReplayStep();
            EGenericObject* barrel = mScene->GetGenericObject(barrelId);
            ASSERT_NE(barrel, nullptr);
            EXPECT_EQ(barrel->GetActionCount(), c.barrelGetsWait ? 1 : 0);
            EXPECT_LE(ReplayToEnd(), 2);
            EXPECT_FALSE(mGame->IsReplaying());
        }
        if (c.line != nullptr)
        {
            EXPECT_TRUE(mConsole->Has(c.line));
        }
    }
    // the missing object's record was read whole: one line, and the next
    // tick still read
    WriteBytes("bad.rec", rec);
    WriteBytes("bad.reca", missingObject);
    ASSERT_TRUE(mGame->PlayRecording(BLString("bad")));
    mConsole->Forget();
    mGame->ReplayStep();
    mGame->ReplayStep();
    EXPECT_EQ(mGame->GetRecordStep(), 1);
    EXPECT_EQ(mConsole->Lines().size(), 1u);
    EXPECT_TRUE(mGame->IsReplaying());
}

// Every cut and a flipped byte at many places: no crash, no leak, and the
// replay ends within the file's ticks.
TEST_F(GameRecordingTest, CutAndFlippedRecordingsNeverRunAway)
{
    RecordSmallScene("fuzz");
    const std::string rec = Bytes("fuzz.rec");
    const std::string reca = Bytes("fuzz.reca");
    std::vector<std::pair<std::string, std::string>> variants;
    for (size_t cut = kBodyAt - 3; cut < rec.size(); cut += 9)
        variants.emplace_back(rec.substr(0, cut), reca);
    for (size_t cut = kBodyAt - 3; cut < reca.size(); cut += 3)
        variants.emplace_back(rec, reca.substr(0, cut));
    for (size_t at = kBodyAt; at < rec.size(); at += 13)
    {
        std::string flipped = rec;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
        variants.emplace_back(flipped, reca);
    }
    for (size_t at = kBodyAt; at < reca.size(); at += 2)
    {
        std::string flipped = reca;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        variants.emplace_back(rec, flipped);
    }
    for (const auto& [recBytes, recaBytes] : variants)
    {
        WriteBytes("cut.rec", recBytes);
        WriteBytes("cut.reca", recaBytes);
        if (mGame->PlayRecording(BLString("cut")))
        {
            EXPECT_LE(ReplayToEnd(), 3);
        }
        EXPECT_FALSE(mGame->IsReplaying());
    }
}

// The committed sample pair is what the writer makes of a small scene, and
// the replay reads it whole.
TEST_F(GameRecordingTest, TheWriterMakesTheCommittedSample)
{
    RecordSmallScene("sample");
    for (const char* name : {"sample.rec", "sample.reca"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            vxtest::MatchesCommittedSample(vxtest::SourceDir() / "data/recordings" / name, Bytes(name)));
    }
    ASSERT_TRUE(mGame->PlayRecording(BLString("sample")));
    EXPECT_EQ(ReplayToEnd(), 3);
}

} // namespace
