// The sound layer's lists as the program reads them, on the null sound
// output. The first byte picks the list (its value modulo 4): the
// soundtracks ("mod:Audio/Soundtracks/soundtracks.xml", EMusicManager: load,
// play every soundtrack at the levels of its pieces and step the music),
// the sound precache list ("base:/Specs/audioprecache.xml",
// AHelper::Precache), the voice command table and the scream table
// (EVoiceTable, then a voice of every group in a few variants). The rest is
// the file. Every list is emptied again after the input.

#include "FuzzSupport.h"
#include "audio/AHelper.h"
#include "audio/AudioInit.h"
#include "audio/EMusicManager.h"
#include "game/sound/EVoiceTable.h"
#include "ge_baselib/BLFileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

constexpr int kLists = 4;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

uint32_t g_now = 0;

uint32_t Now()
{
    return g_now;
}

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    setenv("VX_SOUND_OUTPUT", "null", 1);
    if (!InitAudio())
        Fail("the audio layer does not start on the null output");
}

void Soundtracks(const uint8_t* data, size_t size)
{
    EMusicManager* music =
        EMusicManager::GetInstance() != nullptr ? EMusicManager::GetInstance() : EMusicManager::Create();
    music->SetClock(Now);
    vxfuzz::PutFile("Audio/Soundtracks/soundtracks.xml", data, size);
    music->ReloadSoundtracks();
    const int32_t count = music->GetSoundtrackCount();
    if (count < 0)
        Fail("a negative number of soundtracks");
    // the sample's track and another name, each at a few levels, and the
    // music stepped past its update interval each time
    for (const float level : {0.0f, 0.5f, 1.0f, -1.0f})
    {
        (void)music->FindEntryForLevelInAll();
        music->PlaySoundtrack(BLString(level < 0.0f ? "Mission" : "F01"), level, false);
        for (int32_t step = 0; step < 3; ++step)
        {
            g_now += EMusicManager::kUpdateIntervalMs + 1;
            EMusicManager::SetMusicLevel(level + 0.25f * static_cast<float>(step));
            music->Update();
        }
        (void)music->GetRemainingTime();
        (void)music->GetCurrentSoundtrackName();
    }
    music->StopAll();
    vxfuzz::RemoveFile("Audio/Soundtracks/soundtracks.xml");
    music->ReloadSoundtracks();
    if (music->GetSoundtrackCount() != 0)
        Fail("soundtracks kept from a file that is gone");
    EMusicManager::SetMusicLevel(0.0f);
}

void Precache(const uint8_t* data, size_t size)
{
    AHelper* helper = AHelper::GetInstance();
    if (helper == nullptr)
        Fail("no sound helper");
    vxfuzz::PutFile("Specs/audioprecache.xml", data, size);
    helper->Precache();
    helper->ReleaseAll();
    if (helper->GetPrecachedCount() != 0)
        Fail("precached samples kept after their release");
    vxfuzz::RemoveFile("Specs/audioprecache.xml");
}

void Voices(const uint8_t* data, size_t size, bool screams)
{
    EVoiceTable table;
    vxfuzz::PutFile(screams ? "Specs/audioscreams.xml" : "Specs/audiocommands.xml", data, size);
    const BLWString url(screams ? u"mod:/Specs/audioscreams.xml" : u"mod:/Specs/audiocommands.xml");
    const bool loaded = screams ? table.LoadScreams(url) : table.LoadCommands(url);
    const EVoiceTable::Table& groups = screams ? table.GetScreams() : table.GetCommands();
    if (!loaded && groups.GetGroupCount() != 0)
        Fail("a table that did not load keeps groups");
    // the groups the sample tables name, in a speaker's voice and variants
    // from none to more than any folder has
    for (const char* group : {"select", "MoveTo", "shot", "injured", ""})
    {
        const EVoiceGroup* found = groups.FindGroup(BLString(group).ToWide());
        if (found != nullptr && !found->mName.EqualsNoCase(BLString(group).ToWide()))
            Fail("a voice group found under another name");
        for (const int32_t variant : {-1, 0, 3})
        {
            if (screams)
                table.PlayVoice3D(group, BLString("fireman"), variant, kit::Vector(1.0f, 2.0f, 3.0f));
            else
                table.PlayVoice2D(group, BLString("fireman"), variant, kit::Vector(1.0f, 2.0f, 3.0f));
        }
    }
    table.Clear();
    vxfuzz::RemoveFile(screams ? "Specs/audioscreams.xml" : "Specs/audiocommands.xml");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    Start();
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    switch (data[0] % kLists)
    {
    case 0:
        Soundtracks(rest, restSize);
        break;
    case 1:
        Precache(rest, restSize);
        break;
    case 2:
        Voices(rest, restSize, false);
        break;
    default:
        Voices(rest, restSize, true);
        break;
    }
    return 0;
}
