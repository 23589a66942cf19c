/*
 * Turns counts of visible grid cells into the volumes of looping ambience and fire samples. Names
 * and volume factors sit in two parallel vectors whose index is also the channel index and the bit
 * number in the grid, so the three must stay in step. Update checks whether sound may run at all,
 * has the scene grid count the cells and passes the counts to UpdateFromCounts, which starts,
 * adjusts or stops each channel. Init has to run before sounds are registered, because loading
 * needs the channel records. The pause flag holds Update back until Resume, StopAll or SetSounds
 * clears it.
 */
#include "game/sound/EAmbientSoundManager.h"

#include "audio/AManager.h"
#include "audio/ASample.h"
#include "game/controller/Game.h"
#include "game/scene/EScene.h"
#include "game/sound/SoundHooks.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Volumes here are hundredths of a decibel, so this is -100 dB.
constexpr int32_t kAmbientSilent = -10000;
// a sound needs more visible cells than this to be heard
constexpr int32_t kFewestCells = 10;
// The caps limit the share's part of the volume; the 2-D category volume is added afterwards.
constexpr int32_t kAmbientCap = -700;
constexpr int32_t kFireCap = -500;

// A file archive answers bytes, a memory archive bits.
bool WholeAmbientValue(int32_t result, int32_t bytes)
{
    // A four-byte value is whole at 4 or at 32; any other answer counts as a failed transfer.
    return result == bytes || result == bytes * 8;
}

BLWString AmbientUrl(const BLWString& name)
{
    return BLWString::Formatted(u"mod:/Audio/Ambient/%s", name.GetText());
}

// Looked up anew at each command, so no pointer outlives the scene; without a scene the commands
// do nothing and still answer true.
EAmbientSoundManager* SceneAmbience()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetAmbientSounds() : nullptr;
}

bool PauseAmbientCommand(const BLString&)
{
    if (EAmbientSoundManager* sounds = SceneAmbience())
        sounds->Pause();
    return true;
}

bool ResumeAmbientCommand(const BLString&)
{
    if (EAmbientSoundManager* sounds = SceneAmbience())
        sounds->Resume();
    return true;
}

} // namespace

ConsoleCommand k7_pauseambient("k7_pauseambient", PauseAmbientCommand);
ConsoleCommand k7_resumeambient("k7_resumeambient", ResumeAmbientCommand);

EAmbientSoundManager::EAmbientSoundManager() = default;

EAmbientSoundManager::~EAmbientSoundManager()
{
    Shutdown();
}

// Logarithmic curve: share 0 gives -5000, share 0.5 gives -1899 and share 1 gives about 0 before
// the cap. With the ambient cap of -700 the volume stops rising at a share of roughly 0.79. A
// volume factor or the low fire step can push the share above 1, which the cap absorbs.
int32_t EAmbientSoundManager::ShareToMillibel(float share, int32_t cap)
{
    const auto millibel =
        static_cast<int32_t>(5000.0 * std::log(1.7182819 * static_cast<double>(share) + 1.0) - 5000.0);
    return std::min(millibel, cap);
}

bool EAmbientSoundManager::Init()
{
    // Old records go first, so a repeated Init does not add a second set. Registered names are
    // left alone, and their samples are not loaded again here.
    mAmbientChannels.clear();
    mFireChannels.clear();
    for (int32_t i = 0; i < kMaxSounds; ++i)
        mAmbientChannels.push_back(std::make_unique<AHelper::Soundsample>());
    for (int32_t i = 0; i < kFireSounds; ++i)
        mFireChannels.push_back(std::make_unique<AHelper::Soundsample>());
    // Needs the fire records made just above, since it loops over them.
    LoadFireSounds();
    mPaused = false;
    return true;
}

void EAmbientSoundManager::LoadFireSounds()
{
    // without the audio layer nothing can be referenced, and nothing is missed
    if (AManager::GetInstance() == nullptr)
        return;
    for (int32_t i = 0; i < static_cast<int32_t>(mFireChannels.size()); ++i)
    {
        const BLWString url = BLWString::Formatted(u"mod:/Audio/Ambient/fire0%i.wav", i + 1);
        // A file that fails is reported and the loop goes on, so the other fire sounds still load.
        if (!mFireChannels[static_cast<size_t>(i)]->Load(url, kSampleFlags))
            ConsolePrintf("Couldnt reference sound %S", url.GetText());
    }
}

// An index out of range gives null, which StopChannel and PlayAt accept, so the update needs no
// check of its own.
AHelper::Soundsample* EAmbientSoundManager::GetAmbientChannel(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(mAmbientChannels.size())
               ? mAmbientChannels[static_cast<size_t>(index)].get()
               : nullptr;
}

AHelper::Soundsample* EAmbientSoundManager::GetFireChannel(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(mFireChannels.size())
               ? mFireChannels[static_cast<size_t>(index)].get()
               : nullptr;
}

void EAmbientSoundManager::Clear()
{
    // The update visits only as many ambient channels as there are names, so a sample still
    // playing after the names are gone would not be stopped by it.
    StopAll();
    mSoundNames.clear();
    mSoundVolumes.clear();
}

