// The developer kill key by modifiers and kinds, the enclosed person set
// down with and without a free place, the walk over a selection that
// changes under it; the fire cursor when actors leave; the liquids' update;
// and the quicksave key with its conditions, its comment and its message.

#include "../SceneTestFixture.h"
#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/SaveGameHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/ELiquid.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/ScenePartHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "input/InputManager.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitShader.h"
#include "render/ParticleManager.h"

#include <array>
#include <string>
#include <vector>

namespace
{

using QOR::Game;

// What the next set-up of a probe answers.
bool g_probeSetUp = true;

// An action for the head of a list whose set-up answer the test controls and which never ends by
// itself.
class KillProbe : public EAction
{
public:
    bool Init(EGenericObject* owner) override
    {
        // The base class is set up first in any case, so the probe knows its owner even when it
        // then reports a failed set-up.
        EAction::Init(owner);
        return g_probeSetUp;
    }
    // Always still running: the probe stays at the head until something else removes it, so a
    // changed head is the work of the key.
    int32_t Update() override { return kActionRunning; }
};

// A head that may not be interrupted.
class BusyProbe : public KillProbe
{
    // Determines the class name under which Outcome reports this probe.
    VX_ACTION_CLASS("EActionNOP")

    BusyProbe() { SetInterruptible(false); }
};

// Objects whose destruction is counted; one may take another object out of
// the scene when it is destroyed.
class CountingVehicle : public EVehicle
{
public:
    // Replaces the real destruction instead of extending it, so the vehicle stays readable after
    // the key. With takesAlong set to another actor's id, that actor leaves the scene in the
    // middle of the key's walk over the selection; -1 means none.
    bool Explode() override
    {
        ++explosions;
        if (EScene* scene = EScene::GetInstance(); scene != nullptr && takesAlong != -1)
            scene->RemoveActor(scene->GetGenericObject(takesAlong));
        return true;
    }
    int32_t explosions = 0;
    int32_t takesAlong = -1;
};

// Counts as CountingVehicle does, for a plain object that is neither a person nor a vehicle.
class CountingObject : public EObject
{
public:
    bool Explode() override
    {
        ++explosions;
        return true;
    }
    int32_t explosions = 0;
};

// The keyboard device takes the key at the manager's update.
void SetKey(const char* name, bool down)
{
    // Two steps are needed: the device stores the key state, and the manager only sees it after
    // its update. Without a manager just the device changes.
    kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(kit::FindKeyCode(name), down);
    if (InputManager* input = InputManager::GetInstance())
        input->Update();
}

// Runs the kill key in a scene with real input, a game of type 0 and a mission. The developer
// setting is on from the start, so a test that expects nothing to happen has to take away a
// condition itself.
class KillKeyTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The scene comes first, then the input, then the game; the game pointer is kept because
        // the tests lock the input through it.
        SceneTest::SetUp();
        ASSERT_TRUE(InitInput());
        mInput = InputManager::GetInstance();
        mGame = StartGame(0);
        mGame->SetMission(new EMission());
        cheat_developerkeys.SetBool(true);
        g_probeSetUp = true;
    }
    void TearDown() override
    {
        // The scene is emptied before the base class and the input manager go. The keyboard device
        // outlives the manager, so its keys are released explicitly; a Shift still held would
        // change the outcome of the next test. The developer setting is global as well.
        mScene->Clear();
        SceneTest::TearDown();
        InputManager::Destroy();
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        cheat_developerkeys.SetBool(false);
    }

    // AddActor hands back the object it took in, and the check fails if it refused. Returning the
    // pointer with its own type lets the caller reach the probe's counters.
    template <typename T>
    T* Add(T* object)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    EPerson* Person() { return Add(new EPerson()); }
    void Select(EGenericObject* object) { ASSERT_TRUE(mScene->AddToSelection(object, false)); }
    // In a game only persons and vehicles are selected; other objects join
    // the selection while no game runs.
    void SelectOutsideTheGame(EGenericObject* object)
    {
        // Replaces the running game: mGame points to a new controller afterwards, and anything set
        // on the old one, such as a locked input, is gone. The selection belongs to the scene and
        // survives the change.
        Game::Destroy();
        Select(object);
        mGame = StartGame(0);
        mGame->SetMission(new EMission());
    }
    // A negative value stands for the release of the key, which is what triggers the action; the
    // press comes in as a positive value.
    static void Kill() { Game::OnKillKey(-1.0f); }

    // What the key did to the object: the class of the head action, the
    // injury, the defect or the number of destructions.
    static std::string Outcome(EGenericObject* object, int32_t explosions = 0)
    {
        // The order matters. A head action is reported before any state, since deleting and
        // disappearing work through an action. Only then are injury and defect looked at, and the
        // number of destructions comes last; the caller passes it in, because the generic object
        // has no such counter.
        if (const EAction* head = object->GetActionList().GetHead())
            return head->GetClassName();
        if (const EPerson* person = EActor::AsPerson(object);
            person != nullptr && person->mLifeState > kPersonHealthy)
            return "injured " + std::to_string(person->mInjuryKind);
        if (const EVehicle* vehicle = EActor::AsVehicle(object); vehicle != nullptr && vehicle->IsDefect())
            return "defect";
        if (explosions > 0)
            return "exploded " + std::to_string(explosions);
        return "nothing";
    }

    InputManager* mInput = nullptr;
    Game* mGame = nullptr;
};

