// A client's requests and the server's announcements that keep the HUD in
// step: vehicle lists, leaving a vehicle, radar pings, the camera's view,
// and the freeze pair that nobody sends. Client requests run through the
// receive loop as the server receives them.

#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/controller/GameNetwork.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPLeaveCarEvent.h"
#include "game/events/MPPhysicsEvents.h"
#include "game/events/MPRadarEvents.h"
#include "game/events/MPTransporterEvents.h"
#include "game/events/MPVehicleListEvents.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/GameClock.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Casts each unit down to one char, so the result matches the text only where its characters fit
// in a byte. That holds for the list names used here, which serve as keys of the lists map.
std::string Narrow(const BLWString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out.push_back(static_cast<char>(text.GetAt(i)));
    return out;
}

// Sizes are counted in bits but CopyTo takes bytes, so the count is rounded up: 57 bits need (57 +
// 7) / 8 = 8 bytes. The extra byte keeps the buffer non-empty even for an empty archive. The
// reader gets exactly the written bits, without the padding, so a read past the end can't quietly
// succeed on filler.
std::unique_ptr<EMemoryArchive> ReadBack(EMemoryArchive& written)
{
    const int32_t all = written.GetSize();
    std::vector<uint8_t> bytes(static_cast<size_t>((all + 7) / 8) + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    auto reader = std::make_unique<EMemoryArchive>();
    reader->AppendBits(bytes.data(), all);
    return reader;
}

// An action that may not be interrupted.
class BusyAction : public EAction
{
public:
    // Set before the action is put in a list, so a person holding it already counts as busy when
    // the leave request arrives.
    BusyAction() { SetInterruptible(false); }
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionBusyForTest"; }
    int32_t Update() override { return kActionRunning; }
};

// The browsers' lists as the HUD would keep them: per list its entries'
// vehicles in base, and the operations run on them.
struct Lists
{
    // One list. An event's index is turned into an entry by adding the rotation and wrapping at
    // the list's length.
    struct List
    {
        int32_t rotation = 0;
        // One count per entry; above 0 means that a sale from this entry can go ahead.
        std::vector<int32_t> inBase;
    };
    std::map<std::string, List> lists;
    // Each run as "list entry opN pN", such as "LF 1 op0 p2" for a buy of entry 1 by player 2.
    std::vector<std::string> runs;
};

class MPPlayerRequestEventsTest : public SceneTest
{
protected:
    // The string table has to exist before any event is written, and the slots are filled before a
    // stream runs in a sender's name. Game type 3 makes this process the host; tests switch to 6
    // to act as a client.
    void SetUp() override
    {
        SceneTest::SetUp();
        EArchiveStringTable::Create()->Clear();
        mGame = StartGame(3);
        for (int32_t i = 0; i < 4; ++i)
            mGame->GetPlayerSlot(i)->SetConnected(true);
        mGame->GetPlayerSlot(1)->SetName(BLWString(u"one"));
        mGame->GetPlayerSlot(2)->SetName(BLWString(u"two"));

        // Rotation 1 over the counts 2, 0, 1: index 0 means entry 1, which is empty, index 1 means
        // entry 2, and index 2 wraps to entry 0, which holds two.
        mLists.lists["LF"] = {1, {2, 0, 1}};
        mLists.lists["Empty"] = {0, {}};
        VehicleListHooks& hooks = GetVehicleListHooks();
        // False stands for an unknown list and leaves length and rotation untouched. A length of 0
        // is a known list without entries, and the events must refuse that too before they wrap an
        // index by it.
        hooks.findList = [this](const BLWString& name, int32_t& length, int32_t& rotation)
        {
            auto it = mLists.lists.find(Narrow(name));
            if (it == mLists.lists.end())
                return false;
            length = static_cast<int32_t>(it->second.inBase.size());
            rotation = it->second.rotation;
            return true;
        };
        // Needs a list that exists and an entry from 0 to length - 1, since neither is checked
        // here; findList has to come first.
        hooks.hasVehicleInBase = [this](const BLWString& name, int32_t entry)
        { return mLists.lists[Narrow(name)].inBase[static_cast<size_t>(entry)] > 0; };
        // Only logs the operation and leaves the counts as they are, so every case of a table
        // meets the same lists.
        hooks.run = [this](const BLWString& name, int32_t entry, VehicleListOp op, int32_t player)
        {
            mLists.runs.push_back(Narrow(name) + " " + std::to_string(entry) + " op" +
                                  std::to_string(static_cast<int32_t>(op)) + " p" + std::to_string(player));
        };
        // The coordinates are cut to whole numbers so that tests can compare plain text such as
        // "100,200".
        GetRadarPingHooks().addPing = [this](float x, float y)
        {
            mPings.push_back(std::to_string(static_cast<int32_t>(x)) + "," +
                             std::to_string(static_cast<int32_t>(y)));
        };
    }

    void TearDown() override
    {
        // The hooks capture this fixture and outlive it, so they are replaced before it goes;
        // otherwise a later test could call into a destroyed object.
        GetVehicleListHooks() = VehicleListHooks();
        GetRadarPingHooks() = RadarPingHooks();
        // The clock is shared by the whole process, so the step that AdvanceClock leaves behind
        // must not reach the next test.
        GameClock::Instance()->SetFixedStep(0.0);
        SceneTest::TearDown();
    }

    // The events as a client's stream that the server runs for the sender.
    MPStreamResult FromClient(int32_t sender, std::vector<MPEvent*> events)
    {
        EMemoryArchive stream;
        for (MPEvent* event : events)
            WriteMPEventNow(&stream, event);
        // The string table isn't cleared between writing and reading, unlike in FromServer: the
        // client events that carry a list name send it as a length and wide characters, not as a
        // table string.
        const auto reader = ReadBack(stream);
        return ExecuteMPEventStream(reader.get(), sender);
    }

    // Runs the events as a client receives them, with -1 as the sender because no player stands
    // behind them.
    MPStreamResult FromServer(std::vector<MPEvent*> events)
    {
        EMemoryArchive stream;
        for (MPEvent* event : events)
            WriteMPEventNow(&stream, event);
        // Writing has just put the names into the table that this process also reads with.
        // Clearing it gives the reader the state of another process that has yet to see them.
        EArchiveStringTable::GetInstance()->Clear();
        const auto reader = ReadBack(stream);
        return ExecuteMPEventStream(reader.get(), -1);
    }

    static void AdvanceClock(double seconds)
    {
        GameClock* clock = GameClock::Instance();
        // The step is given as a rate per second, hence the reciprocal: 0.25 seconds become a rate
        // of 4, and a single Advance then moves the clock by 0.25. The seconds must not be 0.
        clock->SetFixedStep(1.0 / seconds);
        clock->Advance();
    }

    QOR::Game* mGame = nullptr;
    Lists mLists;
    // The pings shown so far, as "x,y" in the order they came.
    std::vector<std::string> mPings;
};

// Writes each event, reads it into a new one made from its id, writes that again and compares the
// two bit by bit. A field that Read drops or mixes up shows as a difference in the second writing.
TEST_F(MPPlayerRequestEventsTest, ThePayloadsOfTheAddedEventsHaveTheirSizesAndReadBackWhole)
{
    struct Case
    {
        std::function<MPEvent*()> make;
        // The payload alone, without the id that precedes it in a stream. A buy of "LF" takes 32 +
        // 2 * 16 + 32 = 96 bits, while an announcement takes 1 + 3 * 8 + 32 = 57, which is no
        // whole number of bytes.
        int32_t payloadBits;
    };
    const Case cases[] = {
        {[] { return new MPCameraMovedEvent(kit::Vector(1.0f, -2.0f, 3.0f)); }, 96},
        {[] { return new MPBuyVehicleEvent(BLWString(u"LF"), 4); }, 32 + 2 * 16 + 32},
        {[] { return new MPSellVehicleEvent(BLWString(u"LF"), 0); }, 32 + 2 * 16 + 32},
        // a new table string: flag, characters, zero byte
        {[] { return new MPVehicleOrderedEvent(BLWString(u"LF"), 2); }, 1 + 3 * 8 + 32},
        {[] { return new MPVehicleReturnedEvent(BLWString(u"LF"), 2); }, 1 + 3 * 8 + 32},
        {[] { return new MPVehicleRemoveDestroyedEvent(BLWString(u"LF"), 2); }, 1 + 3 * 8 + 32},
        {[] { return new MPVehicleBoughtEvent(BLWString(u"LF"), 2); }, 1 + 3 * 8 + 32},
        {[] { return new MPVehicleSoldEvent(BLWString(u"LF"), 2); }, 1 + 3 * 8 + 32},
        {[] { return new MPLeaveCarEvent(17, 10.0f); }, 64},
        {[] { return new MPReportRadarPingEvent(100.0f, -250.0f); }, 64},
        {[] { return new MPAddRadarPingEvent(100.0f, -250.0f, 2); }, 96},
        {[] { return new MPUnfreezePhysicsEvent(9); }, 32},
        {[] { return new MPStartTFMBUploadEvent(3, 4); }, 64},
        {[] { return new MPStartTFMBUnloadEvent(3, 4); }, 64},
        {[] { return new MPAbortTFMBUploadEvent(3); }, 32},
        {[] { return new MPAbortTFMBUnloadEvent(3); }, 32},
        {[] { return new MPStartTRLUploadEvent(5, 6); }, 64},
        {[] { return new MPStartTRLUnloadEvent(5, 6); }, 64},
        {[] { return new MPAbortTRLUploadEvent(5); }, 32},
        {[] { return new MPAbortTRLUnloadEvent(5); }, 32},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<MPEvent> out(c.make());
        SCOPED_TRACE(out->GetName());
        // Without this, "LF" would already be known from an earlier case and would no longer be
        // written as a new string, so the expected size would not hold.
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive first;
        out->Write(&first);
        EXPECT_EQ(first.GetSize(), c.payloadBits);

        EArchiveStringTable::GetInstance()->Clear();
        const auto reader = ReadBack(first);
        const std::unique_ptr<MPEvent> in(CreateMPEvent(out->GetWireId()));
        ASSERT_NE(in, nullptr);
        EXPECT_STREQ(in->GetName(), out->GetName());
        EXPECT_TRUE(in->Read(reader.get()));
        // The second writing must also start from an empty table, or the name would be coded
        // differently from the first.
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive second;
        in->Write(&second);
        EXPECT_EQ(second.GetSize(), first.GetSize());
        // New readers for both, because the one above has already been read to its end.
        const auto a = ReadBack(first);
        const auto b = ReadBack(second);
        for (int32_t bit = 0; bit < first.GetSize(); ++bit)
        {
            // Set to 0 first, since each read fills in a single bit and the whole integers are
            // compared.
            int32_t x = 0;
            int32_t y = 0;
            a->ReadBits(&x, 1);
            b->ReadBits(&y, 1);
            ASSERT_EQ(x, y) << "bit " << bit;
        }
    }

    // the defaults
    EXPECT_EQ(MPLeaveCarEvent().mPersonId, -1);
    // A wait below 0 means none: the person leaves without a wait action in front.
    EXPECT_FLOAT_EQ(MPLeaveCarEvent().mWaitSeconds, -1.0f);
    EXPECT_EQ(MPAddRadarPingEvent().mPlayer, -1);
    EXPECT_EQ(MPBuyVehicleEvent().mIndex, -1);
    EXPECT_EQ(MPVehicleSoldEvent().mIndex, -1);
    EXPECT_EQ(MPStartTRLUploadEvent().mObjectId, -1);
    EXPECT_FLOAT_EQ(MPCameraMovedEvent().GetPosition().w, 1.0f);
    const MPFreezePhysicsEvent freeze;
    EXPECT_EQ(freeze.mObjectId, -1);
    EXPECT_FLOAT_EQ(freeze.mOrientation.w, 1.0f);
}

// The entry is (index + rotation) modulo the length. For "LF", index 2 gives (2 + 1) % 3 = 0. The
// huge index leaves remainder 1 and so gives entry 2, which also shows that adding the rotation
// doesn't overflow. A buy doesn't look at the vehicles in base; a sale does.
TEST_F(MPPlayerRequestEventsTest, ListEventsFindTheEntryByNameAndRotationAndRefuseForgedOnes)
{
    struct Case
    {
        const char* name;
        MPEvent* event;
        const char* run; // nullptr: nothing runs
    };
    // "LF" has three entries, rotated by one; its second is empty
    const Case cases[] = {
        {"a buy at index 0 takes the rotated entry", new MPBuyVehicleEvent(BLWString(u"LF"), 0),
         "LF 1 op0 p2"},
        {"the index wraps", new MPBuyVehicleEvent(BLWString(u"LF"), 2), "LF 0 op0 p2"},
        {"a sale with a vehicle in base", new MPSellVehicleEvent(BLWString(u"LF"), 2), "LF 0 op1 p2"},
        {"a sale from an empty entry", new MPSellVehicleEvent(BLWString(u"LF"), 0), nullptr},
        {"index -1", new MPBuyVehicleEvent(BLWString(u"LF"), -1), nullptr},
        {"an empty list", new MPBuyVehicleEvent(BLWString(u"Empty"), 0), nullptr},
        {"an unknown list", new MPSellVehicleEvent(BLWString(u"Nope"), 0), nullptr},
        {"a huge index", new MPBuyVehicleEvent(BLWString(u"LF"), 2147483647), "LF 2 op0 p2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mLists.runs.clear();
        // A refused request still ends in kDone: it is read whole and ignored, and the stream
        // isn't treated as damaged.
        EXPECT_EQ(FromClient(2, {c.event}), MPStreamResult::kDone);
        if (c.run == nullptr)
        {
            EXPECT_TRUE(mLists.runs.empty());
        }
        else
        {
            ASSERT_EQ(mLists.runs.size(), 1u);
            EXPECT_EQ(mLists.runs[0], c.run);
        }
    }

    // the server's announcements run on the clients, for nobody in
    // particular
    mGame->SetGameType(6);
    mLists.runs.clear();
    EXPECT_EQ(FromServer({new MPVehicleOrderedEvent(BLWString(u"LF"), 1),
                          new MPVehicleSoldEvent(BLWString(u"LF"), 0),
                          new MPVehicleBoughtEvent(BLWString(u"Empty"), 0)}),
              MPStreamResult::kDone);
    // Index 1 becomes entry 2 and index 0 becomes entry 1. The event for "Empty" leaves no run and
    // doesn't stop the stream.
    EXPECT_EQ(mLists.runs, (std::vector<std::string>{"LF 2 op2 p-1", "LF 1 op6 p-1"}));
}

TEST_F(MPPlayerRequestEventsTest, ABrowserAsksTheServerInAClientMatchAndTheHostAnnouncesItsChanges)
{
    mGame->SetGameType(6);
    // True tells the caller that the request went to the server, so it must not change the list
    // itself. On the host the answer is false and the caller acts.
    EXPECT_TRUE(RequestVehicleListChange(VehicleListOp::kBuy, BLWString(u"LF"), 1));
    EXPECT_TRUE(RequestVehicleListChange(VehicleListOp::kSell, BLWString(u"LF"), 2));
    AnnounceVehicleListChange(VehicleListOp::kBought, BLWString(u"LF"), 1);
    ASSERT_EQ(mGame->GetEventsToServer().GetCount(), 2);
    EXPECT_EQ(mGame->GetEventsToServer().GetAt(0)->GetWireId(), kMPBuyVehicleEvent);
    EXPECT_EQ(mGame->GetEventsToServer().GetAt(1)->GetWireId(), kMPSellVehicleEvent);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0) << "a client announces nothing";

    mGame->SetGameType(3);
    EXPECT_FALSE(RequestVehicleListChange(VehicleListOp::kBuy, BLWString(u"LF"), 1))
        << "the host buys itself";
    // In the order of the wire ids, which follow one another from kMPVehicleOrderedEvent; the loop
    // below adds k to that id.
    const VehicleListOp announced[] = {VehicleListOp::kOrdered, VehicleListOp::kReturned,
                                       VehicleListOp::kRemoveDestroyed, VehicleListOp::kBought,
                                       VehicleListOp::kSold};
    for (VehicleListOp op : announced)
        AnnounceVehicleListChange(op, BLWString(u"LF"), 1);
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 5);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(mGame->GetEventsToClients().GetAt(k)->GetWireId(), kMPVehicleOrderedEvent + k);
    mGame->GetEventsToClients().Clear();
    mGame->GetEventsToServer().Clear();
}

