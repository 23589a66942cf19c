#pragma once
// The load factory of the freeplay observers: a creator per type id (0 to
// 44), each making its class with the default constructor. The observer
// classes register their creators at start-up as they come; a type id
// without a creator makes nothing, as does one outside the table. Main
// thread only.

#include "game/freeplay/EFPObserver.h"

#include <cstdint>
#include <memory>

namespace EFPObserverFactory
{

using Creator = std::unique_ptr<EFPObserver> (*)();

// False for a type id outside the table (nothing changes then); a null
// creator takes the type's creator away.
bool SetCreator(int32_t typeId, Creator creator);
void ClearCreators();
bool HasCreator(int32_t typeId);
// A new observer of the type, its type id set; null for a type id outside
// the table or without a creator.
std::unique_ptr<EFPObserver> Create(int32_t typeId);

} // namespace EFPObserverFactory
