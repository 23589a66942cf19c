// The destruction markers: the clean-up cycle and the on-screen test, the
// controller's queue, the killed-person type's waits, the world-change
// notifications that queue markers and the markers' save record.

#include "FreeplayRulesFixture.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/EPlayerInfo.h"
#include "game/freeplay/EDestructionMarkerTypes.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/vehicles/EVFGetawayCar.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace destructionmarkertest
{

using freeplayrules::FreeplayRulesTest;

// The clock of the marker tests, moved only by them. It starts at 100, so a marker made at once
// becomes due at 400.
class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 100.0;
};

// Counts the living probes. The controller deletes its markers on its own, so a test can learn of
// it only through a count outside them.
int32_t g_liveProbes = 0;

// A marker whose condition answer the test sets; it counts its condition
// checks and its execution.
class ProbeMarker : public EDestructionMarker
{
public:
    // Takes a pointer to a counter of the fixture, because the marker is deleted once it has acted
    // and could not be asked afterwards. The type kHideObject only fills the constructor's
    // argument.
    ProbeMarker(const kit::Vector& at, int32_t* executed)
        : EDestructionMarker(at, -1, kHideObject), mExecuted(executed)
    {
        ++g_liveProbes;
    }
    ~ProbeMarker() override { --g_liveProbes; }
    int32_t CheckCondition() override
    {
        // Counted before answering, so the tests can tell a condition that was not asked from one
        // that answered kWait.
        ++checks;
        return answer;
    }
    void Execute() override { ++*mExecuted; }
    // Lets a marker leave the screen without moving the camera.
    void MoveTo(const kit::Vector& at) { mPosition = at; }

    // A probe acts the first time it is asked unless the test gives another answer.
    int32_t answer = kGo;
    int32_t checks = 0;

private:
    int32_t* mExecuted;
};

// Adds a stepped clock, a window of known size and two fixed places, one on screen and one behind
// the camera, to the freeplay rules fixture. Most tests then move the clock with At and look at
// the queue.
class DestructionMarkerTest : public FreeplayRulesTest
{
protected:
    void SetUp() override
    {
        FreeplayRulesTest::SetUp();
        mPreviousTime = GetCoreTimeSource();
        SetCoreTimeSource(&mTime);
        kit::RenderContext& context = kit::GetMainRenderContext();
        // The old size is read before the new one is set, so that TearDown can restore it.
        context.GetSize(mWidth, mHeight);
        // A round size gives round edges: a fifth of the width is 200 pixels, and 1.2 times the
        // height is 960.
        context.SetSize(1000, 800);
        mSeen = ScreenPoint(500.0f, 400.0f);
        kit::Vector start;
        kit::Vector direction;
        context.GetTraceDirFromScreenPos(500.0f, 400.0f, start, direction);
        // The centre ray followed backwards for 2000 units, which gives a place behind the camera
        // that can't be on screen.
        mBehind = start - direction * 2000.0f;
        // Marks the place as a point, whatever the vector arithmetic left in w.
        mBehind.w = 1.0f;
    }
    void TearDown() override
    {
        kit::GetMainRenderContext().SetSize(mWidth, mHeight);
        SetCoreTimeSource(mPreviousTime);
        FreeplayRulesTest::TearDown();
    }

    // A world point that projects to the pixel.
    static kit::Vector ScreenPoint(float x, float y)
    {
        kit::Vector start;
        kit::Vector direction;
        kit::GetMainRenderContext().GetTraceDirFromScreenPos(x, y, start, direction);
        // Any distance along the ray projects to the same pixel; 2000 units is merely the one used
        // throughout.
        kit::Vector at = start + direction * 2000.0f;
        at.w = 1.0f;
        return at;
    }

    // The raw pointer is taken before the ownership moves to the queue. It is valid only while the
    // marker is queued: once it has acted or been deleted, or if it was added before the start, it
    // must not be read.
    ProbeMarker* AddProbe(EFreeplay& freeplay, const kit::Vector& at)
    {
        auto probe = std::make_unique<ProbeMarker>(at, &mExecuted);
        ProbeMarker* raw = probe.get();
        freeplay.AddDestructionMarker(std::move(probe));
        return raw;
    }
    // Sets the clock and makes exactly one pass over the queue. The times are absolute, so a test
    // may also go back.
    void At(double seconds, EFreeplay& freeplay)
    {
        mTime.now = seconds;
        freeplay.ProcessDestructionMarkers();
    }
    // The types in queue order, so a comparison checks the order and the number of markers too.
    static std::vector<int32_t> Types(const EFreeplay& freeplay)
    {
        std::vector<int32_t> types;
        for (const auto& marker : freeplay.GetDestructionMarkers())
            types.push_back(marker->GetType());
        return types;
    }

