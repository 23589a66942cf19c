/*
 * Turns a stored file name into a prototype: one function brings an old extension up to date, one
 * checks the path against its device, and one asks the prototype manager. The accepted lookup runs
 * the path check itself but leaves the extension alone, so a caller holding an old name converts
 * it first. The dummy lookup builds its own path and goes straight to the manager. No state is
 * kept here.
 */
#include "game/objects/PrototypeLookup.h"

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/FSDevice.h"

namespace protolookup
{

BLWString WithCurrentExtension(const BLWString& file)
{
    const int32_t n = file.Length();
    // The length test comes first so that Right(4) has four characters to take. "a.J6P" has n = 5
    // and gives Left(1) + ".k7p" = "a.k7p".
    if (n >= 4 && file.Right(4).EqualsNoCase(u".j6p"))
        return file.Left(n - 4) + BLWString(u".k7p");
    return file;
}

bool IsAcceptedPrototypePath(const BLWString& file)
{
    const BLWString device = BLFileSystem::DeviceNameOf(file);
    if (!device.EqualsNoCase(u"base") && !device.EqualsNoCase(u"mod"))
        return false;
    BLFileSystem* fs = BLFileSystem::GetInstance();
    FSDevice* owner = fs != nullptr ? fs->GetDevice(device) : nullptr;
    if (owner == nullptr)
        return false;
    // Skips the device name and its colon: for "mod:a/b.k7p" Mid starts at 4 and takes 11 - 3 - 1
    // = 7 characters, "a/b.k7p".
    const BLWString path = file.Mid(device.Length() + 1, file.Length() - device.Length() - 1);
    return owner->Admits(path);
}

EPrototype* FindAcceptedPrototype(const BLWString& file)
{
    if (!IsAcceptedPrototypePath(file))
        return nullptr;
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    // the manager knows its files by their "mod:" paths, and "mod:" falls
    // back to the "base:" tree: both forms name the same prototype
    const BLWString device = BLFileSystem::DeviceNameOf(file);
    if (device.EqualsNoCase(u"base"))
        return manager->GetPrototype(BLWString(u"mod:") +
                                     file.Mid(device.Length() + 1, file.Length() - device.Length() - 1));
    return manager->GetPrototype(file);
}

EPrototype* FindDummyPrototype(int32_t kind)
{
    const char* folder = "Objects";
    const char* suffix = "";
    switch (kind)
    {
    case EPrototype::kTypePerson:
        folder = "Persons";
        break;
    case EPrototype::kTypeHouse:
        folder = "Houses";
        break;
    case EPrototype::kTypeVehicle:
        folder = "Vehicles";
        break;
    case EPrototype::kTypeOpenHouse:
        folder = "OpenHouses";
        suffix = "_floor";
        break;
    // Any kind not listed above keeps the "Objects" folder and the empty suffix.
    default:
        break;
    }
    const BLString dummy = BLString::Formatted("mod:Prototypes/%s/Dummy/missing%s.k7p", folder, suffix);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    EPrototype* prototype = manager != nullptr ? manager->GetPrototype(BLWString(dummy.GetText())) : nullptr;
    // A missing manager ends here too and prints the same line as a file that did not load.
    if (prototype == nullptr)
        ConsolePrintf("Couldn't load dummy prototype mod:Prototypes/%s/Dummy/missing%s.k7p. Missing "
                      "directories?",
                      folder, suffix);
    return prototype;
}

} // namespace protolookup