// The rows also fix which modifier wins. Shift deletes even with the right Ctrl held, and the
// right Ctrl beats the left one. The left Ctrl alone changes the outcome for persons only.
TEST_F(KillKeyTest, TheModifiersChooseWhatHappensToEachKind)
{
    struct Case
    {
        const char* keys;
        const char* person;
        const char* vehicle;
        const char* object;
    };
    const Case cases[] = {
        {"LShift", "EActionDeleteOwner", "EActionDeleteOwner", "EActionDeleteOwner"},
        {"LShift RCtrl", "EActionDeleteOwner", "EActionDeleteOwner", "EActionDeleteOwner"},
        {"RCtrl", "injured 0", "defect", "exploded 1"},
        {"RCtrl LCtrl", "injured 0", "defect", "exploded 1"},
        {"", "injured 2", "exploded 1", "exploded 1"},
        {"LCtrl", "EActionDisappear", "exploded 1", "exploded 1"},
    };
    for (const Case& c : cases)
    {
        const std::string keys = c.keys;
        // All three keys are set in every round, the unnamed ones to released, so that no modifier
        // is left over from the row before.
        for (const char* key : {"LShift", "LCtrl", "RCtrl"})
            SetKey(key, keys.find(key) != std::string::npos);
        EPerson* person = Person();
        auto* vehicle = Add(new CountingVehicle());
        auto* object = Add(new CountingObject());
        Select(person);
        Select(vehicle);
        // Comes last, because it ends the current game and starts another. The person and the
        // vehicle are already in the selection by then and stay there.
        SelectOutsideTheGame(object);

        Kill();
        EXPECT_EQ(Outcome(person), c.person) << keys;
        // the disappearing person fades out over 5 seconds, at once
        if (std::string(c.person) == "EActionDisappear")
        {
            // The cast checks the real class. The name alone would not give access to the duration
            // and the delay.
            const auto* disappear = dynamic_cast<const EActionDisappear*>(person->GetActionList().GetHead());
            ASSERT_NE(disappear, nullptr);
            EXPECT_EQ(disappear->GetOwner(), person);
            EXPECT_FLOAT_EQ(disappear->GetDuration(), 5.0f);
            EXPECT_FLOAT_EQ(disappear->GetDelay(), 0.0f);
            EXPECT_TRUE(disappear->IsFading());
        }
        EXPECT_EQ(Outcome(vehicle, vehicle->explosions), c.vehicle) << keys;
        EXPECT_EQ(Outcome(object, object->explosions), c.object) << keys;
        // Empties the scene, so the next row works on three new objects without injuries, actions
        // or counts.
        mScene->Clear();
    }
}

// Each of the three attempts lacks exactly one condition: the release, the setting or the unlocked
// input. The last attempt has them all and leaves an injury, which proves that the earlier result
// of nothing was not due to the set-up.
TEST_F(KillKeyTest, NothingWithoutTheSettingWithLockedInputOrOnThePress)
{
    EPerson* person = Person();
    Select(person);
    Game::OnKillKey(1.0f);
    cheat_developerkeys.SetBool(false);
    Kill();
    cheat_developerkeys.SetBool(true);
    mGame->SetInputLocked(true);
    Kill();
    EXPECT_EQ(Outcome(person), "nothing");

    mGame->SetInputLocked(false);
    Kill();
    EXPECT_EQ(Outcome(person), "injured 2");
}

