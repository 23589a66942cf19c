// Unit groups: store, recall, camera centring on the second recall, left
// Alt, vanished members, and the scene's clear.

#include "../SceneTestFixture.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "platform/kit/KitInput.h"

#include <vector>

namespace
{

// Tests how the scene stores selections in numbered unit groups and recalls them, using three
// persons and a square map boundary. A typical test selects the units, stores a group, puts the
// camera at a known start and recalls, then compares the selection, the camera and
// GetLastRecalledGroup. That last value links one recall to the next: it holds the group's index
// after a first recall and -1 when no centring is pending.
kit::Keyboard& Keys()
{
    return kit::GetInputDeviceManager().GetKeyboard();
}

} // namespace

class SceneGroupsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the loop below already uses mScene.
        SceneTest::SetUp();
        // three units; only the last two lie inside the map's boundary
        const float xs[] = {-5000.0f, 300.0f, 700.0f};
        for (float x : xs)
        {
            auto* person = new EPerson();
            person->SetPosition(kit::Vector(x, 200.0f, 0.0f));
            ASSERT_EQ(mScene->AddActor(person, false), person);
            mUnits.push_back(person);
        }
        EPolygon& boundary = mScene->GetMapBoundary();
        boundary.AddPoint(-1000.0f, -1000.0f, 0.0f, false);
        boundary.AddPoint(1000.0f, -1000.0f, 0.0f, false);
        boundary.AddPoint(1000.0f, 1000.0f, 0.0f, false);
        boundary.AddPoint(-1000.0f, 1000.0f, 0.0f, false);
        // Boundary points have no effect until bounds are enabled; without this the unit at x =
        // -5000 would count as inside and be the one a second recall centres on.
        mScene->SetBoundsEnabled(true);
    }

    void TearDown() override
    {
        // Key state lives in the global input manager, not in the fixture, so a left Alt still
        // held would change the recalls of later tests.
        Keys().Reset();
        SceneTest::TearDown();
    }

    // Fills slot 0, which GetSelection reads unless a test makes another player the local one.
    void SelectAll()
    {
        for (EGenericObject* unit : mUnits)
            mScene->AddToSelectionOf(0, unit, false);
    }

    // Copies the selection in order, so comparing it with mUnits checks the sequence as well as
    // the members.
    std::vector<EGenericObject*> Selected() const
    {
        std::vector<EGenericObject*> out;
        for (EGenericObject* object : mScene->GetSelection())
            out.push_back(object);
        return out;
    }

    void PlaceCamera(const kit::Vector& position) { mScene->GetCamera()->SetPosition(position); }
    kit::Vector CameraPosition() const { return mScene->GetCamera()->GetPosition(); }

    // Kept in creation order. A test that removes actors must drop them here too, or later loops
    // would use pointers the scene no longer holds.
    std::vector<EGenericObject*> mUnits;
};

TEST_F(SceneGroupsTest, SecondRecallCentresOnFirstMemberInsideTheBoundsAndThirdOnlySelects)
{
    SelectAll();
    mScene->StoreGroup(2);
    mScene->ClearSelectionOf(0, false);
    const kit::Vector start(0.0f, 0.0f, 1800.0f);
    PlaceCamera(start);

    mScene->RecallGroup(2);
    EXPECT_EQ(Selected(), mUnits);
    EXPECT_EQ(CameraPosition().x, start.x);
    EXPECT_EQ(CameraPosition().y, start.y);
    EXPECT_EQ(mScene->GetLastRecalledGroup(), 2);

    // the first member lies outside the boundary: the camera looks at the
    // second
    mScene->RecallGroup(2);
    EXPECT_EQ(Selected(), mUnits);
    // The look-at point is compared instead of the camera's position, because a tilted camera
    // stands to one side of what it shows.
    const kit::Vector lookAt = mScene->GetCamera()->GetLookAtPoint();
    EXPECT_NEAR(lookAt.x, 300.0f, 0.01f);
    EXPECT_NEAR(lookAt.y, 200.0f, 0.01f);
    // Centring uses up the pending state, so the third recall below counts as a first one.
    EXPECT_EQ(mScene->GetLastRecalledGroup(), -1);

    // Moved back so that another centring would show; left where it was, the camera would look at
    // the same unit either way.
    PlaceCamera(start);
    mScene->RecallGroup(2);
    EXPECT_EQ(Selected(), mUnits);
    EXPECT_EQ(CameraPosition().x, start.x);
    EXPECT_EQ(CameraPosition().y, start.y);
    EXPECT_EQ(mScene->GetLastRecalledGroup(), 2);
}

TEST_F(SceneGroupsTest, LeftAltNeverCentres)
{
    SelectAll();
    mScene->StoreGroup(0);
    const kit::Vector start(0.0f, 0.0f, 1800.0f);
    PlaceCamera(start);
    Keys().SetKeyDown(kit::FindKeyCode("LAlt"), true);
    // Three passes cover the second recall, which would centre without the key. The index stays
    // -1, so no centring becomes pending either.
    for (int k = 0; k < 3; ++k)
    {
        mScene->RecallGroup(0);
        EXPECT_EQ(Selected(), mUnits);
        EXPECT_EQ(mScene->GetLastRecalledGroup(), -1);
    }
    // released: the next recall is a first one again
    Keys().SetKeyDown(kit::FindKeyCode("LAlt"), false);
    mScene->RecallGroup(0);
    // Also proves that the recalls in the loop never moved the camera.
    EXPECT_EQ(CameraPosition().x, start.x);
    EXPECT_EQ(CameraPosition().y, start.y);
    EXPECT_EQ(mScene->GetLastRecalledGroup(), 0);
}

