// The open house's map record (version word, the "Locked" trait, the
// accessibility line), its save state (into a live scene, into the network
// shadow copy, on a client, damaged records) and its network delta.

#include "OpenHousePersistFixture.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

// Bits of the flag word. On reading a map record the first one locks the entrance, and its absence
// turns a locked entrance into a closed one. Either bit is enough to keep the accessibility line
// quiet.
constexpr uint32_t kLockedTrait = 0x2;
constexpr uint32_t kAccessible = 0x40;

// The four bytes an integer takes in an untyped record, so that a test can compare, append or
// patch one field without going through an archive. 257 is 0x0101, which is why its first two
// bytes serve below as a word cut short.
std::string Int(int32_t value)
{
    return RecordBytes().Int(value).Str();
}

// Flattens the door states into pairs of identifier and state, so that one comparison covers both
// the set of doors and their states. Swing and center offset are left out and need checks of their
// own.
std::vector<std::pair<int32_t, int32_t>> StatesOf(const EOpenHouse& house)
{
    std::vector<std::pair<int32_t, int32_t>> states;
    for (const auto& [id, door] : house.GetDoorStates())
        states.emplace_back(id, door.mState);
    return states;
}

using States = std::vector<std::pair<int32_t, int32_t>>;

// ---- Map record