TEST_F(MPPlayerRequestEventsTest, APersonLeavesItsVehicleOnlyForItsOwnerAndWhenItMayAct)
{
    auto* vehicle = static_cast<EVehicle*>(mScene->AddActor(new EVehicle(), false));
    auto person = [&](int32_t owner, bool inVehicle)
    {
        auto* p = static_cast<EPerson*>(mScene->AddActor(new EPerson(), false));
        p->SetOwner(owner);
        p->SetVehicle(inVehicle ? vehicle : nullptr);
        return p;
    };
    EPerson* own = person(2, true);
    EPerson* waits = person(2, true);
    EPerson* foreign = person(1, true);
    EPerson* walking = person(2, false);
    EPerson* busy = person(2, true);
    busy->GetActionList().Insert(0, new BusyAction());

    // All six requests travel in one stream from player 2, so a refused one must not keep the
    // following ones from running. The id 9999 stands for a person that doesn't exist.
    EXPECT_EQ(
        FromClient(2, {new MPLeaveCarEvent(own->GetId(), -1.0f), new MPLeaveCarEvent(waits->GetId(), 10.0f),
                       new MPLeaveCarEvent(foreign->GetId(), 10.0f),
                       new MPLeaveCarEvent(walking->GetId(), 10.0f),
                       new MPLeaveCarEvent(busy->GetId(), -1.0f), new MPLeaveCarEvent(9999, -1.0f)}),
        MPStreamResult::kDone);
    EXPECT_TRUE(own->HasAction("EActionLeaveCar"));
    EXPECT_EQ(own->GetActionCount(), 1) << "no wait below 0";
    EXPECT_TRUE(waits->HasAction("EActionLeaveCar"));
    EXPECT_TRUE(waits->HasAction("EActionWait"));
    EXPECT_FALSE(foreign->HasActions()) << "another player's person stays";
    EXPECT_FALSE(walking->HasActions()) << "a person in no vehicle does nothing";
    EXPECT_FALSE(busy->HasAction("EActionLeaveCar"));
    // The action still there is the BusyAction, so the refused request neither replaced it nor
    // queued behind it.
    EXPECT_EQ(busy->GetActionCount(), 1);

    // a client's button asks the server instead of acting
    mGame->SetGameType(6);
    EXPECT_TRUE(RequestLeaveCar(own, 10.0f));
    ASSERT_EQ(mGame->GetEventsToServer().GetCount(), 1);
    const auto* sent = static_cast<const MPLeaveCarEvent*>(mGame->GetEventsToServer().GetAt(0));
    EXPECT_EQ(sent->mPersonId, own->GetId());
    EXPECT_FLOAT_EQ(sent->mWaitSeconds, 10.0f);
    mGame->GetEventsToServer().Clear();
    mGame->SetGameType(3);
    EXPECT_FALSE(RequestLeaveCar(own, 10.0f));
}

