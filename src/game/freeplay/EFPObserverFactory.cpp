#include "game/freeplay/EFPObserverFactory.h"

namespace
{

EFPObserverFactory::Creator* ObserverCreators()
{
    static EFPObserverFactory::Creator creators[EFPObserver::kTypeCount] = {};
    return creators;
}

bool IsObserverType(int32_t typeId)
{
    return typeId >= 0 && typeId < EFPObserver::kTypeCount;
}

} // namespace

namespace EFPObserverFactory
{

bool SetCreator(int32_t typeId, Creator creator)
{
    if (!IsObserverType(typeId))
        return false;
    ObserverCreators()[typeId] = creator;
    return true;
}

void ClearCreators()
{
    for (int32_t i = 0; i < EFPObserver::kTypeCount; ++i)
        ObserverCreators()[i] = nullptr;
}

bool HasCreator(int32_t typeId)
{
    return IsObserverType(typeId) && ObserverCreators()[typeId] != nullptr;
}

std::unique_ptr<EFPObserver> Create(int32_t typeId)
{
    if (!HasCreator(typeId))
        return nullptr;
    std::unique_ptr<EFPObserver> observer = ObserverCreators()[typeId]();
    if (observer != nullptr)
        observer->SetTypeId(typeId);
    return observer;
}

} // namespace EFPObserverFactory
