// Clicks, picking and the cursor: the person boxes before the ray pick, the
// farthest qualifying hit and the carrier, a drag of a pixel that stays a
// click, Shift-clicks on look-alikes, right clicks under both click systems,
// the cursor image table, the highlighting icons' delay, fade and rebuild,
// and the selection changes that a server mirrors before it makes them.

#include "../SceneTestFixture.h"
#include "audio/AManager.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPSelectionEvents.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitModel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives the game's mouse handling from code: a test places objects with box-shaped collision
// entities before a camera at the origin, aims a made-up cursor at them and calls the controller's
// press, release, click or update methods. Hook functions take the place of the cursor, the info
// bar and the command bar; they feed the fixture's fields to the game and write its answers back
// there for the tests to read. The command and mission classes record what reaches them. SetUp
// installs the hooks before input is sent, and TearDown replaces them, because they sit behind
// global accessors and point into the fixture.
class TestCommand : public ECommand
{
public:
    // Tests create commands with new, keep a raw pointer for reading the record, and refer to them
    // by name in AssignCommand, so the name given here must match the one assigned.
    TestCommand(const char* name, int32_t icon, const char* cursor, int32_t targetKinds, int32_t group = 0)
        : ECommand(name)
    {
        // The highlighting test reads this number back from the target: a command built with 3
        // gives GetTargetHighlight() == 3. Tests that don't look at icons pass -1.
        mTargetMarker = icon;
        // An empty path is a case of its own: the cursor table expects such a command to leave the
        // ordinary image in place.
        mCursorPath = BLString(cursor).ToWide();
        mTargetKinds = static_cast<uint32_t>(targetKinds);
        mGroup = group;
    }
    // every target is accepted; the clicks decide
    bool CheckTarget(EGenericObject*, EActor*, int32_t) override { return true; }
    // Notes the unit that carries the order out, not its target, so a test sees both which command
    // ran and for whom.
    void Execute(EGenericObject* unit, EActor*, int32_t) override { mExecuted.push_back(unit->GetId()); }
    std::vector<int32_t> mExecuted;
};

// Notes how many events the clients' queue held when the scene asked it.
class OrderMission : public EMission
{
public:
    // Consent is given each time, so the scene goes on with its change; the noted count tells
    // whether the event was already in the queue at that moment. A count of base + 1 means it was
    // queued first, a count of base that the scene changed first.
    bool CanDeselect(EGenericObject*) override
    {
        mQueuedAtDeselect = QOR::Game::GetInstance()->GetEventsToClients().GetCount();
        return true;
    }
    bool CanSelect(EGenericObject*) override
    {
        mQueuedAtSelect = QOR::Game::GetInstance()->GetEventsToClients().GetCount();
        return true;
    }
    // Answers from a field, so a test can switch between refusing and allowing a place between two
    // cursor updates.
    bool CanSendToPosition(const kit::Vector&) override { return mPlaceOrders; }
    // -1 can't be a queue length, so it shows that the scene has not asked the mission yet.
    int32_t mQueuedAtDeselect = -1;
    int32_t mQueuedAtSelect = -1;
    bool mPlaceOrders = true;
};

class ClickTest : public SceneTest
{
protected:
    // The managers come after the base scene and before the game and any command a test makes.
    // TearDown takes them down in the reverse order.
    void SetUp() override
    {
        SceneTest::SetUp();
        AManager::Create();
        EVoiceTable::Create();
        ECommandManager::Create();
        // With the eye at the origin and no rotation, larger x is farther away: an object at x
        // 1000 stands in front of one at x 3000. The tests' positions rely on this.
        kit::GetMainCamera().SetPosition(kit::Vector(0, 0, 0));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
        mGame = StartGame(0);
        mMission = new OrderMission();
        mGame->SetMission(mMission);

        // This has to be a reference: the assignments below must reach the shared hooks, not a
        // copy. The lambdas capture this and read the fields when called, so a test steers them by
        // changing a field.
        ClickHooks& hooks = GetClickHooks();
        hooks.cursorPosition = [this](float* x, float* y)
        {
            *x = mCursorX;
            *y = mCursorY;
        };
        hooks.setCursorImage = [this](const char* image, int32_t argument)
        {
            mCursorImage = image;
            mCursorArgument = argument;
        };
        // Leaves mCursorArgument alone, which is why the rows of the cursor table that expect
        // "default" also expect the argument -2.
        hooks.showDefaultCursor = [this] { mCursorImage = "default"; };
        hooks.showInInfoBar = [this](EGenericObject* object) { mInfoBar = object->GetId(); };
        GetGameHooks().closeInfoBar = [this] { mInfoBar = -1; };
        CommandBarHooks& bar = GetCommandBarHooks();
        // This hook and the next form a pair on mArmed, so a command that the game arms or disarms
        // shows up in the field, and one set by a test is seen by the game.
        bar.armedCommand = [this] { return mArmed; };
        bar.setArmedCommand = [this](ECommand* command) { mArmed = command; };
        bar.objectUnderCursor = [this](float, float, EGenericObject** object, int32_t* childId)
        {
            *object = mBarTarget;
            *childId = -1;
            // Without a bar target the hook reports that nothing was found, and the object has
            // been set to null as well, so both ways of testing the answer agree.
            return mBarTarget != nullptr;
        };
        bar.offeredCommands = [this](float, float) { return mOffers; };
    }

