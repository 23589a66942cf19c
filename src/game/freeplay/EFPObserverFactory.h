#pragma once
// The load factory of the freeplay observers: a creator per type id (0 to
// 44), each making its class with the default constructor. The train
// observer (type 4) is built in; the other classes register their creators
// at start-up as they come; a type id without a creator makes nothing, as
// does one outside the table. The contamination observer (type 2) that the
// map's set-up makes for an industrial site has a second creator that takes
// the site's objects. Main thread only.

#include "game/freeplay/EFPObserver.h"

#include <cstdint>
#include <memory>

class EGenericObject;
class ETrigger;

namespace EFPObserverFactory
{

using Creator = std::unique_ptr<EFPObserver> (*)();
using ContaminationCreator = std::unique_ptr<EFPObserver> (*)(EGenericObject& house, EGenericObject& object,
                                                              ETrigger& trigger, int32_t kind);
inline constexpr int32_t kContaminationType = 2;

// False for a type id outside the table (nothing changes then); a null
// creator takes the type's creator away.
bool SetCreator(int32_t typeId, Creator creator);
// Every type back to its built-in creator (none but the train's), and no
// contamination creator.
void ClearCreators();
bool HasCreator(int32_t typeId);
// A new observer of the type, its type id set; null for a type id outside
// the table or without a creator.
std::unique_ptr<EFPObserver> Create(int32_t typeId);
// The site's contamination observer of the kind, its type id set; null
// without a creator.
void SetContaminationCreator(ContaminationCreator creator);
std::unique_ptr<EFPObserver> CreateContamination(EGenericObject& house, EGenericObject& object,
                                                 ETrigger& trigger, int32_t kind);

} // namespace EFPObserverFactory
