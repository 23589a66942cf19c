// What the scene's console commands print and set.

#include "game/map/ELiquid.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"

void EScene::PrintSceneInfo() const
{
    ConsolePrintf("GeneriObjects:%d persons:%d vehicles:%d houses:%d openhouses:%d",
                  mGenericObjects.GetCount(), mPersons.GetCount(), mVehicles.GetCount(), mHouses.GetCount(),
                  mOpenHouses.GetCount());
}

// Returns false only when no actor has this id; an actor with no type name, or one that is not a
// generic object, still gives true.
bool EScene::PrintIdInfo(int32_t id) const
{
    EActor* actor = mActors.FindValue(id);
    if (actor == nullptr)
    {
        ConsolePrintf("?no such actor");
        return false;
    }
    if (const char* name = GetActorTypeName(actor->GetType()))
        ConsolePrintf("%s", name);
    if (EGenericObject* object = EActor::AsGenericObject(actor))
    {
        const BLString file = object->GetPrototypeFileA();
        const char* name = actor->GetNameA().GetText();
        // Either text may be null, and null for %s is undefined, so an empty string is printed
        // instead.
        ConsolePrintf("%i: %s (%s)", id, name != nullptr ? name : "",
                      file.GetText() != nullptr ? file.GetText() : "");
    }
    return true;
}

void EScene::SetLiquidFactor(float factor)
{
    // Reaches only the liquids in the map now; the factor is not kept here for later ones. The
    // cast is unchecked, so mLiquids must hold nothing but ELiquid.
    for (ActorMap::Node* node = mLiquids.First(); node != nullptr; node = mLiquids.Next(node))
        static_cast<ELiquid*>(node->mValue)->SetLiquidFactor(factor);
}
