/*
 * Carries a host's sound plays, stops and supervisor videos to the clients and repeats them there.
 * Each event writes its fields in a fixed order and reads them back in the same order, strings
 * through the string table and the rest straight into the archive. Execute then hands the fields
 * to the sound singleton or, for videos, to a hook, once the names have passed IsGameDataUrl. The
 * handle ties the events together: a replay or a stop carries no url and finds its sound by the
 * handle alone.
 */
#include "game/events/MPSoundEvents.h"

#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPEventValues.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

#include <string_view>

namespace
{

EArchiveStringTable* Table()
{
    return EArchiveStringTable::Create();
}

// May be null; each Execute tests the result before using it.
EGameSound* Sound()
{
    return EGameSound::GetInstance();
}

} // namespace

bool IsGameDataUrl(const BLWString& url)
{
    const char16_t* text = url.GetText();
    // A string view must not be built from a null pointer, so a string without text is refused
    // first.
    if (text == nullptr)
        return false;
    const std::u16string_view view(text);
    for (const std::u16string_view device :
         {std::u16string_view(u"base:"), std::u16string_view(u"mod:"), std::u16string_view(u"lang:")})
    {
        // The strict size test demands at least one character after the colon: "mod:" has 4
        // characters and is refused, "mod:x" has 5 and passes. The comparison is case-sensitive.
        if (view.size() > device.size() && view.substr(0, device.size()) == device)
            return true;
    }
    return false;
}

// ---- 16 ----

void MPPlaySample2dEvent::Execute()
{
    // The name is judged here and not in Read, so an event with a refused name is still read whole
    // and the archive stands at the right place for what follows.
    if (EGameSound* sound = Sound(); sound != nullptr && IsGameDataUrl(mUrl))
        sound->PlayMirrored2D(mUrl, mLoop, mHandle);
}

bool MPPlaySample2dEvent::Write(EMemoryArchive* archive)
{
    Table()->WriteString(archive, mUrl);
    return archive->WriteBool(mLoop) > 0 && archive->WriteInt(mHandle) > 0;
}

bool MPPlaySample2dEvent::Read(EMemoryArchive* archive)
{
    // The chain runs left to right and stops at the first field that fails; the fields after it
    // keep their earlier values.
    return Table()->ReadString(archive, &mUrl) && archive->ReadBool(&mLoop) > 0 &&
           archive->ReadInt(&mHandle) > 0;
}

// ---- 17 ----

void MPPlaySample3dEvent::Execute()
{
    if (EGameSound* sound = Sound(); sound != nullptr && IsGameDataUrl(mUrl))
        sound->PlayMirrored3D(mUrl, mPosition, mLoop, mHandle);
}

bool MPPlaySample3dEvent::Write(EMemoryArchive* archive)
{
    Table()->WriteString(archive, mUrl);
    return WriteEventVector(archive, mPosition) && archive->WriteBool(mLoop) > 0 &&
           archive->WriteInt(mHandle) > 0;
}

bool MPPlaySample3dEvent::Read(EMemoryArchive* archive)
{
    return Table()->ReadString(archive, &mUrl) && ReadEventVector(archive, mPosition) &&
           archive->ReadBool(&mLoop) > 0 && archive->ReadInt(&mHandle) > 0;
}

// ---- 18 ----

void MPPlaySample3dByRefEvent::Execute()
{
    if (EGameSound* sound = Sound())
        sound->ReplaySample3DLocal(mHandle, mPosition.x, mPosition.y, mPosition.z, mLoop);
}

bool MPPlaySample3dByRefEvent::Write(EMemoryArchive* archive)
{
    // The handle leads here, while the events that carry a url put it last; Read has to follow the
    // same order.
    return archive->WriteInt(mHandle) > 0 && WriteEventVector(archive, mPosition) &&
           archive->WriteBool(mLoop) > 0;
}

bool MPPlaySample3dByRefEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mHandle) > 0 && ReadEventVector(archive, mPosition) &&
           archive->ReadBool(&mLoop) > 0;
}

// ---- 19 ----

void MPPlaySample3dAndReplaceEvent::Execute()
{
    EGameSound* sound = Sound();
    // Both names have to pass. One refused name drops the whole event, so the first sample never
    // starts without its follow-up.
    if (sound == nullptr || !IsGameDataUrl(mUrl) || !IsGameDataUrl(mFollowUrl))
        return;
    sound->PlayMirrored3DAndReplace(mUrl, mFollowUrl, mPosition, mHandle);
}

bool MPPlaySample3dAndReplaceEvent::Write(EMemoryArchive* archive)
{
    Table()->WriteString(archive, mUrl);
    // Two strings in a row look alike to the reader: swapping them on one side only would raise no
    // error but exchange the sample and its follow-up.
    Table()->WriteString(archive, mFollowUrl);
    return WriteEventVector(archive, mPosition) && archive->WriteInt(mHandle) > 0;
}

bool MPPlaySample3dAndReplaceEvent::Read(EMemoryArchive* archive)
{
    return Table()->ReadString(archive, &mUrl) && Table()->ReadString(archive, &mFollowUrl) &&
           ReadEventVector(archive, mPosition) && archive->ReadInt(&mHandle) > 0;
}

// ---- 20 ----

void MPStopSampleEvent::Execute()
{
    if (EGameSound* sound = Sound())
        sound->StopSampleLocal(mHandle);
}

bool MPStopSampleEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mHandle) > 0;
}

bool MPStopSampleEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mHandle) > 0;
}

// ---- 21 ----

void MPPlaySupervisorVideo::Execute()
{
    // A refused name is blanked instead of ending the event, so a voice "lang:a" is still passed
    // on when the video name is refused.
    const BLWString video = IsGameDataUrl(mVideo) ? mVideo : BLWString();
    const BLWString voice = IsGameDataUrl(mVoice) ? mVoice : BLWString();
    if (video.IsEmpty() && voice.IsEmpty())
        return;
    MPEventHooks& hooks = GetMPEventHooks();
    // The hook is optional; with none set the event does nothing.
    if (hooks.showSupervisorVideo)
        hooks.showSupervisorVideo(video, voice);
}

bool MPPlaySupervisorVideo::Write(EMemoryArchive* archive)
{
    Table()->WriteString(archive, mVideo);
    Table()->WriteString(archive, mVoice);
    return true;
}

bool MPPlaySupervisorVideo::Read(EMemoryArchive* archive)
{
    return Table()->ReadString(archive, &mVideo) && Table()->ReadString(archive, &mVoice);
}

void SendSupervisorVideo(const BLWString& video, const BLWString& voice)
{
    // Without a game, or on a machine that is not serving, the call has no effect, so the caller
    // need not test for that. The names go out as given; the receiving Execute filters them.
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(new MPPlaySupervisorVideo(video, voice));
}