    // The hooks go first, because their lambdas hold this and, in some tests, references to locals
    // of a test body that has already ended. The scene is torn down next, while the managers still
    // exist.
    void TearDown() override
    {
        GetClickHooks() = ClickHooks();
        GetGameHooks() = GameHooks();
        GetCommandBarHooks() = CommandBarHooks();
        // A key still held would turn the next test's plain click into a Shift or Ctrl click.
        kit::GetInputDeviceManager().GetKeyboard().Reset();
        // Console variables outlive the fixture, so the two that tests change go back to the
        // classic click system and to highlighting switched on.
        k7_leftclicksystem.SetBool(false);
        k7_highlightingicons.SetBool(true);
        SceneTest::TearDown();
        ECommandManager::Destroy();
        EVoiceTable::Destroy();
        AManager::Destroy();
    }

    // Gives back the pointer in its own type, so the Make functions can create and register in one
    // expression. It uses EXPECT because gtest's ASSERT can't be used in a function that returns a
    // value.
    template <typename T>
    T* Add(T* object)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    // Shows the object at the position through an entity whose collision
    // box reaches half the size each way; traces see the box.
    void Place(EGenericObject* object, const kit::Vector& position, float half = 20.0f)
    {
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(
            kit::BoundingBox(kit::Vector(-half, -half, -half), kit::Vector(half, half, half)));
        // The vector holds pointers, so when it grows the entities themselves stay where they are
        // and the raw pointers given to the objects remain valid.
        mEntities.push_back(std::make_unique<kit::Entity>());
        kit::Entity* entity = mEntities.back().get();
        entity->SetModel(model);
        entity->SetTraceAccuracy(kit::kTraceBox);
        // The position is set twice, on the entity and on the object. Moving the entity alone
        // moves what the picks see: the person box test shifts b just by its entity.
        entity->SetPosition(position);
        object->SetEntity(entity);
        object->SetPosition(position);
    }
    // Persons are not made commandable here, unlike vehicles; the Shift test sets mCommandable
    // itself. The name and the role are what that test compares for look-alikes.
    EPerson* MakePerson(const kit::Vector& position, const char* name = "person", int32_t role = 1)
    {
        EPerson* person = Add(new EPerson(mPersonPrototype.get()));
        person->SetRole(role);
        person->SetName(BLWString(name));
        Place(person, position);
        return person;
    }
    // The function type decides which vehicles count as alike for a Shift-click: two with 6 go
    // together, one with 7 does not.
    EVehicle* MakeVehicle(const kit::Vector& position, int32_t functionType = 6, float half = 50.0f)
    {
        EVehicle* vehicle = Add(new EVehicle(mVehiclePrototype.get()));
        vehicle->SetFunctionType(functionType);
        vehicle->mCommandable = true;
        Place(vehicle, position, half);
        return vehicle;
    }
    EObject* MakeObject(const kit::Vector& position, float half = 20.0f)
    {
        EObject* object = Add(new EObject());
        Place(object, position, half);
        return object;
    }
    static void Screen(const kit::Vector& world, float& x, float& y) { ProjectToScreen(world, x, y); }
    // Moves the made-up cursor by projecting a world point. The game notices at its next call that
    // asks the cursor hook.
    void PointAt(const kit::Vector& world) { Screen(world, mCursorX, mCursorY); }
    static void Key(const char* name, bool down)
    {
        kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(kit::FindKeyCode(name), down);
    }
    // Keeps the order of the selection, so the comparisons also check who was added first.
    std::vector<int32_t> SelectedIds() const
    {
        std::vector<int32_t> ids;
        for (const EGenericObject* object : mScene->GetSelection())
            ids.push_back(object->GetId());
        return ids;
    }
    // Passes the four corners of a square round the origin at height 0 as the visible area. With
    // 2500 it reaches from -2500 to 2500 in x and y, so a vehicle at y 6000 is outside.
    void ShowGridAround(float half)
    {
        mScene->GetGrid().UpdateVisibleArea(kit::Vector(-half, -half, 0), kit::Vector(half, -half, 0),
                                            kit::Vector(half, half, 0), kit::Vector(-half, half, 0));
    }

    QOR::Game* mGame = nullptr;
    OrderMission* mMission = nullptr;
    float mCursorX = 0.0f;
    float mCursorY = 0.0f;
    std::string mCursorImage;
    // -2 means that no image call has come in, since -1 and object ids are arguments the game does
    // pass.
    int32_t mCursorArgument = -2;
    int32_t mInfoBar = -1;
    ECommand* mArmed = nullptr;
    EGenericObject* mBarTarget = nullptr;
    std::vector<CommandBarHooks::Offer> mOffers;
    std::unique_ptr<EPersonPrototype> mPersonPrototype = std::make_unique<EPersonPrototype>(
        BLWString("persons"), BLWString("medic"), BLWString("mod:medic.k7p"));
    std::unique_ptr<EVehiclePrototype> mVehiclePrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("pump"), BLWString("mod:pump.k7p"));
    // Members live until the fixture is destroyed, which gtest does after TearDown, so the
    // entities and the prototypes above outlast the scene objects that point to them.
    std::vector<std::unique_ptr<kit::Entity>> mEntities;
};