TEST_F(KillKeyTest, TwoSelectedPersonsAreDeletedWithShiftAndTheActionsAreRecorded)
{
    EPerson* first = Person();
    EPerson* second = Person();
    Select(first);
    Select(second);
    EMemoryArchive record;
    // Only the second person records, into a local archive. The first one gets the same action
    // without a record.
    second->mRecordActions = true;
    second->mRecordStream = &record;
    // The right Shift works like the left one, which the other tests use.
    SetKey("RShift", true);

    Kill();
    EXPECT_EQ(Outcome(first), "EActionDeleteOwner");
    EXPECT_EQ(Outcome(second), "EActionDeleteOwner");
    EXPECT_EQ(first->GetActionList().GetHead()->GetOwner(), first);
    // The person holds a bare pointer to the local archive and lives on until TearDown, after the
    // archive is gone, so the link is cut here.
    second->mRecordActions = false;
    second->mRecordStream = nullptr;

    // the record of the recorded one: tag, class, mode 4, identifier
    EMemoryArchive reader(*record.GetStream());
    BLString tag;
    BLString className;
    // The -1 start values cannot pass for the expected 4 or the person's id if a read leaves them
    // alone.
    int32_t mode = -1;
    int32_t id = -1;
    // The archive has no field names, so the reads have to follow the order of writing. ASSERT
    // stops at the first failed read, as the ones after it would start in the wrong place.
    ASSERT_GT(reader.ReadString(&tag), 0);
    ASSERT_GT(reader.ReadString(&className), 0);
    ASSERT_GT(reader.ReadInt(&mode), 0);
    ASSERT_GT(reader.ReadInt(&id), 0);
    EXPECT_STREQ(tag.GetText(), "action");
    EXPECT_STREQ(className.GetText(), "EActionDeleteOwner");
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(id, second->GetId());
}

// The two persons differ only in whether their head action can be interrupted. Both lists end with
// one entry, so the count alone does not tell them apart; the class of the head does.
TEST_F(KillKeyTest, AnActionGoesInOnlyBehindAnInterruptibleHeadAndTakesTheUnitAwayInItsNextStep)
{
    SetKey("LShift", true);
    EPerson* busy = Person();
    busy->GetActionList().Insert(0, new BusyProbe());
    EPerson* idle = Person();
    auto* head = new BusyProbe();
    // Takes back what the constructor of BusyProbe set, so that the same class serves for both
    // cases.
    head->SetInterruptible(true);
    idle->GetActionList().Insert(0, head);
    Select(busy);
    Select(idle);

    Kill();
    EXPECT_EQ(busy->GetActionList().GetCount(), 1);
    EXPECT_EQ(Outcome(busy), "EActionNOP");
    // the interruptible head is aborted and replaced
    EXPECT_EQ(idle->GetActionList().GetCount(), 1);
    EXPECT_EQ(Outcome(idle), "EActionDeleteOwner");
    // The key itself only puts the action in. It is the person's next update that runs it and
    // hides the person.
    EXPECT_TRUE(idle->Update());
    EXPECT_TRUE(idle->IsHidden());
    EXPECT_FALSE(busy->IsHidden());
}

TEST_F(KillKeyTest, ObjectsThatGoDuringTheWalkAreSkipped)
{
    auto* first = Add(new CountingVehicle());
    auto* second = Add(new CountingVehicle());
    auto* third = Add(new CountingObject());
    // When the first vehicle explodes, the second one is taken out of the scene although the walk
    // has yet to reach it. The third object behind it must still be handled.
    first->takesAlong = second->GetId();
    Select(first);
    Select(second);
    SelectOutsideTheGame(third);

    Kill();
    EXPECT_EQ(first->explosions, 1);
    // The pointer second is no longer used, since its object has left the scene. Its id is worked
    // out instead: the two were added directly after each other, so it is one above the first.
    EXPECT_EQ(mScene->GetGenericObject(first->GetId() + 1), nullptr);
    EXPECT_EQ(third->explosions, 1);
}