TEST_F(MPPlayerRequestEventsTest, ARadarPingMadeOnAClientReachesEveryoneButComesBackUnseenToItsMaker)
{
    // client 2 pings: shown at once, reported to the server
    mGame->SetGameType(6);
    mGame->SetLocalPlayerIndex(2);
    // The maker is given as -1 for a ping made on this machine, in contrast to the player index
    // that comes with one received from the server.
    SendRadarPing(100.0f, 200.0f, -1);
    EXPECT_EQ(mPings, (std::vector<std::string>{"100,200"}));
    ASSERT_EQ(mGame->GetEventsToServer().GetCount(), 1);
    EXPECT_EQ(mGame->GetEventsToServer().GetAt(0)->GetWireId(), kMPReportRadarPingEvent);
    mGame->GetEventsToServer().Clear();

    // the server shows it and passes it on with the maker
    mPings.clear();
    mGame->SetGameType(3);
    mGame->SetLocalPlayerIndex(0);
    EXPECT_EQ(FromClient(2, {new MPReportRadarPingEvent(100.0f, 200.0f)}), MPStreamResult::kDone);
    EXPECT_EQ(mPings, (std::vector<std::string>{"100,200"}));
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    const auto* passed = static_cast<const MPAddRadarPingEvent*>(mGame->GetEventsToClients().GetAt(0));
    EXPECT_EQ(passed->mPlayer, 2);
    mGame->GetEventsToClients().Clear();

    // the maker ignores it; another client shows it
    mPings.clear();
    mGame->SetGameType(6);
    mGame->SetLocalPlayerIndex(2);
    // The maker's index equals the local one, so the ping is dropped; it was shown when it was
    // made and would otherwise appear twice.
    FromServer({new MPAddRadarPingEvent(100.0f, 200.0f, 2)});
    EXPECT_TRUE(mPings.empty());
    mGame->SetLocalPlayerIndex(1);
    FromServer({new MPAddRadarPingEvent(100.0f, 200.0f, 2)});
    EXPECT_EQ(mPings, (std::vector<std::string>{"100,200"}));
    EXPECT_EQ(mGame->GetEventsToServer().GetCount(), 0) << "a received ping is not reported again";
}

