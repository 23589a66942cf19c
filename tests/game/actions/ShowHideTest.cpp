// Showing, hiding and placing objects through their action lists: hide and
// show with the free-place search, show-when-free with the mission and the
// collision test, the show position, a person's placement and the one-step
// transform, with their saved states.

#include "../SceneTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

// Compares x, y and z but not w. Tests that care about w check it separately.
void ExpectNear(const Vector& got, const Vector& want, float epsilon = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, epsilon);
    EXPECT_NEAR(got.y, want.y, epsilon);
    EXPECT_NEAR(got.z, want.z, epsilon);
}

// Allows showing while `allow` is set and keeps whom it was asked about.
class ShowMission : public EMission
{
public:
    bool CanShowObject(int32_t objectId) override
    {
        // The question is noted before it is answered, so a refusal shows up in the list as well.
        asked.push_back(objectId);
        return allow;
    }
    bool allow = true;
    std::vector<int32_t> asked;
};

// An object whose own placement (mode 6) lifts it to 42.
class LiftedObject : public EObject
{
public:
    // Changes nothing but the height, so a test can tell from z whether the custom placement ran,
    // and from the counter how often.
    void PlaceCustom(Vector& position, Matrix3& rotation) override
    {
        (void)rotation;
        position.z = 42.0f;
        ++placed;
    }
    int32_t placed = 0;
};

// One question to the finder's free-position search or collision test.
struct Question
{
    Vector position;
    float radius;
    // The collision test passes its margin as an integer. It is converted to float here so that
    // both kinds of question fit one record.
    float margin;
    int32_t flags;
};

class ShowHideTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // A failure here is fatal and keeps the test body from running, since the transform test
        // creates an entity by its class name.
        ASSERT_TRUE(GameEntityClassesRegistered());
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // This comes after the scene's own clean-up so that entities removed in the course of it
        // are released as well.
        kit::GetGame().FreeRemovedEntities();
    }
    template <typename T>
    T* Add(T* object, const Vector& at = Vector(0, 0, 0), const Matrix3& rotation = Matrix3())
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        // The transform is written after the object has joined the scene, so the position given by
        // the test is the one it starts with.
        object->SetTransformRaw(at, rotation);
        return object;
    }
    // Runs the object's list once and answers the result.
    static int32_t Step(EGenericObject& object) { return object.GetActionList().Update(); }

    // The free-position search answers by radius: a found place is the
    // position moved by `shift`.
    void InstallFreePositionSearch(float foundAt, const Vector& shift)
    {
        // The finder is a singleton and holds one search at a time, so installing again replaces
        // the previous answer. The radius and the shift are captured by value and stay fixed until
        // then.
        ERouteFinder::GetInstance()->SetFreePositionSearch(
            [this, foundAt, shift](EActor*, Vector& position, float radius, float margin, int32_t flags,
                                   const EActor* ignored)
            {
                EXPECT_EQ(ignored, nullptr);
                // The question has to be stored before the position is overwritten below, or the
                // tests would see the scribbled value instead of the start.
                mSearches.push_back({position, radius, margin, flags});
                // a failed search scribbles on its copy: the caller keeps
                // its own position
                const Vector start = position;
                position = Vector(-1, -1, -1);
                // Exact comparison works because the radii are whole numbers that a float holds
                // exactly. A value that is never asked for, such as 5, makes every search fail.
                if (radius != foundAt)
                    return false;
                position = start + shift;
                return true;
            });
    }
    // The collision test answers `blocked` and keeps what it was asked.
    void InstallCollisionTest(const bool& blocked)
    {
        // The answer is captured by reference, so a test flips its local variable between two
        // steps. That variable has to live as long as the test can still be asked.
        ERouteFinder::GetInstance()->SetCollisionTest(
            [this, &blocked](EActor*, const Vector& position, const Matrix3& rotation, int32_t flags,
                             int32_t margin)
            {
                mCollisionRotations.push_back(rotation);
                // A collision question has no radius, so that field is stored as 0 and means
                // nothing here.
                mCollisions.push_back({position, 0.0f, static_cast<float>(margin), flags});
                return blocked;
            });
    }
    // The action's saved state, as the save body holds it.
    std::string Save(EAction& action) { return SaveRecordOf(action); }
    // Answers false when the record is refused, which the tests with cut records rely on.
    bool Load(EAction& action, const std::string& bytes) { return ReadSaveRecord(action, bytes); }

    QOR::Game* mGame = nullptr;
    std::vector<Question> mSearches;
    std::vector<Question> mCollisions;
    std::vector<Matrix3> mCollisionRotations;
};