// Adds a vehicle with a hidden person inside to the kill key set-up. The vehicle knows its driver
// by name only and is the only thing selected, so what happens to the person comes from the
// deletion of the vehicle.
class EnclosedPersonTest : public KillKeyTest
{
protected:
    void SetUp() override
    {
        KillKeyTest::SetUp();
        mVehicle = Add(new EVehicle());
        mVehicle->SetPosition(kit::Vector(1000.0f, 2000.0f, 0.0f));
        EXPECT_GT(mVehicle->GetRadius2D(), 1.0f);
        // the edge point lies the vehicle's 2-D radius to its left
        mEdgeY = 2000.0f + mVehicle->GetRadius2D();
        // The vehicle stores "Driver" while the person is called "driver". The tests rely on the
        // two being matched regardless of case.
        mVehicle->mDriverName = BLWString(u"Driver");
        // The flag is raised together with the name, and the tests expect both to be cleared once
        // the person has been set down.
        mVehicle->SetFlags(1);
        mDriver = Person();
        mDriver->SetName(BLWString(u"driver"));
        // The driver is hidden while inside, so a visible driver afterwards shows that the
        // set-down took place.
        mDriver->Hide();
        Select(mVehicle);
        // Shift selects the deletion, the outcome in which the vehicle would otherwise vanish with
        // its driver.
        SetKey("LShift", true);
    }

    EVehicle* mVehicle = nullptr;
    EPerson* mDriver = nullptr;
    float mEdgeY = 0.0f;
};

// The search radius begins at 100 and grows by 50 after each refusal. The callback refuses below
// 200, so it is asked for 100, 150 and 200 and then no more.
TEST_F(EnclosedPersonTest, ThePersonIsSetDownAtTheFreePlaceTheRouterFinds)
{
    std::vector<float> radii;
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [&](EActor* object, kit::Vector& position, float radius, float margin, int32_t, const EActor* ignored)
        {
            EXPECT_EQ(object, mDriver);
            EXPECT_FLOAT_EQ(margin, 0.5f);
            EXPECT_EQ(ignored, nullptr);
            radii.push_back(radius);
            if (radius < 200.0f)
                return false;
            // The position is passed by reference and comes in as the point beside the vehicle.
            // Adding 30 turns x from 1000 into 1030, while y stays at the edge.
            position.x += 30.0f;
            return true;
        });

    Kill();
    EXPECT_EQ(radii, (std::vector<float>{100.0f, 150.0f, 200.0f}));
    EXPECT_FALSE(mDriver->IsHidden());
    // the point beside the vehicle, moved to the free place
    EXPECT_FLOAT_EQ(mDriver->GetPosition().x, 1030.0f);
    EXPECT_FLOAT_EQ(mDriver->GetPosition().y, mEdgeY);
    EXPECT_FALSE(mConsole->Has("No free position"));
    // A found place means no blood, whereas the next test covers the case without one.
    EXPECT_TRUE(mScene->GetBloodSpots().empty());
    EXPECT_TRUE(mVehicle->mDriverName.IsEmpty());
    EXPECT_FALSE(mVehicle->HasFlags(1));
    EXPECT_EQ(Outcome(mVehicle), "EActionDeleteOwner");
}

// With every radius refused the search stops after nine attempts, at 500. The person is then shown
// at the unchanged edge point rather than staying hidden, with a console message and a blood spot.
TEST_F(EnclosedPersonTest, WithoutAFreePlaceThePersonStaysAtTheEdgeAndBleeds)
{
    std::vector<float> radii;
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [&](EActor*, kit::Vector&, float radius, float, int32_t, const EActor*)
        {
            radii.push_back(radius);
            return false;
        });
    // The blood spot depends on this setting of the person, so the test turns it on.
    mDriver->mLeavesBloodSpots = true;

    Kill();
    EXPECT_EQ(radii, (std::vector<float>{100, 150, 200, 250, 300, 350, 400, 450, 500}));
    EXPECT_TRUE(mConsole->Has("?No free position found to place enclosed person"));
    EXPECT_FALSE(mDriver->IsHidden());
    EXPECT_FLOAT_EQ(mDriver->GetPosition().x, 1000.0f);
    EXPECT_FLOAT_EQ(mDriver->GetPosition().y, mEdgeY);
    // Has to be an ASSERT, because the next statement takes the front of the list and needs an
    // entry there.
    ASSERT_EQ(mScene->GetBloodSpots().size(), 1u);
    const EBloodSpot& spot = *mScene->GetBloodSpots().front();
    EXPECT_EQ(spot.mOwnerId, mDriver->GetId());
    EXPECT_FLOAT_EQ(spot.mTargetSize, 32.0f * 2.5f);
    EXPECT_FLOAT_EQ(spot.mLifetime, 60.0f);
    EXPECT_FLOAT_EQ(spot.mPosition.y, mEdgeY);
    // The vehicle gives up its driver even though no free place was found.
    EXPECT_TRUE(mVehicle->mDriverName.IsEmpty());
    EXPECT_FALSE(mVehicle->HasFlags(1));
}

