// The medical and evacuation commands issued as a player would: whom a
// doctor may treat and how he walks there, the victim check of freeplay,
// the landed helicopter's release of its fastened person, the evacuation
// of houses with the mission's say, and the rope evacuation with its height
// limit in water areas and the technical helicopter's rule.

#include "MedicalCommandsTestFixture.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/world/SceneGrid.h"

#include <functional>
#include <memory>

namespace
{

using persontest::PersonCommandTest;

// Commands are looked up by name here and act for the selected unit, so a test that changes the
// acting unit clears the selection first. Persons and vehicles get their state by direct writes to
// their fields, and the results are read from the acting unit's action list. The helpers read the
// walk, fit a vehicle with equipment and lay out water.
class MedicalCommandsTest : public PersonCommandTest
{
protected:
    // The approach kind of the unit's first walk; -1 without one.
    static int32_t WalkKind(EGenericObject& unit)
    {
        EActionList& list = unit.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (auto* walk = dynamic_cast<EActionFindPath*>(list.GetAt(i)))
                return walk->mApproachKind;
        return -1;
    }
    // The vehicle owns the new equipment, and the returned pointer is only a view that lasts as
    // long as that equipment stays in place. Nothing checks that T suits the type number, so the
    // caller has to pass a matching pair.
    template <typename T>
    static T* Equip(EVehicle* vehicle, int32_t type)
    {
        vehicle->SetFunctionType(type);
        auto function = std::make_unique<T>(vehicle, type);
        // The pointer is taken before the move, because the unique pointer is null afterwards.
        T* raw = function.get();
        vehicle->mEquipment = std::move(function);
        return raw;
    }
    // A water area over the square from (x0, y0) with the side, marked in
    // the grid.
    EVirtualObject* Water(float x0, float y0, float side)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetTerrainType(BLString("Water"));
        EPolygon outline;
        // The start is one corner and the side is added to both axes. Water(1000, -500, 1000)
        // covers x from 1000 to 2000 and y from -500 to 500.
        Square(outline, x0, y0, x0 + side, y0 + side);
        area->SetOutline(outline);
        // The terrain type and the outline are set before this, so that the router and the water
        // marks in the grid are renewed from the finished area.
        area->UpdateRouter();
        mScene->GetGrid().RebuildWater();
        return area;
    }
};