// Persons are tried by their boxes first, and a box decides only if it is the single one holding
// the point. With half a size of 20, a covers y -20 to 20 and b covers -5 to 35, so the point at y
// 8 lies in both and the pick falls to the ray, which finds the large vehicle at x 3000.
TEST_F(ClickTest, ExactlyOnePersonBoxWinsElseTheRayPick)
{
    EVehicle* behind = MakeVehicle(kit::Vector(3000, 0, 0), 6, 400.0f);
    EPerson* a = MakePerson(kit::Vector(1000, 0, 0));
    EPerson* b = MakePerson(kit::Vector(1000, 15, 0));
    float x = 0.0f;
    float y = 0.0f;
    // a point inside both boxes: neither person, the ray pick behind them
    Screen(kit::Vector(1000, 8, 0), x, y);
    EXPECT_EQ(mGame->PickObjectAt(x, y), behind);

    // b moves away: a alone holds the point
    b->GetEntity()->SetPosition(kit::Vector(1000, 400, 0));
    // b's box now spans y 380 to 420 and no longer holds the point, so one box is left and its
    // person beats the vehicle behind.
    EXPECT_EQ(mGame->PickObjectAt(x, y), a);

    // an invisible or excluded person has no box
    a->mFlags |= kObjectFlagInvisible;
    EXPECT_EQ(mGame->PickObjectAt(x, y), behind);
    a->mFlags &= ~kObjectFlagInvisible;
    a->mFlags |= kObjectFlagExcluded;
    EXPECT_EQ(mGame->PickObjectAt(x, y), behind);

    // nothing under the cursor
    Screen(kit::Vector(1000, -900, 0), x, y);
    // The line through y -900 at x 1000 is beyond y -2000 where the big box begins at x 2600, far
    // outside its 400, so neither boxes nor ray find anything.
    EXPECT_EQ(mGame->PickObjectAt(x, y), nullptr);
}

// The rows show the rule for several hits on one ray: the farthest object with state 4 or 5 wins,
// and if none has such a state the nearest hit is taken. So {0, 5, 0} gives index 1, {4, 4, 4}
// gives 2 and {0, 0, 0} gives 0.
TEST_F(ClickTest, RayPickTakesTheFarthestQualifyingHitAndTheCarrier)
{
    struct Case
    {
        std::vector<int32_t> states; // mouse-over states, nearest first
        int32_t expected;            // index of the picked object
    };
    const Case cases[] = {
        {{4, 4, 4}, 2}, {{4, 0, 0}, 0}, {{0, 5, 0}, 1}, {{0, 0, 0}, 0}, {{0}, 0}, {{9}, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<EObject*> row;
        for (size_t i = 0; i < c.states.size(); ++i)
        {
            // The objects stand at x 1000, 2000 and 3000 on the camera's axis with boxes of 100
            // each way, so a ray through the first crosses the whole row, nearest first.
            row.push_back(MakeObject(kit::Vector(1000.0f * static_cast<float>(i + 1), 0, 0), 100.0f));
            row.back()->mMouseOverState = c.states[i];
        }
        float x = 0.0f;
        float y = 0.0f;
        Screen(kit::Vector(1000, 0, 0), x, y);
        EXPECT_EQ(mGame->PickObjectAt(x, y), row[static_cast<size_t>(c.expected)]) << c.states.size();
        for (EObject* object : row)
            mScene->RemoveActor(object);
    }

    // a carried object gives its carrier
    EVehicle* carrier = MakeVehicle(kit::Vector(1000, 3000, 0));
    EObject* stretcher = MakeObject(kit::Vector(1000, 0, 0));
    stretcher->mCarrierId = carrier->GetId();
    float x = 0.0f;
    float y = 0.0f;
    Screen(kit::Vector(1000, 0, 0), x, y);
    EXPECT_EQ(mGame->PickObjectAt(x, y), carrier);
    // a carrier that is gone leaves the object itself
    mScene->RemoveActor(carrier);
    EXPECT_EQ(mGame->PickObjectAt(x, y), stretcher);
}

// Press and release are one gesture whose meaning is settled at the release by the size of the
// frame on the screen: about a pixel counts as a click, a large frame selects what lies inside.
TEST_F(ClickTest, ADragOfAPixelIsAClickALargerOneSelectsTheFrame)
{
    EVehicle* clicked = MakeVehicle(kit::Vector(1000, 0, 0));
    EVehicle* left = MakeVehicle(kit::Vector(1000, 200, 0));
    EVehicle* right = MakeVehicle(kit::Vector(1000, -200, 0));
    PointAt(kit::Vector(1000, 0, 0));

    // switching deselecting off ends a drag that has begun
    mGame->OnLeftButton(1.0f);
    ASSERT_TRUE(mGame->IsDragActive());
    mGame->SetDeselectEnabled(false);
    EXPECT_FALSE(mGame->IsDragActive());
    mGame->SetDeselectEnabled(true);

    // press, move one pixel, release
    mGame->OnLeftButton(1.0f);
    ASSERT_TRUE(mGame->IsDragActive());
    kit::Vector start;
    kit::Vector end;
    // The drag end is a world point, so the test builds it from the ray through the pixel one to
    // the right. The cursor itself stays where it was.
    ScreenToWorldRay(mCursorX + 1.0f, mCursorY, start, end);
    kit::Vector dir = end - start;
    dir.Normalize();
    // Measures how far the drag start is from the ray's origin. Putting the end at the same
    // distance on the new ray keeps both points equally deep, so on the screen they differ by the
    // one pixel. The direction must be normalized first, or the factor would not be a distance.
    const float depth = (mGame->GetDragStart() - start).Length();
    mGame->SetDragEnd(start + dir * depth);
    mGame->OnLeftButton(-1.0f);
    EXPECT_FALSE(mGame->IsDragActive());
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{clicked->GetId()});
    EXPECT_EQ(mInfoBar, clicked->GetId());

    // a frame round the two others replaces the selection
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    // The corners span y 100 to 300 and height -100 to 100 at x 1000. The vehicle at y 200 is
    // inside; the ones at 0 and -200 are not, and the one selected by the click before is dropped.
    Screen(kit::Vector(1000, 300, 100), x1, y1);
    Screen(kit::Vector(1000, 100, -100), x2, y2);
    mCursorX = x1;
    mCursorY = y1;
    mGame->OnLeftButton(1.0f);
    ScreenToWorldRay(x2, y2, start, end);
    dir = end - start;
    dir.Normalize();
    mGame->SetDragEnd(start + dir * (mGame->GetDragStart() - start).Length());
    mGame->OnLeftButton(-1.0f);
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{left->GetId()});
    EXPECT_EQ(mInfoBar, left->GetId());
    EXPECT_FALSE(right->IsSelected());
}

