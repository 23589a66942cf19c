/*
 * Plays the music of one soundtrack at a time on a few stream channels and moves between its
 * pieces as the music level changes. PlaySoundtrack picks the first piece; from then on Update,
 * called regularly, steps the fades, chains a finished piece to its follower and passes level
 * changes to ChangeLevel. The level lives twice, in the console variable k7_musiclevel and in
 * mLevel, and a difference between the two is what asks for a new piece. Channels hold plain
 * pointers into mSoundtracks or to mBridge, so these must outlive whatever plays.
 */
#include "audio/EMusicManager.h"

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/AStream.h"
#include "audio/AudioSettings.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/system/SysTime.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr char16_t kSoundtrackFile[] = u"mod:Audio/Soundtracks/soundtracks.xml";
constexpr char kBridgeId[] = "-1";
constexpr char kPrevious[] = "prev";
constexpr char kStop[] = "stop";
// streams of the music: volume control
constexpr int32_t kMusicStreamFlags = 16;
// the bridge hands over this long before its end
constexpr float kBridgeHandOverSeconds = 3.0f;
// a level change smaller than this is not acted on
constexpr float kLevelStep = 0.05f;

// Fade steps per elapsed millisecond, by channel state.
float FadeStep(int32_t state, float elapsedMs)
{
    // A full fade takes 2.5 s or 0.9 s in and 5 s or 1.8 s out: with 250 ms elapsed, the long fade
    // in rises by 0.1. Channels in other states get 0 and do not move.
    switch (state)
    {
    case EMusicManager::kFadeInLong:
        return elapsedMs / 2500.0f;
    case EMusicManager::kFadeInShort:
        return elapsedMs / 900.0f;
    case EMusicManager::kFadeOutLong:
        return elapsedMs / 5000.0f;
    case EMusicManager::kFadeOutShort:
        return elapsedMs / 1800.0f;
    default:
        return 0.0f;
    }
}

bool IsFadingIn(int32_t state)
{
    return state == EMusicManager::kFadeInLong || state == EMusicManager::kFadeInShort;
}

// The volume a channel counts with when a new piece looks for one: doubled
// while it fades in, so that a rising piece is not cut off first.
float ChoiceVolume(const EMusicManager::MusicChannel& channel)
{
    // A channel fading in at 0.4 counts as 0.8 and so outlives one fading out at 0.7. From 0.5
    // upward a rising channel counts 1.0 or more, and the searches, which start at 1.0 and ask for
    // less, do not pick it for its volume.
    return IsFadingIn(channel.mState) ? channel.mVolume * 2.0f : channel.mVolume;
}

// A missing or unknown mode gives kMusicStart, the hard cut without a fade.
int32_t ModeOf(const char16_t* text)
{
    if (text == nullptr)
        return kMusicStart;
    const BLString mode(text);
    if (mode.EqualsNoCase("fade_start"))
        return kMusicFadeStart;
    if (mode.EqualsNoCase("fade_sync"))
        return kMusicFadeSync;
    if (mode.EqualsNoCase("shortfade_start"))
        return kMusicShortFadeStart;
    if (mode.EqualsNoCase("shortfade_sync"))
        return kMusicShortFadeSync;
    return kMusicStart;
}

float FloatAttribute(const BLXmlElement* element, const char* name, float fallback)
{
    const char16_t* value = element->Attribute(name);
    return value != nullptr ? static_cast<float>(BLWtof(value)) : fallback;
}

BLString TextAttribute(const BLXmlElement* element, const char* name)
{
    const char16_t* value = element->Attribute(name);
    return value != nullptr ? BLString(value) : BLString("");
}

bool Loops(const MusicEntry& entry)
{
    // A piece that names itself as its follower is looped by the stream, so Update does not have
    // to chain it.
    return entry.mNext.EqualsNoCase(entry.mId);
}

uint32_t SystemClock()
{
    return sys::TickCountMs();
}

bool PauseMusicCommand(const BLString&)
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PauseAll();
    return true;
}

bool ResumeMusicCommand(const BLString&)
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->ResumeAll();
    return true;
}

} // namespace