TEST_F(MedicalCommandsTest, HealChoosesPatientsByEnergyContaminationDoctorFlagsAndState)
{
    EPerson* medic = Unit({"Heal"});
    EVehicle* ambulance = Vehicle(kit::Vector(2000.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* what;
        int32_t role;
        std::function<void(EPerson&)> stage;
        bool accepted;
    };
    // This lowers the energy only. The life state stays as created, so a row that needs an injured
    // or dead person sets that itself.
    const auto hurt = [](EPerson& p) { p.mEnergy = 400.0f; };
    // Neighbouring rows mostly differ in one property, which shows what decides. Low energy alone
    // is enough for a squad member but not for a civilian, and only the biological of the two
    // contaminations makes a civilian at full energy a patient.
    const Case cases[] = {
        {"civilian at full energy", kPersonRoleCivilian, [](EPerson&) {}, false},
        {"civilian at full energy, biologically contaminated", kPersonRoleCivilian,
         [](EPerson& p) { p.mContaminated[kContaminationBiological] = 1; }, true},
        {"civilian at full energy, chemically contaminated", kPersonRoleCivilian,
         [](EPerson& p) { p.mContaminated[kContaminationChemical] = 1; }, false},
        {"sound civilian below full energy", kPersonRoleCivilian, hurt, false},
        {"sound squad member below full energy", kPersonRoleSquad, hurt, true},
        {"injured civilian", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonInjured;
         },
         true},
        {"injured civilian whose energy a script raised above its maximum", kPersonRoleCivilian,
         [](EPerson& p)
         {
             // With energy at twice the maximum no damage is left to see, so the injured state
             // alone has to make him a patient.
             p.mEnergy = 2.0f * p.mMaxEnergy;
             p.mLifeState = kPersonInjured;
         },
         true},
        {"sound squad member above full energy", kPersonRoleSquad,
         [](EPerson& p) { p.mEnergy = 2.0f * p.mMaxEnergy; }, false},
        {"dead civilian no doctor touched", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonDead;
         },
         true},
        {"dead civilian a doctor started on", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonDead;
             p.mTreated = 1;
             // Both flags are needed to rule out a dead person. The next row sets only the first
             // one and is accepted.
             p.mTreated2 = 1;
         },
         false},
        {"dead civilian with only the treated flag", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonDead;
             p.mTreated = 1;
         },
         true},
        {"injured civilian under treatment", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonInjured;
             p.mUnderTreatment = 1;
         },
         false},
        {"injured civilian carried", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonInjured;
             p.mCarried = 1;
         },
         false},
        {"injured civilian in a vehicle", kPersonRoleCivilian,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonInjured;
             p.SetVehicle(ambulance);
         },
         false},
        {"injured animal", kPersonRoleAnimal,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonInjured;
         },
         false},
        {"injured rescue dog", kPersonRoleSquad,
         [&](EPerson& p)
         {
             hurt(p);
             p.mLifeState = kPersonInjured;
             // A hurt squad member would be accepted, so the refusal of this row comes from the
             // dog flag in the role.
             p.GetRole()->mIsRescueDog = 1;
         },
         false},
        {"drowning person", kPersonRoleDrowning,
         [&](EPerson& p)
         {
             hurt(p);
             // The state equals that of the accepted injured civilian, which leaves the drowning
             // role as the reason for the refusal.
             p.mLifeState = kPersonInjured;
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The medic is shared by all rows, so his list is emptied before each order. Otherwise a
        // refused row would still show the steps of an accepted one.
        medic->ClearActions();
        EPerson* patient = Person(c.role, kit::Vector(500.0f, 0.0f, 0.0f));
        c.stage(*patient);
        EXPECT_EQ(Issue("Heal", patient), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(Classes(*medic), "EActionFindPath EActionTurnTo EActionTreatPerson");
            // The walk's approach kind depends on the patient's life state: 20 for an injured or
            // dead one, 25 for one still healthy, such as the contaminated civilian or the hurt
            // squad member.
            EXPECT_EQ(WalkKind(*medic), patient->mLifeState != kPersonHealthy ? 20 : 25);
        }
        else
        {
            EXPECT_EQ(Classes(*medic), "");
        }
        // The next patient is placed on the same spot, so this one leaves the scene first.
        mScene->RemoveActor(patient);
    }
}

TEST_F(MedicalCommandsTest, AParamedicCarryingAPersonCannotHeal)
{
    EPerson* paramedic = Unit({"Heal"});
    paramedic->GetRole()->mIsParamedic = 1;
    EPerson* carried = Person(kPersonRoleCivilian, kit::Vector(0.0f, 100.0f, 0.0f));
    EPerson* patient = Person(kPersonRoleCivilian, kit::Vector(500.0f, 0.0f, 0.0f));
    patient->mLifeState = kPersonInjured;
    patient->mEnergy = 100.0f;

    // Carrying is read from the carrier's side. Only his id field is set, and the carried person's
    // own flag stays untouched.
    paramedic->mCarriedPersonId = carried->GetId();
    EXPECT_FALSE(Command("Heal")->CheckActor(paramedic));
    // The patient is injured and low on energy, so nothing about him explains the refusal.
    EXPECT_FALSE(Issue("Heal", patient));
    EXPECT_EQ(Classes(*paramedic), "");

    // the same paramedic with free hands; a doctor who carries someone
    paramedic->mCarriedPersonId = -1;
    EXPECT_TRUE(Command("Heal")->CheckActor(paramedic));
    paramedic->GetRole()->mIsParamedic = 0;
    // Carrying and the paramedic flag only block healing together. With the flag cleared, the same
    // person still carries someone and may heal.
    paramedic->mCarriedPersonId = carried->GetId();
    EXPECT_TRUE(Command("Heal")->CheckActor(paramedic));
    EXPECT_TRUE(Issue("Heal", patient));
    // nobody heals himself
    paramedic->ClearActions();
    paramedic->mLifeState = kPersonInjured;
    // He passed the actor check just before, so it is the choice of himself as patient that is
    // refused.
    EXPECT_FALSE(Issue("Heal", paramedic));
}

