// Taking equipment: items out of a vehicle with its door sequence, items on
// the spot, the old item put away first, the failures, and the saved state
// with the source restored from its identifier.

#include "../SceneTestFixture.h"
#include "EnterCarFixture.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/objects/ObjectHooks.h"

#include <string>
#include <vector>

namespace
{

using entercartest::EnterCarTest;
using kit::Vector;

// Runs the get-equipment action on persons beside a vehicle or with no source at all, stepping the
// person and reading back the item held, the state and the result. With a source the action passes
// through door opening and door closing, and the item changes hands between the two; without one
// it starts at the taking state and is done in a single update. Setting up refuses items that
// can't be had in the way asked for, while the distance and the condition of the vehicle count
// when the action updates. The console text and the sound count serve as evidence of what happened
// at the door.
constexpr int32_t kExtinguisher = 1;
constexpr int32_t kChainsaw = 4;
constexpr int32_t kFlashGrenade = 32;
constexpr int32_t kFireHose = 256;
constexpr int32_t kPoliceMTW = 15;
constexpr int32_t kFireEngine = 6;

// Builds the whole console line, number included, so a match proves which door type the action
// asked for and not merely that some door was missing.
std::string DoorLine(int32_t doorType)
{
    return "?no door found for animation with door-type " + std::to_string(doorType);
}

using GetEquipmentTest = EnterCarTest;

TEST_F(GetEquipmentTest, AHoseFromAPoliceTruckTakesTheSecondDoorAndBothDoorTimes)
{
    // Pairs a vehicle type with the door type the hose is expected behind: types 15 and 14 use
    // door 2, type 6 uses door 1.
    struct Case
    {
        int32_t type;
        int32_t door;
    };
    for (const Case& c : {Case{kPoliceMTW, 2}, Case{14, 2}, Case{kFireEngine, 1}})
    {
        SCOPED_TRACE(c.type);
        // The console is emptied for each vehicle; otherwise the line of the previous case, also
        // door 2 for the first two, could satisfy the check.
        mConsole->Forget();
        EVehicle* truck = Vehicle(c.type, 2, 0);
        EPerson* person = Person(Vector(100, 0, 0));
        EActionGetEquipment* get = person->PushAction<EActionGetEquipment>(0, truck, kFireHose);
        ASSERT_NE(get, nullptr);
        EXPECT_TRUE(get->HasSource());
        EXPECT_FALSE(get->IsInterruptible());
        // Baseline taken before the first step, because the check at the end is for one more sound
        // over the whole sequence.
        const int32_t sounds = Sounds();

        EXPECT_EQ(Step(*person), kActionRunning);
        // The vehicle used here has no such door, so the complaint is expected, and the sequence
        // runs on regardless.
        EXPECT_TRUE(mConsole->Has(DoorLine(c.door).c_str()));
        EXPECT_EQ(get->GetState(), EActionGetEquipment::kDoorOpening);
        // the item comes once the door has been open for 0.9 s, the action
        // ends 0.5 s after that
        int32_t ticks = 1;
        // The count starts at 1 for the step already made above. The limit of 100 keeps a
        // never-arriving item from hanging the test; the checks below then fail instead.
        while (person->GetEquipment() == 0 && ticks < 100)
        {
            EXPECT_EQ(Step(*person), kActionRunning);
            ++ticks;
        }
        // Ticks times tick length gives seconds. The accepted range is 1.05 plus or minus 0.06, so
        // 0.99 to 1.11 s measured from the first step.
        const float opened = static_cast<float>(ticks) * mGame->GetClock().GetTickLength();
        EXPECT_NEAR(opened, 0.9f + 0.15f, 0.06f);
        EXPECT_EQ(person->GetEquipment(), kFireHose);
        EXPECT_EQ(get->GetState(), EActionGetEquipment::kDoorClosing);
        // Counted from 0 again, since the step that handed over the item belongs to the opening
        // phase. The closing phase must take 0.49 to 0.61 s.
        int32_t closing = 0;
        int32_t result = kActionRunning;
        while (result == kActionRunning && closing < 100)
        {
            result = Step(*person);
            ++closing;
        }
        EXPECT_EQ(result, kActionDone);
        EXPECT_NEAR(static_cast<float>(closing) * mGame->GetClock().GetTickLength(), 0.5f + 0.05f, 0.06f);
        // One sound for the complete sequence, not one for opening and another for closing.
        EXPECT_EQ(Sounds(), sounds + 1);
    }
}

TEST_F(GetEquipmentTest, ASmallItemIsTakenOnTheSpotInTheFirstUpdateAfterTheOldOneGoes)
{
    EVehicle* truck = Vehicle(kFireEngine, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));
    // Holding an item first shows that putting it away costs no extra update here: one step both
    // drops the chainsaw and takes the grenade.
    person->SetEquipment(kChainsaw);
    ASSERT_EQ(person->GetEquipment(), kChainsaw);

