#include "game/persons/EPerson.h"

#include "game/objects/EOpenHouse.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitGame.h"

// Least bodies where the person's own rules are still to come; each group
// of the header is filled in by its own file.

bool PersonDanger::SerializeTo(EArchive* archive)
{
    (void)archive;
    return true;
}

bool PersonDanger::SerializeFrom(EArchive* archive)
{
    (void)archive;
    return true;
}

EPerson::EPerson(EPrototype* prototype, uint8_t creationFlag)
    : EGenericObject(kActorPerson, prototype, creationFlag)
{
    mDangers.reserve(6);
    SetDefaults();
}

void EPerson::SetDefaults()
{
    mMoveSpeed = 4.0f;
    mRole = std::make_unique<PersonRoleCivilian>(this, 0);
}

void EPerson::ApplyPrototype(EPrototype* prototype)
{
    (void)prototype;
}

void EPerson::SetHouse(EOpenHouse* house)
{
    if (mHouse != nullptr)
        mHouse->RemoveOccupant(this);
    mHouse = house;
    mHouseId = house != nullptr ? house->GetId() : -1;
    if (house != nullptr)
        house->AddOccupant(this, IsSquad());
}

EPerson::~EPerson()
{
    if (mHouse != nullptr)
        mHouse->RemoveOccupant(this);
    RemoveEquipment();
}

void EPerson::SetEscapeMode(bool escape, bool abortActions, bool followPath)
{
    (void)abortActions;
    (void)followPath;
    if (mRole != nullptr)
        mRole->mEscapeMode = escape ? 1 : 0;
}

bool EPerson::StartEscape()
{
    if (mRole == nullptr || mRole->mEscapeMode != 0)
        return false;
    SetEscapeMode(true, true, true);
    return true;
}

void EPerson::SetUnderTreatment(bool flag)
{
    mUnderTreatment = flag ? 1 : 0;
}

void EPerson::UpdateMessagePool() {}

void EPerson::HideEquipment() {}

void EPerson::ShowEquipment() {}

void EPerson::RemoveWeapon()
{
    mWeaponEntity = nullptr;
    mWeaponModelName = BLWString();
}

bool EPerson::CanRepair() const
{
    return HasCommand(BLString("Repair"));
}

bool EPerson::IsFireFighter() const
{
    return HasCommand(BLString("Extinguish")) || HasCommand(BLString("GetShears"));
}

bool EPerson::CanOnlyExtinguish() const
{
    return HasCommand(BLString("Extinguish")) && !HasCommand(BLString("GetShears"));
}

bool EPerson::HasFirefighterCommandsLowResistance() const
{
    return HasCommand(BLString("Extinguish")) && HasCommand(BLString("GetShears")) &&
           mResistance[kDamageFire] < 4000.0f;
}

bool EPerson::HasFirefighterCommands() const
{
    return HasCommand(BLString("Extinguish")) && HasCommand(BLString("GetShears")) &&
           mResistance[kDamageFire] >= 4000.0f;
}

bool EPerson::CanUseRoadBlock() const
{
    return HasCommand(BLString("UseRoadBlock"));
}

bool EPerson::CanBeCommanded() const
{
    return IsSquad() && mLifeState == kPersonHealthy && mCarried == 0 && mVehicle == nullptr &&
           mCarrierId == -1 && !mPhysicsDriven;
}

void EPerson::SetEquipment(int32_t equipment)
{
    RemoveEquipment();
    mEquipment = equipment;
    mEquipmentEntity = CreateGameEntity(kBLEntityBaseGame, mPosition, nullptr, nullptr, nullptr);
}

void EPerson::RemoveEquipment()
{
    if (mEquipmentEntity != nullptr)
        kit::GetGame().RemoveEntity(mEquipmentEntity);
    mEquipmentEntity = nullptr;
    mEquipment = 0;
}