    std::string SaveMarkers(EFreeplay& freeplay)
    {
        {
            // The archive sits in a block of its own, so that it is closed and its data written
            // before the file is read back.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("markers.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(freeplay.SerializeMarkersTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "markers.vsg");
    }
    // A save game's body sets its version on the archive before the
    // controller reads; so does this.
    bool LoadMarkers(EFreeplay& freeplay, const std::string& bytes,
                     int32_t version = EScene::kSaveBodyVersion)
    {
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        // An archive that can't be opened gives the same false as a record that can't be read.
        if (!archive.Open(PathOf("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(version);
        return freeplay.SerializeMarkersFrom(&archive);
    }

    SteppedCoreTime mTime;
    // the source that was installed before, given back afterwards
    ICoreTime* mPreviousTime = nullptr;
    // Raised by the probes through their pointer, so it still holds the count after they are gone.
    int32_t mExecuted = 0;
    kit::Vector mSeen;
    kit::Vector mBehind;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// ---- The cycle ----

TEST_F(DestructionMarkerTest, TheCycleWaitsLooksAwayChecksEveryTenSecondsAndRequeues)
{
    // The controller has to be started as well, since markers added before that are deleted.
    EFreeplay* freeplay = Begin();
    freeplay->OnStarted();
    // on screen from its creation at 100: not looked at before 400, acting
    // at 580 (480 s of continuous visibility)
    ProbeMarker* seen = AddProbe(*freeplay, mSeen);
    // One pass of the first part: its time and the totals expected after it.
    struct Step
    {
        double time;
        int32_t checks;
        int32_t executed;
    };
    // 399 is a second before the first look at 100 + 300. At 400 the marker is looked at but
    // visible, and 579 is one second short of the 480 s limit.
    for (const Step& s : {Step{399.0, 0, 0}, Step{400.0, 0, 0}, Step{579.0, 0, 0}})
    {
        SCOPED_TRACE(s.time);
        At(s.time, *freeplay);
        EXPECT_EQ(seen->checks, s.checks);
        EXPECT_EQ(mExecuted, s.executed);
    }
    // Being visible for 480 s makes it act even on screen. It has been deleted by now, so the
    // pointer seen must not be used any more.
    At(580.0, *freeplay);
    EXPECT_EQ(mExecuted, 1);
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());

    // leaving the screen at 500: the condition is asked at once, then only
    // after 10 s
    mExecuted = 0;
    // Turned back so that the second marker is created at 100 as well and is due at 400.
    mTime.now = 100.0;
    ProbeMarker* away = AddProbe(*freeplay, mSeen);
    away->answer = EDestructionMarker::kWait;
    // The marker is due, but it is on screen, so its condition is not asked.
    At(450.0, *freeplay);
    EXPECT_EQ(away->checks, 0);
    away->MoveTo(mBehind);
    At(500.0, *freeplay);
    EXPECT_EQ(away->checks, 1);
    // The start of the visible time moves along to the pass at which the marker is found off
    // screen, so the 480 s would count from 500.
    EXPECT_EQ(away->GetVisibleSince(), 500.0f);
    // Nine seconds after the last check is too early, ten are enough.
    At(509.0, *freeplay);
    EXPECT_EQ(away->checks, 1);
    At(510.0, *freeplay);
    EXPECT_EQ(away->checks, 2);

    // answering 2: restarted at the end, not due for another 300 s
    ProbeMarker* later = AddProbe(*freeplay, mBehind);
    // The marker was added at 510. Restarting it with the clock at 100 makes it due at 400, and so
    // already in the next pass.
    mTime.now = 100.0;
    later->Restart();
    away->answer = EDestructionMarker::kRequeue;
    later->answer = EDestructionMarker::kWait;
    // Ten seconds after the check at 510 the first marker is asked again and answers kRequeue,
    // while the second gets its first check in the same pass.
    At(520.0, *freeplay);
    ASSERT_EQ(freeplay->GetDestructionMarkers().size(), 2u);
    EXPECT_EQ(freeplay->GetDestructionMarkers().front().get(), later);
    EXPECT_EQ(freeplay->GetDestructionMarkers().back().get(), away);
    // A requeued marker looks like a new one: created at 520 and never checked.
    EXPECT_EQ(away->GetCreationTime(), 520.0f);
    EXPECT_EQ(away->GetLastCheck(), 0.0f);
    EXPECT_EQ(later->checks, 1) << "a restarting marker holds back no later due one";
    later->answer = EDestructionMarker::kGo;
    const int32_t checks = away->checks;
    // The second marker was last checked at 520, so it is due now, acts and leaves the queue.
    At(530.0, *freeplay);
    EXPECT_EQ(mExecuted, 1) << "the marker ahead acted; the restarted one is not due";
    // 819 is 299 s after the restart at 520 and 820 is the full 300.
    At(819.0, *freeplay);
    EXPECT_EQ(away->checks, checks);
    At(820.0, *freeplay);
    EXPECT_EQ(away->checks, checks + 1);
}

TEST_F(DestructionMarkerTest, TheScreenEdgeAndTheExtentTest)
{
    Begin();
    struct Case
    {
        const char* what;
        kit::Vector at;
        float radius;
        bool onScreen;
    };
    // Without a radius the window is widened by a fifth: with 1000 by 800 pixels the left edge is
    // at -200 and the lower one at 960. The 0.01 keeps the edge cases clear of rounding.
    const Case cases[] = {
        {"centre", mSeen, 0.0f, true},
        {"-0.2 w", ScreenPoint(-200.0f + 0.01f, 400.0f), 0.0f, true},
        {"-0.21 w", ScreenPoint(-210.0f, 400.0f), 0.0f, false},
        {"1.2 h", ScreenPoint(500.0f, 960.0f - 0.01f), 0.0f, true},
        {"1.21 h", ScreenPoint(500.0f, 968.0f), 0.0f, false},
        {"behind", mBehind, 0.0f, false},
        // with a radius any projecting point counts, the rectangle not
        {"far aside with a radius", ScreenPoint(-900.0f, 400.0f), 100.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A marker made only for its place and radius, whose action does nothing. It is never
        // queued; IsOnScreen is asked directly.
        struct Placed : EDestructionMarker
        {
            Placed(const kit::Vector& at, float r) : EDestructionMarker(at, -1, kShowObject, r) {}
            void Execute() override {}
        } marker(c.at, c.radius);
        EXPECT_EQ(marker.IsOnScreen(), c.onScreen);
    }
}

TEST_F(DestructionMarkerTest, MarkersBeforeTheStartAreDeletedUnexecuted)
{
    EFreeplay* freeplay = Begin();
    // The controller has not been started here, so the marker is destroyed during the call and the
    // returned pointer is of no use.
    AddProbe(*freeplay, mBehind);
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
    EXPECT_EQ(g_liveProbes, 0);
    freeplay->OnStarted();
    // The same call after the start keeps the marker, so it is the start that makes the
    // difference.
    AddProbe(*freeplay, mBehind);
    EXPECT_EQ(freeplay->GetDestructionMarkers().size(), 1u);
    freeplay->ClearDestructionMarkers();
    EXPECT_EQ(g_liveProbes, 0);
    // Neither the refused marker nor the cleared one was executed; both were just deleted.
    EXPECT_EQ(mExecuted, 0);
}

// ---- The killed person ----

TEST_F(DestructionMarkerTest, DeadPersonsGoAfterTheirWaits)
{
    // One dead person: its role, the incident it belongs to, the running cadaver incident and the
    // pass at which it has to disappear.
    struct Case
    {
        const char* what;
        int32_t role;
        int32_t incident;
        int32_t cadaverIncident;
        bool selected;
        int32_t removedAtPass; // 0: never within six
    };
    // A civilian takes four waits of 300 s and an animal one. An animal stays while its incident
    // is the running cadaver incident, but -1 on both sides is no match. A selected person stays
    // too.
    const Case cases[] = {
        {"civilian: four full waits", kPersonRoleCivilian, -1, -1, false, 4},
        {"animal: one wait", kPersonRoleAnimal, 2, -1, false, 1},
        {"animal of no incident, cadaver incident idle", kPersonRoleAnimal, -1, -1, false, 1},
        {"animal of the running cadaver incident", kPersonRoleAnimal, 5, 5, false, 0},
        {"selected", kPersonRoleCivilian, -1, -1, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin();
        freeplay->OnStarted();
        freeplay->SetAnimalCadaverIncidentId(c.cadaverIncident);
        // The case before has moved the clock on, so it is set back before the marker is created.
        mTime.now = 100.0;
        EPerson* person = MakePerson(c.role, c.incident);
        // Behind the camera the waits are not held up by visibility.
        person->SetPosition(mBehind);
        person->mLifeState = kPersonDead;
        // Kept because the pointer is no longer valid once the scene has removed the person.
        const int32_t id = person->GetId();
        if (c.selected)
        {
            // Set before the person is added to the selection, which has to succeed for this case
            // to mean anything.
            person->mSelectable = true;
            ASSERT_TRUE(mScene->AddToSelection(person, false));
        }
        freeplay->OnPersonDied(person);
        ASSERT_EQ(Types(*freeplay), std::vector<int32_t>{EDestructionMarker::kKilledPerson});
        int32_t removedAt = 0;
        // Passes are 300 s apart, the first at 400 and the fourth at 1300. The loop ends with the
        // first pass that removes the person, and 0 is left if none of the six does.
        for (int32_t pass = 1; pass <= 6 && removedAt == 0; ++pass)
        {
            // A pass one second early must not remove the person, which fixes the wait at the full
            // 300 s.
            At(100.0 + 300.0 * pass - 1.0, *freeplay);
            ASSERT_NE(mScene->GetPerson(id), nullptr) << "before pass " << pass;
            At(100.0 + 300.0 * pass, *freeplay);
            if (mScene->GetPerson(id) == nullptr)
                removedAt = pass;
        }
        EXPECT_EQ(removedAt, c.removedAtPass);
        // Empties the scene and ends the game, so the next case begins with its own controller and
        // without the old person.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

// ---- Types on small fixtures ----

TEST_F(DestructionMarkerTest, ABurntHouseWaitsForUnitsThenComesBackWithFreshFire)
{
    EFreeplay* freeplay = Begin();
    freeplay->OnStarted();
    auto* house = new EObject(nullptr);
    ASSERT_EQ(mScene->AddActor(house, false), house);
    house->SetPosition(mBehind);
    house->SetBurnStage(4);
    ASSERT_EQ(house->GetBurnStage(), 4);
    // The fire is given a temperature and switched off, so that each value the marker resets is
    // different beforehand.
    EFireObject* fire = MakeFire(3, false, 0.0f);
    fire->SetTemperature(400.0f);
    fire->SetActive(false);
    house->mFireObjects.push_back(fire);
    freeplay->OnObjectBurnedDown(house);
    ASSERT_EQ(Types(*freeplay), std::vector<int32_t>{EDestructionMarker::kUnburnObject});

    // a unit 9 m away (450 units) keeps the marker waiting
    EPerson* unit = MakePerson(kPersonRoleSquad);
    unit->mCommandable = true;
    // Moves the unit sideways and builds its bounding box anew round the new place, since the old
    // box would still stand where it was. The box is 20 units wide and 180 high.
    auto standAt = [&](float dx)
    {
        const kit::Vector at(mBehind.x + dx, mBehind.y, mBehind.z, 1.0f);
        unit->SetPosition(at);
        unit->ResetBoundingBox();
        unit->ExtendBoundingBox(kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z - 10.0f, 1.0f));
        unit->ExtendBoundingBox(kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
    };
    standAt(450.0f);
    // Entered into the route finder by hand, so that a search for units near the house can find it
    // there.
    ERouteFinder::GetInstance()->AddObject(unit);
    // The first wait is over and the house is off screen, so only the unit at 450 units holds the
    // marker back.
    At(400.0, *freeplay);
    EXPECT_EQ(house->GetBurnStage(), 4);
    EXPECT_EQ(freeplay->GetDestructionMarkers().size(), 1u);
    // it leaves: the next check, 10 s on, lets the house come back
    standAt(600.0f);
    // Five seconds after the last check the condition is not asked again, although the unit has
    // already gone to 600 units.
    At(405.0, *freeplay);
    EXPECT_EQ(house->GetBurnStage(), 4);
    At(410.0, *freeplay);
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
    // Back at stage 1 with the fire full of fuel, cold, without a culprit and active: it can burn
    // again but does not burn yet.
    EXPECT_EQ(house->GetBurnStage(), 1);
    EXPECT_FLOAT_EQ(fire->GetFuel(), 1.0f);
    EXPECT_FLOAT_EQ(fire->GetTemperature(), 0.0f);
    EXPECT_FLOAT_EQ(fire->GetHeatInput(), 0.0f);
    EXPECT_FALSE(fire->IsFireBurning());
    EXPECT_EQ(fire->GetCulpritId(), -1);
    EXPECT_TRUE(fire->IsActive());
    // The link to the fire is taken off before the house is destroyed.
    house->mFireObjects.clear();
    // The unit has to leave the route finder while it still exists, or a pointer to a deleted
    // person would stay there.
    ERouteFinder::GetInstance()->RemoveObject(unit);
}

TEST_F(DestructionMarkerTest, APushedVehicleReturnsOrIsMadeAnewOfItsPrototype)
{
    EPrototypeManager* prototypes = EPrototypeManager::Create();
    const BLWString file(u"mod:Prototypes/Vehicles/Test/van.k7p");
    // The manager knows this prototype by its file name; the one called lost is built the same way
    // but never inserted.
    auto* prototype = new EPrototype(3, BLWString(u"Test"), BLWString(u"van"), file);
    prototypes->GetDirectory(3, BLWString(u"Test")).Insert(file, prototype);
    // a prototype the manager does not know: nothing comes back
    const BLWString lostFile(u"mod:Prototypes/Vehicles/Test/lost.k7p");
    EPrototype lost(3, BLWString(u"Test"), BLWString(u"lost"), lostFile);

    // One pushed vehicle and how it comes back: as the same object, as a new one from its
    // prototype, or not at all.
    struct Case
    {
        const char* what;
        EPrototype* prototype;
        int32_t burnStage; // set after the push
        bool sameObject;
        bool madeAnew;
    };
    // A vehicle at its old burn stage is only moved back. A changed stage makes a replacement
    // necessary, and that works only with a prototype the manager can find.
    const Case cases[] = {
        {"moved only: put back", prototype, 1, true, false},
        {"burn stage changed: replaced", prototype, 2, false, true},
        {"burn stage changed, prototype missing", &lost, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin();
        freeplay->OnStarted();
        mTime.now = 100.0;
        auto* van = new EVehicle(c.prototype);
        ASSERT_EQ(mScene->AddActor(van, false), van);
        // The name is carried over to a replacement, which makes it possible to find a vehicle
        // whose identifier is new.
        van->SetName(BLWString(u"van7"));
        const kit::Vector home = mBehind;
        van->SetPosition(home);
        const int32_t id = van->GetId();
        // The place to return to is taken at this moment, so the push has to be reported before
        // the vehicle is moved.
        freeplay->OnPulled(van);
        ASSERT_EQ(Types(*freeplay), std::vector<int32_t>{EDestructionMarker::kRestorePosition});
        van->SetPosition(kit::Vector(home.x + 300.0f, home.y, home.z, 1.0f));
        // Stage 1 in the table stands for no change; another stage is set only after the marker
        // exists.
        if (c.burnStage != 1)
            van->SetBurnStage(c.burnStage);
        // 300 s after the push at 100 the marker is due. It leaves the queue in all three cases,
        // even when nothing comes back.
        At(400.0, *freeplay);
        EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
        EXPECT_EQ(mScene->GetVehicle(id) != nullptr, c.sameObject);
        EVehicle* back = mScene->FindVehicleByName("van7");
        EXPECT_EQ(back != nullptr, c.sameObject || c.madeAnew);
        if (back != nullptr)
        {
            EXPECT_EQ(back->GetPrototype(), c.prototype);
            EXPECT_FLOAT_EQ(back->GetPosition().x, home.x);
            EXPECT_FLOAT_EQ(back->GetPosition().y, home.y);
            // Put back means the same identifier; made anew means another one under the same name.
            EXPECT_EQ(back->GetId() == id, c.sameObject);
        }
        // The vehicles go while their prototypes still exist: the manager is destroyed after the
        // loop and lost ends with the test.
        mScene->Clear();
        QOR::Game::Destroy();
    }
    // The manager was created by this test, so it is destroyed here as well.
    EPrototypeManager::Destroy();
}

TEST_F(DestructionMarkerTest, APoliceHelicopterReachingAGetawayCarEndsItsEscape)
{
    EFreeplay* freeplay = Begin();
    freeplay->OnStarted();
    EVehicle* heli = MakeVehicle();
    // Function type 16 is what makes this vehicle the police helicopter of the rule.
    heli->SetFunctionType(16);
    EVehicle* car = MakeVehicle();
    car->SetFunctionType(EVFGetawayCar::kFunctionType);
    // The car needs a seat before the gangster can be put into it.
    car->SetNumSeats(1, true);
    EPerson* gangster = MakePerson(kPersonRoleGangster);
    ASSERT_TRUE(car->AddPassenger(gangster));
    // another helicopter kind, or a car without the getaway function: nothing
    EVehicle* plain = MakeVehicle();
    // Each vehicle gets an action to do, so that it shows afterwards whose actions were cleared.
    for (EVehicle* vehicle : {heli, car, plain})
        ASSERT_NE(vehicle->PushAction<EActionNOP>(0), nullptr);
    // Each of the two calls has only one fitting partner, the helicopter first and the car second,
    // so neither changes anything.
    freeplay->OnBlastForce(heli, plain);
    freeplay->OnBlastForce(plain, car);
    EXPECT_TRUE(heli->HasActions());
    EXPECT_TRUE(car->HasActions());

    mConsole->Forget();
    // With both partners right, the actions of both are cleared, and the uninvolved vehicle keeps
    // its own.
    freeplay->OnBlastForce(heli, car);
    EXPECT_FALSE(heli->HasActions());
    EXPECT_FALSE(car->HasActions());
    EXPECT_TRUE(plain->HasActions());
    EXPECT_TRUE(gangster->HasActions()) << "the gangster gets out";
    // the gangster's notice found no escape path on this map
    EXPECT_TRUE(mConsole->Has("?OnGangsterLeaveGetwayCar: No nearest path found."));
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
}

// ---- Notifications ----

TEST_F(DestructionMarkerTest, DestroyedVehiclesGetTheirMarkerByName)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> types;
    };
    // Containing ccar is not enough: xccar7 is deleted as a wreck while abccar is restored. Letter
    // case plays no part, and vehicle_contam gets no marker at all.
    const Case cases[] = {
        {"vehicle_contam", {}},
        {"xccar7", {EDestructionMarker::kDeleteWreck}},
        {"CCAR1", {EDestructionMarker::kDeleteWreck}},
        {"abcCcar", {EDestructionMarker::kDeleteWreck}},
        {"abccar", {EDestructionMarker::kRestorePosition}},
        {"van", {EDestructionMarker::kRestorePosition}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EFreeplay* freeplay = Begin();
        freeplay->OnStarted();
        EVehicle* vehicle = MakeVehicle();
        vehicle->SetName(BLWString(BLString(c.name).ToWide()));
        // The vehicle has to have its lights off here, since the lights are what tells a squad car
        // from a civil one in these rules.
        ASSERT_TRUE(vehicle->AreLightsOff());
        freeplay->OnVehicleDestroyed(vehicle);
        EXPECT_EQ(Types(*freeplay), c.types);
        QOR::Game::Destroy();
    }
    // Four characters in front of ccar are still accepted, five are not.
    EXPECT_TRUE(EFreeplay::IsIncidentCar(BLWString(u"1234ccar")));
    EXPECT_FALSE(EFreeplay::IsIncidentCar(BLWString(u"12345ccar")));
    EXPECT_FALSE(EFreeplay::IsIncidentCar(BLWString(u"ccr")));
}

TEST_F(DestructionMarkerTest, SpareCarNamesFollowTheSubModesPrefix)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* prefix;
        bool spare;
    };
    // The name has to start with the prefix followed by ccar, in any letter case, and the next
    // character must not be d or s. So mp_ccar01 is a spare car with the prefix mp_ but not with
    // an empty one, and ccar01 the other way round.
    const Case cases[] = {
        {u"ccar01", u"", true},     {u"CCARX", u"", true},        {u"ccard1", u"", false},
        {u"ccars2", u"", false},    {u"mp_ccar01", u"mp_", true}, {u"mp_ccards", u"mp_", false},
        {u"ccar01", u"mp_", false}, {u"mp_ccar01", u"", false},   {u"MP_CCARa", u"mp_", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BLWString(c.name).ToNarrow().GetText());
        EXPECT_EQ(EFreeplay::IsSpareCarName(BLWString(c.name), BLWString(c.prefix)), c.spare);
    }
}

TEST_F(DestructionMarkerTest, RestoreRulesExcludeAndQueueOnce)
{
    EFreeplay* freeplay = Begin();
    freeplay->OnStarted();
    EVehicle* car = MakeVehicle();
    car->SetName(BLWString(u"van"));
    freeplay->OnPulled(car);
    // The second report finds the restoring marker of this car in the queue and adds nothing.
    freeplay->OnPulled(car);
    EXPECT_EQ(Types(*freeplay), std::vector<int32_t>{EDestructionMarker::kRestorePosition});

    // physics: persons and thrown things are left alone
    EPerson* person = MakePerson(kPersonRoleCivilian);
    // Neither this call nor the one for the stone may queue anything; the check comes with the
    // list further down.
    freeplay->OnPhysicsEvent(person);
    auto* stone = new EObject(nullptr);
    ASSERT_EQ(mScene->AddActor(stone, false), stone);
    stone->SetName(BLWString(u"Stone"));
    freeplay->OnPhysicsEvent(stone);
    // loaded up: a squad car (lights on) is not restored; crane: a ccar not
    EVehicle* squad = MakeVehicle();
    // Lights that are not off mark the vehicle as a squad car.
    squad->SetLightsOff(false);
    freeplay->OnLoadedUp(squad);
    EVehicle* civil = MakeVehicle();
    civil->SetName(BLWString(u"ccar3"));
    freeplay->OnDebrisTouched(civil);
    // The same ccar that got no marker from the call before does get one when it is pulled. It is
    // the second of the two entries, next to the van's.
    freeplay->OnPulled(civil);
    EXPECT_EQ(Types(*freeplay), (std::vector<int32_t>{EDestructionMarker::kRestorePosition,
                                                      EDestructionMarker::kRestorePosition}));

    // a burnt house whose removing marker is queued gets no unburn marker
    auto* house = new EObject(nullptr);
    ASSERT_EQ(mScene->AddActor(house, false), house);
    // Queues the marker that deletes the house, so the report of its burning right after adds
    // nothing.
    freeplay->OnPersonPutDown(house);
    freeplay->OnObjectBurnedDown(house);
    auto* other = new EObject(nullptr);
    ASSERT_EQ(mScene->AddActor(other, false), other);
    // The same report for an object without a queued marker does add the one that unburns it.
    freeplay->OnObjectBurnedDown(other);
    EXPECT_EQ(
        Types(*freeplay),
        (std::vector<int32_t>{EDestructionMarker::kRestorePosition, EDestructionMarker::kRestorePosition,
                              EDestructionMarker::kDeleteObject, EDestructionMarker::kUnburnObject}));
    // A null object is ignored and the queue keeps its four markers.
    freeplay->OnObjectBurnedDown(nullptr);
    EXPECT_EQ(freeplay->GetDestructionMarkers().size(), 4u);
}

TEST_F(DestructionMarkerTest, AGangsterWithoutEscapePathsLogsAndQueuesNothing)
{
    EFreeplay* freeplay = Begin();
    freeplay->OnStarted();
    EPerson* gangster = MakePerson(kPersonRoleGangster);
    EVehicle* car = MakeVehicle();
    mConsole->Forget();
    // The gangster has no path name yet, so one is searched for; with none on the map the rule
    // logs it and stops before queueing.
    freeplay->OnGangsterNear(gangster, car);
    EXPECT_TRUE(mConsole->Has("?OnGangsterLeaveGetwayCar: No nearest path found."));
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
    // a civilian is no business of the rule
    mConsole->Forget();
    freeplay->OnGangsterNear(MakePerson(kPersonRoleCivilian), car);
    EXPECT_FALSE(mConsole->Has("?OnGangsterLeaveGetwayCar: No nearest path found."));
    // with a path name already, the car gets its wreck marker once
    gangster->mEscapePathName = BLWString(u"escapepath1");
    freeplay->OnGangsterNear(gangster, car);
    // A second notice for the same car adds no second wreck marker.
    freeplay->OnGangsterNear(gangster, car);
    EXPECT_EQ(Types(*freeplay), std::vector<int32_t>{EDestructionMarker::kDeleteWreck});
}

TEST_F(DestructionMarkerTest, ADeadSquadMemberCostsItsOwnerOnAHost)
{
    // A game type and a role, with the amount booked on the owner and the number of markers
    // expected.
    struct Case
    {
        const char* what;
        int32_t gameType;
        int32_t role;
        int32_t booked;
        size_t markers;
    };
    // Only a squad member on the host is booked. The host and the single player queue the marker
    // for either role, while the client leaves both to others.
    const Case cases[] = {
        {"host, squad member", 3, kPersonRoleSquad, 1, 1},
        {"host, civilian", 3, kPersonRoleCivilian, 0, 1},
        {"single player, squad member", 0, kPersonRoleSquad, 0, 1},
        {"client, squad member", 4, kPersonRoleSquad, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EFreeplay* freeplay = Begin(c.gameType);
        freeplay->OnStarted();
        EPerson* person = MakePerson(c.role);
        // The owner's number is the slot looked up below, so the loss has to show up on exactly
        // that player.
        person->SetOwner(2);
        person->mLifeState = kPersonDead;
        EPlayerInfo* owner = mGame->GetPlayerSlot(2);
        ASSERT_NE(owner, nullptr);
        // Read before the death, so that only the change made by this one call is compared.
        const int32_t before = owner->GetCounter(17);
        freeplay->OnPersonDied(person);
        EXPECT_EQ(owner->GetCounter(17) - before, c.booked);
        EXPECT_EQ(freeplay->GetDestructionMarkers().size(), c.markers);
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(DestructionMarkerTest, AClientQueuesNothing)
{
    // Game type 4 is the client. The controller is started like the others, so an empty queue
    // comes from the type of game and not from a start left out.
    EFreeplay* freeplay = Begin(4);
    freeplay->OnStarted();
    EVehicle* car = MakeVehicle();
    EPerson* person = MakePerson(kPersonRoleCivilian);
    freeplay->OnVehicleDestroyed(car);
    freeplay->OnPulled(car);
    freeplay->OnPersonDied(person);
    freeplay->OnObjectBurnedDown(car);
    freeplay->OnGangsterNear(MakePerson(kPersonRoleGangster), car);
    EXPECT_TRUE(freeplay->GetDestructionMarkers().empty());
}

// ---- The save record ----

TEST_F(DestructionMarkerTest, TheQueueComesBackWithEveryTypeAndDamageFails)
{
    // no game: the controllers made here are nobody's mission
    auto source = std::make_unique<EFreeplay>();
    EFreeplay* freeplay = source.get();
    freeplay->OnStarted();
    // Queues one marker of every type in rising order, which puts type 0 first and fills the
    // places 0 to 12.
    for (int32_t type = 0; type < EDestructionMarker::kTypeCount; ++type)
    {
        std::unique_ptr<EDestructionMarker> marker = EDestructionMarker::Create(type);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetType(), type);
        freeplay->AddDestructionMarker(std::move(marker));
    }
    // 13 is the first number past the known types and -1 lies below them; both give null instead
    // of a marker.
    EXPECT_EQ(EDestructionMarker::Create(13), nullptr);
    EXPECT_EQ(EDestructionMarker::Create(-1), nullptr);
    // values of their own in some of them
    EVehicle* wreck = MakeVehicle();
    // Place 13 in the queue. The flag is set to true so that it can be told from a default after
    // loading.
    freeplay->AddDestructionMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*wreck, true));
    EPerson* dead = MakePerson(kPersonRoleCivilian);
    freeplay->AddDestructionMarker(std::make_unique<EDestructionMarkerKilledPerson>(*dead));
    // Names, a counter and a flag are filled in, so that the record holds text and numbers and not
    // only defaults.
    auto car = std::make_unique<EDestructionMarkerSliceableCar>();
    car->mVehicleName = BLWString(u"ccar01");
    car->mDriverName = BLWString(u"driver01");
    car->mCounter = 2;
    car->mNoWater = true;
    freeplay->AddDestructionMarker(std::move(car));

    // 13 + 3 = 16 markers are saved, and the damaged records below are all made from these bytes.
    const std::string saved = SaveMarkers(*freeplay);
    EXPECT_TRUE(
        vxtest::MatchesCommittedSample(vxtest::SourceDir() / "data/records/destructionmarkers.vsg", saved));
    EFreeplay loaded;
    loaded.OnStarted();
    ASSERT_TRUE(LoadMarkers(loaded, saved));
    EXPECT_EQ(Types(loaded), Types(*freeplay));
    // Saving the loaded queue again has to give the same bytes, which checks the fields that the
    // test does not read one by one.
    EXPECT_EQ(SaveMarkers(loaded), saved);
    // Step 13 from the beginning is the wreck marker added after the 13 types. The cast relies on
    // this order, so a marker added earlier would have to change the number.
    const auto* wreckBack = static_cast<const EDestructionMarkerDeleteWreck*>(
        std::next(loaded.GetDestructionMarkers().begin(), 13)->get());
    EXPECT_TRUE(wreckBack->GetKeepDriver());

    // damaged records fail and queue nothing; a type 13 is named
    auto withInt = [&](size_t at, int32_t v)
    {
        // Works on a copy and replaces exactly four bytes, so the length and all other places in
        // the record stay as they were.
        std::string bytes = saved;
        RecordBytes value;
        value.Int(v);
        bytes.replace(at, 4, value.Str());
        return bytes;
    };
    // the file's head, then the count, then the first marker's type
    const size_t countAt = 5;
    const size_t firstTypeAt = 9;
    // Guards the two offsets: the count 16 has to stand at 5 and the type 0 at 9. If the head
    // changes its length, this stops the test before the wrong bytes are damaged.
    ASSERT_EQ(saved.substr(countAt, 8), RecordBytes().Int(16).Int(0).Str());
    struct Case
    {
        const char* what;
        std::string bytes;
        bool named;
    };
    // Each case damages one place. The second writes 1 at 9 + 4 + 32 = 45, so the type in front
    // and the one inside the record disagree.
    const Case cases[] = {
        {"type 13", withInt(firstTypeAt, 13), true},
        // the first record's own type, after its 32 bytes of times, place,
        // radius and identifier
        {"record of another type", withInt(firstTypeAt + 4 + 32, 1), false},
        {"record cut short", saved.substr(0, saved.size() - 3), false},
        {"huge count", withInt(countAt, 0x7fffffff), false},
        {"negative count", withInt(countAt, -1), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConsole->Forget();
        EFreeplay target;
        target.OnStarted();
        // Loading is all or nothing: a failure leaves the queue empty even if earlier records were
        // read without error.
        EXPECT_FALSE(LoadMarkers(target, c.bytes));
        EXPECT_TRUE(target.GetDestructionMarkers().empty());
        // Only the unknown type is reported by name on the console; the other kinds of damage just
        // fail.
        EXPECT_EQ(mConsole->Has("EFreeplay::SerializeFrom: unknown destruction marker type found"), c.named);
    }
    // while markers are off a load reads and queues nothing
    EFreeplay off;
    ASSERT_TRUE(LoadMarkers(off, saved));
    EXPECT_TRUE(off.GetDestructionMarkers().empty());
}

TEST_F(DestructionMarkerTest, AnOlderWreckRecordHasNoKeepDriverFlag)
{
    auto source = std::make_unique<EFreeplay>();
    EFreeplay* freeplay = source.get();
    freeplay->OnStarted();
    EVehicle* wreck = MakeVehicle();
    // Just one marker, and with the flag set to true, so that a flag not read shows as false.
    freeplay->AddDestructionMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*wreck, true));
    const std::string saved = SaveMarkers(*freeplay);
    // The bytes are the same in both rounds and only the archive's version differs. The flag is
    // read from 275 on; at 274 it is left unread and stays false.
    for (const auto& [version, flag] : {std::pair{274, false}, std::pair{275, true}})
    {
        SCOPED_TRACE(version);
        EFreeplay loaded;
        loaded.OnStarted();
        // Loading at 274 succeeds although the flag's bytes remain behind. A further marker after
        // this one would be read out of step.
        ASSERT_TRUE(LoadMarkers(loaded, saved, version));
        ASSERT_EQ(loaded.GetDestructionMarkers().size(), 1u);
        const auto* back =
            static_cast<const EDestructionMarkerDeleteWreck*>(loaded.GetDestructionMarkers().front().get());
        EXPECT_EQ(back->GetKeepDriver(), flag);
    }
}

} // namespace destructionmarkertest