ConsoleCommand k7_pausemusic("k7_pausemusic", PauseMusicCommand);
ConsoleCommand k7_resumemusic("k7_resumemusic", ResumeMusicCommand);

// Takes the present volume as already applied, so Update calls ApplyMusicVolume only once the
// volume has moved from it.
EMusicManager::EMusicManager()
    : mLastMusicMillibel(AHelper::VolumeToMillibel(MusicVolume())), mClock(SystemClock)
{
}

EMusicManager::~EMusicManager()
{
    // the streams belong to the audio manager, which may be gone already
    if (AManager::GetInstance() != nullptr)
        StopAll();
}

// Logarithmic fade curve in millibels: 1.0 gives 0, 0.5 gives -949 and 0.0 gives -2500. The lower
// end is quiet but not silent, which is why the fades set kSilence themselves where they start and
// end.
int32_t EMusicManager::FadeToMillibel(float volume)
{
    return static_cast<int32_t>(2500.0 * std::log(1.7182819 * static_cast<double>(volume) + 1.0) - 2500.0);
}

// ConfigManager must exist by now; a variable it does not know reads as level 0.
float EMusicManager::MusicLevelSetting()
{
    ConsoleVar* level = ConfigManager::GetInstance()->FindVar("k7_musiclevel");
    return level != nullptr ? level->GetFloat() : 0.0f;
}

void EMusicManager::SetMusicLevel(float level)
{
    if (ConsoleVar* var = ConfigManager::GetInstance()->FindVar("k7_musiclevel"))
        var->SetFloat(level);
}

// While AHelper does not exist the console variable stands in, so the constructor can run before
// InitAudio.
float EMusicManager::MusicVolume()
{
    if (const AHelper* helper = AHelper::GetInstance())
        return helper->GetCategoryVolume(AHelper::kCategoryMusic);
    return a_musicvolume.GetFloat();
}

void EMusicManager::LoadSoundtracks()
{
    BLXmlDocument document(kSoundtrackFile);
    const BLXmlElement* root = document.LoadFile() ? document.RootElement() : nullptr;
    if (root == nullptr)
    {
        ConsolePrint("?Could not open mod:Audio/Soundtracks/soundtracks.xml");
        return;
    }
    for (const BLXmlElement* track = root->FirstChildElement("soundtrack"); track != nullptr;
         track = track->NextSiblingElement("soundtrack"))
    {
        const char16_t* name = track->Attribute("name");
        // Soundtrack names are unique without regard to case: the first one wins, and a later one
        // is skipped with all its pieces.
        if (name == nullptr || FindSoundtrack(BLString(name)) != nullptr)
            continue;
        // Soundtracks and pieces are held by unique_ptr so that their addresses stay put while the
        // vectors grow; mCurrentSoundtrack and the channels keep plain pointers to them.
        auto soundtrack = std::make_unique<MusicSoundtrack>();
        soundtrack->mName = BLString(name);
        for (const BLXmlElement* music = track->FirstChildElement("music"); music != nullptr;
             music = music->NextSiblingElement("music"))
        {
            const char16_t* file = music->Attribute("file");
            if (file == nullptr)
                continue;
            auto entry = std::make_unique<MusicEntry>();
            entry->mFile = BLWString(file);
            entry->mLevel = FloatAttribute(music, "level", 0.5f);
            entry->mId = TextAttribute(music, "id");
            entry->mNext = TextAttribute(music, "next");
            for (const BLXmlElement* element = music->FirstChildElement("transition"); element != nullptr;
                 element = element->NextSiblingElement("transition"))
            {
                MusicTransition transition;
                transition.mTarget = FloatAttribute(element, "target", 0.5f);
                transition.mMode = ModeOf(element->Attribute("mode"));
                if (const char16_t* bridge = element->Attribute("file"))
                    transition.mFile = BLWString(bridge);
                // Of two transitions with the same target, emplace keeps the first. ChangeLevel
                // looks the key up by its exact float value, so a target of 0.7 serves a level of
                // 0.7 but not one of 0.71.
                entry->mTransitions.emplace(transition.mTarget, transition);
            }
            soundtrack->mEntries.push_back(std::move(entry));
        }
        mSoundtracks.push_back(std::move(soundtrack));
    }
}

