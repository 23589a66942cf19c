/*
 * Defines the audio layer's console variables and the callbacks that pass a finished change on.
 * The callbacks act in kPhaseDone alone and answer true in every phase. Volumes go straight to
 * AHelper, while the mix settings only print a hint. As long as AHelper does not exist, a volume
 * change stays in the variable alone.
 */
#include "audio/AudioSettings.h"

#include "audio/AHelper.h"
#include "audio/AMixer.h"
#include "ge_baselib/BLConsole.h"

namespace
{

bool On2DVolume(ConsoleVar* var, int phase, const BLString& /*text*/)
{
    if (phase == ConsoleVar::kPhaseDone)
        if (AHelper* helper = AHelper::GetInstance())
            helper->Set2DVolume(var->GetFloat(), false);
    return true;
}

bool On3DVolume(ConsoleVar* var, int phase, const BLString& /*text*/)
{
    if (phase == ConsoleVar::kPhaseDone)
        if (AHelper* helper = AHelper::GetInstance())
            helper->Set3DVolume(var->GetFloat(), false);
    return true;
}

bool OnVoiceVolume(ConsoleVar* var, int phase, const BLString& /*text*/)
{
    if (phase == ConsoleVar::kPhaseDone)
        if (AHelper* helper = AHelper::GetInstance())
            helper->SetVoiceVolume(var->GetFloat(), false);
    return true;
}

// Music is one category of AHelper, the same one that EMusicManager::MusicVolume asks for. The
// music manager is not called from here; it notices a new volume by itself, by comparing millibels
// in its Update.
bool OnMusicVolume(ConsoleVar* var, int phase, const BLString& /*text*/)
{
    if (phase == ConsoleVar::kPhaseDone)
        if (AHelper* helper = AHelper::GetInstance())
            helper->SetCategoryVolume(AHelper::kCategoryMusic, var->GetFloat());
    return true;
}

bool OnVideoVolume(ConsoleVar* var, int phase, const BLString& /*text*/)
{
    if (phase == ConsoleVar::kPhaseDone)
        if (AHelper* helper = AHelper::GetInstance())
            helper->SetCategoryVolume(AHelper::kCategoryVideo, var->GetFloat());
    return true;
}

bool OnMixSetting(ConsoleVar* var, int phase, const BLString& /*text*/)
{
    if (phase != ConsoleVar::kPhaseDone)
        return true;
    const AMixer* mixer = AMixer::GetInstance();
    // The hint is left out in one case only: a mixer that exists but has no device.
    if (mixer == nullptr || mixer->HasDevice())
        ConsolePrintf("%s: Use 'restartaudio' to make the change take effect.\n", var->GetName());
    return true;
}

} // namespace

ConsoleVar a_debug("a_debug", false, 0);
ConsoleVar a_2dvolume("a_2dvolume", 0.5f, ConsoleVar::kFlagPersistent, On2DVolume);
ConsoleVar a_3dvolume("a_3dvolume", 1.0f, ConsoleVar::kFlagPersistent, On3DVolume);
ConsoleVar a_voicevolume("a_voicevolume", 1.0f, ConsoleVar::kFlagPersistent, OnVoiceVolume);
ConsoleVar a_musicvolume("a_musicvolume", 0.3f, ConsoleVar::kFlagPersistent, OnMusicVolume);
ConsoleVar a_videovolume("a_videovolume", 1.0f, ConsoleVar::kFlagPersistent, OnVideoVolume);
ConsoleVar soundMaxDistance("soundMaxDistance", 3300.0f, ConsoleVar::kFlagPersistent);
ConsoleVar a_mixchannels("a_mixchannels", int32_t{2}, ConsoleVar::kFlagPersistent, OnMixSetting);
ConsoleVar a_mixfrequency("a_mixfrequency", int32_t{22050}, ConsoleVar::kFlagPersistent, OnMixSetting);
ConsoleVar a_mixbitrate("a_mixbitrate", int32_t{16}, ConsoleVar::kFlagPersistent, OnMixSetting);
ConsoleVar a_mixspeakercfg("a_mixspeakercfg", u"unknown", ConsoleVar::kFlagReadOnly);
