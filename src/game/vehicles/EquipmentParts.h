#pragma once
// What the small equipment classes (spotlight, hose connectors) share about
// the objects they keep on a vehicle: finding the prototype's child by name,
// pointing a part's entity back at the vehicle so that picking the part
// picks the vehicle, placing a part at a rest transform relative to the
// vehicle, and taking a part out of the scene grid or the scene.

#include "platform/kit/KitMath.h"

class EGenericObject;
class EPrototype;
class EPrototypeChild;
class EVehicle;

namespace equipmentparts
{

// The first child of the vehicle's prototype with that name (ignoring
// case); null without one.
EPrototypeChild* FindChild(const EVehicle& vehicle, const char16_t* name);
// The last such child.
EPrototypeChild* FindLastChild(const EVehicle& vehicle, const char16_t* name);
// The child's prototype, asked of the prototype manager when not yet
// resolved; null when there is none.
EPrototype* ChildPrototype(EPrototypeChild& child);

// The vehicle's rotation as drawn: its engine entity's while the body rocks
// (the entity then carries a tilted rotation of its own), else its own.
kit::Matrix3 ShownRotation(const EVehicle& vehicle);
// The vehicle's engine entity's position and rotation; the vehicle's own
// without an entity.
void EntityTransform(const EVehicle& vehicle, kit::Vector& position, kit::Matrix3& rotation);

// The part's entity names the vehicle as its owner.
void PointEntityAtVehicle(EGenericObject& part, EVehicle& vehicle);
// The part at base + rotation x rest position, turned by rotation x rest
// rotation.
void PlaceAtRest(EGenericObject& part, const kit::Vector& base, const kit::Matrix3& rotation,
                 const kit::Vector& restPosition, const kit::Matrix3& restRotation);
// Takes the part out of the scene grid, even where the grid would keep it.
void RemoveFromGrid(EGenericObject& part);
// Unregisters a scene object (deleted by the scene; in the editor, where
// the scene keeps it, deleted here).
void RemoveFromScene(EGenericObject& object);

} // namespace equipmentparts