void EMusicManager::ReloadSoundtracks()
{
    // the channels and the bridge's follower point into the soundtracks
    StopAll();
    mBridge = MusicEntry();
    // With no current soundtrack, level changes find no piece and chains no follower; music starts
    // again with the next PlaySoundtrack that finds its name.
    mCurrentSoundtrack = nullptr;
    mSoundtracks.clear();
    LoadSoundtracks();
}

const MusicSoundtrack* EMusicManager::FindSoundtrack(const BLString& name) const
{
    for (const auto& soundtrack : mSoundtracks)
    {
        if (soundtrack->mName.EqualsNoCase(name))
            return soundtrack.get();
    }
    return nullptr;
}

const MusicEntry* EMusicManager::FindEntryForLevel(const MusicSoundtrack* soundtrack) const
{
    if (soundtrack == nullptr)
        return nullptr;
    const MusicEntry* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& entry : soundtrack->mEntries)
    {
        // Pieces more than 0.01 above the level are out, however near they are. With mLevel 0.6
        // and pieces at 0.3, 0.5 and 0.65, the one at 0.5 wins. At equal distance the earlier
        // piece stays, and null comes back when every piece lies too high.
        if (entry->mLevel - mLevel > 0.01f)
            continue;
        const float distance = std::fabs(entry->mLevel - mLevel);
        if (best == nullptr || distance < bestDistance)
        {
            best = entry.get();
            bestDistance = distance;
        }
    }
    return best;
}