// ---- Hide and show ----

TEST_F(ShowHideTest, HideThenShowRestoresThePositionItHadWhenHidden)
{
    EObject* crate = Add(new EObject(), Vector(120, -30, 5));
    // After the list argument come three values: hide or show, whether to look for a free place,
    // and the flags passed to that search.
    ASSERT_NE(crate->PushAction<EActionShowHide>(0, true, false, 0), nullptr);
    EXPECT_EQ(Step(*crate), kActionDone);
    EXPECT_TRUE(crate->IsHidden());
    // Hiding moves the object to the unset position, so the place it had must be kept in
    // mPlacedPosition. Showing could not bring it back otherwise.
    ExpectNear(crate->GetPosition(), kUnsetPosition);
    ExpectNear(crate->mPlacedPosition, Vector(120, -30, 5));

    // no free-place search: no question to the finder
    InstallFreePositionSearch(100.0f, Vector(1, 0, 0));
    // The flags of 7 have no effect because the search itself is switched off, as the empty
    // question list confirms.
    ASSERT_NE(crate->PushAction<EActionShowHide>(0, false, false, 7), nullptr);
    EXPECT_EQ(Step(*crate), kActionDone);
    EXPECT_FALSE(crate->IsHidden());
    ExpectNear(crate->GetPosition(), Vector(120, -30, 5));
    EXPECT_TRUE(mSearches.empty());
    EXPECT_TRUE(crate->GetActionList().IsEmpty());
}

