#pragma once
// The harbour of campaign mission 5 as its committed sample map holds it:
// the vehicle prototypes the generator in TransportAidMapTest.cpp writes
// (one per function kind the mission acts on), the committed files the
// map's prototypes need, and the names and places the tests look for.

#include "../objects/KindTestFixture.h"
#include "game/missions/EMission05.h"

#include <cstdint>

namespace harbour
{

constexpr const char* kMapFile = "Maps/Missions/mission05.k7m";
constexpr const char* kRepoMapFile = "data/data/maps/missions/mission05.k7m";
constexpr const char* kPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kObjectFile = "Prototypes/Objects/Samples/crate.k7p";
constexpr const char* kCivilCarFile = "Prototypes/Vehicles/Civil/civilcar.k7p";
// what the boat transporters carry, and the pose of their ramp
constexpr const char* kCarriedBoatFile = "Prototypes/Vehicles/Fire/fmb.k7p";
constexpr const char* kRampPoseFile = "Prototypes/Objects/Transporter/ramp_pose.k7p";
// the rope helicopter's lift arm
constexpr const char* kLiftArmFile = "Prototypes/Objects/ObjectChildren/fgr_t_liftarm01.k7p";
// the ambulance and its crew: a doctor and the paramedic pair
constexpr const char* kAmbulanceFile = "Prototypes/Vehicles/Ambulance/rtw_crew.k7p";
constexpr const char* kDoctorFile = "Prototypes/Persons/Samples/doctor.k7p";
constexpr const char* kParamedicsFile = "Prototypes/Persons/Samples/paramedics.k7p";
// the recovery crane's truck and boom, which the harbour's crane takes
constexpr const char* kCraneTruckFile = "Prototypes/Vehicles/Tec/fgrr.k7p";
// the paramedic pair once it carries a patient on its stretcher
constexpr const char* kParamedicsCarryingFile = "Prototypes/Persons/Samples/paramedicsinjured.k7p";
// the high-rise parts: a house with a roof fire and a hall fire
constexpr const char* kHighriseFile = "Prototypes/Houses/Samples/house.k7p";

struct HarbourVehicle
{
    const char* file;
    const char16_t* title;
    const char16_t* model;
    int32_t kind;
};
const HarbourVehicle kVehicles[] = {
    {"Prototypes/Vehicles/Harbour/crane.k7p", u"TEC Crane", u"mod:Models/Vehicles/TEC/crane.model",
     EMission05::kCrane},
    {"Prototypes/Vehicles/Harbour/rw.k7p", u"TEC RW", u"mod:Models/Vehicles/TEC/rw.model",
     EMission05::kEquipmentCarrier},
    {"Prototypes/Vehicles/Harbour/divers.k7p", u"Fire Diver Van", u"mod:Models/Vehicles/Fire/divers.model",
     EMission05::kDiverReserve},
    {"Prototypes/Vehicles/Harbour/fireboat.k7p", u"Fire Boat", u"mod:Models/Vehicles/boat/fireboat.model",
     EMission05::kFireBoat},
    {"Prototypes/Vehicles/Harbour/rescueboat.k7p", u"Fire Rescue Boat",
     u"mod:Models/Vehicles/boat/rescueboat.model", EMission05::kRescueBoat},
    {"Prototypes/Vehicles/Harbour/reserveboat.k7p", u"Fire Boat Transporter",
     u"mod:Models/Vehicles/Fire/tfmb.model", EMission05::kBoatReserve},
    {"Prototypes/Vehicles/Harbour/rescuehc.k7p", u"TEC FGrT BH", u"mod:Models/Vehicles/Heli/bh.model",
     EMission05::kRopeHelicopter},
};

// The vehicle prototypes the generator writes, with their committed copies.
const SampleFile kPrototypes[] = {
    {kVehicles[0].file, "data/data/prototypes/vehicles/harbour/crane.k7p"},
    {kVehicles[1].file, "data/data/prototypes/vehicles/harbour/rw.k7p"},
    {kVehicles[2].file, "data/data/prototypes/vehicles/harbour/divers.k7p"},
    {kVehicles[3].file, "data/data/prototypes/vehicles/harbour/fireboat.k7p"},
    {kVehicles[4].file, "data/data/prototypes/vehicles/harbour/rescueboat.k7p"},
    {kVehicles[5].file, "data/data/prototypes/vehicles/harbour/reserveboat.k7p"},
    {kVehicles[6].file, "data/data/prototypes/vehicles/harbour/rescuehc.k7p"},
};

// What the map's prototypes need that is committed already.
const SampleFile kMapSamples[] = {
    {kPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {kObjectFile, "data/data/prototypes/objects/samples/crate.k7p"},
    {"Prototypes/Objects/Samples/crate.smu", "data/data/prototypes/objects/samples/crate.smu"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/crate.model", "data/data/models/objects/crate.model"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {kHighriseFile, "data/data/prototypes/houses/samples/house.k7p"},
    {"Prototypes/Houses/Samples/house.smu", "data/data/prototypes/houses/samples/house.smu"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {"Models/Vehicles/TEC/crane.model", "data/data/models/vehicles/tec/crane.model"},
    {"Models/Vehicles/TEC/rw.model", "data/data/models/vehicles/tec/rw.model"},
    {"Models/Vehicles/Fire/divers.model", "data/data/models/vehicles/fire/divers.model"},
    {"Models/Vehicles/Civil/car.model", "data/data/models/vehicles/civil/car.model"},
    // the sunken cars
    {kCivilCarFile, "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Prototypes/Vehicles/Samples/van_door.k7p", "data/data/prototypes/vehicles/samples/van_door.k7p"},
    {"Models/Vehicles/van_door.model", "data/data/models/vehicles/van_door.model"},
    {"Models/Vehicles/boat/boat.model", "data/data/models/vehicles/boat/boat.model"},
    {"Models/Vehicles/boat/rescueboat.model", "data/data/models/vehicles/boat/rescueboat.model"},
    {"Models/Vehicles/boat/reserveboat.model", "data/data/models/vehicles/boat/reserveboat.model"},
    {"Models/Vehicles/boat/fireboat.model", "data/data/models/vehicles/boat/fireboat.model"},
    {"Models/Vehicles/heli/heli.model", "data/data/models/vehicles/heli/heli.model"},
    // the crane's strap and the rescue boats' pontoon
    {"Prototypes/Objects/ObjectChildren/fgr_t_strap01.k7p",
     "data/data/prototypes/objects/objectchildren/fgr_t_strap01.k7p"},
    {"Models/Objects/ObjectChildren/fgr_t_strap01.model",
     "data/data/models/objects/objectchildren/fgr_t_strap01.model"},
    {"Prototypes/Vehicles/Tec/fgrb_ponton_super.k7p",
     "data/data/prototypes/vehicles/tec/fgrb_ponton_super.k7p"},
    {"Models/Vehicles/Boat/pontoon.model", "data/data/models/vehicles/boat/pontoon.model"},
    // the boat transporter's fire boat, its dummy on the truck and its ramp
    // poses, and the unit the truck puts into the water by
    {kCarriedBoatFile, "data/data/prototypes/vehicles/fire/fmb.k7p"},
    {"Prototypes/Vehicles/Fire Department/fmb_anim.k7p",
     "data/data/prototypes/vehicles/fire department/fmb_anim.k7p"},
    {kRampPoseFile, "data/data/prototypes/objects/transporter/ramp_pose.k7p"},
    {"Models/Vehicles/Fire/tfmb.model", "data/data/models/vehicles/fire/tfmb.model"},
    {"Models/Vehicles/Boat/support.model", "data/data/models/vehicles/boat/support.model"},
    {"Units/Vehicles/Fire Department/FMB/unit.xml", "data/data/Units/Vehicles/Fire Department/FMB/unit.xml"},
    // the rope helicopter's body, lift arm, strap and stretchers
    {"Models/Vehicles/Heli/bh.model", "data/data/models/vehicles/heli/bh.model"},
    {kLiftArmFile, "data/data/prototypes/objects/objectchildren/fgr_t_liftarm01.k7p"},
    {"Models/Objects/ObjectChildren/fgr_t_liftarm01.model",
     "data/data/models/objects/objectchildren/fgr_t_liftarm01.model"},
    {"Models/Objects/ObjectChildren/fgr_t_stretcher01.model",
     "data/data/models/objects/objectchildren/fgr_t_stretcher01.model"},
    {"Models/Objects/ObjectChildren/fgr_t_stretcher02.model",
     "data/data/models/objects/objectchildren/fgr_t_stretcher02.model"},
    // the ambulance and its crew, the doctor's case
    {kAmbulanceFile, "data/data/prototypes/vehicles/ambulance/rtw_crew.k7p"},
    {"Models/Vehicles/Ambulance/rtw.model", "data/data/models/vehicles/ambulance/rtw.model"},
    {kDoctorFile, "data/data/prototypes/persons/samples/doctor.k7p"},
    {kParamedicsFile, "data/data/prototypes/persons/samples/paramedics.k7p"},
    {kParamedicsCarryingFile, "data/data/prototypes/persons/samples/paramedicsinjured.k7p"},
    // the whirlpool's foam
    {"Prototypes/Objects/Particles/whirlpool.k7p", "data/data/prototypes/objects/particles/whirlpool.k7p"},
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    {"Models/Persons/doctor.model", "data/data/models/persons/doctor.model"},
    {"Prototypes/Objects/Equipment/vxcase.k7p", "data/data/prototypes/objects/equipment/vxcase.k7p"},
    {"Models/Objects/Equipment/vxcase.MODEL", "data/data/models/objects/equipment/vxcase.MODEL"},
    // the crane's truck, its boom's parts and their models
    {kCraneTruckFile, "data/data/prototypes/vehicles/tec/fgrr.k7p"},
    {"Prototypes/Objects/Crane/crane_base.k7p", "data/data/prototypes/objects/crane/crane_base.k7p"},
    {"Prototypes/Objects/Crane/crane_arm.k7p", "data/data/prototypes/objects/crane/crane_arm.k7p"},
    {"Prototypes/Objects/Crane/crane_arm2.k7p", "data/data/prototypes/objects/crane/crane_arm2.k7p"},
    {"Prototypes/Objects/Crane/crane_arm3.k7p", "data/data/prototypes/objects/crane/crane_arm3.k7p"},
    {"Prototypes/Objects/Crane/crane_arm4.k7p", "data/data/prototypes/objects/crane/crane_arm4.k7p"},
    {"Prototypes/Objects/Crane/crane_hook.k7p", "data/data/prototypes/objects/crane/crane_hook.k7p"},
    {"Models/Vehicles/Crane/truck.model", "data/data/models/vehicles/crane/truck.model"},
    {"Models/Vehicles/Crane/base.model", "data/data/models/vehicles/crane/base.model"},
    {"Models/Vehicles/Crane/arm.model", "data/data/models/vehicles/crane/arm.model"},
    {"Models/Vehicles/Crane/arm2.model", "data/data/models/vehicles/crane/arm2.model"},
    {"Models/Vehicles/Crane/arm3.model", "data/data/models/vehicles/crane/arm3.model"},
    {"Models/Vehicles/Crane/arm4.model", "data/data/models/vehicles/crane/arm4.model"},
    {"Models/Vehicles/Crane/hook.model", "data/data/models/vehicles/crane/hook.model"},
    // the buoy a diver leaves over what he found
    {"Prototypes/Objects/Misc/buoy01.k7p", "data/data/prototypes/objects/misc/buoy01.k7p"},
    {"Models/Objects/Misc/buoy01.model", "data/data/models/objects/misc/buoy01.model"},
};

// The squad on the quay: two divers, a firefighter, a paramedic.
struct Rescuer
{
    const char16_t* name;
    const char* command;
};
const Rescuer kRescuers[] = {
    {u"diver1", "Dive"},
    {u"diver2", "Dive"},
    {u"firefighter", "Extinguish"},
    {u"medic", "Heal"},
};

// Where the harbour lies on the map: the quay along y = kQuayY, the basin
// north of it, the whirlpool's centre in the basin.
constexpr float kQuayY = 5000.0f;
constexpr float kBasinY = 6500.0f;
constexpr float kWhirlpoolX = 6500.0f;
constexpr float kWhirlpoolY = 7200.0f;
// The divers' water: a square of 1700 round this x on the basin's line, over
// the sunken cars and up to the whirlpool's centre; the boats lie south of it.
constexpr float kDivingX = 5700.0f;
constexpr float kDivingHalf = 850.0f;
// The first sunken car lies at the quay's edge, within reach of the crane
// on the quay.
constexpr float kCarsY = 4640.0f;
// The upper parts of the two high-rise houses east of the quay, where
// their persons are.
constexpr float kHighriseAX = 9500.0f;
constexpr float kHighriseBX = 10900.0f;
// The playing area's western edge, just east of the squad's gate.
constexpr float kPlayingAreaWest = 600.0f;
// Where the ambulance and its crew wait on the quay, west of the squad.
constexpr float kCareX = 3800.0f;
// The boat transporters' landing stage on the quay's edge east of the
// diving water, pointing out over the basin.
constexpr float kStageX = 7400.0f;
constexpr float kStageY = 4400.0f;
constexpr float kStageRadius = 800.0f;

} // namespace harbour
