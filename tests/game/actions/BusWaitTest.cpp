// A bus or taxi waiting at its stop: it waits while another person or
// vehicle stands in the stop's area, not for one beside the area, not for
// itself; a missing stop or an owner that is no taxi or bus fails; the push
// needs a stop; the saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionBusWait.h"
#include "game/actions/EActionPush.h"

namespace
{

// The stop at (1000, 2000): its area spans x 500 to 1500, y 1625 to 1875.
const kit::Vector kBusStopAt(1000.0f, 2000.0f, 0.0f);

class BusWaitTest : public StreetActionsTest
{
protected:
    boarding::BoardingVehicle* AddBus(int32_t function = EActionBusWait::kBusFunction)
    {
        auto* bus = AddVehicle(function);
        Place(*bus, kit::Vector(1000.0f, 1750.0f, 0.0f));
        return bus;
    }
};

TEST_F(BusWaitTest, WaitsWhileSomeoneElseStandsInTheArea)
{
    EStoppingPoint* stop = AddStop(kBusStopAt);
    auto* bus = AddBus();
    auto* wait = bus->PushAction<EActionBusWait>(0, stop);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsInterruptible());
    // only the bus itself stands in the area
    EXPECT_EQ(wait->Update(), kActionDone);

    auto* person = AddCivilian(kit::Vector(1400.0f, 1700.0f, 0.0f));
    EXPECT_EQ(wait->Update(), kActionRunning);
    EXPECT_EQ(wait->Update(), kActionRunning);
    // beside the bus, but 10 outside the area
    Place(*person, kit::Vector(1000.0f, 1885.0f, 0.0f));
    EXPECT_EQ(wait->Update(), kActionDone);

    // another car in the area holds it as well
    auto* car = AddVehicle(0);
    Place(*car, kit::Vector(600.0f, 1650.0f, 0.0f));
    EXPECT_EQ(wait->Update(), kActionRunning);
    mScene->RemoveActor(car);
    EXPECT_EQ(wait->Update(), kActionDone);
}

TEST_F(BusWaitTest, ATaxiWaitsAndOtherOwnersOrAMissingStopFail)
{
    struct Case
    {
        int32_t function;
        int32_t result;
    };
    for (const Case c : {Case{EActionBusWait::kTaxiFunction, kActionRunning},
                         Case{EActionBusWait::kBusFunction, kActionRunning}, Case{0, kActionFailed},
                         Case{28, kActionFailed}})
    {
        SCOPED_TRACE(c.function);
        EStoppingPoint* stop = AddStop(kBusStopAt);
        auto* vehicle = AddBus(c.function);
        auto* person = AddCivilian(kit::Vector(900.0f, 1750.0f, 0.0f));
        auto* wait = vehicle->PushAction<EActionBusWait>(0, stop);
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->Update(), c.result);
        mScene->RemoveActor(person);
        mScene->RemoveActor(vehicle);
        mScene->RemoveActor(stop);
    }
    // a person as owner
    EStoppingPoint* stop = AddStop(kBusStopAt);
    auto* person = AddCivilian(kit::Vector(900.0f, 1750.0f, 0.0f));
    auto* onPerson = person->PushAction<EActionBusWait>(0, stop);
    ASSERT_NE(onPerson, nullptr);
    EXPECT_EQ(onPerson->Update(), kActionFailed);

    // the stop is gone
    auto* bus = AddBus();
    auto* wait = bus->PushAction<EActionBusWait>(0, stop);
    ASSERT_NE(wait, nullptr);
    mScene->RemoveActor(stop);
    EXPECT_EQ(wait->Update(), kActionFailed);
}

TEST_F(BusWaitTest, ThePushNeedsAStopAndTheStateRoundTrips)
{
    auto* bus = AddBus();
    EXPECT_EQ(bus->PushAction<EActionBusWait>(0, static_cast<EStoppingPoint*>(nullptr)), nullptr);
    EXPECT_TRUE(bus->GetActionList().IsEmpty());
    EStoppingPoint* stop = AddStop(kBusStopAt);
    auto* wait = bus->PushAction<EActionBusWait>(0, stop);
    ASSERT_NE(wait, nullptr);
    EActionInfo info;
    wait->GetInfo(&info);
    EXPECT_EQ(info.mOwner, bus);
    EXPECT_EQ(info.GetInt(0), stop->GetId());

    const auto copy = RoundTrip<EActionBusWait>(*wait);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStopId(), stop->GetId());
    EXPECT_EQ(copy->GetOwner(), bus);
    EXPECT_FALSE(ReadsCutShortRecord<EActionBusWait>(*wait));
}

} // namespace
