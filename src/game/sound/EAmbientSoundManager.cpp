#include "audio/EAmbientSoundManager.h"

#include "ge_baselib/EArchive.h"

#include <utility>

namespace
{

// A file archive answers bytes, a memory archive bits.
bool Whole(int32_t result, int32_t bytes)
{
    return result == bytes || result == bytes * 8;
}

} // namespace

void EAmbientSoundManager::Clear()
{
    mSoundNames.clear();
    mSoundVolumes.clear();
}

int32_t EAmbientSoundManager::AddSound(const BLWString& name)
{
    if (GetSoundCount() >= kMaxSounds)
        return -1;
    const int32_t index = GetSoundCount();
    mSoundNames.push_back(name);
    mSoundVolumes.push_back(1.0f);
    return static_cast<int32_t>(1u << static_cast<uint32_t>(index));
}

bool EAmbientSoundManager::GetSoundMask(const BLWString& name, int32_t* mask) const
{
    for (size_t i = 0; i < mSoundNames.size(); ++i)
    {
        if (mSoundNames[i].EqualsNoCase(name))
        {
            if (mask != nullptr)
                *mask = static_cast<int32_t>(1u << static_cast<uint32_t>(i));
            return true;
        }
    }
    return false;
}

void EAmbientSoundManager::SetSoundVolume(const BLWString& name, float volume)
{
    for (size_t i = 0; i < mSoundNames.size(); ++i)
    {
        if (mSoundNames[i].EqualsNoCase(name))
            mSoundVolumes[i] = volume;
    }
}

bool EAmbientSoundManager::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr || !Whole(archive->WriteInt(GetSoundCount()), 4))
        return false;
    for (size_t i = 0; i < mSoundNames.size(); ++i)
    {
        if (archive->WriteString(mSoundNames[i]) <= 0 || !Whole(archive->WriteFloat(mSoundVolumes[i]), 4))
            return false;
    }
    return true;
}

bool EAmbientSoundManager::SerializeFrom(EArchive* archive)
{
    int32_t count = 0;
    if (archive == nullptr || !Whole(archive->ReadInt(&count), 4) || count < 0)
        return false;
    // the pairs are read one by one before any is applied: a damaged count
    // ends at the end of the data and allocates nothing ahead of it
    std::vector<std::pair<BLWString, float>> read;
    for (int32_t i = 0; i < count; ++i)
    {
        BLWString name;
        float volume = 0.0f;
        if (!archive->ReadStringChecked(&name) || !Whole(archive->ReadFloat(&volume), 4))
            return false;
        read.emplace_back(std::move(name), volume);
    }
    for (const auto& [name, volume] : read)
        SetSoundVolume(name, volume);
    return true;
}