// ---- The fire cursor.

class FireCursorTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        // the stand-ins leave their fire objects behind: the fire objects
        // forget them before the scene empties
        const EScene::ActorMap* fires = mScene->GetMapOfKind(kActorFireObject);
        // Works on the fire objects' side of the link. Only a field of each actor changes, so the
        // map stays intact while it is being walked.
        for (const EScene::ActorMap::Node* node = fires->First(); node != nullptr; node = fires->Next(node))
            EActor::AsFireObject(node->mValue)->SetOwner(nullptr);
        // and the persons forget theirs, which the scene removes on its own
        const EScene::ActorMap* persons = mScene->GetMapOfKind(kActorPerson);
        for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr;
             node = persons->Next(node))
            EActor::AsPerson(node->mValue)->mFireObject = nullptr;
        SceneTest::TearDown();
    }

    // A person without the fire object it makes for itself in a game, so
    // that the test links its own.
    EPerson* AddPerson()
    {
        // In a running game a new person brings its own fire object into the scene, which would be
        // an extra entry for the cursor to stop at. Removing it also clears the person's pointer,
        // as the check below confirms.
        auto* person = Add(new EPerson());
        if (person->mFireObject != nullptr)
            mScene->RemoveActor(person->mFireObject);
        EXPECT_EQ(person->mFireObject, nullptr);
        return person;
    }

    // Sets only the link from the fire object to its owner. The link back, mFireObject for a
    // person and mFireObjects for an object, is left to the test, so the two directions can be
    // tried separately.
    EFireObject* Fire(EGenericObject* owner)
    {
        auto* fire = EActor::AsFireObject(mScene->CreateFireObject(false));
        EXPECT_NE(fire, nullptr);
        fire->SetOwner(owner);
        return fire;
    }
    template <typename T>
    T* Add(T* object)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    // The cursor holds an actor id and not a pointer; -1 means that it points at nothing.
    void Point(const EActor* fire) { mGame->SetCycleActor(fire->GetId()); }
    int32_t Cursor() const { return mGame->GetCycleActor(); }

    Game* mGame = nullptr;
};

// The fire objects lie in the order first, own, last. OnActorRemoved is called directly, so the
// actors and their fire objects remain in the scene and can be used again in the next step.
TEST_F(FireCursorTest, APersonsOwnFireObjectMovesTheCursorOnAndTheLastWrapsToTheFirst)
{
    auto* person = AddPerson();
    auto* other = Add(new EObject());
    EFireObject* first = Fire(other);
    EFireObject* own = Fire(person);
    person->mFireObject = own;
    EFireObject* last = Fire(other);

    Point(own);
    mGame->OnActorRemoved(person);
    EXPECT_EQ(Cursor(), last->GetId());

    // the carrier of the last fire object: past the end, back to the first
    auto* carrier = AddPerson();
    // Hands the last fire object over to the new person on both sides of the link. Nothing follows
    // it, so the cursor has to wrap around.
    last->SetOwner(carrier);
    carrier->mFireObject = last;
    Point(last);
    mGame->OnActorRemoved(carrier);
    EXPECT_EQ(Cursor(), first->GetId());

    // an actor whose fire objects the cursor does not point at changes
    // nothing
    Point(first);
    mGame->OnActorRemoved(person);
    EXPECT_EQ(Cursor(), first->GetId());
    // and neither does anything while the cursor points at none
    mGame->SetCycleActor(-1);
    mGame->OnActorRemoved(other);
    EXPECT_EQ(Cursor(), -1);
}

// Moving on from the only entry would wrap back to that same entry, which is about to go, so the
// cursor is set to none instead.
TEST_F(FireCursorTest, TheOnlyEntryLeavesTheCursorAtNone)
{
    auto* person = AddPerson();
    EFireObject* own = Fire(person);
    person->mFireObject = own;
    Point(own);
    mGame->OnActorRemoved(person);
    EXPECT_EQ(Cursor(), -1);
}