TEST_F(MedicalCommandsTest, CheckVictimIsOfferedOnlyInFreeplayWithTheSwitchOn)
{
    EPerson* unit = Unit({"CheckVictim"});
    ECommand* check = Command("CheckVictim");
    EXPECT_FALSE(check->CheckGroupVisibility(unit));
    EXPECT_FALSE(IsFreeplayVictimCheckOn());

    // Nothing hands the controller to the game here. Creating it already makes it the current
    // mission, as the next check shows.
    auto* freeplay = new EFreeplay();
    EXPECT_EQ(mGame->GetMission(), freeplay);
    mGame->SetFreeplay(true);
    // A freeplay game alone does not show the command, because the controller's own switch is
    // still off.
    EXPECT_FALSE(check->CheckGroupVisibility(unit));
    freeplay->SetVictimCheckOn(true);
    EXPECT_TRUE(IsFreeplayVictimCheckOn());
    EXPECT_TRUE(check->CheckGroupVisibility(unit));
    // not for vehicles
    EXPECT_FALSE(check->CheckGroupVisibility(Vehicle()));
    // the switch of a freeplay controller outside a freeplay game
    mGame->SetFreeplay(false);
    // The switch is still on from above, so the command disappears only because the game is no
    // longer in freeplay.
    EXPECT_FALSE(check->CheckGroupVisibility(unit));
}

TEST_F(MedicalCommandsTest, CheckVictimTakesDeadVictimsByNameWithoutCase)
{
    EPerson* unit = Unit({"CheckVictim"});
    struct Case
    {
        const char* name;
        int32_t lifeState;
        int32_t equipment;
        std::function<void(EPerson&)> stage;
        bool accepted;
    };
    // The name has to match as a whole and in any case, so victim2 is refused. The equipment value
    // belongs to the acting unit, not to the victim: 0, 4096 and 0x200000 let it check, 64 does
    // not.
    const Case cases[] = {
        {"victim", kPersonDead, 0, nullptr, true},
        {"Victim", kPersonDead, 0, nullptr, true},
        {"VICTIM", kPersonDead, 4096, nullptr, true},
        {"victim", kPersonDead, 0x200000, nullptr, true},
        {"victim", kPersonDead, 64, nullptr, false},
        {"victim2", kPersonDead, 0, nullptr, false},
        {"bystander", kPersonDead, 0, nullptr, false},
        {"victim", kPersonInjured, 0, nullptr, false},
        {"victim", kPersonHealthy, 0, nullptr, false},
        {"victim", kPersonDead, 0, [](EPerson& p) { p.mCarried = 1; }, false},
        {"victim", kPersonDead, 0, [](EPerson& p) { p.GetRole()->mIsRescueDog = 1; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.lifeState) + " " +
                     std::to_string(c.equipment));
        unit->ClearActions();
        // The unit is shared, so its equipment is assigned in every row, also when it is 0. The
        // refused value 64 would otherwise carry over into the rows after it.
        unit->mEquipment = c.equipment;
        EPerson* victim = Person(kPersonRoleCivilian, kit::Vector(400.0f, 0.0f, 0.0f));
        victim->SetName(BLWString(c.name));
        victim->mLifeState = c.lifeState;
        // Rows without a stage hold an empty function, and calling one of those throws.
        if (c.stage)
            c.stage(*victim);
        EXPECT_EQ(Issue("CheckVictim", victim), c.accepted);
        EXPECT_EQ(Classes(*unit), c.accepted ? "EActionFindPath EActionTurnTo EActionCheckVictim" : "");
        if (c.accepted)
        {
            // This check walks up with its own approach kind, unlike the two that healing uses.
            EXPECT_EQ(WalkKind(*unit), 36);
        }
        mScene->RemoveActor(victim);
    }
}