// The index must belong to a registered name: the channel is checked, the name vector is not.
void EAmbientSoundManager::LoadChannel(int32_t index)
{
    AHelper::Soundsample* channel = GetAmbientChannel(index);
    if (channel == nullptr || AManager::GetInstance() == nullptr)
        return;
    const BLWString url = AmbientUrl(mSoundNames[static_cast<size_t>(index)]);
    if (!channel->Load(url, kSampleFlags))
        ConsolePrintf("Couldnt reference sound %S", url.GetText());
}

int32_t EAmbientSoundManager::AddSound(const BLWString& name)
{
    if (GetSoundCount() >= kMaxSounds)
        return -1;
    // Taken before the push, while the count still equals the index of the new entry.
    const int32_t index = GetSoundCount();
    mSoundNames.push_back(name);
    mSoundVolumes.push_back(1.0f);
    if (AHelper::Soundsample* channel = GetAmbientChannel(index))
        channel->Load(AmbientUrl(name), kSampleFlags);
    // Index 0 gives 1 and index 3 gives 8. Index 31 sets the sign bit and gives a negative number,
    // so a caller must compare with -1 to detect a full table, not test for below zero.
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

// Runs on past the first match, because AddSound does not look for duplicates and a name can hold
// several indices. An unknown name changes nothing.
void EAmbientSoundManager::SetSoundVolume(const BLWString& name, float volume)
{
    for (size_t i = 0; i < mSoundNames.size(); ++i)
    {
        if (mSoundNames[i].EqualsNoCase(name))
            mSoundVolumes[i] = volume;
    }
}

void EAmbientSoundManager::SetPolygonSoundVolume(const EAmbientPolygon& polygon, float volume)
{
    SetSoundVolume(polygon.GetSoundName(), volume);
}

void EAmbientSoundManager::SetSounds(const std::vector<BLWString>& names)
{
    const size_t taken = std::min(names.size(), static_cast<size_t>(kMaxSounds));
    mSoundNames.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(taken));
    mSoundVolumes.assign(taken, 1.0f);
    // All channels are released, not just those about to be loaded: with fewer names than before,
    // the upper ones would otherwise keep their old samples.
    for (const auto& channel : mAmbientChannels)
        channel->Release();
    for (int32_t i = 0; i < static_cast<int32_t>(taken); ++i)
        LoadChannel(i);
    mPaused = false;
}

void EAmbientSoundManager::StopChannel(AHelper::Soundsample* channel)
{
    if (channel != nullptr && channel->mSample != nullptr && channel->mSample->IsPlaying())
        channel->mSample->Stop();
}

void EAmbientSoundManager::PlayAt(AHelper::Soundsample* channel, int32_t millibel)
{
    if (channel == nullptr || channel->mSample == nullptr)
        return;
    // Called on every update, so a sample already playing is not started again; only its volume
    // follows the counts.
    if (!channel->mSample->IsPlaying())
        channel->mSample->Play(true);
    channel->mSample->SetVolume(millibel);
}

void EAmbientSoundManager::Update()
{
    const SoundHooks& hooks = GetSoundHooks();
    const AHelper* helper = AHelper::GetInstance();
    // These exits come before the counter and leave the channels as they are, whereas a tick below
    // 1 stops them.
    if (mPaused || (hooks.isQuitting && hooks.isQuitting()) || (helper != nullptr && helper->IsSuspended()))
        return;
    ++mUpdates;
    if (const QOR::Game* game = QOR::Game::GetInstance(); game != nullptr && game->GetTick() < 1)
    {
        StopAll();
        return;
    }
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // One slot for each possible bit, zeroed; registration stops at 32 sounds, so the loop over
    // the names stays inside the array.
    int32_t counts[kMaxSounds] = {};
    int32_t total = 0;
    int32_t burning = 0;
    scene->GetGrid().CountVisibleAmbience(counts, 0, &total, &burning);
    UpdateFromCounts(total, burning, counts);
}