// Shift and Ctrl are read from the keyboard state at the click, so a key has to be down before
// OnLeftClick and let go afterwards.
TEST_F(ClickTest, CtrlTogglesAndShiftSelectsLookAlikesOnVisibleCells)
{
    ShowGridAround(2500.0f);
    EVehicle* pump = MakeVehicle(kit::Vector(1000, 0, 0), 6);
    EVehicle* samePump = MakeVehicle(kit::Vector(1000, 600, 0), 6);
    EVehicle* farPump = MakeVehicle(kit::Vector(1000, 6000, 0), 6);
    EVehicle* ladder = MakeVehicle(kit::Vector(1000, -600, 0), 7);

    PointAt(kit::Vector(1000, 0, 0));
    Key("LShift", true);
    mGame->OnLeftClick(mCursorX, mCursorY);
    Key("LShift", false);
    // The clicked vehicle comes first, then the alike one. farPump has the same function type but
    // stands at y 6000, beyond the visible 2500; ladder is visible but has type 7.
    EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{pump->GetId(), samePump->GetId()}));
    EXPECT_FALSE(farPump->IsSelected());
    EXPECT_FALSE(ladder->IsSelected());

    // Ctrl toggles the clicked one out and in again
    Key("RCtrl", true);
    mGame->OnLeftClick(mCursorX, mCursorY);
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{samePump->GetId()});
    // After the clicked vehicle has left the selection, the info bar shows the one that remains,
    // not the one just clicked.
    EXPECT_EQ(mInfoBar, samePump->GetId());
    mGame->OnLeftClick(mCursorX, mCursorY);
    Key("RCtrl", false);
    // Toggling back in appends, so pump, once first, is now last.
    EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{samePump->GetId(), pump->GetId()}));
    mScene->ClearSelection(false);

    // persons: the same name stem (without the last 5 characters) and kind
    EPerson* clicked = MakePerson(kit::Vector(1000, 1200, 0), "Firefighter_0001", 2);
    // Cutting 5 characters turns "Firefighter_0002" into "Firefighter", the same stem as the
    // clicked person's. The next person shares the stem but has role 1, and "Medic_0001" has the
    // role but the stem "Medic".
    EPerson* sameStem = MakePerson(kit::Vector(1000, 1500, 0), "Firefighter_0002", 2);
    EPerson* otherKind = MakePerson(kit::Vector(1000, 1800, 0), "Firefighter_0003", 1);
    EPerson* otherStem = MakePerson(kit::Vector(1000, 2100, 0), "Medic_0001", 2);
    for (EPerson* person : {clicked, sameStem, otherKind, otherStem})
        person->mCommandable = true;
    PointAt(kit::Vector(1000, 1200, 0));
    Key("LShift", true);
    mGame->OnLeftClick(mCursorX, mCursorY);
    Key("LShift", false);
    EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{clicked->GetId(), sameStem->GetId()}));

    // the camera's special mode: Shift selects the clicked one only
    GetClickHooks().cameraSpecialMode = [] { return true; };
    Key("LShift", true);
    mGame->OnLeftClick(mCursorX, mCursorY);
    Key("LShift", false);
    // The selection held two persons before this click, so the check also shows that the click
    // replaces it and does not merely skip adding look-alikes.
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{clicked->GetId()});
}

// The same right click is sent twice with the same offers; just the click system differs. Under
// the left-click system it empties the selection and gives no order, under the classic one it
// gives the order and keeps the selection.
TEST_F(ClickTest, RightClickClearsUnderTheLeftClickSystemAndOrdersUnderTheClassicOne)
{
    EVehicle* unit = MakeVehicle(kit::Vector(1000, 0, 0));
    EObject* target = MakeObject(kit::Vector(1000, 600, 0));
    auto* low = new TestCommand("Low", -1, "", 0);
    auto* high = new TestCommand("High", -1, "", 0);
    // The lower value is listed first, so taking the first offer would run the wrong command; the
    // one with 5 has to win over the one with 1.
    mOffers = {{low, 1}, {high, 5}};
    mBarTarget = target;
    PointAt(kit::Vector(1000, 600, 0));

    k7_leftclicksystem.SetBool(true);
    unit->AssignCommand(BLString("Low"), 1);
    unit->AssignCommand(BLString("High"), 1);
    ASSERT_TRUE(mScene->AddToSelection(unit, false));
    mGame->OnRightButton(1.0f);
    EXPECT_TRUE(mScene->GetSelection().empty());
    EXPECT_TRUE(low->mExecuted.empty());
    EXPECT_TRUE(high->mExecuted.empty());

    k7_leftclicksystem.SetBool(false);
    // The unit must be selected again, as the first right click emptied the selection.
    ASSERT_TRUE(mScene->AddToSelection(unit, false));
    mGame->OnRightButton(1.0f);
    EXPECT_TRUE(low->mExecuted.empty());
    EXPECT_EQ(high->mExecuted, std::vector<int32_t>{unit->GetId()});
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{unit->GetId()});

    // a release does nothing, and nothing happens without a mission
    mGame->OnRightButton(-1.0f);
    mGame->SetMission(nullptr);
    mGame->OnRightButton(1.0f);
    // The count is still 1 from the earlier order, which covers both the release and the press
    // without a mission.
    EXPECT_EQ(high->mExecuted.size(), 1u);
}