TEST_F(SceneGroupsTest, RemovedMembersLeaveTheGroupsAndMissingOnesAreSkipped)
{
    SelectAll();
    mScene->StoreGroup(1);
    mScene->StoreGroup(3);
    // Duplicates are accepted: group 3 now has four entries, the first unit twice. Removing the
    // second unit below leaves three, while group 1 goes from three to two.
    mScene->AddToGroup(mUnits[0], 3);
    const kit::Vector start(0.0f, 0.0f, 1800.0f);
    PlaceCamera(start);

    // an identifier that nothing holds is skipped
    mScene->RemoveActor(mUnits[1]);
    mUnits.erase(mUnits.begin() + 1);
    EXPECT_EQ(mScene->GetGroup(1)->GetCount(), 2);
    // only the first of two entries went
    EXPECT_EQ(mScene->GetGroup(3)->GetCount(), 3);
    mScene->RecallGroup(1);
    EXPECT_EQ(Selected(), mUnits);

    for (EGenericObject* unit : mUnits)
        mScene->RemoveActor(unit);
    mUnits.clear();
    EXPECT_TRUE(mScene->IsGroupEmpty(1));
    EXPECT_TRUE(mScene->GetSelection().empty());
    // Recalled twice because only a second recall could centre; with no members the camera must
    // stay put.
    mScene->RecallGroup(1);
    mScene->RecallGroup(1);
    EXPECT_TRUE(mScene->GetSelection().empty());
    EXPECT_EQ(CameraPosition().x, start.x);
    EXPECT_EQ(CameraPosition().y, start.y);
}

TEST_F(SceneGroupsTest, GroupOperationsIgnoreBadIndexesAndNullObjects)
{
    EGenericObject* a = mUnits[0];
    EGenericObject* b = mUnits[1];
    // One below the range, the first index past its end, and one far beyond.
    for (int32_t bad : {-1, 6, 100})
    {
        mScene->AddToGroup(a, bad);
        mScene->StoreGroup(bad);
        mScene->RecallGroup(bad);
        mScene->ClearGroup(bad);
        EXPECT_FALSE(mScene->IsInGroup(a, bad));
        EXPECT_FALSE(mScene->RemoveFromGroup(a, bad));
        EXPECT_FALSE(mScene->GroupHasMembers(bad));
        // For a bad index both queries answer false, so IsGroupEmpty is not simply the opposite of
        // GroupHasMembers.
        EXPECT_FALSE(mScene->IsGroupEmpty(bad));
        EXPECT_EQ(mScene->GetGroup(bad), nullptr);
    }
    mScene->AddToGroup(nullptr, 4);
    EXPECT_TRUE(mScene->IsGroupEmpty(4));
    mScene->AddToGroup(a, 4);
    // A second entry for the same unit, so it takes two removals to empty the group.
    mScene->AddToGroup(a, 4);
    EXPECT_TRUE(mScene->IsInGroup(a, 4));
    EXPECT_FALSE(mScene->IsInGroup(b, 4));
    EXPECT_FALSE(mScene->RemoveFromGroup(b, 4));
    EXPECT_FALSE(mScene->RemoveFromGroup(nullptr, 4));
    EXPECT_TRUE(mScene->RemoveFromGroup(a, 4));
    EXPECT_TRUE(mScene->GroupHasMembers(4));
    EXPECT_TRUE(mScene->RemoveFromGroup(a, 4));
    EXPECT_TRUE(mScene->IsGroupEmpty(4));

    // storing an empty selection empties the group
    mScene->AddToGroup(a, 5);
    mScene->StoreGroup(5);
    EXPECT_TRUE(mScene->IsGroupEmpty(5));
}

TEST_F(SceneGroupsTest, StoringForgetsThePendingCentringAndClearEmptiesEverything)
{
    SelectAll();
    mScene->StoreGroup(2);
    mScene->RecallGroup(2);
    ASSERT_EQ(mScene->GetLastRecalledGroup(), 2);
    mScene->StoreGroup(2);
    EXPECT_EQ(mScene->GetLastRecalledGroup(), -1);

    mScene->RecallGroup(2);
    ASSERT_EQ(mScene->GetLastRecalledGroup(), 2);
    // Clear empties the groups but keeps the identifier counter running.
    const int32_t nextId = mScene->GetNextActorId();
    mScene->Clear();
    for (int32_t index = 0; index < EScene::kUnitGroupCount; ++index)
        EXPECT_TRUE(mScene->IsGroupEmpty(index)) << index;
    EXPECT_EQ(mScene->GetLastRecalledGroup(), -1);
    EXPECT_TRUE(mScene->GetSelection().empty());
    EXPECT_EQ(mScene->GetNextActorId(), nextId);
    mUnits.clear();
}

TEST_F(SceneGroupsTest, TheActingPlayersSelectionIsStoredAndRecalled)
{
    QOR::Game* game = StartGame(0);
    game->SetLocalPlayerIndex(2);
    // Two slots hold different units, so the single stored member shows which slot the store read.
    mScene->AddToSelectionOf(2, mUnits[2], false);
    mScene->AddToSelectionOf(0, mUnits[0], false);
    mScene->StoreGroup(0);
    ASSERT_EQ(mScene->GetGroup(0)->GetCount(), 1);
    EXPECT_TRUE(mScene->IsInGroup(mUnits[2], 0));

    mScene->ClearSelectionOf(2, false);
    mScene->RecallGroup(0);
    EXPECT_EQ(Selected(), std::vector<EGenericObject*>{mUnits[2]});
    // the other slot's selection is left alone
    EXPECT_EQ(mScene->GetSelectionOf(0).size(), 1u);
}
