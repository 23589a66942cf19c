/*
 * Holds an id with its name, copied member by member; the default id is 0.
 */
#include "ge_baselib/IdNamePair.h"

IdNamePair::IdNamePair() : mId(0) {}

IdNamePair::IdNamePair(int32_t id, const BLWString& name) : mId(id), mName(name) {}

IdNamePair::IdNamePair(const IdNamePair& other) = default;

IdNamePair& IdNamePair::operator=(const IdNamePair& other) = default;

IdNamePair::~IdNamePair() = default;
