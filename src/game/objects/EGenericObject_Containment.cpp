// The links by identifier between a container or carrier and what it holds.

#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"

#include <algorithm>

namespace
{

// The carried person's placement modes: free height while carried, the
// custom placement once set down.
constexpr int32_t kPlacementFree = 0;
constexpr int32_t kPlacementCustom = 6;

bool BothPersons(const EGenericObject* a, const EGenericObject* b)
{
    return a->GetType() == kActorPerson && b->GetType() == kActorPerson;
}

} // namespace

EGenericObject* EGenericObject::GetContainer() const
{
    // Id 0 stands for no container, while the carrier and carried-person links below use -1 for
    // none.
    if (mContainerId == 0)
        return nullptr;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(mContainerId) : nullptr;
}

bool EGenericObject::SetContainer(EGenericObject* container)
{
    // This sets one side of the link and leaves the container's id list alone; AddContained and
    // RemoveContained change both sides.
    mContainerId = container != nullptr ? container->GetId() : 0;
    return true;
}

void EGenericObject::AddContained(EGenericObject* object)
{
    if (object == nullptr)
        return;
    if (BothPersons(this, object))
    {
        // A person holding a person is a carry, not containment: neither mContainedIds nor
        // mContainerId is touched.
        mCarriedPersonId = object->GetId();
        object->mPlacement = kPlacementFree;
        return;
    }
    mContainedIds.push_back(object->GetId());
    object->mContainerId = GetId();
}

void EGenericObject::RemoveContained(EGenericObject* object)
{
    if (object == nullptr)
        return;
    if (BothPersons(this, object))
    {
        object->mHeightOffset = 0.0f;
        object->mPlacement = kPlacementCustom;
        mCarriedPersonId = -1;
        return;
    }
    const auto it = std::find(mContainedIds.begin(), mContainedIds.end(), object->GetId());
    // An object that is not listed here keeps its container id, since that id may name another
    // container.
    if (it == mContainedIds.end())
        return;
    mContainedIds.erase(it);
    object->mContainerId = 0;
}

void EGenericObject::SetCarrier(EGenericObject* carrier, bool hide)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (carrier != nullptr)
    {
        mCarrierId = carrier->GetId();
        if (hide)
        {
            // A hidden object returns here, so the router and waiting point steps below apply to
            // one that stays in view while carried.
            Hide();
            return;
        }
        if (router != nullptr)
            router->RemoveObject(this);
        Show();
        if (mWaitingPoint != nullptr)
            mWaitingPoint->SetActive(false);
        return;
    }
    mCarrierId = -1;
    // The hidden state has to be read before Show runs below, so an object that was hidden is not
    // added to the router here.
    if (!IsHidden() && router != nullptr)
        router->AddObject(this);
    Show();
}