// Follows the rule of FindEntryForLevel but carries one best distance across all soundtracks, so
// at equal distance the piece of the earlier soundtrack wins. mCurrentSoundtrack plays no part.
const MusicEntry* EMusicManager::FindEntryForLevelInAll() const
{
    const MusicEntry* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& soundtrack : mSoundtracks)
    {
        for (const auto& entry : soundtrack->mEntries)
        {
            if (entry->mLevel - mLevel > 0.01f)
                continue;
            const float distance = std::fabs(entry->mLevel - mLevel);
            if (best == nullptr || distance < bestDistance)
            {
                best = entry.get();
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Ids count within the current soundtrack only, so a chain cannot lead into another one. The first
// of duplicate ids is found.
const MusicEntry* EMusicManager::FindEntryById(const BLString& id) const
{
    if (mCurrentSoundtrack == nullptr)
        return nullptr;
    for (const auto& entry : mCurrentSoundtrack->mEntries)
    {
        if (entry->mId.EqualsNoCase(id))
            return entry.get();
    }
    return nullptr;
}

// Resolves "prev" to the piece noted last by NoteReturn. After "calm" (next "calm") and then
// "sting" (next "prev"), mReturnId is still "calm", so "sting" is followed by "calm". With no id
// noted, "prev" itself comes back and is looked up like any other id.
BLString EMusicManager::NextOf(const MusicEntry& entry) const
{
    if (entry.mNext.EqualsNoCase(kPrevious) && !mReturnId.IsEmpty())
        return mReturnId;
    return entry.mNext;
}

void EMusicManager::NoteReturn(const MusicEntry& entry)
{
    // A piece that leads back must not note itself, or it would become its own return target.
    if (!entry.mNext.EqualsNoCase(kPrevious))
        mReturnId = entry.mId;
}

// Stops the stream before handing it back to the audio manager, and forgets the pointer even when
// there is no manager. It also clears mEntry, so a caller that needs the follower's id must copy
// it out first.
void EMusicManager::ReleaseChannel(MusicChannel& channel)
{
    if (channel.mStream != nullptr)
    {
        channel.mStream->Stop();
        if (AManager* manager = AManager::GetInstance())
            manager->ReleaseStream(channel.mStream);
        channel.mStream = nullptr;
    }
    channel.mEntry = nullptr;
    channel.mState = kIdle;
    channel.mVolume = 0.0f;
}

void EMusicManager::PlaySoundtrack(const BLString& name, float level, bool noLoop)
{
    mRequestedTrack = name;
    SetMusicLevel(level);
    const MusicSoundtrack* soundtrack = FindSoundtrack(name);
    if (soundtrack != nullptr)
    {
        // Set before FindEntryForLevel, which reads mLevel. It also matches the setting written
        // above, so the next Update sees no level change.
        mLevel = level;
        mCurrentSoundtrack = soundtrack;
        StopAll();
        const MusicEntry* entry = FindEntryForLevel(soundtrack);
        if (entry == nullptr)
        {
            ConsolePrintf("?No music entry found for level %f", static_cast<double>(level));
        }
        else
        {
            MusicChannel& channel = mMusicChannels[0];
            AManager* manager = AManager::GetInstance();
            channel.mStream =
                manager != nullptr ? manager->CreateStream(entry->mFile, kMusicStreamFlags) : nullptr;
            if (channel.mStream != nullptr)
            {
                const int32_t millibel = AHelper::VolumeToMillibel(MusicVolume());
                channel.mStream->Play(Loops(*entry) && !noLoop);
                channel.mVolume = 1.0f;
                channel.mState = kPlaying;
                channel.mEntry = entry;
                channel.mStream->SetVolume(millibel);
                mCurrentChannel = 0;
                // Muted music is started and paused at once instead of being left out, so that
                // ApplyMusicVolume has a stream to continue when the volume comes back.
                if (mLastMusicVolume == 0.0f || millibel == kSilence)
                {
                    channel.mSavedState = kPlaying;
                    channel.mState = kPaused;
                    channel.mStream->Pause();
                }
            }
            NoteReturn(*entry);
        }
    }
    // A pause outlasts a change of soundtrack: the stream just started is paused as well.
    if (mPaused)
        PauseAll();
}

void EMusicManager::StopAll()
{
    ++mStops;
    for (MusicChannel& channel : mMusicChannels)
        ReleaseChannel(channel);
}

void EMusicManager::PauseAll()
{
    for (MusicChannel& channel : mMusicChannels)
    {
        // A channel that is paused already must be passed over; otherwise mSavedState would become
        // kPaused and the state to return to would be lost.
        if (channel.mStream == nullptr || channel.mState == kIdle || channel.mState == kPaused)
            continue;
        channel.mSavedState = channel.mState;
        channel.mState = kPaused;
        channel.mStream->Pause();
    }
    mPaused = true;
}

void EMusicManager::ResumeAll()
{
    for (MusicChannel& channel : mMusicChannels)
    {
        if (channel.mStream == nullptr || channel.mState != kPaused)
            continue;
        channel.mState = channel.mSavedState;
        channel.mStream->Continue();
    }
    mPaused = false;
}

// Time left on mCurrentChannel, the channel that was started last; older pieces still fading out
// do not count. Without a stream the answer is 0.
float EMusicManager::GetRemainingTime() const
{
    const AStream* stream = mMusicChannels[mCurrentChannel].mStream;
    if (stream == nullptr)
        return 0.0f;
    float position = 0.0f;
    stream->GetTime(position);
    return stream->GetDuration() - position;
}

BLString EMusicManager::GetCurrentSoundtrackName() const
{
    return mCurrentSoundtrack != nullptr ? mCurrentSoundtrack->mName : BLString("");
}

// Works on the step from mLastMusicVolume to the new volume, so Update must store the new one only
// after this call. From 0.3 to 0 the channels pause with their states saved; back at 0.3 they go
// on, a fade from where it stood.
void EMusicManager::ApplyMusicVolume(float volume)
{
    if (volume == 0.0f)
    {
        if (mLastMusicVolume == 0.0f)
            return;
        for (MusicChannel& channel : mMusicChannels)
        {
            if (channel.mStream == nullptr || channel.mState == kIdle || channel.mState == kPaused)
                continue;
            channel.mSavedState = channel.mState;
            channel.mState = kPaused;
            channel.mStream->Pause();
        }
        return;
    }
    if (mLastMusicVolume == 0.0f)
    {
        for (MusicChannel& channel : mMusicChannels)
        {
            if (channel.mStream == nullptr || channel.mState != kPaused)
                continue;
            channel.mState = channel.mSavedState;
            channel.mStream->Continue();
        }
    }
    const int32_t millibel = AHelper::VolumeToMillibel(volume);
    for (MusicChannel& channel : mMusicChannels)
    {
        // Millibels add where volumes multiply: a channel faded to 0.5 lies 949 below the music
        // volume.
        if (channel.mStream != nullptr)
            channel.mStream->SetVolume(FadeToMillibel(channel.mVolume) + millibel);
    }
}

void EMusicManager::StartChained(int32_t index, const MusicEntry& entry, int32_t millibel)
{
    MusicChannel& channel = mMusicChannels[index];
    AManager* manager = AManager::GetInstance();
    channel.mStream = manager != nullptr ? manager->CreateStream(entry.mFile, kMusicStreamFlags) : nullptr;
    // The caller has released the channel, so without a stream it simply stays idle and the level
    // is left as it was.
    if (channel.mStream == nullptr)
        return;
    channel.mStream->Play(Loops(entry));
    channel.mVolume = 1.0f;
    channel.mState = kPlaying;
    channel.mEntry = &entry;
    channel.mStream->SetVolume(millibel);
    // The level follows the piece. Setting and mLevel must change together, or the comparison at
    // the end of Update would take the chain for a level change and leave this piece again.
    SetMusicLevel(entry.mLevel);
    mLevel = entry.mLevel;
    mCurrentChannel = index;
    NoteReturn(entry);
}

void EMusicManager::HandOverFromBridge(int32_t bridgeChannel, const BLString& next)
{
    // the channel for the follower: the quietest other one, a free one
    // before a busy one
    float quietest = 1.0f;
    // Channel 0 is the fallback even if the bridge plays there: with both other channels at full
    // volume, the follower replaces the bridge itself.
    int32_t chosen = 0;
    if (bridgeChannel != 0 && mMusicChannels[0].mStream != nullptr)
    {
        const float volume = ChoiceVolume(mMusicChannels[0]);
        if (volume < 1.0f)
            quietest = volume;
    }
    if (bridgeChannel != 1)
    {
        if (mMusicChannels[1].mStream == nullptr)
            chosen = 1;
        else if (ChoiceVolume(mMusicChannels[1]) < quietest)
        {
            chosen = 1;
            quietest = ChoiceVolume(mMusicChannels[1]);
        }
    }
    if (bridgeChannel != 2)
    {
        // With the bridge on 0, channel 1 rising at 0.3 (counted as 0.6) and channel 2 falling at
        // 0.5, channel 1 is chosen first and then gives way to 2.
        if (mMusicChannels[2].mStream == nullptr || ChoiceVolume(mMusicChannels[2]) < quietest)
            chosen = 2;
    }
    MusicChannel& channel = mMusicChannels[chosen];
    ReleaseChannel(channel);
    if (const MusicEntry* entry = FindEntryById(next))
    {
        AManager* manager = AManager::GetInstance();
        channel.mStream =
            manager != nullptr ? manager->CreateStream(entry->mFile, kMusicStreamFlags) : nullptr;
        if (channel.mStream != nullptr)
        {
            channel.mStream->Play(Loops(*entry));
            // The long fade in takes 2.5 s and so fits into the 3 s at which the bridge hands
            // over.
            channel.mState = kFadeInLong;
            channel.mEntry = entry;
            channel.mVolume = 0.0f;
            channel.mStream->SetVolume(kSilence);
            SetMusicLevel(entry->mLevel);
            mLevel = entry->mLevel;
            mCurrentChannel = chosen;
            NoteReturn(*entry);
        }
    }
    // the bridge plays to its end and goes without a follower
    if (chosen != bridgeChannel)
        mBridge.mNext = kStop;
}

bool EMusicManager::Update()
{
    if (mPaused)
        return true;
    const uint32_t now = mClock != nullptr ? mClock() : SystemClock();
    // The first call takes its own time as the starting point, so the clock's earlier run does not
    // count as elapsed.
    if (!mUpdatedOnce)
    {
        mUpdatedOnce = true;
        mLastUpdate = now;
    }
    // Unsigned subtraction survives the wrap of the 32-bit clock: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    const uint32_t elapsed = now - mLastUpdate;
    // A skipped call leaves mLastUpdate alone, so short intervals add up until one step covers
    // them all.
    if (elapsed < kUpdateIntervalMs)
        return true;

    const float volume = MusicVolume();
    const int32_t millibel = AHelper::VolumeToMillibel(volume);
    if (millibel != mLastMusicMillibel)
    {
        ApplyMusicVolume(volume);
        mLastMusicMillibel = millibel;
        mLastMusicVolume = volume;
    }

    const auto elapsedMs = static_cast<float>(elapsed);
    for (int32_t i = 0; i < kChannelCount; ++i)
    {
        MusicChannel& channel = mMusicChannels[i];
        if (channel.mStream == nullptr)
            continue;
        switch (channel.mState)
        {
        case kFadeInLong:
        case kFadeInShort:
            // The volume reaches its top in one step and the state changes in the next; the margin
            // of 0.01 spares a last tiny step when the sum ends just short of 1.
            if (channel.mVolume > 0.99f)
            {
                channel.mStream->SetVolume(millibel);
                channel.mState = kPlaying;
                channel.mVolume = 1.0f;
            }
            else
            {
                channel.mVolume = std::min(1.0f, channel.mVolume + FadeStep(channel.mState, elapsedMs));
                channel.mStream->SetVolume(FadeToMillibel(channel.mVolume) + millibel);
            }
            break;
        case kPlaying:
            channel.mStream->SetVolume(millibel);
            break;
        case kFadeOutLong:
        case kFadeOutShort:
            if (channel.mVolume < 0.01f)
            {
                channel.mStream->SetVolume(kSilence);
                ReleaseChannel(channel);
            }
            else
            {
                channel.mVolume = std::max(0.0f, channel.mVolume - FadeStep(channel.mState, elapsedMs));
                channel.mStream->SetVolume(FadeToMillibel(channel.mVolume) + millibel);
            }
            break;
        default:
            break;
        }

        // the bridge hands over to its follower shortly before it ends
        if (channel.mStream != nullptr && channel.mEntry != nullptr &&
            channel.mEntry->mId.EqualsNoCase(kBridgeId) && !channel.mEntry->mNext.EqualsNoCase(kStop))
        {
            // Copied out because HandOverFromBridge may release this very channel and clear its
            // mEntry. A bridge of 20 s hands over once its position reaches 17 s.
            const BLString next = NextOf(*channel.mEntry);
            float position = 0.0f;
            channel.mStream->GetTime(position);
            if (channel.mStream->GetDuration() - position <= kBridgeHandOverSeconds)
                HandOverFromBridge(i, next);
        }

        // the end of a piece: its chain goes on without a fade
        if (channel.mState == kPlaying && channel.mStream != nullptr && !channel.mStream->IsPlaying())
        {
            const BLString next = channel.mEntry != nullptr ? NextOf(*channel.mEntry) : BLString(kStop);
            channel.mStream->SetVolume(kSilence);
            ReleaseChannel(channel);
            if (mCurrentSoundtrack != nullptr && !next.EqualsNoCase(kStop))
            {
                if (const MusicEntry* entry = FindEntryById(next))
                    StartChained(i, *entry, millibel);
            }
        }
    }
    mLastUpdate = now;

    const float level = MusicLevelSetting();
    // mLevel stays as it is on a small change, so slow drift adds up: from 0.50, a setting of 0.53
    // does nothing, while 0.56 is acted on.
    if (std::fabs(level - mLevel) < kLevelStep)
        return true;
    // Must come before ChangeLevel, whose search reads mLevel and not the argument.
    mLevel = level;
    ChangeLevel(level, millibel);
    return true;
}

void EMusicManager::ChangeLevel(float level, int32_t millibel)
{
    const MusicEntry* target = FindEntryForLevel(mCurrentSoundtrack);
    // Without a fitting piece the music goes on unchanged. mLevel has moved already, so the search
    // is not repeated until the setting changes again.
    if (target == nullptr)
        return;

    int32_t mode = kMusicStart;
    if (const MusicEntry* current = mMusicChannels[mCurrentChannel].mEntry)
    {
        auto found = current->mTransitions.find(level);
        if (found != current->mTransitions.end())
        {
            mode = found->second.mMode;
            if (!found->second.mFile.IsEmpty())
            {
                // the bridge's follower is the target; copy before the bridge
                // is overwritten, as the current piece may be the bridge
                const MusicTransition transition = found->second;
                const BLString follower = target->mId;
                mBridge.mFile = transition.mFile;
                mBridge.mId = kBridgeId;
                mBridge.mNext = follower;
                mBridge.mLevel = level;
                // With no transitions of its own, a playing bridge answers a further level change
                // with kMusicStart, a hard cut.
                mBridge.mTransitions.clear();
                target = &mBridge;
            }
        }
    }

    int32_t chosen = 0;
    float quietest = 1.0f;
    for (int32_t i = 0; i < kChannelCount; ++i)
    {
        const MusicChannel& channel = mMusicChannels[i];
        // The target already sits on a channel, so nothing is restarted. With pieces at 0.3 and
        // 0.6, a move from 0.3 to 0.5 finds the piece at 0.3 again and ends here.
        if (channel.mEntry == target)
            return;
        if (channel.mStream != nullptr)
        {
            const float volume = ChoiceVolume(channel);
            if (volume < quietest)
            {
                quietest = volume;
                chosen = i;
            }
        }
        else
            chosen = i;
    }

    // Read before the old stream is stopped or released below. Only the two sync modes use it: the
    // new piece then starts at the point the old one had reached.
    float position = 0.0f;
    if (const AStream* stream = mMusicChannels[mCurrentChannel].mStream)
        stream->GetTime(position);

    if (mode == kMusicStart)
    {
        StopAll();
        chosen = 0;
    }
    else
        ReleaseChannel(mMusicChannels[chosen]);

    MusicChannel& channel = mMusicChannels[chosen];
    AManager* manager = AManager::GetInstance();
    channel.mStream = manager != nullptr ? manager->CreateStream(target->mFile, kMusicStreamFlags) : nullptr;
    if (channel.mStream != nullptr)
    {
        if (mode == kMusicFadeSync || mode == kMusicShortFadeSync)
            channel.mStream->SetStartTime(position);
        channel.mStream->Play(Loops(*target));
        channel.mState = mode == kMusicFadeStart || mode == kMusicFadeSync             ? kFadeInLong
                         : mode == kMusicShortFadeStart || mode == kMusicShortFadeSync ? kFadeInShort
                                                                                       : kPlaying;
        channel.mEntry = target;
        if (mode == kMusicStart)
        {
            channel.mVolume = 1.0f;
            channel.mStream->SetVolume(millibel);
        }
        else
        {
            channel.mVolume = 0.0f;
            channel.mStream->SetVolume(kSilence);
        }
        // While the music is muted the new piece waits in kPaused with its fade state saved, and
        // ApplyMusicVolume lets it go on from there.
        if (mLastMusicVolume == 0.0f)
        {
            channel.mSavedState = channel.mState;
            channel.mState = kPaused;
            channel.mStream->Pause();
        }
        mCurrentChannel = chosen;
        NoteReturn(*target);
    }

    // kMusicStart also ends up with kFadeOutShort, but to no effect: StopAll has left no other
    // channel with a stream.
    const int32_t fadeOut = mode == kMusicFadeStart || mode == kMusicFadeSync ? kFadeOutLong : kFadeOutShort;
    for (int32_t i = 0; i < kChannelCount; ++i)
    {
        if (i != chosen && mMusicChannels[i].mStream != nullptr)
            mMusicChannels[i].mState = fadeOut;
    }
}