// Each row starts from the same neutral state with the cursor on an unselected vehicle, applies
// its setup and updates the cursor once. A row therefore changes just what its name says.
TEST_F(ClickTest, CursorImageTable)
{
    EVehicle* unit = MakeVehicle(kit::Vector(1000, 0, 0));
    EVehicle* other = MakeVehicle(kit::Vector(1000, 600, 0));
    auto* extinguish =
        new TestCommand("Extinguish", 3, "base:gui/icons/cursor/cur_extinguish.dds", kActorObject);
    auto* noCursor = new TestCommand("Wait", 4, "", kActorObject);
    struct Case
    {
        const char* name;
        std::function<void()> setup;
        // The comparison is exact, including the case of letters: some paths are spelled with
        // "icons" and others with "Icons".
        std::string image;
        // -1 and -2 are compared as they stand, while 0 is a marker for the id of the vehicle
        // under the cursor.
        int32_t argument;
    };
    const Case cases[] = {
        {"locked", [this] { mGame->SetInputLocked(true); }, "base:gui/icons/cursor/cursor_default01.dds", -1},
        {"parked orders", [this] { mGame->SetPendingAircraftOrders(true); },
         "base:gui/icons/cursor/cur_sendto.dds", -1},
        {"armed command on a target",
         [&]
         {
             mArmed = extinguish;
             mBarTarget = other;
         },
         "base:gui/icons/cursor/cur_extinguish.dds", -1},
        {"one offered command",
         [&] {
             mOffers = {{extinguish, 1}};
         },
         "base:gui/icons/cursor/cur_extinguish.dds", -1},
        {"offered command without a cursor falls through",
         [&] {
             mOffers = {{noCursor, 1}};
         },
         "base:gui/Icons/cursor/cursor_selectionsingle01.dds", 0},
        {"unselected unit", [] {}, "base:gui/Icons/cursor/cursor_selectionsingle01.dds", 0},
        {"selected unit", [&] { mScene->AddToSelection(other, false); }, "default", -2},
        {"nothing", [this] { PointAt(kit::Vector(1000, -900, 0)); }, "default", -2},
    };
    for (const Case& c : cases)
    {
        // Undoes whatever the previous row has set. Without it a lock or an armed command would
        // carry over and hide the cases after it.
        mGame->SetInputLocked(false);
        mGame->SetPendingAircraftOrders(false);
        mArmed = nullptr;
        mBarTarget = nullptr;
        mOffers.clear();
        mScene->ClearSelection(false);
        PointAt(kit::Vector(1000, 600, 0));
        c.setup();
        // Cleared after the setup, so what is read below comes from this one update.
        mCursorImage.clear();
        mCursorArgument = -2;
        mGame->UpdateCursor();
        EXPECT_EQ(mCursorImage, c.image) << c.name;
        // The image for a single unit is passed with that unit's id, so the marker 0 is swapped
        // for it here.
        const int32_t argument = c.argument == 0 ? other->GetId() : c.argument;
        EXPECT_EQ(mCursorArgument, argument) << c.name;
    }

    // a drag frame larger than 2 pixels
    PointAt(kit::Vector(1000, 0, 0));
    // The drag starts at the cursor and its end is set 50 pixels lower, well over the limit of 2,
    // while the cursor itself stays on the vehicle. The frame's size therefore brings the group
    // image, not what lies under the cursor.
    mGame->BeginDragSelection();
    kit::Vector rayStart;
    kit::Vector rayEnd;
    ScreenToWorldRay(mCursorX, mCursorY + 50.0f, rayStart, rayEnd);
    kit::Vector dir = rayEnd - rayStart;
    dir.Normalize();
    mGame->SetDragEnd(rayStart + dir * (mGame->GetDragStart() - rayStart).Length());
    mGame->UpdateCursor();
    EXPECT_EQ(mCursorImage, "base:gui/Icons/cursor/cursor_selectiongroup01.dds");
    (void)unit;

    // the hover highlight follows the cursor; a gone object is dropped
    PointAt(kit::Vector(1000, 600, 0));
    mGame->UpdateCursor();
    // The highlight belongs to one object at a time, remembered by id, with -1 for none. Leaving
    // the object must clear both the id and the object's own mark.
    EXPECT_EQ(mGame->GetHoverId(), other->GetId());
    EXPECT_TRUE(other->HasMouseOverHighlight());
    PointAt(kit::Vector(1000, -900, 0));
    mGame->UpdateCursor();
    EXPECT_EQ(mGame->GetHoverId(), -1);
    EXPECT_FALSE(other->HasMouseOverHighlight());
}