// The counts array needs at least GetSoundCount() entries. Without a sample helper the 2-D volume
// is taken as 0, and everything stops.
void EAmbientSoundManager::UpdateFromCounts(int32_t total, int32_t burning, const int32_t* counts)
{
    const AHelper* helper = AHelper::GetInstance();
    const float volume2D = helper != nullptr ? helper->GetCategoryVolume(AHelper::kCategory2D) : 0.0f;
    const int32_t a2 = AHelper::VolumeToMillibel(volume2D);
    if (volume2D == 0.0f)
    {
        StopAll();
        return;
    }

    for (int32_t i = 0; i < GetSoundCount(); ++i)
    {
        AHelper::Soundsample* channel = GetAmbientChannel(i);
        const float factor = mSoundVolumes[static_cast<size_t>(i)];
        // Ten cells are silent and eleven are heard, however small the map view; a factor of 0
        // mutes the sound at any count.
        if (counts[i] <= kFewestCells || factor == 0.0f)
        {
            StopChannel(channel);
            continue;
        }
        // The added 1 keeps the divisor above zero. With 99 visible cells, 50 of them marked, and
        // factor 1.0, the share is 50 / 100 = 0.5, so the channel plays at -1899 plus the 2-D
        // volume.
        const float share = static_cast<float>(counts[i]) / static_cast<float>(total + 1) * factor;
        PlayAt(channel, ShareToMillibel(share, kAmbientCap) + a2);
    }

    // the share of burning cells picks one fire sound; with no visible cell
    // there is no share and all three stop
    const float ratio = total > 0 ? static_cast<float>(burning) / static_cast<float>(total) : 0.0f;
    int32_t playing = -1;
    float share = 0.0f;
    if (ratio > 0.5f)
    {
        playing = 2;
        share = static_cast<float>(burning) / static_cast<float>(total + 1);
    }
    else if (ratio > 0.25f)
    {
        playing = 1;
        share = static_cast<float>(burning) / static_cast<float>(total + 1);
    }
    else if (ratio > 0.05f)
    {
        playing = 0;
        // Halving the divisor doubles the share, so a small fire is still audible: 20 burning of
        // 99 cells is a ratio of 0.2 and a share of 20 / 50 = 0.4, or -2384.
        share = static_cast<float>(burning) / (static_cast<float>(total + 1) * 0.5f);
    }
    // The other fire sounds stop before the chosen one starts, so a change of step does not leave
    // two playing.
    for (int32_t i = 0; i < kFireSounds; ++i)
    {
        if (i != playing)
            StopChannel(GetFireChannel(i));
    }
    if (playing >= 0)
        PlayAt(GetFireChannel(playing), ShareToMillibel(share, kFireCap) + a2);
}

void EAmbientSoundManager::Pause()
{
    for (const auto* channels : {&mAmbientChannels, &mFireChannels})
    {
        for (const auto& channel : *channels)
        {
            if (channel->mSample != nullptr && channel->mSample->IsPlaying())
                channel->mSample->Pause();
        }
    }
    // Without the flag the next update would find the samples not playing and start them again.
    mPaused = true;
}

void EAmbientSoundManager::Resume()
{
    for (const auto& channel : mAmbientChannels)
    {
        if (channel->mSample == nullptr)
            continue;
        // Silenced first, because Continue also reaches samples that were not playing at the
        // pause. If the update below returns early, they stay silent until a later one sets their
        // volume.
        channel->mSample->SetVolume(kAmbientSilent);
        channel->mSample->Continue();
    }
    for (const auto& channel : mFireChannels)
    {
        if (channel->mSample != nullptr)
            channel->mSample->Continue();
    }
    // Must be cleared before the call, since Update returns at once while paused.
    mPaused = false;
    Update();
}

void EAmbientSoundManager::StopAll()
{
    ++mStops;
    for (const auto& channel : mAmbientChannels)
        StopChannel(channel.get());
    for (const auto& channel : mFireChannels)
        StopChannel(channel.get());
    // Stopping also ends a pause, so the next update may start sounds again.
    mPaused = false;
}

void EAmbientSoundManager::ReleaseAll()
{
    for (const auto& channel : mAmbientChannels)
        channel->Release();
    for (const auto& channel : mFireChannels)
        channel->Release();
}

// Stops, releases and only then drops the records, as both steps loop over them. The destructor
// may run this again after an explicit call; the vectors are empty by then.
void EAmbientSoundManager::Shutdown()
{
    StopAll();
    mSoundNames.clear();
    mSoundVolumes.clear();
    ReleaseAll();
    mAmbientChannels.clear();
    mFireChannels.clear();
}

bool EAmbientSoundManager::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr || !WholeAmbientValue(archive->WriteInt(GetSoundCount()), 4))
        return false;
    for (size_t i = 0; i < mSoundNames.size(); ++i)
    {
        // A string has no fixed size, so any positive answer counts as written.
        if (archive->WriteString(mSoundNames[i]) <= 0 ||
            !WholeAmbientValue(archive->WriteFloat(mSoundVolumes[i]), 4))
            return false;
    }
    return true;
}

bool EAmbientSoundManager::SerializeFrom(EArchive* archive)
{
    int32_t count = 0;
    if (archive == nullptr || !WholeAmbientValue(archive->ReadInt(&count), 4) || count < 0)
        return false;
    // the pairs are read one by one before any is applied: a damaged count
    // ends at the end of the data and allocates nothing ahead of it
    std::vector<std::pair<BLWString, float>> read;
    for (int32_t i = 0; i < count; ++i)
    {
        BLWString name;
        float volume = 0.0f;
        if (!archive->ReadStringChecked(&name) || !WholeAmbientValue(archive->ReadFloat(&volume), 4))
            return false;
        read.emplace_back(std::move(name), volume);
    }
    // Names that are not registered match nothing, registered sounds absent from the data keep
    // their factor, and for a repeated name the last pair wins.
    for (const auto& [name, volume] : read)
        SetSoundVolume(name, volume);
    return true;
}