    // a flash grenade needs no source even when one is named
    EActionGetEquipment* get = person->PushAction<EActionGetEquipment>(0, truck, kFlashGrenade);
    ASSERT_NE(get, nullptr);
    EXPECT_FALSE(get->HasSource());
    EXPECT_EQ(get->GetSourceId(), -1);
    EXPECT_EQ(get->GetState(), EActionGetEquipment::kTakeItem);
    // Forgetting just before the step ties the missing door line below to this step alone.
    mConsole->Forget();
    EXPECT_EQ(Step(*person), kActionDone);
    EXPECT_EQ(person->GetEquipment(), kFlashGrenade);
    EXPECT_FALSE(mConsole->Has(DoorLine(1).c_str()));

    // the one-item form and a source item taken on the spot
    EActionGetEquipment spot;
    // Set up directly, without going through the person's action list, so only the resulting
    // fields are looked at.
    ASSERT_TRUE(spot.Init(person, kFlashGrenade));
    EXPECT_EQ(spot.GetSourceId(), -1);
    EActionGetEquipment onTheSpot;
    // The last argument is what lets a null source pass: with false in its place, an item that
    // needs a source is refused, as the refusal test shows for the chainsaw.
    ASSERT_TRUE(onTheSpot.Init(person, nullptr, kExtinguisher, true));
    EXPECT_FALSE(onTheSpot.HasSource());
    EXPECT_EQ(onTheSpot.GetState(), EActionGetEquipment::kTakeItem);
}

TEST_F(GetEquipmentTest, TheInfoBarShowingThePersonIsRefreshedWhenTheItemIsTaken)
{
    EPerson* shown = Person(Vector(100, 0, 0));
    EPerson* other = Person(Vector(100, 0, 0));
    std::vector<EGenericObject*> refreshed;
    ObjectHooks& hooks = GetObjectHooks();
    // The hook names one person as the object on display; the action of anybody else must leave
    // the bar alone.
    hooks.getInfoObject = [shown] { return shown; };
    hooks.setInfoObject = [&refreshed](EGenericObject* object, bool refresh)
    {
        EXPECT_TRUE(refresh);
        refreshed.push_back(object);
    };
    ASSERT_NE(other->PushAction<EActionGetEquipment>(0, nullptr, kFlashGrenade), nullptr);
    EXPECT_EQ(Step(*other), kActionDone);
    // The other person did take the item, so the empty list proves that the refresh depends on who
    // is shown.
    EXPECT_TRUE(refreshed.empty());
    ASSERT_NE(shown->PushAction<EActionGetEquipment>(0, nullptr, kFlashGrenade), nullptr);
    EXPECT_EQ(Step(*shown), kActionDone);
    EXPECT_EQ(refreshed, std::vector<EGenericObject*>{shown});
    // The hooks are reached through a shared reference and hold a lambda pointing at a local
    // vector, so they are reset before that vector goes out of scope.
    hooks = ObjectHooks();
}

TEST_F(GetEquipmentTest, TheOldItemIsPutAwayBeforeTheDoorOpens)
{
    EVehicle* truck = Vehicle(kFireEngine, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));
    // The extinguisher comes from the truck, so after one step the hands are empty and the door is
    // already opening: putting away and starting the door share the first update.
    person->SetEquipment(kChainsaw);
    EActionGetEquipment* get = person->PushAction<EActionGetEquipment>(0, truck, kExtinguisher);
    ASSERT_NE(get, nullptr);
    EXPECT_TRUE(get->IsPutAwayDue());
    EXPECT_EQ(Step(*person), kActionRunning);
    EXPECT_EQ(person->GetEquipment(), 0);
    EXPECT_FALSE(get->IsPutAwayDue());
    EXPECT_EQ(get->GetState(), EActionGetEquipment::kDoorOpening);
}

TEST_F(GetEquipmentTest, SetUpsAndUpdatesRefuseWhatCannotBeTaken)
{
    EVehicle* truck = Vehicle(kFireEngine, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));
    EActionGetEquipment action;
    // Four refusals: item 0 with a source, a chainsaw with neither source nor leave to take it on
    // the spot, and the one-item form with 0 and with the hose.
    EXPECT_FALSE(action.Init(person, truck, 0, false));
    EXPECT_FALSE(action.Init(person, nullptr, kChainsaw, false));
    EXPECT_FALSE(action.Init(person, 0));
    EXPECT_FALSE(action.Init(person, kFireHose));
    // A refused set-up makes the push return null and leaves nothing behind in the person's list.
    EXPECT_EQ(person->PushAction<EActionGetEquipment>(0, nullptr, kChainsaw), nullptr);
    EXPECT_FALSE(person->HasActions());

    struct Case
    {
        const char* name;
        Vector at;
        bool wreck;
        bool gone;
        int32_t result;
    };
    const Case cases[] = {
        {"beside the truck", Vector(100, 0, 0), false, false, kActionRunning},
        {"more than 200 away", Vector(2000, 0, 0), false, false, kActionFailed},
        {"a wreck", Vector(100, 0, 0), true, false, kActionFailed},
        {"the truck gone", Vector(100, 0, 0), false, true, kActionFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EVehicle* source = Vehicle(kFireEngine, 2, 0);
        EPerson* taker = Person(c.at);
        // The push succeeds in every case, even from 2000 away, because the distance is not judged
        // until the update.
        ASSERT_NE(taker->PushAction<EActionGetEquipment>(0, source, kChainsaw), nullptr);
        // Confirms that the positions lie on the intended sides of the limit: just the case at x =
        // 2000 may exceed it.
        EXPECT_EQ(taker->GetDistance(source) > EActionGetEquipment::kMaxDistance, c.at.x > 1000.0f);
        // Wrecking or deleting the truck after the push makes the update, not the set-up, meet the
        // changed source.
        if (c.wreck)
            source->mDestroyed = 1;
        if (c.gone)
            mScene->DeleteActor(source);
        EXPECT_EQ(Step(*taker), c.result);
        // Failing removes the action from the list and leaves the person empty-handed.
        if (c.result == kActionFailed)
        {
            EXPECT_FALSE(taker->HasActions());
            EXPECT_EQ(taker->GetEquipment(), 0);
        }
    }
}

