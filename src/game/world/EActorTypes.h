#pragma once
// Actor kinds: every actor carries exactly one of these bits as its type,
// and type masks select actors in the scene's lists and the grid's queries.

#include <cstdint>

enum ActorType : int32_t
{
    kActorUnknown = 1,
    kActorObject = 2,
    kActorHouse = 4,
    kActorVehicle = 8,
    kActorPerson = 16,
    kActorLiquid = 32,
    kActorVirtualObject = 64,
    kActorFireObject = 128,
    kActorPath = 256,
    kActorForceField = 512,
    kActorForceVolume = 1024,
    kActorTrigger = 2048,
    kActorStreet = 4096,
    kActorOpenHouse = 8192,
    kActorSpawnPoint = 0x4000,
    kActorDetailPolygon = 0x8000,
    kActorWaitingPoint = 0x10000,
    kActorAmbientPolygon = 0x20000,
    kActorBridgeInstallPoint = 0x40000,
    kActorStoppingPoint = 0x80000,
    kActorDecal = 0x100000,
    kActorStartEntryPoint = 0x200000,
};

// Objects, houses, vehicles, persons and open houses: the physical objects
// made from prototypes.
constexpr int32_t kActorGenericMask =
    kActorObject | kActorHouse | kActorVehicle | kActorPerson | kActorOpenHouse;

// The one-bit type is a generic kind.
constexpr bool IsGenericActorType(int32_t type)
{
    return type == kActorObject || type == kActorHouse || type == kActorVehicle || type == kActorPerson ||
           type == kActorOpenHouse;
}

// The console's word for a kind ("Object", "Brigdeinstall" ...); null for a
// value that is not one of the bits above.
const char* GetActorTypeName(int32_t type);

class EActor;
class EAmbientPolygon;
class EBridgeInstallPoint;
class EDecal;
class EDetailPolygon;
class EFireObject;
class EForceField;
class EForceVolume;
class EGenericObject;
class EHouse;
class ELiquid;
class EObject;
class EOpenHouse;
class EPath;
class EPerson;
class ESpawnPoint;
class EStartEntryPoint;
class EStoppingPoint;
class EStreet;
class ETrigger;
class EVehicle;
class EVirtualObject;
class EWaitingPoint;
