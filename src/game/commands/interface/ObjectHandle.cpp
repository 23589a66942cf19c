/*
 * Resolves a stored actor pointer and identifier against the scene before an operation reaches the
 * actor. Attach records the pair, and IsValid looks the identifier up again on each call, so
 * nothing is cached and a handle can turn invalid between two calls. The getters and setters
 * branch on that answer and then forward to the actor, or fall back to a neutral value. The route
 * and terrain setters also narrow the actor to a kind, change it, and then tell the route finder,
 * in that order.
 */
#include "game/commands/interface/ObjectHandle.h"

#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"

#include <cstring>

namespace
{
// The type bit an invalid handle answers: "unknown".
constexpr int32_t kUnknownType = 1;
} // namespace

ObjectHandle::ObjectHandle(EActor* actor)
{
    Attach(actor);
}

void ObjectHandle::Attach(EActor* actor)
{
    mActor = actor;
    // The identifier is read once, here, while the actor is known to exist; IsValid later compares
    // against this copy and need not read it from the actor.
    mObjectId = actor != nullptr ? actor->GetId() : 0;
}

kit::Vector& ObjectHandle::GetPosition(kit::Vector& out) const
{
    if (!IsValid())
    {
        out = kit::Vector(0.0f, 0.0f, 0.0f);
        return out;
    }
    out = mActor->GetCenter();
    return out;
}

void ObjectHandle::SetPosition(const kit::Vector& position)
{
    (void)position;
}

void ObjectHandle::DrawBoundingBox(uint8_t red, uint8_t green, uint8_t blue) const
{
    if (IsValid())
        mActor->DrawBoundingBox(red, green, blue);
}

bool ObjectHandle::IsValid() const
{
    // Without this test an empty handle could pass the final comparison: if the scene answers null
    // for an identifier it does not hold, null would equal null.
    if (mActor == nullptr)
        return false;
    // The stored pointer is only compared below, never followed, so the check itself does not
    // touch an actor that may be gone.
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    // the actor under the identifier must be the one the handle was made
    // on: a removed actor's identifier may be given to another since
    return scene->GetActor(mObjectId) == mActor;
}

int32_t ObjectHandle::GetId() const
{
    return IsValid() ? mActor->GetId() : 0;
}

int32_t ObjectHandle::GetType() const
{
    return IsValid() ? mActor->GetType() : kUnknownType;
}

BLString ObjectHandle::GetName() const
{
    if (!IsValid())
        return BLString("");
    return mActor->GetNameA();
}

bool ObjectHandle::HasName(const char* name) const
{
    if (name == nullptr || !IsValid())
        return false;
    return mActor->GetNameA().EqualsNoCase(name);
}

bool ObjectHandle::NameStartsWith(const char* prefix) const
{
    if (prefix == nullptr || !IsValid())
        return false;
    const BLString& name = mActor->GetNameA();
    const int32_t length = static_cast<int32_t>(std::strlen(prefix));
    // A name shorter than the prefix cannot match, so it is refused before the cut. For "fire" and
    // "FireTruck" the length is 4, Left gives "Fire", and the comparison without case succeeds.
    if (name.Length() < length)
        return false;
    return name.Left(length).EqualsNoCase(prefix);
}

bool ObjectHandle::IsHidden() const
{
    return IsValid() ? mActor->IsHidden() : true;
}

void ObjectHandle::Hide()
{
    if (IsValid())
        mActor->Hide();
}

void ObjectHandle::Show()
{
    if (IsValid())
        mActor->Show();
}

float ObjectHandle::GetRadius() const
{
    return IsValid() ? mActor->GetRadius() : 0.0f;
}

float ObjectHandle::GetRadius2D() const
{
    return IsValid() ? mActor->GetRadius2D() : 0.0f;
}

float ObjectHandle::GetHeight() const
{
    if (!IsValid())
        return 0.0f;
    return mActor->GetBoxMax().z - mActor->GetBoxMin().z;
}

float ObjectHandle::GetDistance(const ObjectHandle* other) const
{
    if (!IsValid() || other == nullptr || !other->IsValid())
        return 0.0f;
    // Both handles have passed their own IsValid by now, so both pointers may be followed.
    return mActor->GetDistance(other->mActor);
}

kit::Vector& ObjectHandle::GetCommandTargetPosition(kit::Vector& out, const ObjectHandle* other,
                                                    int32_t mode) const
{
    if (!IsValid())
    {
        out = kit::Vector(0.0f, 0.0f, 0.0f);
        return out;
    }
    const EActor* otherActor = other != nullptr ? other->mActor : nullptr;
    out = mActor->GetCommandTargetPosition(otherActor, mode, kit::Vector(0.0f, 0.0f, 0.0f, 0.0f));
    return out;
}

bool ObjectHandle::SetRouteFinderValue(int32_t value)
{
    if (!IsValid())
        return false;
    EGenericObject* object = EActor::AsGenericObject(mActor);
    if (object == nullptr)
        return false;
    // the integer the map record keeps after the flag word
    object->mCarrierId = value;
    // The value is stored before this call so that the route finder works from the new one.
    // Without a route finder the value still stays on the object and the answer is true.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(object);
    return true;
}

bool ObjectHandle::RemoveFromRouteFinder()
{
    if (!IsValid())
        return false;
    EGenericObject* object = EActor::AsGenericObject(mActor);
    if (object == nullptr)
        return false;
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->RemoveObject(object);
    // True tells that the actor was of a generic kind; it is also returned when there is no route
    // finder to remove it from.
    return true;
}

bool ObjectHandle::SetTerrainType(const char* name)
{
    if (!IsValid())
        return false;
    EVirtualObject* area = EActor::AsVirtualObject(mActor);
    if (area == nullptr)
        return false;
    // A null name is passed on as empty text, and the area changes before the route finder is told
    // to refresh its terrain.
    area->SetTerrainType(BLString(name != nullptr ? name : ""));
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObjectTerrain(area);
    return true;
}

bool ObjectHandle::IsPointInside(float x, float y) const
{
    if (!IsValid())
        return false;
    const EVirtualObject* area = EActor::AsVirtualObject(mActor);
    return area != nullptr && area->GetOutline().IsPointInside(x, y);
}

void ObjectHandle::SetActorValue(int32_t value)
{
    if (IsValid())
        mActor->SetExtra(value);
}

int32_t ObjectHandle::GetActorValue() const
{
    return IsValid() ? mActor->GetExtra() : 0;
}