// A report needs both a distance of 1000 from the last reported position and a second since the
// last report. A step that isn't sent changes neither reference, so the distances and times of the
// steps add up.
TEST_F(MPPlayerRequestEventsTest, TheCameraIsReportedAfterAThousandUnitsAndASecondAndGivesTheViewSquare)
{
    mGame->SetGameType(6);
    ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    const kit::Vector home = camera->GetPosition();
    MPEventQueue& queue = mGame->GetEventsToServer();
    queue.Clear();
    // a session's first report counts from the origin
    QOR::ResetCameraReport();
    // 5000 units from the origin with 5 seconds gone meets both conditions, which makes x = 5000
    // the known starting point for the steps.
    camera->SetPosition(kit::Vector(5000.0f, 0.0f, 0.0f));
    AdvanceClock(5.0);
    QOR::SendCameraPosition(*mGame);
    ASSERT_EQ(queue.GetCount(), 1);
    queue.Clear();

    struct Step
    {
        const char* name;
        float x;
        double seconds;
        bool sent;
    };
    // Counted from the report at 5000: after 0.5 s it is too early, after 2.5 s the distance is
    // 999, and after 3 s at 6000 both hold. The last step starts anew from that report, with 1000
    // units but only 0.25 s.
    const Step steps[] = {
        {"1000 units, but within the second", 6000.0f, 0.5, false},
        {"999 units, later", 5999.0f, 2.0, false},
        {"1000 units after a second", 6000.0f, 0.5, true},
        {"back by 1000 within the second", 5000.0f, 0.25, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        AdvanceClock(s.seconds);
        camera->SetPosition(kit::Vector(s.x, 0.0f, 0.0f));
        QOR::SendCameraPosition(*mGame);
        EXPECT_EQ(queue.GetCount(), s.sent ? 1 : 0);
        queue.Clear();
    }

    // outside a running match nothing is reported
    mGame->SetGameType(8);
    // Time and distance would both suffice here, with 5 seconds and 15000 units since the report
    // at 6000, so the game type alone holds the report back.
    AdvanceClock(5.0);
    camera->SetPosition(kit::Vector(-9000.0f, 0.0f, 0.0f));
    QOR::SendCameraPosition(*mGame);
    EXPECT_EQ(queue.GetCount(), 0);

    // the server marks what the sender's view square holds
    mGame->SetGameType(3);
    EActor* near = mScene->AddActor(new EVehicle(), false);
    near->ResetBoundingBox();
    // The box is set by hand to lie close to the first reported view and far from the second, at x
    // = 50000.
    near->ExtendBoundingBox(kit::Vector(100.0f, 100.0f, 0.0f), kit::Vector(200.0f, 200.0f, 10.0f));
    EXPECT_EQ(FromClient(1, {new MPCameraMovedEvent(kit::Vector(0.0f, 0.0f, 0.0f))}), MPStreamResult::kDone);
    EXPECT_EQ(near->GetNetInterest(), 2);
    EXPECT_EQ(FromClient(1, {new MPCameraMovedEvent(kit::Vector(50000.0f, 0.0f, 0.0f))}),
              MPStreamResult::kDone);
    // A new report replaces the sender's earlier view, so the mark is taken back once the vehicle
    // is outside.
    EXPECT_EQ(near->GetNetInterest(), 0);
    // the main view goes back for the tests after this one
    camera->SetPosition(home);
}

TEST_F(MPPlayerRequestEventsTest, TheFreezePairIsReadAndDoesNothing)
{
    auto* vehicle = static_cast<EVehicle*>(mScene->AddActor(new EVehicle(), false));
    vehicle->SetPosition(kit::Vector(10.0f, 20.0f, 0.0f));
    mGame->SetGameType(6);
    auto* freeze = new MPFreezePhysicsEvent();
    freeze->mObjectId = vehicle->GetId();
    freeze->mPosition = kit::Vector(500.0f, 500.0f, 0.0f);
    // Both events share one stream, so the freeze has to read its whole payload even though it
    // does nothing with it; otherwise the next id would be read from the wrong place.
    EXPECT_EQ(FromServer({freeze, new MPUnfreezePhysicsEvent(vehicle->GetId())}), MPStreamResult::kDone);
    EXPECT_FLOAT_EQ(vehicle->GetPosition().x, 10.0f);
    EXPECT_FALSE(vehicle->IsPhysicsDriven());
}

} // namespace