TEST_F(FireCursorTest, AnObjectsListIsWalkedInOrderAndAnOwnedEntryGoesToTheFirst)
{
    auto* house = Add(new EObject());
    auto* other = Add(new EObject());
    // Created in the order a, b, c, d. The house owns the middle two, so there is a foreign entry
    // to land on at either end: d as the next one and a as the first.
    EFireObject* a = Fire(other);
    EFireObject* b = Fire(house);
    EFireObject* c = Fire(house);
    EFireObject* d = Fire(other);
    house->mFireObjects = {b, c};

    // b, then c: the cursor passes both
    Point(b);
    mGame->OnActorRemoved(house);
    EXPECT_EQ(Cursor(), d->GetId());

    // the list in the other order passes only c; b is still the house's
    // (its owner), so the cursor goes to the first entry
    house->mFireObjects = {c, b};
    // The start is b as before, so the order of the list is the only difference. It changes the
    // result from d to a.
    Point(b);
    mGame->OnActorRemoved(house);
    EXPECT_EQ(Cursor(), a->GetId());

    // an owned fire object that is not in the list
    house->mFireObjects.clear();
    // With an empty list the owner alone gives c away. The cursor then goes to the first entry a
    // and not to the next one, d.
    Point(c);
    mGame->OnActorRemoved(house);
    EXPECT_EQ(Cursor(), a->GetId());
}

TEST_F(FireCursorTest, TheSceneMovesTheCursorWhenItRemovesAnObject)
{
    auto* object = Add(new EObject());
    EFireObject* first = Fire(nullptr);
    EFireObject* carried = Fire(nullptr);
    // The fire object has no owner here, so the list alone connects it to the object. It is also
    // the last entry, which is why the cursor ends at the first.
    object->mFireObjects = {carried};
    Point(carried);

    // Read before the removal, because the fire object goes with its carrier and must not be
    // touched afterwards.
    const int32_t carriedId = carried->GetId();

    mScene->RemoveActor(object);
    EXPECT_EQ(Cursor(), first->GetId());
    // the object took its fire objects along
    EXPECT_EQ(mScene->GetFireObject(carriedId), nullptr);
}

TEST_F(FireCursorTest, EveryShownLiquidTakesTheCameraPosition)
{
    // Loaded before the liquids are added, as both need a technique for the checks below.
    kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
    auto* a = Add(new ELiquid());
    auto* b = Add(new ELiquid());
    // The hidden liquid has a technique as well, so its unset constant is due to the update
    // passing it over.
    b->Hide();
    kit::GetMainCamera().SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    mGame->UpdateLiquids();
    std::array<float, 4> position{};
    ASSERT_NE(a->GetTechnique(), nullptr);
    ASSERT_TRUE(a->GetTechnique()->GetConstant("gCamWorldPos", position));
    EXPECT_EQ(position, (std::array<float, 4>{10.0f, 20.0f, 30.0f, 0.0f}));
    ASSERT_NE(b->GetTechnique(), nullptr);
    EXPECT_FALSE(b->GetTechnique()->GetConstant("gCamWorldPos", position));
    // The camera and the shader libraries are global; they are put back so that later tests do not
    // find the values of this one.
    kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    kit::GetShaderLibraryManager().Clear();
}

// ---- The quicksave key.