// With orders parked, the cursor asks the mission at each update whether the place is allowed. A
// refusal turns on the "not allowed" mark; the test also expects a tooltip and a closed info bar.
TEST_F(ClickTest, ParkedOrdersCursorAsksTheMission)
{
    bool notAllowed = false;
    std::string tooltip;
    GetClickHooks().setCursorNotAllowed = [&](bool on) { notAllowed = on; };
    GetClickHooks().setCursorTooltip = [&](const char* text) { tooltip = text; };
    // Any value other than -1 would do: the check below needs to see it change when the bar is
    // closed.
    mInfoBar = 5;
    mGame->SetPendingAircraftOrders(true);
    mMission->mPlaceOrders = false;
    mGame->UpdateCursor();
    EXPECT_TRUE(notAllowed);
    EXPECT_EQ(tooltip, "ID_TOOLTIP_SEND_TARGET");
    EXPECT_EQ(mInfoBar, -1);
    mMission->mPlaceOrders = true;
    mGame->UpdateCursor();
    // The local changes only through the hook, so this proves that the game calls it with false
    // once the mission agrees, and does not just stop calling it.
    EXPECT_FALSE(notAllowed);
}

// Time is counted in calls: one UpdateCursor stands for one tick of 1 / k7_tickspersecond seconds.
// At 20 ticks a second, for example, the delay of 1.5 seconds would be about 30 calls.
TEST_F(ClickTest, HighlightingIconsAfterTheDelayFadeInAndRebuild)
{
    auto* extinguish = new TestCommand("Extinguish", 3, "", kActorObject);
    auto* move = new TestCommand("MoveTo", 1, "", kActorObject);
    auto* fetch = new TestCommand("GetHose", 7, "", kActorObject, ECommand::kKindFetchEquipment);
    EVehicle* unit = MakeVehicle(kit::Vector(1000, 0, 0));
    unit->AssignCommand(BLString("Extinguish"), 1);
    unit->AssignCommand(BLString("MoveTo"), 1);
    unit->AssignCommand(BLString("GetHose"), 1);
    (void)extinguish;
    (void)move;
    (void)fetch;
    // This one is about 700 from the unit, the next one 8000. The third is 1500 away but excluded,
    // so it must stay unmarked for its flag.
    EObject* nearFire = MakeObject(kit::Vector(500, 500, 0));
    EObject* farFire = MakeObject(kit::Vector(9000, 0, 0));
    EObject* excluded = MakeObject(kit::Vector(-500, 0, 0));
    excluded->mFlags |= kObjectFlagExcluded;
    // Points at an empty spot, so no hovered object mixes with the marks on the targets.
    PointAt(kit::Vector(1000, -900, 0));
    ASSERT_TRUE(mScene->AddToSelection(unit, false));

    const float tick = 1.0f / static_cast<float>(k7_tickspersecond.GetInt());
    // nothing before 1.5 seconds
    float waited = 0.0f;
    while (waited + tick <= 1.5f)
    {
        mGame->UpdateCursor();
        waited += tick;
        ASSERT_FALSE(mGame->AreHighlightIconsOn()) << waited;
    }
    EXPECT_EQ(nearFire->GetTargetHighlight(), -1);
    // the tick that passes 1.5 s switches them on and builds them at once
    int32_t ticks = 0;
    // Allows up to three calls, because the test and the game each add up floats and may pass 1.5
    // a call apart.
    while (!mGame->AreHighlightIconsOn() && ticks < 3)
    {
        mGame->UpdateCursor();
        ++ticks;
    }
    ASSERT_TRUE(mGame->AreHighlightIconsOn());
    // The unit has three commands that accept this target, with the icons 3, 1 and 7. The mark is
    // 3, so the move and the equipment-fetching command are passed over.
    EXPECT_EQ(nearFire->GetTargetHighlight(), 3);
    EXPECT_EQ(farFire->GetTargetHighlight(), -1);
    EXPECT_EQ(excluded->GetTargetHighlight(), -1);
    EXPECT_EQ(mGame->GetHighlightedIds(), std::vector<int32_t>{nearFire->GetId()});
    // The fade grows by 3 a second and stops at 1. The tick that switches the icons on already
    // counts, so at 20 ticks a second it would read 0.15 here and be full after a third of a
    // second.
    EXPECT_NEAR(mGame->GetHighlightFade(), std::min(1.0f, 3.0f * tick), 1e-5f);
    // fully in after about a third of a second
    for (float t = 0.0f; t < 0.34f; t += tick)
        mGame->UpdateCursor();
    EXPECT_FLOAT_EQ(mGame->GetHighlightFade(), 1.0f);

    // the periodic rebuild drops an object that became excluded
    nearFire->mFlags |= kObjectFlagExcluded;
    for (int32_t i = 0; i < 5; ++i)
        mGame->UpdateCursor();
    // Being dropped from the list is not enough: the object's own mark must be taken back too, or
    // it would go on showing the icon.
    EXPECT_EQ(nearFire->GetTargetHighlight(), -1);
    EXPECT_TRUE(mGame->GetHighlightedIds().empty());
    // Makes the object a valid target again, so the last check fails if the console variable is
    // ignored and can't pass because of the flag.
    nearFire->mFlags &= ~kObjectFlagExcluded;

    // switched off: the icons stay off and start over
    mGame->SetHighlightDirty();
    mGame->UpdateCursor();
    EXPECT_FALSE(mGame->AreHighlightIconsOn());
    EXPECT_EQ(nearFire->GetTargetHighlight(), -1);
    k7_highlightingicons.SetBool(false);
    for (float t = 0.0f; t < 2.0f; t += tick)
        mGame->UpdateCursor();
    // This state follows the delay alone and turns on after 1.5 seconds even with the variable
    // off. What the variable prevents is the marking of objects, as the next check shows.
    EXPECT_TRUE(mGame->AreHighlightIconsOn());
    EXPECT_EQ(nearFire->GetTargetHighlight(), -1);
}