TEST_F(GetEquipmentTest, ALoadedActionHasASourceExactlyWhenItNamesOne)
{
    EVehicle* truck = Vehicle(kPoliceMTW, 2, 0);
    EPerson* person = Person(Vector(100, 0, 0));
    EActionGetEquipment* fromTruck = person->PushAction<EActionGetEquipment>(0, truck, kFireHose);
    ASSERT_NE(fromTruck, nullptr);
    // Two steps put the save in the middle of the opening phase, so the record holds a sequence
    // under way and not a fresh one.
    EXPECT_EQ(Step(*person), kActionRunning);
    EXPECT_EQ(Step(*person), kActionRunning);

    const std::string bytes = SaveRecordOf(*fromTruck);
    // Fields in the order they are written: source identifier, item, timer, state, a byte and a
    // string. Comparing just the end leaves the common part in front out of the test.
    const std::string tail = RecordBytes()
                                 .Int(truck->GetId())
                                 .Int(kFireHose)
                                 .Float(fromTruck->GetTimer())
                                 .Int(EActionGetEquipment::kDoorOpening)
                                 .Byte(0)
                                 .Str();
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    // Created by name through the registry, the type identifier is checked before the object is
    // used as this class.
    EAction* created = EActionTypeRegistry::GetInstance()->CreateByName("EActionGetEquipment");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetTypeId(), 57);
    auto* loaded = static_cast<EActionGetEquipment*>(created);
    ASSERT_TRUE(ReadSaveRecord(*loaded, bytes));
    EXPECT_TRUE(loaded->HasSource());
    EXPECT_EQ(loaded->GetSourceId(), truck->GetId());
    EXPECT_EQ(loaded->GetEquipment(), kFireHose);
    EXPECT_EQ(loaded->GetState(), EActionGetEquipment::kDoorOpening);
    EXPECT_FALSE(loaded->IsPutAwayDue());
    // Saving the loaded action again must give the same bytes, which also covers fields without a
    // getter checked here.
    EXPECT_EQ(SaveRecordOf(*loaded), bytes);
    // it finishes the sequence at the truck
    person->ClearActions();
    // The original was cleared first, so the loaded action alone drives the person from here to
    // the end.
    person->GetActionList().Insert(0, loaded);
    int32_t result = kActionRunning;
    EXPECT_GT(RunToEnd(*person, result), 0);
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(person->GetEquipment(), kFireHose);

    // on the spot: no source after loading either, so it does not fail for
    // the want of one
    EActionGetEquipment spot;
    ASSERT_TRUE(spot.Init(person, kFlashGrenade));
    EActionGetEquipment loadedSpot;
    ASSERT_TRUE(ReadSaveRecord(loadedSpot, SaveRecordOf(spot)));
    EXPECT_FALSE(loadedSpot.HasSource());
    EXPECT_EQ(loadedSpot.GetState(), EActionGetEquipment::kTakeItem);
    // Updated directly, outside any list, it still reaches the person through the owner restored
    // from the record.
    EXPECT_EQ(loadedSpot.Update(), kActionDone);
    EXPECT_EQ(person->GetEquipment(), kFlashGrenade);

    EActionInfo info;
    spot.GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), -1);
    EXPECT_EQ(info.GetInt(1), kFlashGrenade);

    // Cuts the record at each length from the whole tail missing to one byte missing. Every cut
    // must be refused and leave the fields at their starting values, with nothing half loaded.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        EActionGetEquipment cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, size))) << size;
        EXPECT_FALSE(cut.HasSource());
        EXPECT_EQ(cut.GetEquipment(), 0);
        EXPECT_EQ(cut.GetState(), EActionGetEquipment::kOpenDoor);
        EXPECT_TRUE(cut.IsPutAwayDue());
    }
}

} // namespace
