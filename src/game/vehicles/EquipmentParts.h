#pragma once
// What the equipment classes with part objects share: the parts built from
// the vehicle prototype's children, finding those children by name, the
// rotation the equipment poses its parts with, placing a part at its rest
// transform, the size of a part's model and headings in degrees.
//
// A part is an object that the equipment keeps on the vehicle: its engine
// entity refers back to the vehicle, so that picking the part picks the
// vehicle. Main thread only.

#include "platform/kit/KitMath.h"

#include <list>

class EGenericObject;
class EObject;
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

// A plain object of the child's prototype, not registered with the scene,
// its instance set up and its entity tied to the vehicle, turned like the
// vehicle; null when the child's prototype cannot be found.
EObject* MakePart(EVehicle& vehicle, EPrototypeChild& child);
// Out of the scene grid (forced), then deleted; nothing for null.
void DeletePart(EObject* part);
// A part for each child of that name (ignoring case) whose prototype can be
// found, appended to parts; with firstOnly set, only the first. Answers the
// last part made, with its child; null when none was made.
EObject* MakeNamedParts(EVehicle& vehicle, const char16_t* name, bool firstOnly, std::list<EObject*>& parts,
                        const EPrototypeChild** child);

// The vehicle's rotation as drawn: its engine entity's while the body is
// shown tilted (rocking or hopping, which turn the entity on its own),
// else its own.
kit::Matrix3 PoseRotation(const EVehicle& vehicle);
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

// The extent of the model's collision box of a part (or any object);
// zero without a model.
kit::Vector CollisionExtent(const EGenericObject& part);
// The heading of the vector in degrees, folded into -180 .. 180.
float HeadingDegrees(const kit::Vector& v);
// Each column of the rotation scaled to unit length.
kit::Matrix3 NormalizeColumns(const kit::Matrix3& rotation);

} // namespace equipmentparts