// The order matters to the clients: the event must be in the queue before the scene changes its
// selection. The mission's hooks reveal it, since the scene asks them in the middle of the change.
TEST_F(ClickTest, ServerQueuesSelectionEventsBeforeTheLocalChange)
{
    mGame->SetGameType(3);
    ASSERT_TRUE(mGame->IsServing());
    EPerson* a = MakePerson(kit::Vector(1000, 0, 0), "a", 2);
    EPerson* b = MakePerson(kit::Vector(1000, 100, 0), "b", 2);
    EPerson* c = MakePerson(kit::Vector(1000, 200, 0), "c", 2);
    ASSERT_TRUE(mScene->AddToSelection(b, false));
    MPEventQueue& queue = mGame->GetEventsToClients();
    // the objects' own creation events come first
    const int32_t base = queue.GetCount();

    int32_t resets = 0;
    GetClickHooks().resetCommandBar = [&] { ++resets; };
    // Selecting b above has already written this field, so it is reset to make sure the value read
    // below comes from SelectWithHint.
    mMission->mQueuedAtSelect = -1;
    mGame->SelectWithHint(a, b);
    EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{b->GetId(), a->GetId()}));
    // base + 1 means that the event was already queued when the scene asked whether a may be
    // selected.
    EXPECT_EQ(mMission->mQueuedAtSelect, base + 1);
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(queue.GetCount(), base + 1);
    // Asserts the wire id before the cast below, which checks nothing itself.
    ASSERT_EQ(queue.GetAt(base)->GetWireId(), kMPAddToSelectionHintEvent);
    const auto* hint = static_cast<const MPAddToSelectionHintEvent*>(queue.GetAt(base));
    EXPECT_EQ(hint->mObjectId, a->GetId());
    EXPECT_EQ(hint->mHintId, b->GetId());

    // the selection does not match: nothing changes, the event goes all the same
    mGame->SelectWithHint(c, b);
    // The hint says that b alone is selected, but the selection holds b and a, so c is not added.
    // The command bar is not reset either, as the unchanged count further down shows.
    EXPECT_FALSE(c->IsSelected());
    ASSERT_EQ(queue.GetCount(), base + 2);
    EXPECT_EQ(static_cast<const MPAddToSelectionHintEvent*>(queue.GetAt(base + 1))->mObjectId, c->GetId());
    EXPECT_EQ(resets, 1);

    mGame->RemoveFromSelection(a);
    EXPECT_EQ(mMission->mQueuedAtDeselect, base + 3);
    EXPECT_FALSE(a->IsSelected());
    ASSERT_EQ(queue.GetCount(), base + 3);
    EXPECT_EQ(queue.GetAt(base + 2)->GetWireId(), kMPRemoveFromSelectionEvent);
    EXPECT_EQ(static_cast<const MPRemoveFromSelectionEvent*>(queue.GetAt(base + 2))->mObjectId, a->GetId());

    // a null hint asks for an empty selection
    mScene->ClearSelection(false);
    mGame->SelectWithHint(c, nullptr);
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{c->GetId()});
    ASSERT_EQ(queue.GetCount(), base + 4);
    // No object is sent as the id -1, the same value the client's test passes for an empty
    // selection.
    EXPECT_EQ(static_cast<const MPAddToSelectionHintEvent*>(queue.GetAt(base + 3))->mHintId, -1);
    mGame->SelectWithHint(a, nullptr);
    // The selection holds c by now, so the demand for an empty one is not met and a stays out.
    EXPECT_FALSE(a->IsSelected());
}

// A client acts on its own selection without queuing anything, and events that arrive go through
// the same change. Nothing may be queued in answer to an event either, or selections would travel
// back and forth.
TEST_F(ClickTest, ClientChangesOnlyItsLocalSelectionAndAppliesTheEvents)
{
    mGame->SetGameType(6);
    ASSERT_FALSE(mGame->IsServing());
    EPerson* a = MakePerson(kit::Vector(1000, 0, 0), "a", 2);
    EPerson* b = MakePerson(kit::Vector(1000, 100, 0), "b", 2);
    ASSERT_TRUE(mScene->AddToSelection(a, false));
    mGame->RemoveFromSelection(a);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // the events over the wire, and applied on arrival
    EMemoryArchive archive;
    MPAddToSelectionHintEvent sent(b->GetId(), -1);
    ASSERT_TRUE(sent.Write(&archive));
    // Opens a second archive on the written bytes, so reading starts at the beginning, as it does
    // for an event that has arrived.
    EMemoryArchive in(*archive.GetStream());
    MPAddToSelectionHintEvent received;
    ASSERT_TRUE(received.Read(&in));
    EXPECT_EQ(received.mObjectId, b->GetId());
    EXPECT_EQ(received.mHintId, -1);
    received.Execute();
    // The hint -1 fits because a was removed above and the selection was empty.
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // a hint that is gone changes nothing
    MPAddToSelectionHintEvent stale(a->GetId(), 999999);
    stale.Execute();
    EXPECT_FALSE(a->IsSelected());

    EMemoryArchive removal;
    MPRemoveFromSelectionEvent remove(b->GetId());
    ASSERT_TRUE(remove.Write(&removal));
    EMemoryArchive removalIn(*removal.GetStream());
    MPRemoveFromSelectionEvent removeReceived;
    ASSERT_TRUE(removeReceived.Read(&removalIn));
    removeReceived.Execute();
    EXPECT_FALSE(b->IsSelected());
    MPRemoveFromSelectionEvent unknown(123456);
    // There is nothing to compare afterwards: an id without an object has to be passed over
    // without a crash.
    unknown.Execute();

    // damaged input: a hint event cut after its first value is refused
    EMemoryArchive cut;
    // Writes the object id but no hint id. Read has to fail and leave mObjectId at -1, so that a
    // half-read event does not name a real object.
    cut.WriteInt(b->GetId());
    EMemoryArchive cutIn(*cut.GetStream());
    MPAddToSelectionHintEvent damaged;
    EXPECT_FALSE(damaged.Read(&cutIn));
    EXPECT_EQ(damaged.mObjectId, -1);
    EMemoryArchive empty;
    MPRemoveFromSelectionEvent nothing;
    EXPECT_FALSE(nothing.Read(&empty));
    EXPECT_EQ(nothing.mObjectId, -1);
}

} // namespace

