#include "game/persons/PersonRole.h"

#include "game/persons/EPerson.h"

// Least bodies: the roles' own rules (capability flags, records, speeds,
// waiting points) are filled in by the role code.

PersonRoleInfo::PersonRoleInfo(EPerson* person, int32_t type) : mType(type), mPerson(person) {}

PersonRoleInfo::~PersonRoleInfo() = default;

bool PersonRoleInfo::SerializeTo(EArchive* archive)
{
    (void)archive;
    return true;
}

bool PersonRoleInfo::SerializeFrom(EArchive* archive)
{
    (void)archive;
    return true;
}

bool PersonRoleInfo::WriteMapData(BLFile* file)
{
    (void)file;
    return true;
}

bool PersonRoleInfo::ReadMapData(BLFile* file, uint32_t roleVersion)
{
    (void)file;
    (void)roleVersion;
    return true;
}

void PersonRoleInfo::UpdateBehaviour()
{
    StopAtWaitingPoint(0);
}

float PersonRoleInfo::GetSpeed() const
{
    return mPerson != nullptr ? mPerson->mMoveSpeed : 0.0f;
}

int32_t PersonRoleInfo::WriteNetworkState(EArchive* stream, int32_t mode)
{
    (void)stream;
    (void)mode;
    return 0;
}

void PersonRoleInfo::ReadNetworkState(EArchive* stream)
{
    (void)stream;
}

void PersonRoleInfo::StopAtWaitingPoint(int32_t key)
{
    (void)key;
}

PersonRoleCivilian::PersonRoleCivilian(EPerson* person, int32_t behaviour)
    : PersonRoleInfo(person, kPersonRoleCivilian), mBehaviour(behaviour)
{
}

PersonRoleCivilian::~PersonRoleCivilian() = default;

PersonRoleSquad::PersonRoleSquad(EPerson* person, int32_t behaviour)
    : PersonRoleInfo(person, kPersonRoleSquad), mBehaviour(behaviour)
{
}

PersonRoleSquad::~PersonRoleSquad() = default;

PersonRoleGangster::PersonRoleGangster(EPerson* person) : PersonRoleInfo(person, kPersonRoleGangster) {}

void PersonRoleGangster::SetBehaviour(int32_t behaviour)
{
    mBehaviour = behaviour;
    if (mPerson != nullptr)
        mPerson->ShowEscapeIcon(behaviour != 4 && behaviour != 5);
}

PersonRoleAnimal::PersonRoleAnimal(EPerson* person) : PersonRoleInfo(person, kPersonRoleAnimal) {}

PersonRoleAnimal::~PersonRoleAnimal() = default;
