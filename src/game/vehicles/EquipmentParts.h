#pragma once
// What the equipment classes with part objects share: the parts built from
// the vehicle prototype's children, the rotation the equipment poses its
// parts with, the size of a part's model and headings in degrees.
//
// A part is a plain object that the equipment owns and the scene does not
// register: its engine entity refers back to the vehicle, so that picking
// the part picks the vehicle. Main thread only.

#include "platform/kit/KitMath.h"

class EObject;
class EPrototypeChild;
class EVehicle;

namespace equipmentparts
{

// A plain object of the child's prototype, its instance set up and its
// entity tied to the vehicle, turned like the vehicle; null when the
// child's prototype cannot be found.
EObject* MakePart(EVehicle& vehicle, EPrototypeChild& child);
// Out of the scene grid (forced), then deleted; nothing for null.
void DeletePart(EObject* part);
// The vehicle's rotation; its engine entity's while the body is shown
// tilted (rocking or hopping), which turns the entity on its own.
kit::Matrix3 PoseRotation(const EVehicle& vehicle);
// The extent of the part model's collision box; zero without a model.
kit::Vector CollisionExtent(const EObject& part);
// The heading of the vector in degrees, folded into -180 .. 180.
float HeadingDegrees(const kit::Vector& v);
// Each column of the rotation scaled to unit length.
kit::Matrix3 NormalizeColumns(const kit::Matrix3& rotation);

} // namespace equipmentparts