TEST_F(ShowHideTest, AfterShowingTheFreePlaceSearchTriesOneHundredThenTwoHundredFiftyThenOneThousand)
{
    struct Case
    {
        const char* what;
        float foundAt;
        std::vector<float> radii;
        Vector end;
    };
    // Each case names the one radius that succeeds, the radii expected up to that point, and the
    // final position. A found place is moved by 10 along x, which turns 120 into 130.
    const Case cases[] = {
        {"free within 100", 100.0f, {100.0f}, Vector(130, -30, 5)},
        {"free within 250", 250.0f, {100.0f, 250.0f}, Vector(130, -30, 5)},
        {"free within 1000", 1000.0f, {100.0f, 250.0f, 1000.0f}, Vector(130, -30, 5)},
        // the position as the searches left it: the show position
        {"nowhere free", 5.0f, {100.0f, 250.0f, 1000.0f}, Vector(120, -30, 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mSearches.clear();
        InstallFreePositionSearch(c.foundAt, Vector(10, 0, 0));
        EObject* crate = Add(new EObject(), Vector(120, -30, 5));
        // Both actions are queued before the first step. Each step completes one of them, so the
        // hide and the show can be checked apart.
        crate->PushAction<EActionShowHide>(0, true, true, 3);
        crate->PushAction<EActionShowHide>(0, false, true, 3);
        EXPECT_EQ(Step(*crate), kActionDone);
        // hiding searches nothing
        EXPECT_TRUE(mSearches.empty());
        EXPECT_EQ(Step(*crate), kActionDone);
        EXPECT_FALSE(crate->IsHidden());
        // The size is checked first because the loop below indexes by the expected radii. It also
        // proves that the search stops at the first success: two questions when 250 is free, not
        // three.
        ASSERT_EQ(mSearches.size(), c.radii.size());
        for (size_t i = 0; i < c.radii.size(); ++i)
        {
            EXPECT_EQ(mSearches[i].radius, c.radii[i]);
            EXPECT_EQ(mSearches[i].margin, 1.0f);
            EXPECT_EQ(mSearches[i].flags, 3);
            // every search starts from the shown position
            ExpectNear(mSearches[i].position, Vector(120, -30, 5));
        }
        // In the last case each search has written -1 into the position it was given, and the
        // object must still stand at 120, -30, 5.
        ExpectNear(crate->GetPosition(), c.end);
    }
}

TEST_F(ShowHideTest, ShowHideIsPushedWhileThePhysicsRunsAndTellsTheMissionWhatItDoes)
{
    EObject* crate = Add(new EObject());
    // With physics driving the object, showing and hiding can still be pushed, while the other two
    // actions are refused and return null.
    crate->mPhysicsDriven = true;
    auto* hide = crate->PushAction<EActionShowHide>(0, true, false, 0);
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(crate->PushAction<EActionSetPlacement>(0, 2), nullptr);
    EXPECT_EQ(crate->PushAction<EActionShowIfNotColliding>(0), nullptr);
    // The refused actions must not have entered the list either; just the hide is there.
    EXPECT_EQ(crate->GetActionList().GetCount(), 1);

    EActionInfo info;
    hide->GetInfo(&info);
    EXPECT_EQ(info.mOwner, crate);
    EXPECT_EQ(info.GetKind(0), EActionInfoKind::kFlag);
    // The single published value is whether the action hides. Entry 1 is empty, so a mission
    // cannot read the search option from here.
    EXPECT_TRUE(info.GetFlag(0));
    EXPECT_EQ(info.GetKind(1), EActionInfoKind::kNone);
}

// ---- Show when free ----

TEST_F(ShowHideTest, ShowIfNotCollidingEndsAtOnceForAVisibleObjectAndWaitsWithoutAGame)
{
    bool blocked = true;
    InstallCollisionTest(blocked);
    EObject* crate = Add(new EObject(), Vector(10, 10, 0));
    EActionShowIfNotColliding show;
    // The action is used without a list, so its result can be read at each update and nothing
    // removes it when it is done.
    ASSERT_TRUE(show.Init(crate));
    EXPECT_EQ(show.Update(), kActionDone);
    // A visible object ends the action before the collision test is reached, so it does not matter
    // that the place is reported as blocked.
    EXPECT_TRUE(mCollisions.empty());

    // without a game controller nothing is asked, whatever the object
    crate->Hide();
    QOR::Game::Destroy();
    // Without a game the action neither fails nor ends. It stays running, so the object remains
    // hidden for as long as that lasts.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(show.Update(), kActionRunning);
    EXPECT_TRUE(mCollisions.empty());
    EXPECT_TRUE(crate->IsHidden());
}

TEST_F(ShowHideTest, ShowIfNotCollidingWaitsWhileTheMissionForbidsOrTheShowPositionIsTaken)
{
    auto* mission = new ShowMission();
    mGame->SetMission(mission);
    bool blocked = true;
    InstallCollisionTest(blocked);
    const Matrix3 facing = kit::EulerToMatrix(30.0f, 0.0f, 0.0f);
    EVehicle* car = Add(new EVehicle(), Vector(400, 200, 0), facing);
    // Hiding through the action stores 400, 200, 0 as the show position, which the collision
    // questions below are checked against.
    car->PushAction<EActionShowHide>(0, true, false, 0);
    ASSERT_EQ(Step(*car), kActionDone);
    ASSERT_TRUE(car->IsHidden());
    car->PushAction<EActionShowIfNotColliding>(0);
    // The wait stands behind the show action as a marker: as long as it does not become the
    // current action, the list is still blocked.
    car->PushAction<EActionWait>(0, 5.0f);

    // the mission forbids: nothing else is asked
    mission->allow = false;
    EXPECT_EQ(Step(*car), kActionRunning);
    // Exactly one question with the car's id: the mission is asked first, and its refusal ends the
    // update before the finder is involved.
    EXPECT_EQ(mission->asked, std::vector<int32_t>{car->GetId()});
    EXPECT_TRUE(mCollisions.empty());

    // allowed, but the show position is taken: the list stays blocked
    mission->allow = true;
    // The place is tested afresh on each update, which gives the three questions counted below.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Step(*car), kActionRunning);
    EXPECT_TRUE(car->IsHidden());
    EXPECT_TRUE(car->GetCurrentAction()->IsClass("EActionShowIfNotColliding"));
    // A wrong count must stop the test here because the next lines index into the list.
    ASSERT_EQ(mCollisions.size(), 3u);
    // at the show position with the current rotation, flags 0, margin 10
    ExpectNear(mCollisions[0].position, Vector(400, 200, 0));
    EXPECT_TRUE(mCollisionRotations[0].IsNear(facing, 1e-5f));
    EXPECT_EQ(mCollisions[0].flags, 0);
    EXPECT_EQ(mCollisions[0].margin, 10.0f);

    // shown in the first tick it is free, at its show position
    blocked = false;
    EXPECT_EQ(Step(*car), kActionDone);
    EXPECT_FALSE(car->IsHidden());
    ExpectNear(car->GetPosition(), Vector(400, 200, 0));
    // The show action has left the list, and the wait behind it has moved up.
    EXPECT_TRUE(car->GetCurrentAction()->IsClass("EActionWait"));
}

TEST_F(ShowHideTest, AHiddenHelicopterIsTestedWithTheHelicopterFlags)
{
    bool blocked = false;
    InstallCollisionTest(blocked);
    struct Case
    {
        int32_t functionType;
        int32_t flags;
    };
    // Types 16 and 22 are treated as helicopters and tested with flags 32. Type 8 stands for the
    // other vehicles and gets 0.
    for (const Case& c : {Case{16, 32}, Case{22, 32}, Case{8, 0}})
    {
        SCOPED_TRACE(c.functionType);
        // Cleared per case so that index 0 below is the question about the current vehicle.
        mCollisions.clear();
        EVehicle* vehicle = Add(new EVehicle(), Vector(0, 0, 900));
        vehicle->SetFunctionType(c.functionType);
        vehicle->Hide();
        EActionShowIfNotColliding show;
        show.Init(vehicle);
        EXPECT_EQ(show.Update(), kActionDone);
        ASSERT_EQ(mCollisions.size(), 1u);
        EXPECT_EQ(mCollisions[0].flags, c.flags);
        EXPECT_FALSE(vehicle->IsHidden());
    }
}

// ---- The show position, the placement, the transform ----

TEST_F(ShowHideTest, TheInitialPositionIsWhereAHiddenObjectReappears)
{
    EObject* hidden = Add(new EObject(), Vector(50, 50, 0));
    hidden->Hide();
    EObject* visible = Add(new EObject(), Vector(-50, 50, 0));
    for (EObject* object : {hidden, visible})
    {
        // The position is passed with a w of 0 on purpose; the last check of this test expects 1
        // once the object is shown there.
        object->PushAction<EActionSetInitialPosition>(0, Vector(700, 800, 9, 0));
        EXPECT_EQ(Step(*object), kActionDone);
        ExpectNear(object->mPlacedPosition, Vector(700, 800, 9));
    }
    // the visible one does not move; hiding it later saves where it stands
    // as its show position again
    ExpectNear(visible->GetPosition(), Vector(-50, 50, 0));
    // Hiding overwrites the stored show position with the place where the object stands. For a
    // visible object the new position thus lasts until the next hide, and it comes back at -50, 50
    // and not at 700, 800.
    visible->Hide();
    visible->Show();
    ExpectNear(visible->GetPosition(), Vector(-50, 50, 0));

    // the hidden one comes back at the new place
    hidden->PushAction<EActionShowHide>(0, false, false, 0);
    Step(*hidden);
    ExpectNear(hidden->GetPosition(), Vector(700, 800, 9));
    EXPECT_EQ(hidden->GetPosition().w, 1.0f);
}

TEST_F(ShowHideTest, SetPlacementActsOnPersonsOnly)
{
    EPerson* person = Add(new EPerson());
    EVehicle* vehicle = Add(new EVehicle());
    EObject* crate = Add(new EObject());
    // The vector's type is written out because the three pointers have different types, from which
    // the loop could not deduce a common one.
    for (EGenericObject* object : std::vector<EGenericObject*>{person, vehicle, crate})
    {
        // All three start from the terrain mode, so a change to the free mode can be told apart
        // from no change.
        object->mPlacement = EGenericObject::kPlacementTerrain;
        auto* set = object->PushAction<EActionSetPlacement>(0, EGenericObject::kPlacementFree);
        ASSERT_NE(set, nullptr);
        EActionInfo info;
        set->GetInfo(&info);
        EXPECT_EQ(info.GetInt(0), 0);
        EXPECT_EQ(info.GetKind(0), EActionInfoKind::kInt);
        // The action ends as done for the vehicle and the crate too. Being the wrong kind of
        // object is not a failure, it just leaves the mode alone.
        EXPECT_EQ(Step(*object), kActionDone);
        EXPECT_TRUE(object->GetActionList().IsEmpty());
    }
    EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_EQ(vehicle->GetPlacement(), EGenericObject::kPlacementTerrain);
    EXPECT_EQ(crate->GetPlacement(), EGenericObject::kPlacementTerrain);
    // the default mode is the class's own
    EXPECT_EQ(EActionSetPlacement().GetPlacement(), EGenericObject::kPlacementCustom);
}

TEST_F(ShowHideTest, TheTransformStepPlacesTheObjectOnlyWhenAsked)
{
    auto model = std::make_shared<kit::Model>();
    model->SetCollisionBoundingBox(kit::BoundingBox(Vector(-10, -10, 0), Vector(10, 10, 20)));
    const Matrix3 turned = kit::EulerToMatrix(45.0f, 0.0f, 0.0f);
    for (bool place : {false, true})
    {
        SCOPED_TRACE(place);
        auto* lifted = new LiftedObject();
        kit::Entity* entity = kit::GetGame().CreateEntity("VxPhysXEntity", Vector(0, 0, 0), nullptr, "");
        ASSERT_NE(entity, nullptr);
        entity->SetModel(model);
        lifted->SetEntity(entity);
        // The custom mode is what routes the placement to the object's own PlaceCustom.
        lifted->mPlacement = EGenericObject::kPlacementCustom;
        Add(lifted);
        lifted->SetTransform(Vector(0, 0, 0), Matrix3());
        lifted->UpdatePlacement();
        // The counter is reset after a first placement by hand, so that the check at the end
        // counts just what the action causes.
        lifted->placed = 0;

        ASSERT_NE(
            lifted->PushAction<SetPositionAndRotationAndInterpolate>(0, Vector(300, 100, 7), turned, place),
            nullptr);
        EXPECT_EQ(Step(*lifted), kActionDone);
        // x and y come from the action in both cases. The height is the given 7 without the
        // placement and 42 when the object's own placement runs afterwards.
        ExpectNear(lifted->GetPosition(), Vector(300, 100, place ? 42.0f : 7.0f));
        EXPECT_TRUE(lifted->GetRotation().IsNear(turned, 1e-5f));
        EXPECT_EQ(lifted->placed, place ? 1 : 0);
    }
}

// ---- Saved states ----

TEST_F(ShowHideTest, SavedStatesComeBackAndCutOnesAreRefused)
{
    EObject* owner = Add(new EObject());
    const Matrix3 turned = kit::EulerToMatrix(10.0f, 20.0f, 30.0f);

    EActionShowHide showHide;
    // The values differ from the defaults in every field: show instead of hide, search on, flags
    // 33. A load that did nothing would be noticed.
    showHide.Init(owner, false, true, 33);
    EActionSetInitialPosition initial;
    initial.Init(owner, Vector(1, 2, 3));
    EActionSetPlacement placement;
    placement.Init(owner, 2);
    SetPositionAndRotationAndInterpolate transform;
    transform.Init(owner, Vector(4, 5, 6), turned, false);
    EActionShowIfNotColliding showWhenFree;
    showWhenFree.Init(owner);

    struct Case
    {
        EAction* saved;
        std::string ownTail;
    };
    const Case cases[] = {
        {&showHide, RecordBytes().Byte(0).Byte(1).Int(33).Str()},
        {&initial, RecordBytes().Float(1).Float(2).Float(3).Str()},
        {&placement, RecordBytes().Int(2).Str()},
        {&transform, RecordBytes().Float(4).Float(5).Float(6).Str()},
        {&showWhenFree, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.saved->GetClassName());
        const std::string bytes = Save(*c.saved);
        if (c.saved == &transform)
        {
            // position, nine matrix floats, the flag
            EXPECT_EQ(bytes.substr(bytes.size() - 49, 12), c.ownTail);
            EXPECT_EQ(bytes.back(), '\0');
        }
        else
        {
            // For the action without own fields the tail is empty, so this compares two empty
            // strings. The round trip below is its real check.
            EXPECT_EQ(bytes.substr(bytes.size() - c.ownTail.size()), c.ownTail);
        }
        // The action is created from its class name alone, so this also covers its registration.
        // The test owns the result and deletes it at the end of the loop.
        EAction* loaded = EActionTypeRegistry::GetInstance()->CreateByName(c.saved->GetClassName());
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(Load(*loaded, bytes));
        EXPECT_EQ(loaded->GetOwner(), owner);
        // Saving the loaded action again and comparing all bytes catches any saved field that was
        // not restored, without a getter for each.
        EXPECT_EQ(Save(*loaded), bytes);
        delete loaded;
    }

    // the loaded values themselves
    EActionShowHide loadedShowHide;
    ASSERT_TRUE(Load(loadedShowHide, Save(showHide)));
    EXPECT_FALSE(loadedShowHide.IsHiding());
    EXPECT_TRUE(loadedShowHide.IsFindingFreePlace());
    EXPECT_EQ(loadedShowHide.GetSearchFlags(), 33);
    EActionSetInitialPosition loadedInitial;
    ASSERT_TRUE(Load(loadedInitial, Save(initial)));
    ExpectNear(loadedInitial.GetPosition(), Vector(1, 2, 3));
    EXPECT_EQ(loadedInitial.GetPosition().w, 1.0f);
    EActionSetPlacement loadedPlacement;
    ASSERT_TRUE(Load(loadedPlacement, Save(placement)));
    EXPECT_EQ(loadedPlacement.GetPlacement(), 2);
    SetPositionAndRotationAndInterpolate loadedTransform;
    ASSERT_TRUE(Load(loadedTransform, Save(transform)));
    ExpectNear(loadedTransform.GetPosition(), Vector(4, 5, 6));
    // A tolerance of zero is possible because the matrix is stored as its nine floats and not
    // converted to angles and back.
    EXPECT_TRUE(loadedTransform.GetRotation().IsNear(turned, 0.0f));
    EXPECT_FALSE(loadedTransform.IsApplyingPlacement());

    // every cut inside the own fields fails and keeps the defaults
    const std::string showHideBytes = Save(showHide);
    // The sizes run from no own byte at all up to one byte short. Subtracting 6 skips the shared
    // part in front, which is not the subject here.
    for (size_t size = showHideBytes.size() - 6; size < showHideBytes.size(); ++size)
    {
        EActionShowHide cut;
        EXPECT_FALSE(Load(cut, showHideBytes.substr(0, size))) << size;
        // The defaults are the opposite of what was saved, so a field that was taken over before
        // the cut was noticed would show up.
        EXPECT_TRUE(cut.IsHiding());
        EXPECT_FALSE(cut.IsFindingFreePlace());
        EXPECT_EQ(cut.GetSearchFlags(), 0);
    }
    const std::string initialBytes = Save(initial);
    // Three floats make up the 12 bytes, so some cuts fall between two coordinates. Even then no
    // coordinate may be taken over.
    for (size_t size = initialBytes.size() - 12; size < initialBytes.size(); ++size)
    {
        EActionSetInitialPosition cut;
        EXPECT_FALSE(Load(cut, initialBytes.substr(0, size))) << size;
        ExpectNear(cut.GetPosition(), Vector(0, 0, 0));
    }
    const std::string placementBytes = Save(placement);
    for (size_t size = placementBytes.size() - 4; size < placementBytes.size(); ++size)
    {
        EActionSetPlacement cut;
        EXPECT_FALSE(Load(cut, placementBytes.substr(0, size))) << size;
        EXPECT_EQ(cut.GetPlacement(), EGenericObject::kPlacementCustom);
    }
    const std::string transformBytes = Save(transform);
    // The longest cut lacks just the flag byte. Position and matrix are complete in it, and the
    // action must still keep the zero position, the identity matrix and the placement switched on.
    for (size_t size = transformBytes.size() - 49; size < transformBytes.size(); ++size)
    {
        SetPositionAndRotationAndInterpolate cut;
        EXPECT_FALSE(Load(cut, transformBytes.substr(0, size))) << size;
        ExpectNear(cut.GetPosition(), Vector(0, 0, 0));
        EXPECT_TRUE(cut.GetRotation().IsNear(Matrix3(), 0.0f));
        EXPECT_TRUE(cut.IsApplyingPlacement());
    }
}

} // namespace