namespace
{

// The steps go through the checks that can take a left button event before it reaches the world.
// The vehicle stays under the cursor throughout, so an event that slips past a check shows up as a
// selection or a drag.
TEST_F(ClickTest, LeftButtonTestsInTheirOrder)
{
    EVehicle* unit = MakeVehicle(kit::Vector(1000, 0, 0));
    PointAt(kit::Vector(1000, 0, 0));
    ClickHooks& hooks = GetClickHooks();
    bool video = false;
    bool overHud = false;
    bool blocked = false;
    int32_t stopped = 0;
    int32_t popups = 0;
    // These lambdas refer to locals of this body, so a test changes the answers by assigning to
    // the locals. The references end with the body, before TearDown replaces the hooks.
    hooks.fullscreenVideoPlaying = [&] { return video; };
    hooks.stopFullscreenVideo = [&] { ++stopped; };
    hooks.cursorOverHud = [&] { return overHud; };
    hooks.closePopupIfOutside = [&] { ++popups; };
    hooks.pendingOrdersBlocked = [&] { return blocked; };

    // a playing video takes the release and nothing else happens
    video = true;
    mGame->OnLeftButton(-1.0f);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(mScene->GetSelection().empty());
    video = false;

    // the input lock leaves the world alone
    mGame->SetInputLocked(true);
    mGame->OnLeftButton(1.0f);
    mGame->OnLeftButton(-1.0f);
    // The press would start a drag and the release would select; under the lock neither happens.
    EXPECT_FALSE(mGame->IsDragActive());
    EXPECT_TRUE(mScene->GetSelection().empty());
    mGame->SetInputLocked(false);

    // over the interface: the popup closes and the drag ends
    mGame->OnLeftButton(1.0f);
    ASSERT_TRUE(mGame->IsDragActive());
    overHud = true;
    mGame->OnLeftButton(-1.0f);
    // Counts over the whole test so far, so it also shows that the presses and releases away from
    // the interface did not ask for the popup to close.
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(mGame->IsDragActive());
    EXPECT_TRUE(mScene->GetSelection().empty());
    overHud = false;

    // an armed command other than a move starts no drag
    auto* extinguish = new TestCommand("Extinguish", -1, "", 0);
    mArmed = extinguish;
    mGame->OnLeftButton(1.0f);
    EXPECT_FALSE(mGame->IsDragActive());
    mArmed = nullptr;

    // parked aircraft orders under the classic system: a release cancels
    // them unless the campaign blocks it
    mGame->SetPendingAircraftOrders(true);
    blocked = true;
    mGame->OnLeftButton(-1.0f);
    EXPECT_TRUE(mGame->HasPendingAircraftOrders());
    blocked = false;
    mGame->OnLeftButton(-1.0f);
    EXPECT_FALSE(mGame->HasPendingAircraftOrders());
    // The release that cancels the orders is used up by that: the vehicle under the cursor is not
    // selected as well.
    EXPECT_TRUE(mScene->GetSelection().empty());

    // then a release selects what lies under the cursor
    mGame->OnLeftButton(-1.0f);
    // No press came before this release, so selecting doesn't depend on a drag having been
    // started.
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{unit->GetId()});
}

// The frame's visibility is decided when it is drawn, from the screen distance between the drag's
// two points, and is taken back when the drag finishes.
TEST_F(ClickTest, DragFrameShowsAboveTwoPixelsAndHidesWhenTheDragEnds)
{
    MakeVehicle(kit::Vector(1000, 0, 0));
    PointAt(kit::Vector(1000, 0, 0));
    mGame->BeginDragSelection();
    ASSERT_TRUE(mGame->IsDragActive());
    // Puts the drag end under a pixel offset from the cursor at the same distance from the camera
    // as the start, so the frame has that offset as its size on the screen.
    const auto dragTo = [this](float dx, float dy)
    {
        kit::Vector start;
        kit::Vector end;
        ScreenToWorldRay(mCursorX + dx, mCursorY + dy, start, end);
        kit::Vector dir = end - start;
        dir.Normalize();
        mGame->SetDragEnd(start + dir * (mGame->GetDragStart() - start).Length());
    };
    dragTo(1.0f, 1.0f);
    mGame->DrawDragFrame();
    EXPECT_FALSE(mGame->IsDragFrameShown());
    // The frame is still only 1 pixel wide, but its height of 40 is enough: one side above 2
    // pixels shows it.
    dragTo(1.0f, 40.0f);
    mGame->DrawDragFrame();
    EXPECT_TRUE(mGame->IsDragFrameShown());
    mGame->FinishDragSelection();
    EXPECT_FALSE(mGame->IsDragActive());
    // The frame goes with the drag itself; no further DrawDragFrame call is needed to hide it.
    EXPECT_FALSE(mGame->IsDragFrameShown());
}

} // namespace
