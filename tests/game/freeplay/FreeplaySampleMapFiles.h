/*
 * Pairs each path in the game's own folder layout with the committed file that supplies it, as
 * plain data for a test to go through before it plays the sample map.
 */
#pragma once
// The committed sample freeplay map 4100_fp1.k7m and every prototype and
// model it names: tests that play the committed map scan these first.

#include "../scene/PrototypeTestFixture.h"

// The first path keeps the mixed case of the game's folders. The second is the file in the source
// tree, with folders in lower case but some extensions in capitals:
// "Models/Objects/Misc/empty.MODEL" comes from "data/data/models/objects/misc/empty.MODEL". On a
// file system that tells case apart, the second path must match the disk exactly. An object added
// to the map needs its prototype here and also the models that prototype names. The array's size
// follows from its entries, so no count has to be kept in step, and inline lets several test files
// include the header and share one array.
inline const SampleFile kFreeplaySampleMapFiles[] = {
    {"Maps/4100_fp1.k7m", "data/data/maps/4100_fp1.k7m"},
    {"Prototypes/Persons/Samples/civilian.k7p", "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Prototypes/Persons/Samples/civilian_woman.k7p",
     "data/data/prototypes/persons/samples/civilian_woman.k7p"},
    {"Prototypes/Persons/Samples/civilian_kid.k7p", "data/data/prototypes/persons/samples/civilian_kid.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {"Prototypes/Houses/Samples/house.k7p", "data/data/prototypes/houses/samples/house.k7p"},
    {"Models/Houses/house.model", "data/data/models/houses/house.model"},
    {"Prototypes/Vehicles/Ambulance/rtw.k7p", "data/data/prototypes/vehicles/ambulance/rtw.k7p"},
    {"Models/Vehicles/Ambulance/rtw.model", "data/data/models/vehicles/ambulance/rtw.model"},
    {"Prototypes/Persons/Samples/paramedics.k7p", "data/data/prototypes/persons/samples/paramedics.k7p"},
    {"Prototypes/Persons/Samples/doctor.k7p", "data/data/prototypes/persons/samples/doctor.k7p"},
    {"Models/Persons/paramedics.model", "data/data/models/persons/paramedics.model"},
    {"Prototypes/Objects/Trees/tree01.k7p", "data/data/prototypes/objects/trees/tree01.k7p"},
    {"Models/Objects/Trees/tree01.MODEL", "data/data/models/objects/trees/tree01.MODEL"},
    {"Prototypes/Objects/Trees/log01.k7p", "data/data/prototypes/objects/trees/log01.k7p"},
    {"Models/Objects/Trees/log01.MODEL", "data/data/models/objects/trees/log01.MODEL"},
    {"Prototypes/Vehicles/Civil/civilcar.k7p", "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Models/Vehicles/van.model", "data/data/models/vehicles/van.model"},
    {"Models/Vehicles/Civil/car.model", "data/data/models/vehicles/civil/car.model"},
    {"Models/Persons/doctor.model", "data/data/models/persons/doctor.model"},
    {"Prototypes/Objects/Samples/trafficlight.k7p", "data/data/prototypes/objects/samples/trafficlight.k7p"},
    {"Models/Objects/trafficlight.model", "data/data/models/objects/trafficlight.model"},
    {"Prototypes/Objects/Equipment/roadblock.k7p", "data/data/prototypes/objects/equipment/roadblock.k7p"},
    {"Models/Objects/Equipment/roadblock.MODEL", "data/data/models/objects/equipment/roadblock.MODEL"},
};
