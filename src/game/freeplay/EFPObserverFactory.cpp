/*
 * Maps type ids to functions that make observers, in a table that fills itself with the built-in
 * creators on first use. SetCreator changes single entries, Create looks one up and stamps the
 * type id on the result, and the contamination creator has a slot of its own beside the table.
 */
#include "game/freeplay/EFPObserverFactory.h"

#include "game/freeplay/EFPObserverTrain.h"

namespace
{

// The creators of the classes the freeplay core has itself.
void SetBuiltInCreators(EFPObserverFactory::Creator* creators)
{
    for (int32_t i = 0; i < EFPObserver::kTypeCount; ++i)
        creators[i] = nullptr;
    creators[EFPObserver::kTypeTrain] = &EFPObserverTrain::Create;
}

EFPObserverFactory::Creator* ObserverCreators()
{
    // Being local to the function, the table is ready for whichever caller comes first, even one
    // running during static initialisation.
    static EFPObserverFactory::Creator creators[EFPObserver::kTypeCount] = {};
    // The comma expression runs the filling once, with the first call; later calls leave
    // registered creators in place.
    static const bool ready = (SetBuiltInCreators(creators), true);
    (void)ready;
    return creators;
}

EFPObserverFactory::ContaminationCreator& ContaminationSlot()
{
    static EFPObserverFactory::ContaminationCreator creator = nullptr;
    return creator;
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
    SetBuiltInCreators(ObserverCreators());
    ContaminationSlot() = nullptr;
}

void SetContaminationCreator(ContaminationCreator creator)
{
    ContaminationSlot() = creator;
}

std::unique_ptr<EFPObserver> CreateContamination(EGenericObject& house, EGenericObject& object,
                                                 ETrigger& trigger, int32_t kind)
{
    if (ContaminationSlot() == nullptr)
        return nullptr;
    std::unique_ptr<EFPObserver> observer = ContaminationSlot()(house, object, trigger, kind);
    if (observer != nullptr)
        observer->SetTypeId(kContaminationType);
    return observer;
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
    // A default-constructed observer has type -1; with the id set here, its SerializeFrom refuses
    // a record of another type.
    if (observer != nullptr)
        observer->SetTypeId(typeId);
    return observer;
}

} // namespace EFPObserverFactory