TEST_F(MedicalCommandsTest, CheckVictimInAHouseOnFootOrOutOfTheDockedBasket)
{
    auto* house = new EOpenHouse();
    Place(house, kit::Vector(1900.0f, -100.0f, 0.0f), kit::Vector(2100.0f, 100.0f, 300.0f));
    house->SetTransformRaw(kit::Vector(2000.0f, 0.0f, 0.0f), kit::Matrix3());
    EPerson* victim = Person(kPersonRoleCivilian, kit::Vector(2000.0f, 0.0f, 0.0f));
    victim->SetName(BLWString(u"victim"));
    victim->mLifeState = kPersonDead;
    // The victim is inside the house, so the path has to lead through the entrance before he can
    // be approached.
    victim->SetHouse(house);

    // on foot through the house's narrow entrance
    EPerson* walker = Unit({"CheckVictim"});
    ASSERT_TRUE(Issue("CheckVictim", victim));
    EXPECT_EQ(Classes(*walker),
              "EActionFindPath EActionEnterHouse EActionFindPath EActionTurnTo EActionCheckVictim");

    // out of a turntable ladder's basket
    mScene->ClearSelection(false);
    EVehicle* ladder = Vehicle(kit::Vector(1500.0f, 0.0f, 0.0f));
    ladder->SetFunctionType(EVFTurntableLadder::kFunctionType);
    auto function = std::make_unique<EVFTurntableLadder>(ladder, EVFTurntableLadder::kFunctionType);
    EVFTurntableLadder* turntable = function.get();
    ladder->mEquipment = std::move(function);
    EPerson* basket = Unit({"CheckVictim"}, 0, kit::Vector(1500.0f, 0.0f, 0.0f));
    // The unit only becomes a passenger of the ladder truck. The ladder's own basket person id is
    // not set, and the command works without it.
    basket->SetVehicle(ladder);
    // The ladder serves no house yet, so there is no way from the basket to the victim.
    EXPECT_FALSE(Issue("CheckVictim", victim));
    turntable->mTargetId = house->GetId();
    ASSERT_TRUE(Issue("CheckVictim", victim));
    // The list starts with entering the house, not with a walk as on foot, because the unit steps
    // in straight from the basket. The only walk is the one inside.
    EXPECT_EQ(Classes(*basket), "EActionEnterHouse EActionFindPath EActionTurnTo EActionCheckVictim");

    // a victim in no house is out of reach of a unit in a vehicle, also
    // when the ladder docks nowhere
    basket->ClearActions();
    victim->SetHouse(nullptr);
    // The ladder still serves the house here, but the victim is no longer in it. The second
    // refusal below repeats this without a served house.
    EXPECT_FALSE(Issue("CheckVictim", victim));
    turntable->mTargetId = -1;
    EXPECT_FALSE(Issue("CheckVictim", victim));
    EXPECT_EQ(Classes(*basket), "");
}

