// The connector check before a hose is coupled: refusals, passing at once
// near a free connector, and the walk with the check repeated behind it.

#include "FireFightFixture.h"
#include "game/actions/EActionCheckFreeConnector.h"
#include "game/vehicles/EVFHoseConnectors.h"

#include <string>

using firetest::FireFightTest;
using squadtest::SquadPerson;

namespace
{

// Checks EActionCheckFreeConnector by calling Update by hand, where 2 means refused and 1 means
// done. The fixture builds a vehicle whose equipment refers to connector objects in the scene, and
// can mark them all as used. Close to a free connector the action ends without queuing anything.
// From far away it also ends with 1, but leaves a walk and a second check behind it, which looks
// at the connectors afresh.
class CheckFreeConnectorTest : public FireFightTest
{
protected:
    // A hose-connector vehicle at the point with four connectors 60 to its
    // side, 20 apart.
    EVehicle* AddDistributor(const kit::Vector& at)
    {
        EVehicle* vehicle = AddEquippedVehicle(at, 200);
        auto* connectors = dynamic_cast<EVFHoseConnectors*>(vehicle->GetEquipment());
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a pointer does not allow.
        EXPECT_NE(connectors, nullptr);
        for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        {
            // For a vehicle at the origin the connectors stand at x = 0, 20, 40 and 60, all at y =
            // 60.
            EObject* connector =
                AddObject(at + kit::Vector(20.0f * static_cast<float>(k), 60.0f, 0.0f), false);
            connectors->mConnectorRefs[k] = connector->GetId();
            connectors->mConnectorIds[k] = connector->GetId();
        }
        return vehicle;
    }
    static void UseAll(EVehicle* vehicle)
    {
        auto* connectors = dynamic_cast<EVFHoseConnectors*>(vehicle->GetEquipment());
        // A marker other than zero makes a connector count as taken. It sits on the connector
        // object, so the connectors must already be in the scene.
        for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
            connectors->GetConnector(k)->mHoseMarker = 1;
    }
};

TEST_F(CheckFreeConnectorTest, TheCheckFailsWithoutAFreeConnector)
{
    struct Case
    {
        const char* what;
        // A function rather than a ready vehicle, because the scene is cleared at the start of
        // each case.
        std::function<EVehicle*()> vehicle;
    };
    const Case cases[] = {
        {"a vehicle without connectors", [this] { return AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f)); }},
        {"another function", [this] { return AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 8); }},
        {"every connector in use",
         [this]
         {
             EVehicle* vehicle = AddDistributor(kit::Vector(0.0f, 0.0f, 0.0f));
             UseAll(vehicle);
             return vehicle;
         }},
        {"a vehicle that went",
         [this]
         {
             EVehicle* vehicle = AddDistributor(kit::Vector(0.0f, 0.0f, 0.0f));
             mScene->RemoveActor(vehicle);
             return nullptr;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        // Only 20 from the first connector of a distributor, so distance is not what makes the
        // check fail.
        SquadPerson* unit = AddSquad(kit::Vector(0.0f, 40.0f, 0.0f));
        EVehicle* vehicle = c.vehicle();
        EGenericObject* gone = AddVehicle(kit::Vector(5000.0f, 0.0f, 0.0f));
        // A null from the case selects the vehicle that is about to go. It must still exist here,
        // as a null target would get no action at all, and it is removed before Update runs.
        auto* action = unit->PushAction<EActionCheckFreeConnector>(0, vehicle != nullptr ? vehicle : gone);
        ASSERT_NE(action, nullptr);
        if (vehicle == nullptr)
            mScene->RemoveActor(gone);
        EXPECT_EQ(action->Update(), 2);
        // A refusal queues no walk: the check is still the only action.
        EXPECT_EQ(unit->GetActionCount(), 1);
    }
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 40.0f, 0.0f));
    // Without a vehicle the refusal comes earlier, and PushAction returns null.
    EXPECT_EQ(unit->PushAction<EActionCheckFreeConnector>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
}

TEST_F(CheckFreeConnectorTest, NearAFreeConnectorTheCheckPassesAtOnceElseItWalksAndChecksAgain)
{
    EVehicle* vehicle = AddDistributor(kit::Vector(0.0f, 0.0f, 0.0f));
    SquadPerson* near = AddSquad(kit::Vector(0.0f, 80.0f, 0.0f));
    auto* action = near->PushAction<EActionCheckFreeConnector>(0, static_cast<EGenericObject*>(vehicle));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Update(), 1);
    EXPECT_EQ(near->GetActionCount(), 1);
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), vehicle->GetId());

    // The nearest connector, at y = 60, is 1440 away.
    SquadPerson* far = AddSquad(kit::Vector(0.0f, 1500.0f, 0.0f));
    auto* first = far->PushAction<EActionCheckFreeConnector>(0, static_cast<EGenericObject*>(vehicle));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Update(), 1);
    const std::vector<std::string> actions = Actions(*far);
    // The finished check stays in the list because Update was called directly, so the least is
    // check, one step of the walk, check.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_EQ(actions.front(), "EActionCheckFreeConnector");
    EXPECT_EQ(actions.back(), "EActionCheckFreeConnector");
    // Skips the first and last entries; with three actions only index 1 is looked at.
    for (size_t i = 1; i + 1 < actions.size(); ++i)
        EXPECT_NE(actions[i], "EActionCheckFreeConnector") << i;
    auto* again =
        dynamic_cast<EActionCheckFreeConnector*>(far->GetActionList().GetAt(far->GetActionCount() - 1));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetVehicleId(), vehicle->GetId());

    // the last free connector was taken during the walk
    UseAll(vehicle);
    // The walk never ran, so the unit is still far off, yet with no connector free the check
    // refuses instead of queuing another walk.
    EXPECT_EQ(again->Update(), 2);

    // the record
    std::unique_ptr<EActionCheckFreeConnector> read = RoundTrip(*again);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetVehicleId(), vehicle->GetId());
    ExpectCutRecordsFail(*again);
}

} // namespace