class QuicksaveTest : public FileSystemTest
{
protected:
    // Builds the world by hand on a test file system, since the quicksave writes a real file. The
    // parts of the scene are created first and the controller last.
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        NetInstallBitStreamFactory();
        mScene = EScene::Create();
        ERouteFinder::Create();
        EMusicManager::Create();
        ParticleManager::Create();
        Conditions::Create();
        mGame = Game::Create();
        mMission = new EMission();
        mGame->SetMission(mMission);
        // the world's parts write and read nothing
        const SceneArchivePart nothing{[](EArchive*) { return true; }, [](EArchive*) { return true; }};
        // Reading and writing these four parts reports success without touching the archive, so
        // the save does not depend on their content. A test can make one of them fail by replacing
        // its hook.
        ScenePartHooks& parts = GetScenePartHooks();
        for (SceneArchivePart* part : {&parts.sun, &parts.router, &parts.ambientEmitters, &parts.radar})
            *part = nothing;
        SaveGameHooks& save = GetSaveGameHooks();
        // Counts the notices. The lambda holds a pointer to this fixture, so the hook must not
        // outlive it.
        save.showSaveNotice = [this](const char*) { ++mNotices; };
        k7_fp_debug.SetBool(false);
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The hooks are global and are cleared first; after that the parts go in the reverse order
        // of their creation.
        GetSaveGameHooks() = SaveGameHooks();
        GetScenePartHooks() = ScenePartHooks();
        k7_fp_debug.SetBool(false);
        Game::Destroy();
        Conditions::Destroy();
        ParticleManager::Destroy();
        EMusicManager::Destroy();
        ERouteFinder::Destroy();
        EScene::Destroy();
        EArchiveStringTable::Destroy();
        FileSystemTest::TearDown();
    }

    static void Quicksave() { Game::OnQuicksaveKey(-1.0f); }
    // The comment of the quicksave on disk; "none" without one.
    static std::string SavedComment()
    {
        // Reads the header back from the file each time, so the tests see what was really saved
        // and not a value held in memory. A header that cannot be read counts as no save.
        SaveGameHeader header;
        if (!ReadSaveGameHeader(BLWString(u"save:quicksave.vsg"), header))
            return "none";
        return BLWString(header.comment.data()).ToNarrow().GetText();
    }
    std::string Message() const { return mGame->GetScreenMessage().ToNarrow().GetText(); }

    EScene* mScene = nullptr;
    Game* mGame = nullptr;
    EMission* mMission = nullptr;
    int32_t mNotices = 0;
};

TEST_F(QuicksaveTest, TheReleaseSavesWithTheCommentAndShowsTheMessage)
{
    // The press alone must not write a file; only the release does.
    Game::OnQuicksaveKey(1.0f);
    EXPECT_EQ(SavedComment(), "none");

    Quicksave();
    EXPECT_EQ(SavedComment(), "Quicksave unknown mission");
    EXPECT_EQ(Message(), "Quicksave!");
    EXPECT_FLOAT_EQ(mGame->GetScreenMessageTime(), 6.0f);

    // The language changes the text in front of the mission name. The second save replaces the
    // first in the same file, so its comment is the one read back.
    SetWide(s_language, "pl");
    Quicksave();
    EXPECT_EQ(SavedComment(), "Szybki zapis: unknown mission");
}

TEST_F(QuicksaveTest, NothingInACutsceneWithLockedInputWithoutAMissionOrInFreeplay)
{
    // The cutscene is switched off again before the input is locked, so each condition has to
    // block the save by itself. One look at the disk afterwards covers both.
    mMission->SetCutsceneMode(true);
    Quicksave();
    mMission->SetCutsceneMode(false);
    mGame->SetInputLocked(true);
    Quicksave();
    mGame->SetInputLocked(false);
    EXPECT_EQ(SavedComment(), "none");

    // the freeplay controller becomes the mission
    new EFreeplay();
    Quicksave();
    EXPECT_EQ(SavedComment(), "none");
    // In freeplay the debug setting decides: with it on, the same key press now saves.
    k7_fp_debug.SetBool(true);
    Quicksave();
    EXPECT_NE(SavedComment(), "none");

    mGame->SetMission(nullptr);
    mMission = nullptr;
    // A file from the save before is still on disk, so its comment proves nothing here. The
    // notices are counted instead, starting again from 0.
    mNotices = 0;
    Quicksave();
    EXPECT_EQ(mNotices, 0);
}

TEST_F(QuicksaveTest, AFailedSaveShowsNoMessage)
{
    // A single failing part is enough to fail the whole save. No readable quicksave remains, the
    // console names the file, and the success message is not shown.
    GetScenePartHooks().router = {[](EArchive*) { return false; }, [](EArchive*) { return false; }};
    Quicksave();
    EXPECT_EQ(SavedComment(), "none");
    EXPECT_TRUE(mConsole->Has("Serialization to 'save:quicksave.vsg' failed"));
    EXPECT_EQ(Message(), "");
}

// The notice appears while the save is running, and the hook uses that moment to press the key
// again. If the inner call were carried out it would show a notice of its own and so call itself
// without end; the count of 1 shows that it was ignored, and the outer save still completes.
TEST_F(QuicksaveTest, TheKeyDuringARunningQuicksaveIsIgnored)
{
    GetSaveGameHooks().showSaveNotice = [this](const char*)
    {
        ++mNotices;
        Quicksave();
    };
    Quicksave();
    EXPECT_EQ(mNotices, 1);
    EXPECT_EQ(SavedComment(), "Quicksave unknown mission");
}

} // namespace