TEST_F(MedicalCommandsTest, UnfastenPersonNeedsALandedHelicopterWithAFastenedPerson)
{
    struct Case
    {
        const char* what;
        int32_t type;
        float height;
        int32_t fastened;
        bool accepted;
    };
    // Every row but the flying one has height 0, which counts as landed. The fastened person is
    // given as a bare id, and 0 means that nobody hangs on the rope.
    const Case cases[] = {
        {"landed police helicopter with a person", EVFHelicopter::kTypePolice, 0.0f, 12, true},
        {"landed rescue helicopter with a person", EVFHelicopter::kTypeRescue, 0.0f, 12, true},
        {"landed helicopter without a person", EVFHelicopter::kTypePolice, 0.0f, 0, false},
        {"flying helicopter with a person", EVFHelicopter::kTypePolice, 500.0f, 12, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Helicopters of earlier rows stay in the scene, so the selection is cleared to let only
        // the new one take the order.
        mScene->ClearSelection(false);
        EVehicle* helicopter = Vehicle(kit::Vector(0.0f, 0.0f, c.height));
        Equip<EVFHelicopter>(helicopter, c.type)->mRopePersonId = c.fastened;
        Select(helicopter, {"UnfastenPerson"});
        // The actor check alone already refuses a flying or empty helicopter, before a target
        // matters.
        EXPECT_EQ(Command("UnfastenPerson")->CheckActor(helicopter), c.accepted);
        EXPECT_EQ(Issue("UnfastenPerson", helicopter), c.accepted);
        EXPECT_EQ(Classes(*helicopter), c.accepted ? "EActionUnfastenPerson" : "");
    }
    // only on the helicopter itself
    mScene->ClearSelection(false);
    EVehicle* helicopter = Vehicle();
    Equip<EVFHelicopter>(helicopter, EVFHelicopter::kTypePolice)->mRopePersonId = 12;
    Select(helicopter, {"UnfastenPerson"});
    // The selected helicopter is landed and holds a person, so only the other vehicle as target
    // can cause this refusal.
    EXPECT_FALSE(Issue("UnfastenPerson", Vehicle(kit::Vector(500.0f, 0.0f, 0.0f))));
}

TEST_F(MedicalCommandsTest, EvacuateAsksTheMissionFirstElseTakesOpenHouses)
{
    EVehicle* helicopter = Vehicle();
    Select(helicopter, {"Evacuate"});
    auto* house = new EOpenHouse();
    Place(house, kit::Vector(900.0f, -100.0f, 0.0f), kit::Vector(1100.0f, 100.0f, 300.0f));
    house->SetTransformRaw(kit::Vector(1000.0f, 0.0f, 0.0f), kit::Matrix3());

    struct Case
    {
        bool decides;
        bool allowed;
        bool accepted;
    };
    // In the first row the mission does not decide, so its permission of false is ignored and the
    // open house is accepted. Once it decides, its permission is the result.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}})
    {
        SCOPED_TRACE(std::to_string(c.decides) + std::to_string(c.allowed));
        helicopter->ClearActions();
        mMission->mDecidesEvacuation = c.decides;
        mMission->mEvacuationAllowed = c.allowed;
        EXPECT_EQ(Issue("Evacuate", house), c.accepted);
        EXPECT_EQ(Classes(*helicopter), c.accepted ? "EActionFlyTo EActionEvacuate" : "");
    }
    // a person cannot evacuate a house
    mScene->ClearSelection(false);
    // The last row left the mission deciding and allowing. This is reset so that the officer is
    // judged by the command's own rule.
    mMission->mDecidesEvacuation = false;
    EPerson* officer = Unit({"Evacuate"});
    EXPECT_FALSE(Issue("Evacuate", house));
    EXPECT_EQ(Classes(*officer), "");
    // the button shows while the scene holds an open house
    EXPECT_TRUE(Command("Evacuate")->CheckGroupVisibility(officer));
    // Being shown and being allowed to act are separate: the button also shows for the officer,
    // whose order was just refused.
    EXPECT_TRUE(Command("Evacuate")->CheckGroupVisibility(helicopter));
    mScene->RemoveActor(house);
    EXPECT_FALSE(Command("Evacuate")->CheckGroupVisibility(helicopter));
}

TEST_F(MedicalCommandsTest, EvacuatePersonRefusesPersonsHighInAWaterArea)
{
    EVehicle* helicopter = Vehicle(kit::Vector(-3000.0f, 0.0f, 0.0f));
    // Two free places make sure that no row is refused for lack of room.
    helicopter->SetNumTransportPlaces(2, true);
    Select(helicopter, {"EvacuatePerson"});
    Water(1000.0f, -500.0f, 1000.0f);
    // The heights below are measured from the terrain and not from zero, so the rows hold whatever
    // the ground height is.
    const float terrain = mScene->GetGrid().GetTerrainHeight(1500.0f, 0.0f);
    struct Case
    {
        const char* what;
        kit::Vector at;
        bool accepted;
    };
    // The first two rows enclose the limit: 20 above the terrain is already too high, 19.9 is
    // still accepted. The third stands at x -1500, outside the water from 1000 to 2000, where even
    // 500 above does not matter.
    const Case cases[] = {
        {"in the area 20 above", kit::Vector(1500.0f, 0.0f, terrain + 20.0f), false},
        {"in the area 19.9 above", kit::Vector(1500.0f, 0.0f, terrain + 19.9f), true},
        {"outside every area 500 above", kit::Vector(-1500.0f, 0.0f, terrain + 500.0f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        helicopter->ClearActions();
        EPerson* person = Person(kPersonRoleCivilian, c.at);
        EXPECT_EQ(Issue("EvacuatePerson", person), c.accepted);
        EXPECT_EQ(Classes(*helicopter), c.accepted ? "EActionFlyTo EActionEvacuatePerson" : "");
        mScene->RemoveActor(person);
    }
}

TEST_F(MedicalCommandsTest, EvacuatePersonTakesOnlyFreeCiviliansIntoAFreePlace)
{
    EVehicle* helicopter = Vehicle();
    // A single place is enough for the rows, since orders are only queued, and it lets one
    // transported person fill the helicopter later.
    helicopter->SetNumTransportPlaces(1, true);
    Select(helicopter, {"EvacuatePerson"});
    EOpenHouse* house = new EOpenHouse();
    Place(house, kit::Vector(2900.0f, -100.0f, 0.0f), kit::Vector(3100.0f, 100.0f, 300.0f));
    struct Case
    {
        const char* what;
        int32_t role;
        std::function<void(EPerson&)> stage;
        bool accepted;
    };
    // The rescue dog row keeps the civilian role of the accepted first row, so the flag in the
    // role alone makes the difference.
    const Case cases[] = {
        {"free civilian", kPersonRoleCivilian, nullptr, true},
        {"squad member", kPersonRoleSquad, nullptr, false},
        {"gangster", kPersonRoleGangster, nullptr, false},
        {"carried civilian", kPersonRoleCivilian, [](EPerson& p) { p.mCarried = 1; }, false},
        {"civilian in a house", kPersonRoleCivilian, [&](EPerson& p) { p.SetHouse(house); }, false},
        {"rescue dog", kPersonRoleCivilian, [](EPerson& p) { p.GetRole()->mIsRescueDog = 1; }, false},
        {"drowning person", kPersonRoleDrowning, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        helicopter->ClearActions();
        EPerson* person = Person(c.role, kit::Vector(800.0f, 0.0f, 0.0f));
        if (c.stage)
            c.stage(*person);
        EXPECT_EQ(Issue("EvacuatePerson", person), c.accepted);
        // This undoes the row that put the person in the house before he is removed. For the other
        // rows it changes nothing.
        person->SetHouse(nullptr);
        mScene->RemoveActor(person);
    }
    // the place taken: refused, and the unit cannot act at all
    EPerson* taken = Person(kPersonRoleCivilian, kit::Vector(800.0f, 800.0f, 0.0f));
    EXPECT_TRUE(helicopter->AddTransported(taken));
    EPerson* person = Person(kPersonRoleCivilian, kit::Vector(800.0f, 0.0f, 0.0f));
    helicopter->ClearActions();
    EXPECT_FALSE(Issue("EvacuatePerson", person));
    // With 3 persons counted and 1 injured, two are left uninjured, so the counters do not stand
    // in the way. The actor check then fails only while the place is taken and passes again once
    // it is free.
    mMission->SetCounter("Persons", 3);
    mMission->SetCounter("Injured Persons", 1);
    EXPECT_FALSE(Command("EvacuatePerson")->CheckActor(helicopter));
    EXPECT_TRUE(helicopter->RemoveTransported(taken));
    EXPECT_TRUE(Command("EvacuatePerson")->CheckActor(helicopter));
    // every person counted is injured
    mMission->SetCounter("Injured Persons", 3);
    // The place is free again, but 3 counted and 3 injured leave nobody uninjured, so the
    // helicopter cannot act at all.
    EXPECT_FALSE(Command("EvacuatePerson")->CheckActor(helicopter));
}

TEST_F(MedicalCommandsTest, TheTechnicalHelicopterTakesMarkedPersonsAndBringsItsRopeOverThem)
{
    EVehicle* helicopter = Vehicle();
    helicopter->SetNumTransportPlaces(2, true);
    auto* rope = Equip<EVFRescueHelicopter>(helicopter, EVFHelicopter::kTypeTechnicalRescue);
    // An offset along one axis only makes a turn visible, because turning it moves part of its
    // length to another axis.
    rope->mRope2Offset = kit::Vector(0.0f, 100.0f, 0.0f, 1.0f);
    Select(helicopter, {"EvacuatePerson"});
    EPerson* person = Person(kPersonRoleCivilian, kit::Vector(0.0f, 1000.0f, 0.0f));
    // A free civilian and two free places would satisfy the other helicopters. This type also
    // wants the person marked, so nothing is queued.
    EXPECT_FALSE(Issue("EvacuatePerson", person));
    EXPECT_EQ(Classes(*helicopter), "");

    // The mark is added to the flags already set, so that no other state of the person changes
    // along with it.
    person->SetFlags(person->GetFlags() | 0x1000000);
    ASSERT_TRUE(Issue("EvacuatePerson", person));
    // This has to stop the test on a mismatch, because the first action is cast below without a
    // check of its type.
    ASSERT_EQ(Classes(*helicopter), "EActionFlyTo EActionEvacuatePerson");
    // the offset turned to look from the helicopter towards the person
    const kit::Vector turned =
        kit::MatrixLookAt(helicopter->GetPosition(), person->GetPosition()) * rope->mRope2Offset;
    const auto* fly = static_cast<EActionFlyTo*>(helicopter->GetActionList().GetAt(0));
    EXPECT_NEAR(fly->mTarget.x, turned.x, 0.01f);
    // The flight target is the person's position plus the turned offset. The person stands at x 0
    // and y 1000, so x is the offset alone and y has 1000 added.
    EXPECT_NEAR(fly->mTarget.y, 1000.0f + turned.y, 0.01f);
    // the offset is not the identity's: the turn shows
    EXPECT_GT(std::abs(turned.x - rope->mRope2Offset.x) + std::abs(turned.y - rope->mRope2Offset.y), 1.0f);
}

} // namespace