TEST_F(OpenHousePersistTest, TheLockedTraitLocksTheEntranceAndItsAbsenceClosesALockedOne)
{
    struct Case
    {
        const char* what;
        bool trait;
        int32_t entranceAction;
        int32_t entranceState;
    };
    // Action type 0 starts the entrance closed, 16 open and 17 locked; the trait then decides.
    // With 17 and no trait the prototype asks for locked, yet the read must end with closed, while
    // 16 without the trait stays open.
    const Case cases[] = {
        {"the trait locks a closed entrance", true, 0, EOpenHouse::kDoorLocked},
        {"the trait locks an open entrance", true, 16, EOpenHouse::kDoorLocked},
        {"the trait keeps a locked entrance locked", true, 17, EOpenHouse::kDoorLocked},
        {"without the trait a locked entrance is closed", false, 17, EOpenHouse::kDoorClosed},
        {"without the trait a closed entrance stays closed", false, 0, EOpenHouse::kDoorClosed},
        {"without the trait an open entrance stays open", false, 16, EOpenHouse::kDoorOpen},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // This changes the prototype that the written house and the read one share, so it has to
        // come before both. Each case sets the value anew, as the last one is still there.
        mOpenHouse->FindDoorById(5)->mActionType = c.entranceAction;
        RebuildingHouse* original = MakeHouse(300);
        original->SetFlagWord(c.trait ? kLockedTrait : 0);
        const std::string record = WriteRecord(*original);
        // The record carries identifier 300, and a read fails while that identifier is taken, so
        // the original has to leave the scene first. The pointer to it must not be used from here
        // on.
        mScene->Clear();

        auto* house = new RebuildingHouse();
        // Starts at -1 so that a read which never reports the remaining bytes cannot pass for one
        // that used up the record.
        int64_t left = -1;
        ASSERT_TRUE(ReadRecord(*house, record, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(mScene->GetOpenHouse(300), house);
        // only the entrance is touched
        const States expected = {{5, c.entranceState}, {6, 2}, {7, 1}, {8, 1}};
        EXPECT_EQ(StatesOf(*house), expected);
        mScene->Clear();
    }
}

TEST_F(OpenHousePersistTest, VersionWordsUpTo257CarryNothingMoreAndLaterOnesAreRefused)
{
    RebuildingHouse* original = MakeHouse(300);
    const std::string record = WriteRecord(*original);
    // Guards the subtraction below: with fewer than four bytes, size() - 4 would wrap around and
    // substr would throw instead of failing the test cleanly.
    ASSERT_GE(record.size(), 4u);
    // the writer ends with the word 257
    EXPECT_EQ(record.substr(record.size() - 4), Int(257));
    // All that comes before the version word. Each case puts its own tail behind it, so the cases
    // differ in nothing but the word and what follows.
    const std::string generic = record.substr(0, record.size() - 4);
    mScene->Clear();

    struct Case
    {
        const char* what;
        std::string tail;
        bool ok;
        int64_t left;
    };
    const std::string after = Int(0x7777);
    // A good read takes just the four bytes of the word, so the four of 0x7777 must be left over.
    // Read as signed, -1 would lie below 257 and be accepted; as unsigned it is 4294967295 and
    // refused. The left value of the refused cases is not looked at.
    const Case cases[] = {
        {"257", Int(257), true, 0},
        {"257 leaves what follows", Int(257) + after, true, 4},
        {"256 carries no legacy text", Int(256) + after, true, 4},
        {"0", Int(0) + after, true, 4},
        {"258", Int(258), false, 0},
        {"the word is unsigned", Int(-1), false, 0},
        {"no version word", "", false, 0},
        {"a version word cut short", std::string("\x01\x01", 2), false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Drops the lines of the case before, which would otherwise satisfy the search for a
        // message in this one.
        mConsole->Forget();
        auto* house = new RebuildingHouse();
        int64_t left = -1;
        const bool ok = ReadRecord(*house, generic + c.tail, &left);
        EXPECT_EQ(ok, c.ok);
        if (ok)
        {
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(mScene->GetActor(300), house);
            EXPECT_NE(house->GetEntity(), nullptr);
        }
        else
        {
            EXPECT_EQ(mScene->GetActor(300), nullptr);
            // A tail of four bytes is a whole word, so only its value can be refused. Tails of
            // zero or two bytes run out while the word is being read and give the other message.
            EXPECT_TRUE(mConsole->Has(c.tail.size() == 4 ? "?Invalid open house version"
                                                         : "?Open house record ends early"));
            // A refused house is not filed in the scene, so clearing the scene would not free it
            // and the test has to. After a good read the house is left to the scene instead.
            delete house;
        }
        mScene->Clear();
    }
}

TEST_F(OpenHousePersistTest, ATakenIdentifierFailsTheRead)
{
    CheckTakenIdentifier<EOpenHouse>(mOpenHouse.get());
}

TEST_F(OpenHousePersistTest, UnderTheRuleFlagAnInaccessibleHouseIsReported)
{
    struct Case
    {
        const char* what;
        bool ruleFlag;
        uint32_t flags;
        bool reported;
    };
    const Case cases[] = {
        {"neither accessible nor locked", true, 0, true},
        {"accessible", true, kAccessible, false},
        {"locked", true, kLockedTrait, false},
        {"without the rule flag", false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RebuildingHouse* original = MakeHouse(300);
        // The fractions tell rounding from truncation: 1234.4 gives 1234 either way, but 567.6
        // must be printed as 568, where cutting it off would give 567.
        original->SetPosition(kit::Vector(1234.4f, 567.6f, 0.0f));
        original->SetFlagWord(c.flags);
        const std::string record = WriteRecord(*original);
        mScene->Clear();
        // A fresh game for each case, because the rules once switched off stay off. Without it the
        // last case, which needs them on, would inherit the state of the three before it.
        QOR::Game::Destroy();
        mGame = QOR::Game::Create();
        // the rule flag is set once the single-player rules are off, which
        // a network game type does for good
        if (c.ruleFlag)
            mGame->SetGameType(3);
        mGame->SetGameType(0);
        // Makes sure the setup produced the rule state the case is about; otherwise a case that
        // expects no report could pass for the wrong reason.
        ASSERT_EQ(!mGame->HasSinglePlayerRules(), c.ruleFlag);
        mConsole->Forget();

        auto* house = new RebuildingHouse();
        ASSERT_TRUE(ReadRecord(*house, record));
        EXPECT_EQ(mConsole->Has("?Inaccessible open house at (1234 / 568)"), c.reported);
        mScene->Clear();
    }
}

TEST_F(OpenHousePersistTest, TheSceneCarriesAnOpenHouseThroughItsMapChunk)
{
    EActor* original = mScene->CreateObject(mOpenHouse.get(), 300);
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->GetType(), kActorOpenHouse);
    EActor::AsGenericObject(original)->SetFlagWord(kLockedTrait | kAccessible);
    EActor::AsGenericObject(original)->SetPosition(kit::Vector(900.0f, 800.0f, 0.0f));
    // the map's reader lets go of prototypes no object uses: the test's own
    // stay in use
    EActor* small = mScene->CreateObject(mSmallHouse.get(), 301);
    ASSERT_NE(small, nullptr);
    EActor::AsGenericObject(small)->SetFlagWord(kAccessible);
    ASSERT_NE(mScene->CreateObject(mHouse.get(), 302), nullptr);
    ASSERT_NE(mScene->CreateObject(mBarrel.get(), 303), nullptr);
    mConsole->Forget();
    ASSERT_TRUE(MapRoundTrip());
    // The complaints these tests look for begin with a question mark, so a count of zero means
    // that no such line came up during the round trip.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    // made by the scene's factory for the kind, filed in its list
    EOpenHouse* house = mScene->GetOpenHouse(300);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(mScene->GetActor(300), house);
    EXPECT_EQ(mScene->GetGenericObject(300), house);
    EXPECT_EQ(house->GetPrototype(), mOpenHouse.get());
    EXPECT_EQ(house->GetFlags(), kLockedTrait | kAccessible);
    EXPECT_FLOAT_EQ(house->GetPosition().x, 900.0f);
    EXPECT_NE(house->GetEntity(), nullptr);
}

// ---- Save state

// The state a save test gives a house: door 5 swung open, door 6 (open by
// its prototype) closed, occupants, flags and rescue equipment.
void GiveState(EOpenHouse& house)
{
    // The lookups by at() throw for a missing door, so the house must come from a prototype that
    // has doors 5 and 6. Both states differ from what the prototype starts with (5 closed, 6
    // open), which lets a test tell saved states from rebuilt ones.
    EOpenHouse::DoorState& entrance = house.GetDoorStates().at(5);
    entrance.mState = EOpenHouse::kDoorOpen;
    entrance.mSwing.Open(0.0f);
    entrance.mCenterOffset = kit::Vector(3.0f, 4.0f, 0.0f);
    house.GetDoorStates().at(6).mState = EOpenHouse::kDoorClosed;
    // Most tests create persons 501 and 502 but none creates 999, so 999 stands for an occupant
    // who is gone by the time the record is read.
    house.mSquadOccupants = {501, 999};
    house.mOtherOccupants = {502};
    house.mInteriorShown = 1;
    house.mInteriorForced = 1;
    house.mLadderInstalled = 1;
    house.mBasketAtHouse = 1;
    house.mJumpPadState = 2;
    house.mJumpPadId = 77;
    house.mLadderVehicleId = 88;
    // These two are not part of the save state. They get values other than zero so that a load
    // which leaves them at zero shows it.
    house.mExtinguishView = 4;
    house.mHouseLightMode = 2;
}

TEST_F(OpenHousePersistTest, ReadIntoALiveSceneTheDoorsTakeThePrototypesStatesAndTheRestIsRestored)
{
    RebuildingHouse* original = MakeHouse(400);
    GiveState(*original);
    const std::string record = Save(*original);
    mScene->Clear();
    // Made after the scene was cleared, which would have removed them, and before the load, which
    // keeps only squad occupants that it can find as persons.
    MakePerson(501);
    MakePerson(502);

    RebuildingHouse* house = BlankHouse(400);
    int64_t left = -1;
    ASSERT_TRUE(Load(*house, record, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(house->GetPrototype(), mOpenHouse.get());
    // the saved door states are dropped for the rebuilt ones: the entrance
    // saved open stands closed, door 6 open as its prototype starts it
    const States expected = {{5, 1}, {6, 2}, {7, 1}, {8, 1}};
    EXPECT_EQ(StatesOf(*house), expected);
    const EOpenHouse::DoorState& entrance = house->GetDoorStates().at(5);
    EXPECT_EQ(entrance.mSwing.GetState(), EDoorAnimator::kClosed);
    EXPECT_FLOAT_EQ(entrance.mCenterOffset.x, 0.0f);
    // the dropped swing turned nothing: the entrance's entity stands as
    // placed, where a swing bound to it and opened turns it
    kit::Entity* entity = DoorEntity(*house, 5);
    ASSERT_NE(entity, nullptr);
    EXPECT_NEAR(TurnOf(entity), 0.0f, 1e-4f);
    // The counter-check to the angle of zero above: a swing that is bound to this entity does turn
    // it, so the zero shows that the saved swing was dropped and not that the entity cannot turn.
    EDoorAnimator bound(house, mOpenHouse->FindDoorById(5), &house->mDoorModels.at(5));
    bound.Open(0.0f);
    bound.ApplyPose();
    EXPECT_GT(TurnOf(entity), 0.5f);

    EXPECT_EQ(house->mWallModels.count(4), 1u);
    EXPECT_EQ(house->mDoorModels.size(), 4u);
    // a squad occupant that names no person is dropped
    EXPECT_EQ(house->GetSquadOccupants(), std::vector<int32_t>{501});
    EXPECT_EQ(house->GetOtherOccupants(), std::vector<int32_t>{502});
    EXPECT_EQ(house->mInteriorShown, 1);
    EXPECT_EQ(house->mInteriorForced, 1);
    EXPECT_EQ(house->mLadderInstalled, 1);
    EXPECT_EQ(house->mBasketAtHouse, 1);
    EXPECT_EQ(house->mJumpPadState, 2);
    EXPECT_EQ(house->mJumpPadId, 77);
    EXPECT_EQ(house->mLadderVehicleId, 88);
    // not saved
    EXPECT_EQ(house->mExtinguishView, 0);
    EXPECT_EQ(house->GetHouseLightMode(), 0);
}

TEST_F(OpenHousePersistTest, TheShadowCopyKeepsTheSavedDoorStatesAsTheyAre)
{
    MakePerson(501);
    MakePerson(502);
    RebuildingHouse* original = MakeHouse(400);
    GiveState(*original);
    mScene->MakeNetworkCopy(original);
    EOpenHouse* copy = EActor::AsOpenHouse(original->GetNetCopy());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);

    // The saved values, the reverse of a live load for the first two doors: there 5 ends as 1 and
    // 6 as 2, here 5 stays 2 and 6 stays 1.
    const States expected = {{5, 2}, {6, 1}, {7, 1}, {8, 1}};
    EXPECT_EQ(StatesOf(*copy), expected);
    const EOpenHouse::DoorState& entrance = copy->GetDoorStates().at(5);
    EXPECT_EQ(entrance.mSwing.GetState(), EDoorAnimator::kOpening);
    EXPECT_FLOAT_EQ(entrance.mCenterOffset.y, 4.0f);
    // the copy's parts have no entities
    EXPECT_EQ(copy->mDoorModels.size(), 4u);
    EXPECT_EQ(DoorEntity(*copy, 5), nullptr);
    EXPECT_EQ(entrance.mSwing.GetEntity(), nullptr);
    EXPECT_EQ(copy->mInteriorForced, 1);
    EXPECT_EQ(copy->mJumpPadId, 77);
    EXPECT_EQ(copy->GetSquadOccupants(), std::vector<int32_t>{501});
    // the original's own entrance still swings its entity
    EXPECT_NE(original->GetDoorStates().at(5).mSwing.GetEntity(), nullptr);
    mScene->ReleaseNetworkCopy(original);
}

TEST_F(OpenHousePersistTest, AClientKeepsTheSquadOccupantsButNotTheOthers)
{
    RebuildingHouse* original = MakeHouse(400);
    GiveState(*original);
    const std::string record = Save(*original);
    mScene->Clear();
    MakePerson(501);
    MakePerson(502);
    RebuildingHouse* house = BlankHouse(400);
    // Type 6 puts the game in the client's role. It is set after the record was saved, so only the
    // load runs under it, and it is set back to 0 at the end.
    mGame->SetGameType(6);
    ASSERT_TRUE(Load(*house, record));
    EXPECT_EQ(house->GetSquadOccupants(), std::vector<int32_t>{501});
    EXPECT_TRUE(house->GetOtherOccupants().empty());
    // what follows the occupants is read in its place
    EXPECT_EQ(house->mJumpPadId, 77);
    EXPECT_EQ(house->mLadderVehicleId, 88);
    mGame->SetGameType(0);
}

TEST_F(OpenHousePersistTest, ASavedDoorUnknownToThePrototypeIsSkipped)
{
    MakePerson(501);
    RebuildingHouse* original = MakeHouse(400);
    GiveState(*original);
    // A state under an identifier the prototype has no door for. Put straight into the map, it is
    // saved like the other four and makes the record 36 bytes longer.
    EOpenHouse::DoorState stray;
    stray.mId = 99;
    stray.mState = EOpenHouse::kDoorOpen;
    stray.mSwing.Open(2.0f);
    original->GetDoorStates().emplace(99, stray);
    const std::string record = Save(*original);

    // the shadow copy, which keeps saved states, has no door to bind it to
    mScene->MakeNetworkCopy(original);
    EOpenHouse* copy = EActor::AsOpenHouse(original->GetNetCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDoorStates().count(99), 0u);
    EXPECT_EQ(copy->GetDoorStates().size(), 4u);
    // This field lies behind the door states in the record, so its right value shows that the
    // bytes of the skipped door were still read past.
    EXPECT_EQ(copy->mLadderVehicleId, 88);
    mScene->ReleaseNetworkCopy(original);

    // nor does a live house
    mScene->Clear();
    RebuildingHouse* house = BlankHouse(400);
    int64_t left = -1;
    ASSERT_TRUE(Load(*house, record, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(house->GetDoorStates().count(99), 0u);
    EXPECT_EQ(house->mJumpPadId, 77);
}

TEST_F(OpenHousePersistTest, DamagedCountsAndShortRecordsFailAndLeaveTheHouseAsItWas)
{
    RebuildingHouse* original = MakeHouse(400);
    GiveState(*original);
    const std::string record = Save(*original);
    // The length of the generic part, which is also the offset where the open house's own part
    // begins. It and the three counts are taken before the scene is cleared, since they need the
    // original.
    const size_t tail = SaveGenericPart(*original).size();
    const size_t walls = original->mWallModels.size();
    const size_t doors = original->mDoorModels.size();
    const size_t states = original->GetDoorStates().size();
    mScene->Clear();

    // the open house's part, untyped: counts of 4 bytes, parts of 63, the
    // ceiling's record of 59, the interior flag, door states of 36
    const size_t wallsAt = tail;
    // Each offset is the one before plus a count word and its entries. With four doors and four
    // states, the states begin 4 + 252 + 59 + 1 = 316 bytes after the door models' count, and the
    // squad list 4 + 144 = 148 bytes after that.
    const size_t doorsAt = wallsAt + 4 + 63 * walls;
    const size_t statesAt = doorsAt + 4 + 63 * doors + 59 + 1;
    const size_t squadAt = statesAt + 4 + 36 * states;
    const size_t othersAt = squadAt + 4 + 4 * 2;
    // Ties the offsets to the real record: one other occupant and 15 bytes of single fields must
    // end exactly at its size. If the layout changes, the test stops here instead of damaging the
    // wrong bytes.
    ASSERT_EQ(othersAt + 4 + 4 * 1 + 1 + 1 + 4 + 4 + 1 + 4, record.size());
    ASSERT_EQ(record.substr(squadAt, 12), Int(2) + Int(501) + Int(999));

    struct Case
    {
        const char* what;
        size_t at;
        int32_t value;
    };
    // Five door states need 180 bytes, but only 179 follow their count: 144 of states, 12 of
    // squad, 8 of others and 15 of fields. 0x40000000 identifiers of four bytes come to 2^32,
    // which is 0 in 32 bits. The swing phase is the last four bytes of the first 36-byte state.
    const Case cases[] = {
        {"walls beyond the record", wallsAt, 0x7fffffff},
        {"walls, a thousand", wallsAt, 1000},
        {"door models beyond the record", doorsAt, 0x7fffffff},
        {"door models, unsigned", doorsAt, -1},
        {"door states beyond the record", statesAt, 0x7fffffff},
        {"door states, one more than there are", statesAt, static_cast<int32_t>(states) + 1},
        {"squad occupants beyond the record", squadAt, 0x7fffffff},
        {"squad occupants, negative", squadAt, -3},
        {"other occupants beyond the record", othersAt, 0x40000000},
        {"other occupants, negative", othersAt, -1},
        {"a swing phase outside 0 to 3", statesAt + 4 + 32, 9},
    };
    // Loads a damaged record into a house whose values all differ from the recorded ones (42
    // against 501, -5 against 77, -6 against 88), so that even a partial load shows. The clearing
    // at the end frees identifier 400 for the next call.
    auto check = [&](const std::string& damaged)
    {
        RebuildingHouse* house = MakeHouse(400);
        house->mSquadOccupants = {42};
        house->mJumpPadId = -5;
        house->mLadderVehicleId = -6;
        house->mInteriorForced = 0;
        const States before = StatesOf(*house);
        const size_t modelsBefore = house->mDoorModels.size() + house->mWallModels.size();
        EXPECT_FALSE(Load(*house, damaged));
        EXPECT_EQ(StatesOf(*house), before);
        EXPECT_EQ(house->mDoorModels.size() + house->mWallModels.size(), modelsBefore);
        EXPECT_EQ(house->GetSquadOccupants(), std::vector<int32_t>{42});
        EXPECT_EQ(house->mJumpPadId, -5);
        EXPECT_EQ(house->mLadderVehicleId, -6);
        EXPECT_EQ(house->mInteriorForced, 0);
        mScene->Clear();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string damaged = record;
        damaged.replace(c.at, 4, Int(c.value));
        check(damaged);
    }
    // One byte cuts into the last field, five remove it together with the byte before it, and the
    // last cut ends the record right behind the door states, where the squad count should start.
    for (size_t cut : {size_t{1}, size_t{5}, record.size() - squadAt})
    {
        SCOPED_TRACE(cut);
        check(record.substr(0, record.size() - cut));
    }
}

TEST_F(OpenHousePersistTest, ChangingThePrototypeRebuildsThePartsSafely)
{
    RebuildingHouse* house = MakeHouse(400);
    GiveState(*house);
    house->ChangePrototype(BLWString(kSmallHouseFile));
    ASSERT_EQ(house->GetPrototype(), mSmallHouse.get());
    ASSERT_EQ(house->GetDoorStates().count(5), 1u);
    // every swing that is left still reaches a live door record
    house->UpdateDoorSwings();
    // Driving each swing makes it use the door it is bound to, so one still bound to a part of the
    // old prototype would be caught here rather than later in play.
    for (auto& [id, door] : house->GetDoorStates())
    {
        door.mSwing.Open(0.0f);
        door.mSwing.ApplyPose();
    }
    // the house still saves and copies itself
    EXPECT_FALSE(Save(*house).empty());
    mScene->MakeNetworkCopy(house);
    EOpenHouse* copy = EActor::AsOpenHouse(house->GetNetCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPrototype(), mSmallHouse.get());
    mScene->ReleaseNetworkCopy(house);
}

// The committed sample record, made by the writer here. To regenerate it
// after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='OpenHousePersist*Sample*'
TEST_F(OpenHousePersistTest, TheCommittedSampleRecordLoadsAndWritesItselfBack)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/open-house.bin";
    MakePerson(501);
    MakePerson(502);
    if (vxtest::RegeneratingSamples())
    {
        RebuildingHouse* original = MakeHouse(400);
        GiveState(*original);
        const std::string bytes = Save(*original);
        vxtest::WriteCommittedSample(committed, bytes);
        // Frees identifier 400 for the blank house. The file just written is then read back like a
        // committed one, so a regenerating run goes through the same checks.
        mScene->RemoveActor(original);
    }
    const std::string bytes = vxtest::ReadFileBytes(committed);
    ASSERT_FALSE(bytes.empty());
    RebuildingHouse* house = BlankHouse(400);
    int64_t left = -1;
    ASSERT_TRUE(Load(*house, bytes, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(house->GetPrototype(), mOpenHouse.get());
    EXPECT_EQ(house->GetSquadOccupants(), std::vector<int32_t>{501});
    EXPECT_EQ(house->mJumpPadId, 77);
    // the live house has its prototype's door states; written again the
    // record lacks only the squad occupant that named no person
    const States expected = {{5, 1}, {6, 2}, {7, 1}, {8, 1}};
    EXPECT_EQ(StatesOf(*house), expected);
    // Four bytes are one occupant identifier: 999 is gone, while 501 and 502 have their persons
    // and are written again.
    EXPECT_EQ(Save(*house).size(), bytes.size() - 4);
}

// ---- Delta

class OpenHouseDeltaTest : public OpenHousePersistTest
{
protected:
    void SetUp() override
    {
        OpenHousePersistTest::SetUp();
        EArchiveStringTable::Create();
        mServer = MakeHouse(400);
        mScene->MakeNetworkCopy(mServer);
        mCopy = EActor::AsOpenHouse(mServer->GetNetCopy());
        ASSERT_NE(mCopy, nullptr);
        mClient = MakeHouse(401);
    }
    // Undoes the setup in reverse: the copy is released while the server house and the string
    // table still exist, and the base class takes down the rest last.
    void TearDown() override
    {
        mScene->ReleaseNetworkCopy(mServer);
        EArchiveStringTable::Destroy();
        OpenHousePersistTest::TearDown();
    }

    // Mode 0 only asks whether there is something to send, and answers 0, 1 or 2. It leaves the
    // shadow copy alone, so it can be repeated: a change that is taken back brings the answer to 0
    // again.
    int32_t Check() const
    {
        EMemoryArchive probe;
        return mServer->NetWriteDelta(&probe, 0);
    }

    // Writes a delta and lets the client read it at once. In mode 1 the write also brings the
    // shadow copy up to date, so a second call without a change in between returns 0.
    int32_t Send(int32_t mode = 1)
    {
        EMemoryArchive out;
        const int32_t written = mServer->NetWriteDelta(&out, mode);
        EMemoryArchive in(*out.GetStream());
        mClient->NetReadDelta(&in);
        EXPECT_FALSE(in.HasReadFailed());
        EXPECT_EQ(in.GetSize(), out.GetSize());
        return written;
    }

    // Not deleted here. The copy is reached through the server house and must not be used once it
    // has been released.
    RebuildingHouse* mServer = nullptr;
    EOpenHouse* mCopy = nullptr;
    RebuildingHouse* mClient = nullptr;
};

TEST_F(OpenHouseDeltaTest, TheCheckAnswersByTheBlock)
{
    ASSERT_EQ(Check(), 0);
    struct Case
    {
        const char* what;
        void (*change)(EOpenHouse&, int32_t);
        int32_t answer;
    };
    // Each function sets its field for 1 and puts it back to the copy's value for 0, so the jump
    // pad's state goes to 2 and back to 0. The lambdas capture nothing, which lets them convert to
    // the plain function pointer.
    const Case cases[] = {
        {"a door changed", [](EOpenHouse& h, int32_t on) { h.mDoorsChanged = static_cast<uint8_t>(on); }, 1},
        {"the interior forced",
         [](EOpenHouse& h, int32_t on) { h.mInteriorForced = static_cast<uint8_t>(on); }, 2},
        {"the ladder", [](EOpenHouse& h, int32_t on) { h.mLadderInstalled = static_cast<uint8_t>(on); }, 1},
        {"the basket", [](EOpenHouse& h, int32_t on) { h.mBasketAtHouse = static_cast<uint8_t>(on); }, 1},
        {"the jump pad's state", [](EOpenHouse& h, int32_t on) { h.mJumpPadState = 2 * on; }, 2},
        {"the jump pad's identifier", [](EOpenHouse& h, int32_t on) { h.mJumpPadId = 50 * on; }, 2},
        {"the light mode", [](EOpenHouse& h, int32_t on) { h.mHouseLightMode = on; }, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change(*mServer, 1);
        EXPECT_EQ(Check(), c.answer);
        c.change(*mServer, 0);
        EXPECT_EQ(Check(), 0);
    }
    // a door change does not lower what the rest asks for
    mServer->mDoorsChanged = 1;
    mServer->mHouseLightMode = 1;
    EXPECT_EQ(Check(), 2);
}

TEST_F(OpenHouseDeltaTest, ModeOneCarriesTheDoorsFlagsJumpPadAndLightToTheClient)
{
    mServer->GetDoorStates().at(5).mState = EOpenHouse::kDoorOpen;
    mServer->GetDoorStates().at(6).mState = EOpenHouse::kDoorClosed;
    mServer->GetDoorStates().at(7).mState = EOpenHouse::kDoorAlwaysOpen;
    mServer->GetDoorStates().at(8).mState = EOpenHouse::kDoorLocked;
    // The mark is set by hand because the states were written directly. It is what the check goes
    // by: in the test above it gives an answer with no state changed.
    mServer->mDoorsChanged = 1;
    mServer->mInteriorForced = 1;
    mServer->mLadderInstalled = 1;
    mServer->mBasketAtHouse = 1;
    mServer->mJumpPadState = 2;
    mServer->mJumpPadId = 77;
    mServer->mHouseLightMode = 1;
    // a door both sides of the server know but the client does not
    EOpenHouse::DoorState stray;
    stray.mId = 99;
    stray.mState = EOpenHouse::kDoorOpen;
    mServer->GetDoorStates().emplace(99, stray);
    stray.mState = EOpenHouse::kDoorClosed;
    mCopy->GetDoorStates().emplace(99, stray);

    ASSERT_EQ(StatesOf(*mClient), (States{{5, 1}, {6, 2}, {7, 1}, {8, 1}}));
    EXPECT_EQ(Send(), 1);
    // the client opens for 2, closes for 1, breaks for 3 and keeps what
    // came, 4 too
    EXPECT_EQ(StatesOf(*mClient), (States{{5, 2}, {6, 1}, {7, 3}, {8, 4}}));
    EXPECT_EQ(mClient->mInteriorForced, 1);
    EXPECT_EQ(mClient->mLadderInstalled, 1);
    EXPECT_EQ(mClient->mBasketAtHouse, 1);
    EXPECT_EQ(mClient->mJumpPadState, 2);
    EXPECT_EQ(mClient->mJumpPadId, 77);
    EXPECT_EQ(mClient->GetHouseLightMode(), 1);

    // the server's copy has what was sent
    EXPECT_EQ(mServer->mDoorsChanged, 0);
    EXPECT_EQ(StatesOf(*mCopy), (States{{5, 2}, {6, 1}, {7, 3}, {8, 4}, {99, 2}}));
    EXPECT_EQ(mCopy->mInteriorForced, 1);
    EXPECT_EQ(mCopy->mJumpPadId, 77);
    EXPECT_EQ(mCopy->GetHouseLightMode(), 1);
    EXPECT_EQ(Check(), 0);

    // nothing more to send: every bit is 0 and the client stays
    EXPECT_EQ(Send(), 0);
    EXPECT_EQ(StatesOf(*mClient), (States{{5, 2}, {6, 1}, {7, 3}, {8, 4}}));
}

TEST_F(OpenHouseDeltaTest, ModeTwoWritesTheDoorBitAloneAndLeavesTheDoorsToModeOne)
{
    mServer->GetDoorStates().at(5).mState = EOpenHouse::kDoorOpen;
    mServer->mDoorsChanged = 1;
    mServer->mInteriorForced = 1;
    mServer->mJumpPadId = 9;
    mServer->mHouseLightMode = 2;

    // Measures the generic part alone, in an archive of its own and before the real write, so that
    // the size compared below counts just the bits the open house adds.
    const int32_t quietBits = [&]
    {
        EMemoryArchive probe;
        mServer->EGenericObject::NetWriteDelta(&probe, 2);
        return probe.GetSize();
    }();
    EMemoryArchive out;
    EXPECT_EQ(mServer->NetWriteDelta(&out, 2), 1);
    // six bits and the forced flag's value, no door list or values
    EXPECT_EQ(out.GetSize(), quietBits + 6 + 1);
    EXPECT_EQ(mServer->mDoorsChanged, 1);
    // The copy still has the old state and the mark is still set; both are needed for the next
    // mode-1 write to find the door and send it.
    EXPECT_EQ(mCopy->GetDoorStates().at(5).mState, EOpenHouse::kDoorClosed);
    // the flag goes into the copy in every writing mode, the jump pad and
    // the light mode only in mode 1
    EXPECT_EQ(mCopy->mInteriorForced, 1);
    EXPECT_EQ(mCopy->mJumpPadId, 0);
    EXPECT_EQ(mCopy->GetHouseLightMode(), 0);

    // the next mode-1 write brings the door
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(mClient->GetDoorStates().at(5).mState, EOpenHouse::kDoorOpen);
    EXPECT_EQ(mClient->mJumpPadId, 9);
    EXPECT_EQ(mClient->GetHouseLightMode(), 2);
    EXPECT_EQ(mServer->mDoorsChanged, 0);
}

TEST_F(OpenHouseDeltaTest, ADamagedDoorListChangesNothing)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> values;
    };
    // The values are a count followed by pairs of door and state. The last list announces two
    // pairs, gives door 5 the state 2 and ends after naming door 6.
    const Case cases[] = {
        {"a count beyond the message", {0x7fffffff}},
        {"a negative count", {-1}},
        {"a pair cut short", {2, 5, 2, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EMemoryArchive out;
        // The client reads the generic part first, so a valid one has to precede the damage. The
        // bit set after it announces a door list, and the case's values take that list's place.
        mServer->EGenericObject::NetWriteDelta(&out, 1);
        out.WriteBool(true);
        for (int32_t value : c.values)
            out.WriteInt(value);
        EMemoryArchive in(*out.GetStream());
        mClient->NetReadDelta(&in);
        EXPECT_TRUE(in.HasReadFailed());
        // Door 5 is still 1 even after the list whose first pair was complete, so the pairs must
        // not be applied before the whole list has been read. An unchanged client also lets the
        // cases share it.
        EXPECT_EQ(StatesOf(*mClient), (States{{5, 1}, {6, 2}, {7, 1}, {8, 1}}));
    }
}

} // namespace
